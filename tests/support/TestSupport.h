#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

namespace testsupport {

// The sandboxed home of this test process (see TestMain.cpp).
inline QString home() {
    return qEnvironmentVariable("HOME");
}

// A file or folder under tests/fixtures.
inline QString fixture(const QString& relative) {
    return QStringLiteral(PENDREL_FIXTURES "/") + relative;
}

// The built app, for tests that start it as a second process.
inline QString appBinary() {
    return QStringLiteral(PENDREL_BINARY_DIR "/src/pendrel");
}

// A fresh folder under the sandbox, unique per call.
inline QString freshDir(const QString& name) {
    static int counter = 0;
    const QString path = home() + QStringLiteral("/t%1-%2").arg(++counter).arg(name);
    QDir().mkpath(path);
    return path;
}

// Writes the bytes to path, its folders made as needed; a file that cannot be written fails the
// test. Returns the path.
inline QString write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
}

// How long a wait for a state may take before the test counts as hung. Tests wait for states,
// never for a time a loaded machine can miss: this bound only turns a hang into a failure that
// says where, and is far above what any state takes on the slowest machine the suite runs on
// (ASan, CI at several times this machine's load). Every wait of the suite is bounded by it.
constexpr int kHangMs = 60'000;

// The most a call that must not wait on a timeout of its own (a bus's 25 s, a blocking open, a
// tool that never ends) may take on a loaded machine. It tells such a wait from none at all, and
// is never a measure of speed.
constexpr int kAtOnceMs = 10'000;

// Processes events until condition holds; returns the condition's value, false only once
// timeoutMs (the hang guard unless a test proves that something stays away) has passed. Between
// two looks it sleeps until an event comes, or 5 ms at most for a state another thread sets, so
// that a waiting test leaves the cores to the tests that work.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = kHangMs) {
    QDeadlineTimer deadline(timeoutMs);
    const bool mainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    QTimer wake;
    if (mainThread)
        wake.start(5);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        if (mainThread)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            QThread::msleep(1);
    }
    return true;
}

// What `of` gives for each item of a list, in the list's order: the ids or names a test compares
// with the ones it expects. `of` is a member (&Row::id), a getter (&File::fileName) or a function
// of the item; items held by pointer work the same.
template <typename List, typename Of> QStringList strings(const List& list, Of of) {
    QStringList out;
    for (const auto& item : list)
        out << std::invoke(of, item);
    return out;
}

} // namespace testsupport
