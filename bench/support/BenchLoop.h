#pragma once

#include "platform/SandboxEnvironment.h"
#include "support/BenchArgs.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

// The event loop as the in-process benchmarks turn it while a case waits, and where they run.
namespace BenchLoop {

// Turns the event loop until `done` holds; false after `ms` milliseconds. It sleeps between
// events (a 10 ms tick wakes it to check), so the main thread's CPU time stays the app's own.
inline bool spinUntil(const std::function<bool()>& done, int ms) {
    QTimer tick;
    tick.start(10);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline void spinFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    spinUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

// Where an in-process benchmark starts, before its application exists: the jobs --only names
// (comma-separated, each one of its jobs; none named: every job), the offscreen platform, and a
// folder for its files in a sandbox. `exit` holds the program's exit code where it is not to go
// on: the usage asked for, a usage error, or a sandbox that could not be made.
struct Start {
    std::optional<int> exit;
    QStringList only;
    SandboxEnvironment sandbox;
    QString root;

    Start(const BenchArgs::Parsed& parsed, const QStringList& jobs, const char* program) {
        if (parsed.exitNow) {
            exit = parsed.exitNow;
            return;
        }
        only = parsed.text(QStringLiteral("--only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& job : only)
            if (!jobs.contains(job)) {
                exit = parsed.usageError(QStringLiteral("no job ") + job);
                return;
            }
        if (!sandbox.isValid()) {
            std::fprintf(stderr, "%s: could not create a sandbox folder\n", program);
            exit = 1;
            return;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QPA_PLATFORMTHEME", "");
        root = sandbox.root() + QStringLiteral("/bench");
        QDir().mkpath(root);
    }
    bool wanted(const char* job) const {
        return only.isEmpty() || only.contains(QLatin1String(job));
    }
};

} // namespace BenchLoop
