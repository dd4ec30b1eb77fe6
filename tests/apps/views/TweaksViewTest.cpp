#include "apps/views/TweaksView.h"
#include "apps/TweaksService.h"
#include "apps/TweaksText.h"
#include "apps/views/TweakRow.h"
#include "fakes/FakeToolRunner.h"
#include "platform/CacheFolderTestSupport.h"
#include "support/AccessibleAudit.h"
#include "support/Find.h"
#include "support/FindPage.h"
#include "support/TestSupport.h"
#include "ui-kit/ToggleSwitch.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// The group headings of the list, top to bottom.
QStringList headings(const TweaksView& view) {
    QStringList out;
    for (const QLabel* heading : Find::parts<QLabel>(view, "tweaksHeading"))
        out << heading->text();
    return out;
}

// The rows of the list, top to bottom.
QList<TweakRow*> rows(const TweaksView& view) {
    return view.findChildren<TweakRow*>();
}
TweakRow* row(const TweaksView& view, const QString& id) {
    return Find::part<TweakRow>(view, "tweak-" + id);
}
ToggleSwitch* toggle(const TweaksView& view, const QString& id) {
    return Find::part<ToggleSwitch>(row(view, id), "tweakSwitch");
}
bool visible(const QWidget& root, const QString& name) {
    return Find::part<QWidget>(root, name)->isVisible();
}

class TweaksViewTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeToolRunner> runner = std::make_shared<FakeToolRunner>();
    TweaksService service{runner, QStringLiteral("defaults")};

    const FakeToolRunner::Handler store =
        FakeToolRunner::defaultsTool(testsupport::freshDir("tweaks-view"));

    TweaksViewTest() { runner->setHandler(store); }
    void showLoaded(TweaksView& view) {
        view.show();
        ASSERT_TRUE(testsupport::waitFor([&] { return !Find::showing(view, "tweaksReading"); }));
    }
};

} // namespace

TEST_F(TweaksViewTest, WaitsForTheFirstReadingThenListsEveryGroup) {
    TweaksView view(&service);
    EXPECT_TRUE(Find::showing(view, "tweaksReading"));
    EXPECT_TRUE(runner->calls().isEmpty()); // reading starts when the screen is shown
    showLoaded(view);
    EXPECT_EQ(runner->commands("read").size(), 39);
    EXPECT_EQ(headings(view), service.groups());
    EXPECT_EQ(rows(view).size(), 39);
    EXPECT_EQ(rows(view).last()->tweak().id, QString("misc-crash"));
    // Under the introduction, where the switches are kept; no row speaks of restarting anything,
    // those written for a program that rereads its settings on restart included.
    const auto* store = view.findChild<QLabel*>("tweaksStore");
    ASSERT_TRUE(store);
    QCoreApplication::processEvents();
    EXPECT_GT(store->y(), view.findChild<QLabel*>("tweaksIntro")->y());
    for (TweakRow* r : rows(view)) {
        const QList<QLabel*> lines = r->findChildren<QLabel*>();
        EXPECT_EQ(lines, (QList<QLabel*>{Find::part<QLabel>(r, "tweakName"),
                                         Find::part<QLabel>(r, "tweakDescription")}))
            << r->tweak().id.toStdString();
    }
    for (TweakRow* r : rows(view))
        EXPECT_FALSE(Find::part<ToggleSwitch>(r, "tweakSwitch")->isChecked());
    // A later screen finds the states in memory and reads nothing.
    runner->clearCalls();
    TweaksView again(&service);
    again.show();
    EXPECT_FALSE(Find::showing(again, "tweaksReading"));
    EXPECT_TRUE(runner->calls().isEmpty());
}

