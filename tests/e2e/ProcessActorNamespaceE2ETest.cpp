// A /proc of another pid namespace names every process by a pid that, to this process's signal
// calls, belongs to another process or to none (the app launched into a new pid namespace that
// kept the outer /proc). The actor on such a root never signals (checked against the outer /proc,
// the listed process would pass, and the signal would reach whichever process holds that number
// here), and it knows this very process by the pid that /proc gives it. On the namespace's own
// /proc the same request reaches the listed process.
#include "e2e/PidNamespace.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

using e2e::NamespaceProcesses;

// What a /proc link says as written ("pid:[4026531836]"); empty when it cannot be read.
QByteArray linkOf(const QString& path) {
    char target[64];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length > 0 && length < ssize_t(sizeof target) ? QByteArray(target, length)
                                                         : QByteArray();
}

// The pid under which `outerRoot` lists the process that is `pid` in this pid namespace; 0 when
// it lists none.
pid_t outerPidOf(const QString& outerRoot, pid_t pid) {
    const QByteArray ownNamespace = linkOf(outerRoot + QStringLiteral("/self/ns/pid"));
    if (ownNamespace.isEmpty())
        return 0;
    for (const QString& name : QDir(outerRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(outerRoot + QLatin1Char('/') + name + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> pids = line.simplified().split(' ');
            if (pids.size() >= 3 && pids[0] == "NSpid:" && pids.last().toInt() == pid &&
                linkOf(outerRoot + QLatin1Char('/') + name + QStringLiteral("/ns/pid")) ==
                    ownNamespace)
                return pids[1].toInt();
        }
    }
    return 0;
}

void signalThroughEachView(const QString& procRoot) {
    NamespaceProcesses processes(procRoot);
    const pid_t listed = processes.start();
    ASSERT_NE(listed, 0);
    // The mounts are a private copy of the outer ones: /proc is still the outer namespace's.
    const QString outerRoot = QStringLiteral("/proc");
    const pid_t outer = outerPidOf(outerRoot, listed);
    ASSERT_GT(outer, 0) << "the outer /proc does not show the namespace's processes";
    ASSERT_NE(outer, listed);
    // Here, that number is another process of the test's own.
    ASSERT_EQ(processes.startAt(outer), outer);

    const auto outerView = e2e::actorOn(outerRoot, ::getpid());
    const std::optional<ProcessPin> pin = outerView->pin(outer);
    ASSERT_TRUE(pin) << "the outer /proc shows the listed process as the user's own";
    EXPECT_EQ(outerView->signal(*pin, SIGTERM), ProcessAct::NotDelivered);
    EXPECT_FALSE(processes.termPending(outer)) << "the process holding that pid here was signalled";
    EXPECT_FALSE(processes.termPending(listed));

    // Nor does the outer view take this very process for another.
    const pid_t self = outerPidOf(outerRoot, ::getpid());
    ASSERT_GT(self, 0);
    EXPECT_FALSE(e2e::actorOn(outerRoot)->pin(self));
    EXPECT_TRUE(outerView->pin(self)) << "with another pid for itself, the actor would act on it";

    const auto ownView = e2e::actorOn(procRoot, ::getpid());
    const std::optional<ProcessPin> own = ownView->pin(listed);
    ASSERT_TRUE(own);
    EXPECT_EQ(ownView->signal(*own, SIGTERM), ProcessAct::Done);
    EXPECT_TRUE(processes.termPending(listed));
    EXPECT_FALSE(processes.termPending(outer));
    EXPECT_TRUE(processes.running(listed));
    EXPECT_TRUE(processes.running(outer));
}

} // namespace

TEST(ProcessActorNamespace, SignalsOnlyWhereItsProcRootNamesProcessesAsTheKernelDoes) {
    if (const std::optional<std::string> unavailable =
            e2e::runInPidNamespace(signalThroughEachView))
        GTEST_SKIP() << *unavailable;
}
