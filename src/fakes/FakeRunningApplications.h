#pragma once

#include "platform/RunningApplications.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <QList>
#include <QString>
#include <utility>

// A scripted running-applications list. Nothing is ever asked of a real process: quit requests
// are only recorded (by pid), and the answer to them is `deliverQuit`; unless `processes` is set.
class FakeRunningApplications final : public RunningApplications {
public:
    // When set, the scripted windows name real processes (of a pid namespace of the test's own)
    // and everything about a process is the actor's, as on a real desktop: applications() lists
    // only the apps whose pid it pins now, with that pin's start time; check() is its check; and
    // a quit request reads the windows afresh (a list read, with beforeList), as a real desktop
    // does, and reaches the pinned process as the actor's SIGTERM while its pid still has a
    // window, as an application that quits on its window's close request would. deliverQuit,
    // refused and unlisted then go unused.
    std::shared_ptr<const ProcessActor> processes;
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
        if (!processes)
            return apps;
        QList<RunningApplication> pinned;
        for (RunningApplication app : apps) {
            if (const std::optional<ProcessPin> pin = processes->pin(app.pid)) {
                app.startTicks = pin->startTicks;
                pinned.append(app);
            }
        }
        return pinned;
    }
    bool uncheckedWindows() const override { return unchecked; }
    QString frontmostApplicationName() override { return frontmost; }
    ProcessAct check(const ProcessPin& process) override {
        if (processes)
            return processes->check(process);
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
        if (processes)
            return closeWindows(application.pin());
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

private:
    // The request of a desktop whose processes are real (`processes`).
    ProcessAct closeWindows(const ProcessPin& process) {
        ++listReads;
        if (beforeList)
            beforeList();
        const bool hasWindow = std::any_of(apps.cbegin(), apps.cend(),
                                           [&](const auto& app) { return app.pid == process.pid; });
        if (hasWindow)
            return processes->signal(process, SIGTERM);
        const ProcessAct verdict = processes->check(process);
        return verdict == ProcessAct::Done ? ProcessAct::Gone : verdict;
    }
};