// The window never waits for the tool: a turned switch shows the state asked for, pending, and
// ignores turns until the state read back replaces it; a refused write puts it back and says so.
TEST_F(TweaksViewTest, ASwitchShowsItsPendingStateUntilTheToolAnswers) {
    TweaksView view(&service);
    showLoaded(view);
    auto gate = std::make_shared<FakeToolRunner::Gate>();
    runner->setHandler(FakeToolRunner::gated(gate, store));
    ToggleSwitch* hidden = toggle(view, "finder-hidden");
    hidden->setFocus();
    QTest::keyClick(hidden, Qt::Key_Space);
    EXPECT_TRUE(hidden->isChecked());
    EXPECT_TRUE(row(view, "finder-hidden")->isPending());
    EXPECT_TRUE(visible(*row(view, "finder-hidden"), "tweakSaving"));
    EXPECT_EQ(hidden->accessibleDescription(), TweaksText::saving());
    EXPECT_TRUE(hidden->hasFocus());
    QTest::keyClick(hidden, Qt::Key_Space); // ignored while pending
    EXPECT_TRUE(hidden->isChecked());
    gate->open();
    ASSERT_TRUE(testsupport::waitFor([&] { return !row(view, "finder-hidden")->isPending(); }));
    EXPECT_TRUE(hidden->isChecked());
    EXPECT_FALSE(visible(*row(view, "finder-hidden"), "tweakSaving"));
    EXPECT_TRUE(hidden->accessibleDescription().isEmpty());
    EXPECT_EQ(runner->commands("write").size(), 1);
    auto refusing = std::make_shared<FakeToolRunner::Gate>();
    runner->setHandler(
        FakeToolRunner::gated(refusing, [this](const QString& p, const QStringList& a) {
            if (a.value(0) == "read")
                return store(p, a);
            return FakeToolRunner::exited(2, {}, "Could not write domain com.apple.dock.\n");
        }));
    QTest::mouseClick(toggle(view, "dock-mru"), Qt::LeftButton);
    EXPECT_TRUE(toggle(view, "dock-mru")->isChecked());
    EXPECT_FALSE(view.alert());
    refusing->open();
    ASSERT_TRUE(testsupport::waitFor([&] { return view.alert() != nullptr; }));
    EXPECT_EQ(view.alert()->informativeText(), QString("Could not write domain com.apple.dock."));
    ASSERT_TRUE(testsupport::waitFor([&] { return !row(view, "dock-mru")->isPending(); }));
    EXPECT_FALSE(toggle(view, "dock-mru")->isChecked());
    EXPECT_FALSE(gate->guardExpired() || refusing->guardExpired());
}

// Restore all with every switch on returns at once and counts its switches under its button,
// which waits disabled until the run ends; the switches show the reading after it.
TEST_F(TweaksViewTest, RestoreAllShowsItsProgressThenTheStatesReadBack) {
    for (const Tweak& t : service.tweaks())
        store(QString(), {"write", t.domain, t.key, t.onFlag, t.onValue});
    TweaksView view(&service);
    showLoaded(view);
    ASSERT_TRUE(toggle(view, "misc-crash")->isChecked());
    auto gate = std::make_shared<FakeToolRunner::Gate>();
    runner->setHandler(FakeToolRunner::gated(gate, store, {"write", "delete"}));
    auto* progress = Find::part<QLabel>(view, "restoreProgressText");
    auto* restore = Find::part<QPushButton>(view, "restoreAllButton");
    EXPECT_FALSE(visible(view, "restoreProgress"));
    // Pressed by keyboard: the focus waits on the screen, not on the next control, where a second
    // Space would act, and comes back to the button after the run.
    restore->setFocus(Qt::TabFocusReason);
    QTest::keyClick(restore, Qt::Key_Space);
    EXPECT_TRUE(visible(view, "restoreProgress") && !restore->isEnabled());
    EXPECT_EQ(view.window()->focusWidget(), &view);
    EXPECT_EQ(progress->text(), QString("Restoring defaults… 0 of 39"));
    EXPECT_TRUE(toggle(view, "misc-crash")->isChecked() == false &&
                row(view, "misc-crash")->isPending());
    gate->release(2);
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return progress->text() == QString("Restoring defaults… 2 of 39"); }));
    gate->open();
    ASSERT_TRUE(testsupport::waitFor([&] { return !visible(view, "restoreProgress"); }));
    EXPECT_TRUE(restore->isEnabled());
    EXPECT_EQ(view.window()->focusWidget(), restore);
    for (TweakRow* r : rows(view)) {
        EXPECT_FALSE(r->isPending()) << r->tweak().id.toStdString();
        EXPECT_FALSE(Find::part<ToggleSwitch>(r, "tweakSwitch")->isChecked())
            << r->tweak().id.toStdString();
    }
    EXPECT_FALSE(gate->guardExpired());
}

