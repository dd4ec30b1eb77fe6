#include "vitals/PerformanceTestSupport.h"

#include "support/Find.h"
#include "vitals/views/PerformanceAutopilotPane.h"

#include <QLabel>
#include <QPushButton>

using namespace perftest;

namespace {

// A pane over an enabled autopilot on a desktop where two applications share one name.
class AutopilotPaneTest : public AutopilotFixture {
protected:
    void SetUp() override {
        autopilot = make(true);
        apps->apps = {FakeRunningApplications::app("Editor", 4001),
                      FakeRunningApplications::app("Editor", 4002)};
        snapshot.topProcesses = {memoryRow("editor", 900'000'000, 4001),
                                 memoryRow("editor", 700'000'000, 4002)};
        autopilot->refreshCandidates(snapshot);
        pane = std::make_unique<PerformanceAutopilotPane>(autopilot.get());
    }

    std::unique_ptr<PerformanceAutopilot> autopilot;
    SystemSnapshot snapshot;
    std::unique_ptr<PerformanceAutopilotPane> pane;
};

} // namespace

TEST_F(AutopilotPaneTest, QuitAsksTheApplicationOfItsOwnRow) {
    ASSERT_EQ(pane->rows().size(), 2);
    EXPECT_EQ(pane->rows().at(1).name->text(), "Editor");
    pane->rows().at(1).quit->click();
    EXPECT_EQ(apps->quitRequests, QList<qint64>{4002});
    EXPECT_EQ(Find::part<QLabel>(*pane, "autopilotLastAction")->text(), "Quit Editor");
    EXPECT_TRUE(Find::part<QLabel>(*pane, "autopilotQuitNotice")->isHidden());
    ASSERT_EQ(pane->rows().size(), 1) << "the twin is still running and still listed";
    EXPECT_EQ(pane->rows().at(0).process.pid, 4001);
}

TEST_F(AutopilotPaneTest, AQuitThatAskedNothingSaysWhy) {
    pane->show();
    // The first Editor ended after the list was made, and its pid went to another program.
    apps->apps[0].localizedName = QStringLiteral("Calculator");
    pane->rows().at(0).quit->click();
    EXPECT_TRUE(apps->quitRequests.isEmpty());
    EXPECT_TRUE(Find::part<QLabel>(*pane, "autopilotLastAction")->isHidden());
    EXPECT_FALSE(Find::part<QLabel>(*pane, "autopilotQuitNotice")->isHidden());
    EXPECT_EQ(Find::part<QLabel>(*pane, "autopilotQuitNotice")->text(),
              "Editor has ended since it was shown, so nothing was asked to quit.");
    ASSERT_EQ(pane->rows().size(), 1);
    EXPECT_EQ(pane->rows().at(0).process.pid, 4002);
    apps->deliverQuit = false;
    pane->rows().at(0).quit->click();
    EXPECT_EQ(apps->quitRequests, QList<qint64>{4002});
    EXPECT_EQ(Find::part<QLabel>(*pane, "autopilotQuitNotice")->text(),
              "Couldn't reach Editor to ask it to quit. Nothing was closed.");
    EXPECT_EQ(pane->rows().size(), 1);
    // Hidden with the rest while suggestions are off; a quit that asks clears it.
    autopilot->setEnabled(false);
    EXPECT_TRUE(Find::part<QLabel>(*pane, "autopilotQuitNotice")->isHidden());
    autopilot->setEnabled(true);
    EXPECT_FALSE(Find::part<QLabel>(*pane, "autopilotQuitNotice")->isHidden());
    apps->deliverQuit = true;
    pane->rows().at(0).quit->click();
    EXPECT_TRUE(Find::part<QLabel>(*pane, "autopilotQuitNotice")->isHidden());
    EXPECT_EQ(Find::part<QLabel>(*pane, "autopilotLastAction")->text(), "Quit Editor");
}

// The row is a few seconds old when Quit is pressed: its editor ended and a new process of the
// same name took its pid. The new one is left alone, and the row says why nothing was asked.
TEST_F(AutopilotPaneTest, QuitOnAStaleRowLeavesTheProcessThatTookItsPid) {
    pane->show();
    ASSERT_EQ(pane->rows().at(0).process, (ProcessPin{4001, 0}));
    apps->apps[0].startTicks = 99;
    pane->rows().at(0).quit->click();
    EXPECT_TRUE(apps->quitRequests.isEmpty());
    EXPECT_TRUE(autopilot->lastAction().isEmpty());
    EXPECT_EQ(Find::part<QLabel>(*pane, "autopilotQuitNotice")->text(),
              "Editor has ended since it was shown, so nothing was asked to quit.");
    // Its owner changed instead: left running, and said so.
    apps->apps.clear();
    apps->unlisted = {{{4002, 0}, ProcessAct::NotOurs}};
    pane->rows().at(0).quit->click();
    EXPECT_TRUE(apps->quitRequests.isEmpty());
    EXPECT_EQ(Find::part<QLabel>(*pane, "autopilotQuitNotice")->text(),
              "Editor now belongs to another user or to the system, so it was left running.");
}

TEST_F(AutopilotPaneTest, SaysWhenSomeWindowsCouldNotBeChecked) {
    pane->show();
    const QLabel* line = Find::part<QLabel>(*pane, "autopilotUnchecked");
    EXPECT_TRUE(line->isHidden());
    apps->unchecked = true;
    autopilot->refreshCandidates(snapshot);
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text(),
              "Some windows could not be checked as yours, so their apps are not listed.");
    autopilot->setEnabled(false);
    EXPECT_TRUE(line->isHidden());
}
