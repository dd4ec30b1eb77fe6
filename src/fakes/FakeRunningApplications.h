#pragma once

#include "platform/RunningApplications.h"

#include <QList>
#include <QString>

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
    QList<qint64> quitRequests;
    int listReads = 0;

    QList<RunningApplication> applications() override {
        ++listReads;
        return apps;
    }
    QString frontmostApplicationName() override { return frontmost; }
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
