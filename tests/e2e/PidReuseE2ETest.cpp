// A process the user was shown ends, and a new process of theirs takes its very pid before the
// quit: the Performance pane's Quit on the stale row, the assistant's approval of its stale
// proposal and Auto-quit between its list and its request each leave the new process running and
// say so. The processes are real, in a pid namespace of the test's own where the test hands the
// freed pid to the next process; so is the actor that pins, checks and signals them. Only the
// windows that name them are scripted (a window of the app stays at that pid throughout, so
// neither the pid nor the name tells the two processes apart).
#include "assistant/AssistantTestSupport.h"
#include "e2e/PidNamespace.h"
#include "support/ProcessRows.h"

#include "assistant/TamsoAIText.h"
#include "fakes/FakeRunningApplications.h"
#include "platform/UserDefaults.h"
#include "vitals/PerformanceAutopilot.h"
#include "vitals/PerformanceText.h"
#include "vitals/SystemSnapshot.h"

#include <unistd.h>

namespace {

using e2e::NamespaceProcesses;

constexpr int kHangMs = 300'000;
const QString kName = QStringLiteral("ReuseHog");

// A desktop showing one window of the app at `pid`, whose processes are those of the
// namespace under `procRoot`, this user's own, acted on through the real signal path.
std::shared_ptr<FakeRunningApplications> desktopAt(const QString& procRoot, pid_t pid) {
    auto desktop = std::make_shared<FakeRunningApplications>();
    desktop->processes = e2e::actorOn(procRoot, ::getpid());
    desktop->apps = {FakeRunningApplications::app(kName, pid)};
    return desktop;
}

// A sample in which the app's process at `pid` holds the most memory.
SystemSnapshot hogAt(pid_t pid) {
    SystemSnapshot snapshot;
    snapshot.topProcesses = {testsupport::memoryRow(QStringLiteral("sleep"), 900'000'000, pid)};
    return snapshot;
}

struct Autopilot {
    UserDefaults defaults;
    PerformanceAutopilot autopilot;

    Autopilot(const QString& name, std::shared_ptr<RunningApplications> desktop)
        : defaults(testsupport::freshDir(name) + QStringLiteral("/defaults.json")),
          autopilot(defaults, std::move(desktop)) {
        autopilot.setEnabled(true);
    }
};

void quitOnTheShownRow(const QString& procRoot) {
    NamespaceProcesses processes(procRoot);
    const pid_t shown = processes.start();
    ASSERT_NE(shown, 0);
    const auto desktop = desktopAt(procRoot, shown);
    Autopilot pilot(QStringLiteral("reuse-pane"), desktop);
    pilot.autopilot.refreshCandidates(hogAt(shown));
    ASSERT_EQ(pilot.autopilot.candidates().size(), 1);
    const AutopilotCandidate row = pilot.autopilot.candidates().constFirst();
    ASSERT_EQ(processes.reuse(shown), shown);
    ASSERT_EQ(pilot.autopilot.quit(row.pin(), row.name, false),
              PerformanceAutopilot::QuitResult::NotRunning);
    EXPECT_EQ(PerformanceText::autopilotNotRunning(row.name),
              "ReuseHog has ended since it was shown, so nothing was asked to quit.");
    EXPECT_TRUE(processes.running(shown));
    EXPECT_FALSE(processes.termPending(shown)) << "the new process was asked to quit";
    EXPECT_TRUE(pilot.autopilot.lastAction().isEmpty());
    EXPECT_TRUE(pilot.autopilot.candidates().isEmpty()) << "the stale row stays";
    // The new process's own row reaches it, through the same path.
    pilot.autopilot.refreshCandidates(hogAt(shown));
    ASSERT_EQ(pilot.autopilot.candidates().size(), 1);
    const AutopilotCandidate fresh = pilot.autopilot.candidates().constFirst();
    EXPECT_NE(fresh.pin(), row.pin());
    EXPECT_EQ(pilot.autopilot.quit(fresh.pin(), fresh.name, false),
              PerformanceAutopilot::QuitResult::Asked);
    EXPECT_TRUE(processes.termPending(shown));
    EXPECT_EQ(pilot.autopilot.lastAction(), "Quit ReuseHog");
}

void approveTheProposal(const QString& procRoot) {
    NamespaceProcesses processes(procRoot);
    const pid_t shown = processes.start();
    ASSERT_NE(shown, 0);
    assistanttest::AssistantRig rig(QStringLiteral("reuse-assistant"), desktopAt(procRoot, shown));
    const qsizetype before = rig.assistant->messages().size();
    rig.assistant->ask(QStringLiteral("should i quit something"), hogAt(shown), std::nullopt);
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.assistant->messages().size() == before + 2; },
                                     kHangMs));
    const TamsoMessage proposal = rig.assistant->messages().constLast();
    ASSERT_EQ(proposal.actions.size(), 2);
    ASSERT_EQ(proposal.actions[1].kind, TamsoActionKind::ProposeQuit);
    ASSERT_EQ(processes.reuse(shown), shown);
    rig.assistant->setPendingAction(proposal.actions[1]);
    rig.assistant->perform();
    EXPECT_EQ(rig.assistant->messages().constLast().text,
              "ReuseHog has ended since I suggested it, so I didn't ask anything to quit.");
    EXPECT_TRUE(processes.running(shown));
    EXPECT_FALSE(processes.termPending(shown)) << "the new process was asked to quit";
    EXPECT_TRUE(rig.autopilot.lastAction().isEmpty());
}

// Auto-quit reads the list for its candidates, again to confirm the first one as it quits it, and
// the request reads the windows once more: the process ends and the new one takes its pid after
// the first read (the confirmation finds another process) or after the second (the actor's own
// check, at the moment of the signal, finds it).
void autoQuitWhileThePidChangesHands(const QString& procRoot) {
    for (const int changeBeforeRead : {2, 3}) {
        SCOPED_TRACE(changeBeforeRead);
        NamespaceProcesses processes(procRoot);
        const pid_t shown = processes.start();
        ASSERT_NE(shown, 0);
        const auto desktop = desktopAt(procRoot, shown);
        Autopilot pilot(QStringLiteral("reuse-auto-%1").arg(changeBeforeRead), desktop);
        pilot.autopilot.setAutoQuit(true);
        int reads = 0;
        pid_t reused = 0;
        desktop->beforeList = [&] {
            if (++reads == changeBeforeRead)
                reused = processes.reuse(shown);
        };
        pilot.autopilot.refreshCandidates(hogAt(shown));
        ASSERT_GE(reads, changeBeforeRead);
        ASSERT_EQ(reused, shown);
        EXPECT_TRUE(processes.running(shown));
        EXPECT_FALSE(processes.termPending(shown)) << "the new process was asked to quit";
        EXPECT_TRUE(pilot.autopilot.lastAction().isEmpty());
        EXPECT_TRUE(pilot.autopilot.candidates().isEmpty()) << "the stale row stays";
    }
}

} // namespace

// Each row's body runs in a pid namespace of its own; where none can be made, every row skips.
TEST(PidReuse, AQuitOfTheShownProcessLeavesTheNewProcessAtItsPidRunning) {
    for (const auto& [name, body] : {std::pair("Quit on the shown row", &quitOnTheShownRow),
                                     std::pair("approving the proposal", &approveTheProposal),
                                     std::pair("Auto-quit", &autoQuitWhileThePidChangesHands)}) {
        SCOPED_TRACE(name);
        if (const std::optional<std::string> unavailable = e2e::runInPidNamespace(body))
            GTEST_SKIP() << *unavailable;
    }
}
