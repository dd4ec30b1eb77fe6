#include "platform/ProcessActor.h"
#include "platform/PlatformTestSupport.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using namespace platformtest;

struct Sent {
    qint64 pid;
    int sig;
    bool operator==(const Sent&) const = default;
};

// An actor on a process table of the test's own, for user 1000 in process 4242.
ProcessActor actorOn(const QString& root, QList<Sent>& sent) {
    return ProcessActor(ProcessActor::Deps{
        .procRoot = root,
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
    const QString root = testsupport::freshDir("actor");
    writeProcess(root, 100, 500, uids(1000));
    writeProcess(root, 101, 500, uids(65534));         // another user's
    writeProcess(root, 102, 500, "1000\t0\t0\t1000");  // a set-uid program the user ran
    writeProcess(root, 103, 500, uids(1000), 1, true); // a kernel thread
    writeProcess(root, 4242, 500, uids(1000));         // this process
    writeProcess(root, 1, 500, uids(1000));
    testsupport::write(root + "/104/status", "Name:\thog\n"); // an owner that cannot be read
    QList<Sent> sent;
    const ProcessActor actor = actorOn(root, sent);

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
    const QString root = testsupport::freshDir("actor");
    writeProcess(root, 300, 700, uids(1000));
    QList<Sent> sent;
    const ProcessActor actor = actorOn(root, sent);
    const std::optional<ProcessPin> pin = actor.pin(300);
    ASSERT_TRUE(pin);
    // The process ends and a later one of the same user gets its pid.
    writeProcess(root, 300, 900, uids(1000));
    EXPECT_EQ(actor.check(*pin), ProcessAct::Gone);
    EXPECT_EQ(actor.signal(*pin, SIGTERM), ProcessAct::Gone);
    EXPECT_EQ(actor.signal(*pin, SIGKILL), ProcessAct::Gone);
    EXPECT_EQ(actor.closeWindows(*pin, nullptr, 1, {7}), ProcessAct::Gone);
    // Or another user's.
    writeProcess(root, 300, 700, uids(65534));
    EXPECT_EQ(actor.signal(*pin, SIGTERM), ProcessAct::NotOurs);
    EXPECT_TRUE(sent.isEmpty());
}

} // namespace
