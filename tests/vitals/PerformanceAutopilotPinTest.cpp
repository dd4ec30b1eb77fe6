// A quit reaches the process its row, candidate or proposal showed, or nothing: a process that
// takes the pid of one that ended is never asked, and one that now runs as another user is
// refused and said to be so.
#include "vitals/PerformanceTestSupport.h"

namespace {

using R = PerformanceAutopilot::QuitResult;

RunningApplication editor(quint64 startTicks) {
    RunningApplication app = FakeRunningApplications::app(QStringLiteral("Editor"), 5001);
    app.startTicks = startTicks;
    return app;
}

class AutopilotPinTest : public perftest::AutopilotFixture {
protected:
    void SetUp() override {
        apps->apps = {editor(10)};
        autopilot = make(true);
        snapshot.topProcesses = {testsupport::memoryRow(QStringLiteral("editor"), 900, 5001)};
    }

    std::unique_ptr<PerformanceAutopilot> autopilot;
    SystemSnapshot snapshot;
};

TEST_F(AutopilotPinTest, AProcessThatTookTheShownPidIsNeverAsked) {
    autopilot->refreshCandidates(snapshot);
    ASSERT_EQ(autopilot->candidates().size(), 1);
    const AutopilotCandidate shown = autopilot->candidates().constFirst();
    EXPECT_EQ(shown.pin(), (ProcessPin{5001, 10}));
    // The editor ended; a new one of the same name now runs under its pid.
    apps->apps = {editor(20)};
    EXPECT_EQ(autopilot->quit(shown.pin(), shown.name, false), R::NotRunning);
    EXPECT_TRUE(apps->quitRequests.isEmpty());
    EXPECT_TRUE(autopilot->lastAction().isEmpty());
    EXPECT_TRUE(autopilot->candidates().isEmpty());
    // The new one is suggested in its own right, and its own pin asks it.
    autopilot->refreshCandidates(snapshot);
    ASSERT_EQ(autopilot->candidates().size(), 1);
    EXPECT_EQ(autopilot->quit(autopilot->candidates()[0].pin(), QStringLiteral("Editor"), false),
              R::Asked);
    EXPECT_EQ(apps->quitRequests, QList<qint64>{5001});
}

TEST_F(AutopilotPinTest, AutoQuitLeavesAProcessThatTookThePidBetweenListAndQuit) {
    autopilot->setAutoQuit(true);
    apps->beforeList = [this] {
        if (apps->listReads == 2) // the quit's own fresh read
            apps->apps = {editor(20)};
    };
    autopilot->refreshCandidates(snapshot);
    EXPECT_EQ(apps->listReads, 2);
    EXPECT_TRUE(apps->quitRequests.isEmpty());
    EXPECT_TRUE(autopilot->lastAction().isEmpty());
}

// A process that now runs as another user is missing from the user's list; the quit says it was
// left running rather than that it ended.
TEST_F(AutopilotPinTest, AShownProcessNowOfAnotherUserIsRefusedNotCalledEnded) {
    autopilot->refreshCandidates(snapshot);
    const ProcessPin shown = autopilot->candidates().constFirst().pin();
    apps->apps.clear();
    apps->unlisted = {{shown, ProcessAct::NotOurs}};
    EXPECT_EQ(autopilot->quit(shown, QStringLiteral("Editor"), false), R::Refused);
    EXPECT_TRUE(apps->quitRequests.isEmpty());
    EXPECT_TRUE(autopilot->candidates().isEmpty());
}

TEST_F(AutopilotPinTest, SaysWhenWindowsCouldNotBeChecked) {
    apps->unchecked = true;
    autopilot->refreshCandidates(snapshot);
    EXPECT_TRUE(autopilot->uncheckedWindows());
    apps->unchecked = false;
    autopilot->refreshCandidates(snapshot);
    EXPECT_FALSE(autopilot->uncheckedWindows());
    apps->unchecked = true;
    autopilot->setEnabled(false);
    autopilot->refreshCandidates(snapshot);
    EXPECT_FALSE(autopilot->uncheckedWindows()) << "nothing is listed while off";
}

} // namespace