TEST_F(TweaksViewTest, TheAlertShowsLastErrorAndDismissingClearsIt) {
    TweaksView view(&service);
    showLoaded(view);
    runner->setMissing(QStringLiteral("defaults"));
    QTest::mouseClick(toggle(view, "dock-mru"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitFor([&] { return !row(view, "dock-mru")->isPending(); }));
    EXPECT_FALSE(toggle(view, "dock-mru")->isChecked()) << "nothing was stored";
    QMessageBox* alert = view.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QString("Something went wrong"));
    EXPECT_EQ(alert->informativeText(), TweaksText::toolMissing("defaults"));
    QTest::mouseClick(alert->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(service.lastError());
    EXPECT_EQ(view.alert(), nullptr);
    // It does not come back until a new failure.
    runner->setMissing(QStringLiteral("defaults"), false);
    QTest::mouseClick(toggle(view, "dock-mru"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitFor([&] { return !row(view, "dock-mru")->isPending(); }));
    EXPECT_TRUE(toggle(view, "dock-mru")->isChecked());
    EXPECT_EQ(view.alert(), nullptr);
}

// A store the system refuses (a full disk stood in by a file size limit of nothing): the alert
// gives the system's reason, not another program's lock, and the switch goes back.
TEST_F(TweaksViewTest, ASwitchThatCannotBeStoredSaysTheSystemsReasonAndGoesBack) {
    TweaksView view(&service);
    showLoaded(view);
    {
        cachefoldertest::FileSizeLimit full(0);
        QTest::mouseClick(toggle(view, "finder-hidden"), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitFor([&] { return !row(view, "finder-hidden")->isPending(); }));
    }
    EXPECT_FALSE(toggle(view, "finder-hidden")->isChecked());
    EXPECT_FALSE(service.isOn("finder-hidden"));
    ASSERT_TRUE(view.alert());
    const QString said = view.alert()->informativeText();
    EXPECT_TRUE(said.contains(qt_error_string(EFBIG))) << said.toStdString();
    EXPECT_FALSE(said.contains("another program")) << said.toStdString();
}

// Switched through assistive technology, then back by Restore all.
TEST_F(TweaksViewTest, AssistiveTechnologyTurnsASwitchAndReadsEveryRow) {
    TweaksView view(&service);
    showLoaded(view);
    EXPECT_TRUE(testsupport::accessibilityProblems(&view).isEmpty())
        << testsupport::accessibilityProblems(&view).join('\n').toStdString();
    // The switch is found by the tweak's name and its "Toggle" writes, as a click does.
    runner->clearCalls();
    QAccessibleInterface* spoken =
        QAccessible::queryAccessibleInterface(toggle(view, "finder-hidden"));
    ASSERT_TRUE(spoken && spoken->actionInterface());
    EXPECT_EQ(spoken->text(QAccessible::Name), row(view, "finder-hidden")->tweak().name);
    spoken->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_TRUE(testsupport::waitFor([&] { return !row(view, "finder-hidden")->isPending(); }));
    EXPECT_EQ(
        runner->commands("write"),
        (QList<QStringList>{{"write", "com.apple.finder", "AppleShowAllFiles", "-bool", "true"}}));
    EXPECT_TRUE(spoken->state().checked);
    // Restore all writes the value that switches it off and reads every row again.
    runner->clearCalls();
    QTest::mouseClick(Find::part<QPushButton>(view, "restoreAllButton"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitFor([&] { return !service.restoring(); }));
    EXPECT_EQ(
        runner->commands("write"),
        (QList<QStringList>{{"write", "com.apple.finder", "AppleShowAllFiles", "-bool", "false"}}));
    EXPECT_FALSE(toggle(view, "finder-hidden")->isChecked());
    EXPECT_EQ(runner->commands("read").size(), 39);
}
