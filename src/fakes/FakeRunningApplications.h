#pragma once

#include "platform/RunningApplications.h"

#include <functional>
#include <QList>
#include <QString>
#include <utility>

// A scripted running-applications list. Nothing is ever asked of a real process: quit requests
// are only recorded (by pid), and the answer to them is `deliverQuit`.
class FakeRunningApplications final : public RunningApplications {
public:
    QList<RunningApplication> apps;
    QString frontmost;
    bool deliverQuit = true;
    // What a request for an application that is not in `apps` (or no longer the one listed)
    // answers; a listed one answers by deliverQuit.
    ProcessAct unlistedAnswer = ProcessAct::Gone;
    // Listed pids whose process is no longer the user's own: a request for one is refused.
    QList<qint64> refused;
    // Processes no longer listed (no window of theirs is, or their windows could not be
    // verified) that still run: check() answers with this, a request with unlistedAnswer.
    QList<std::pair<ProcessPin, ProcessAct>> unlisted;
    // What uncheckedWindows() says.
    bool unchecked = false;
    QList<qint64> quitRequests;
    int listReads = 0;
    // Called as each list is read, before it is answered: a test's moment to change the desktop
    // between two reads (a process ends and another takes its pid, say).
    std::function<void()> beforeList;

    QList<RunningApplication> applications() override {
        ++listReads;
        if (beforeList)
            beforeList();
        return apps;
    }
    bool uncheckedWindows() const override { return unchecked; }
    QString frontmostApplicationName() override { return frontmost; }
    ProcessAct check(const ProcessPin& process) override {
        for (const RunningApplication& listed : apps) {
            if (listed.pin() == process)
                return refused.contains(listed.pid) ? ProcessAct::NotOurs : ProcessAct::Done;
        }
        for (const auto& [pin, answer] : unlisted) {
            if (pin == process)
                return answer;
        }
        return ProcessAct::Gone;
    }
    ProcessAct requestQuit(const RunningApplication& application) override {
        quitRequests.append(application.pid);
        for (const RunningApplication& listed : apps) {
            if (listed.pid != application.pid || listed.startTicks != application.startTicks)
                continue;
            if (refused.contains(listed.pid))
                return ProcessAct::NotOurs;
            return deliverQuit ? ProcessAct::Done : ProcessAct::NotDelivered;
        }
        return unlistedAnswer;
    }

    // A regular, inactive, running application.
    static RunningApplication app(const QString& name, qint64 pid) {
        RunningApplication a;
        a.pid = pid;
        a.localizedName = name;
        a.regular = true;
        return a;
    }
};
