#include "platform/ApplicationProcesses.h"
#include "fakes/FakeRunningApplications.h"
#include "platform/PlatformTestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QFile>

namespace {

using testsupport::write;

// A process tree of our own making: <root>/<pid>/{stat,status,exe}, exe a link to a program.
struct FakeProc {
    QString base = testsupport::freshDir(QStringLiteral("proc"));
    QString root = base + QStringLiteral("/proc");
    QString apps = base + QStringLiteral("/Applications");

    QString bundle(const QString& name, const QString& identifier) {
        const QString path = apps + QLatin1Char('/') + name + QStringLiteral(".app");
        write(path + QStringLiteral("/Contents/MacOS/") + name, "binary");
        if (!identifier.isEmpty())
            write(path + QStringLiteral("/Contents/Info.plist"),
                  "<plist><dict><key>CFBundleIdentifier</key><string>" + identifier.toUtf8() +
                      "</string></dict></plist>");
        return path + QStringLiteral("/Contents/MacOS/") + name;
    }
    void process(qint64 pid, qint64 parent, uint uid, const QString& program,
                 quint64 start = 1000) {
        platformtest::writeProcess(root, pid, start, platformtest::uids(uid), parent);
        if (!program.isEmpty())
            QFile::link(program, root + QLatin1Char('/') + QString::number(pid) + "/exe");
    }
    // The seams of a listing of user 1000's processes, run as process `self`.
    ProcApplicationProcesses::Deps deps(qint64 self,
                                        std::shared_ptr<FakeRunningApplications> windows,
                                        ProcApplicationProcesses::SendSignal send) const {
        ProcApplicationProcesses::Deps d;
        d.procRoot = root;
        d.user = 1000;
        d.self = self;
        d.windows = std::move(windows);
        d.send = std::move(send);
        return d;
    }
};

QList<AppProcess> sortedByPid(QList<AppProcess> listed) {
    std::sort(listed.begin(), listed.end(),
              [](const AppProcess& a, const AppProcess& b) { return a.pid < b.pid; });
    return listed;
}

struct Sent {
    qint64 pid;
    quint64 start;
    int sig;
    bool operator==(const Sent&) const = default;
};

} // namespace

TEST(ApplicationProcesses, ListsThisUsersBundleProcessesButNeverItself) {
    FakeProc proc;
    const QString editor = proc.bundle(QStringLiteral("Editor"), QStringLiteral("com.example.ed"));
    const QString bare = proc.bundle(QStringLiteral("Bare"), QString());
    proc.process(100, 1, 1000, editor);
    proc.process(101, 100, 1000, editor);          // its helper
    proc.process(102, 1, 1000, bare);              // a bundle without an identifier
    proc.process(103, 1, 1000, "/usr/bin/editor"); // not in a bundle
    proc.process(104, 1, 0, editor);               // another user's
    proc.process(105, 1, 1000, QString());         // no program (a kernel thread)
    proc.process(4242, 1, 1000, editor);           // this process
    write(proc.root + "/self/stat", "not a process folder");
    ProcApplicationProcesses processes(
        proc.deps(4242, std::make_shared<FakeRunningApplications>(),
                  [](qint64, int, const std::function<bool()>&) { return false; }));
    const QList<AppProcess> listed = sortedByPid(processes.list());
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.at(0).pid, 100);
    EXPECT_EQ(listed.at(0).bundleIdentifier, "com.example.ed");
    EXPECT_EQ(listed.at(0).bundlePath, proc.apps + "/Editor.app");
    EXPECT_EQ(listed.at(0).startTicks, 1000u);
    EXPECT_EQ(listed.at(1).parentPid, 100);
    EXPECT_EQ(listed.at(2).pid, 102);
    EXPECT_EQ(listed.at(2).bundleIdentifier, QString());
}

TEST(ApplicationProcesses, AsksWindowsFirstAndSignalsOnlyTheProcessListed) {
    FakeProc proc;
    const QString editor = proc.bundle(QStringLiteral("Editor"), QStringLiteral("com.example.ed"));
    proc.process(100, 1, 1000, editor, 500);
    proc.process(200, 1, 1000, editor, 700);
    auto windows = std::make_shared<FakeRunningApplications>();
    windows->apps = {FakeRunningApplications::app(QStringLiteral("Editor"), 100)};
    windows->apps[0].startTicks = 500; // the desktop lists the same process

    QList<Sent> sent;
    ProcApplicationProcesses processes(
        proc.deps(1, windows, [&](qint64 pid, int sig, const std::function<bool()>& stillTheOne) {
            if (!stillTheOne())
                return false;
            sent.append({pid, *ProcApplicationProcesses::startTicksOf(proc.root, pid), sig});
            return true;
        }));
    const QList<AppProcess> listed = sortedByPid(processes.list());
    ASSERT_EQ(listed.size(), 2);

    // With a window: its window is asked to close, no signal. Without: SIGTERM.
    EXPECT_TRUE(processes.requestQuit(listed.at(0)));
    EXPECT_EQ(windows->quitRequests, QList<qint64>({100}));
    EXPECT_TRUE(processes.requestQuit(listed.at(1)));
    EXPECT_EQ(sent, QList<Sent>({{200, 700, SIGTERM}}));
    EXPECT_TRUE(processes.forceQuit(listed.at(1)));
    EXPECT_EQ(sent.last(), (Sent{200, 700, SIGKILL}));

    // The pid now belongs to a later process: the polite request is not sent at all.
    sent.clear();
    proc.process(200, 1, 1000, editor, 900);
    EXPECT_FALSE(processes.requestQuit(listed.at(1)));
    EXPECT_TRUE(sent.isEmpty());
    // This process itself is never signalled, whatever the caller passes.
    AppProcess self = listed.at(1);
    self.pid = 1;
    EXPECT_FALSE(processes.forceQuit(self));
    EXPECT_TRUE(sent.isEmpty());
}
