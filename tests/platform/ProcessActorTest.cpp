#include "platform/ProcessActor.h"
#include "support/TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using testsupport::write;

// A process table of the test's own: <root>/<pid>/{stat,status}.
struct Table {
    QString root = testsupport::freshDir(QStringLiteral("actor")) + QStringLiteral("/proc");

    void process(qint64 pid, quint64 start, const QByteArray& uids, bool kernel = false) {
        const QString dir = root + QLatin1Char('/') + QString::number(pid);
        write(dir + "/stat", QStringLiteral("%1 (hog) S 1 1 1 0 -1 %2 0 0 0 0 1 2 0 0 20 0 1 0 %3 "
                                            "1000 50 0")
                                 .arg(pid)
                                 .arg(kernel ? 0x00200000 : 0x00400000)
                                 .arg(start)
                                 .toUtf8());
        write(dir + "/status", "Name:\thog\nUid:\t" + uids + "\n");
    }
};

struct Sent {
    qint64 pid;
    int sig;
    bool operator==(const Sent&) const = default;
};

ProcessActor actorOn(const Table& table, QList<Sent>& sent) {
    return ProcessActor(ProcessActor::Deps{
        .procRoot = table.root,
        .user = 1000,
        .self = 4242,
        .send =
            [&sent](qint64 pid, int sig, const std::function<bool()>& stillTheOne) {
                if (!stillTheOne())
                    return false;
                sent.append({pid, sig});
                return true;
            },
    });
}

TEST(ProcessActor, PinsOnlyTheUsersOwnProcesses) {
    Table table;
    table.process(100, 500, "1000\t1000\t1000\t1000");
    table.process(101, 500, "65534\t65534\t65534\t65534");   // another user's
    table.process(102, 500, "1000\t0\t0\t1000");             // a set-uid program the user ran
    table.process(103, 500, "1000\t1000\t1000\t1000", true); // a kernel thread
    table.process(4242, 500, "1000\t1000\t1000\t1000");      // this process
    table.process(1, 500, "1000\t1000\t1000\t1000");
    write(table.root + "/104/status", "Name:\thog\n"); // an owner that cannot be read
    QList<Sent> sent;
    const ProcessActor actor = actorOn(table, sent);

    EXPECT_EQ(actor.pin(100), (ProcessPin{100, 500}));
    for (qint64 pid : {101, 102, 103, 4242, 1, 104, 105})
        EXPECT_FALSE(actor.pin(pid)) << pid;
    EXPECT_TRUE(actor.owns(100));
    EXPECT_FALSE(actor.owns(101));
    EXPECT_FALSE(actor.owns(104));

    // Asked for anyway, each is refused and nothing is sent.
    EXPECT_EQ(actor.signal({101, 500}, SIGTERM), ProcessAct::NotOurs);
    EXPECT_EQ(actor.signal({102, 500}, SIGKILL), ProcessAct::NotOurs);
    EXPECT_EQ(actor.signal({4242, 500}, SIGTERM), ProcessAct::NotOurs);
    EXPECT_EQ(actor.closeWindows({101, 500}, nullptr, 1, {7}), ProcessAct::NotOurs);
    EXPECT_EQ(actor.signal({100, 500}, SIGHUP), ProcessAct::NotOurs);
    EXPECT_TRUE(sent.isEmpty());

    EXPECT_EQ(actor.signal({100, 500}, SIGTERM), ProcessAct::Done);
    EXPECT_EQ(sent, QList<Sent>({{100, SIGTERM}}));
}

TEST(ProcessActor, APidReusedBetweenListingAndActingIsRefused) {
    Table table;
    table.process(300, 700, "1000\t1000\t1000\t1000");
    QList<Sent> sent;
    const ProcessActor actor = actorOn(table, sent);
    const std::optional<ProcessPin> pin = actor.pin(300);
    ASSERT_TRUE(pin);

    // The process ends and a later one of the same user gets its pid.
    table.process(300, 900, "1000\t1000\t1000\t1000");
    EXPECT_EQ(actor.check(*pin), ProcessAct::Gone);
    EXPECT_EQ(actor.signal(*pin, SIGTERM), ProcessAct::Gone);
    EXPECT_EQ(actor.signal(*pin, SIGKILL), ProcessAct::Gone);
    EXPECT_EQ(actor.closeWindows(*pin, nullptr, 1, {7}), ProcessAct::Gone);
    // Or another user's.
    table.process(300, 700, "65534\t65534\t65534\t65534");
    EXPECT_EQ(actor.signal(*pin, SIGTERM), ProcessAct::NotOurs);
    EXPECT_TRUE(sent.isEmpty());
}

} // namespace
