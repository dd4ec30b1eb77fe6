// Another user's window on this user's display: a desktop of the test's own shows a window of
// uid 65534 and one of ours, both from a program inside an application bundle. The
// running-applications list, the autopilot and the uninstaller's process list offer only ours,
// and so does the assistant's quit proposal; a quit request for the other is refused, and ours
// quits. A window that claims one of our pids (_NET_WM_PID) is never taken for ours on that claim
// alone, whether or not the server can name its client.
#include "assistant/AssistantTestSupport.h"
#include "e2e/PrivateDesktop.h"
#include "support/ProcessRows.h"

#include "platform/UserDefaults.h"
#include "vitals/PerformanceAutopilot.h"
#include "vitals/SystemSnapshot.h"

namespace {

using namespace e2e;

class OtherUsersWindow : public PrivateDesktop {};

TEST_F(OtherUsersWindow, IsNeverOfferedNorAskedAndOursIsOfferedAndQuits) {
    BundleWindow theirs, ours;
    const qint64 theirPid = open(theirs, QStringLiteral("OtherUserHog"), true);
    if (theirPid == 0)
        GTEST_SKIP() << "uid 65534 could not open a window here: "
                     << theirs.process.readAll().toStdString();
    const qint64 ourPid = open(ours, QStringLiteral("OurHog"), false);
    ASSERT_NE(ourPid, 0) << ours.process.readAll().toStdString();

    auto windows = std::make_shared<X11RunningApplications>(desktop());
    focusElsewhere();
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return windows->frontmostApplicationName() == QLatin1String("Focus"); },
        kDesktopHangMs));
    const QList<RunningApplication> apps = windows->applications();
    EXPECT_FALSE(lists(apps, theirPid));
    ASSERT_TRUE(lists(apps, ourPid));
    EXPECT_FALSE(windows->uncheckedWindows());

    // The autopilot: both hold much memory, only ours is suggested.
    UserDefaults defaults(testsupport::freshDir(QStringLiteral("owners-defaults")) +
                          QStringLiteral("/defaults.json"));
    PerformanceAutopilot autopilot(defaults, windows);
    autopilot.setEnabled(true);
    SystemSnapshot snapshot;
    snapshot.topProcesses = {testsupport::memoryRow(QStringLiteral("Hog"), 900'000'000, theirPid),
                             testsupport::memoryRow(QStringLiteral("Hog"), 800'000'000, ourPid)};
    autopilot.refreshCandidates(snapshot);
    ASSERT_EQ(autopilot.candidates().size(), 1);
    EXPECT_EQ(autopilot.candidates().constFirst().pid, ourPid);

    // The assistant proposes quitting the biggest memory user only when it is ours.
    assistanttest::AssistantRig rig(QStringLiteral("owners-assistant"), windows);
    const TamsoMessage declined = rig.askAndWait("should i quit something", snapshot);
    for (const TamsoAction& action : declined.actions)
        EXPECT_NE(action.kind, TamsoActionKind::ProposeQuit) << action.label.toStdString();
    SystemSnapshot oursFirst = snapshot;
    std::swap(oursFirst.topProcesses[0], oursFirst.topProcesses[1]);
    const TamsoMessage proposed = rig.askAndWait("should i quit something", oursFirst);
    ASSERT_EQ(proposed.actions.size(), 2);
    EXPECT_EQ(proposed.actions[1].kind, TamsoActionKind::ProposeQuit);

    // The uninstaller's list of the bundle's processes holds only ours.
    ProcApplicationProcesses::Deps processDeps;
    processDeps.user = ::getuid();
    processDeps.self = ::getpid();
    processDeps.windows = windows;
    ProcApplicationProcesses processes(processDeps);
    QList<qint64> bundlePids;
    for (const AppProcess& p : processes.list()) {
        if (QFileInfo(p.bundlePath).canonicalFilePath() == QFileInfo(bundle()).canonicalFilePath())
            bundlePids.append(p.pid);
    }
    EXPECT_EQ(bundlePids, QList<qint64>{ourPid});

    // Asked for by its pin anyway, the other user's window is refused, said so, and stays open.
    RunningApplication forged = pinned(theirPid);
    forged.localizedName = QStringLiteral("Xmessage");
    EXPECT_EQ(windows->requestQuit(forged), ProcessAct::NotOurs);
    EXPECT_FALSE(processes.requestQuit({theirPid, 1, forged.startTicks, {}, {}}));
    EXPECT_FALSE(processes.forceQuit({theirPid, 1, forged.startTicks, {}, {}}));
    EXPECT_EQ(autopilot.quit(forged.pin(), QStringLiteral("Xmessage"), false),
              PerformanceAutopilot::QuitResult::Refused);
    EXPECT_FALSE(theirs.process.waitForFinished(1000));

    // Ours is asked through its window and goes.
    const AutopilotCandidate mine = autopilot.candidates().constFirst();
    EXPECT_EQ(autopilot.quit(mine.pin(), mine.name, false),
              PerformanceAutopilot::QuitResult::Asked);
    EXPECT_TRUE(ours.process.waitForFinished(kDesktopHangMs));
    EXPECT_EQ(theirs.process.state(), QProcess::Running);
}

// The other user's window names our process in _NET_WM_PID. Where the server names each
// window's client, that client is theirs; where it cannot (here: the server's answer for our own
// connection is taken as another namespace's, as in a sandboxed launch), nothing confirms the
// claim. Either way their window is never offered nor asked to close, and with the claim
// unconfirmed our own windows are left out too and said to be unchecked.
TEST_F(OtherUsersWindow, ClaimingOurPidIsNeverOfferedNorClosedWhateverTheServerCanTell) {
    BundleWindow theirs, ours;
    if (open(theirs, QStringLiteral("OtherUserHog"), true) == 0)
        GTEST_SKIP() << "uid 65534 could not open a window here: "
                     << theirs.process.readAll().toStdString();
    const qint64 ourPid = open(ours, QStringLiteral("OurHog"), false);
    ASSERT_NE(ourPid, 0) << ours.process.readAll().toStdString();
    claimPid(managedWindow(QStringLiteral("OtherUserHog")), ourPid);
    const RunningApplication claimed = pinned(ourPid);
    X11RunningApplications::Deps blind = desktop();
    blind.connectionPid = 0x3ffffff0; // not what the server names for our connection
    X11RunningApplications unverified(blind);
    EXPECT_FALSE(lists(unverified.applications(), ourPid));
    EXPECT_TRUE(unverified.uncheckedWindows());
    EXPECT_NE(unverified.requestQuit(claimed), ProcessAct::Done);
    X11RunningApplications verified(desktop());
    QList<RunningApplication> apps = verified.applications();
    EXPECT_FALSE(verified.uncheckedWindows());
    ASSERT_TRUE(lists(apps, ourPid)) << "our own window is ours";
    EXPECT_EQ(verified.requestQuit(claimed), ProcessAct::Done);
    EXPECT_TRUE(ours.process.waitForFinished(kDesktopHangMs));
    // Whatever it claims, their window was not among those asked to close.
    EXPECT_FALSE(theirs.process.waitForFinished(2000));
    EXPECT_NE(managedWindow(QStringLiteral("OtherUserHog")), 0u);
}

} // namespace
