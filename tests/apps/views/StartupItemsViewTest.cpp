#include "apps/views/StartupItemsView.h"
#include "apps/StartupItemsText.h"
#include "apps/StartupTestSupport.h"
#include "apps/views/StartupItemRow.h"
#include "fakes/FakeFileRevealer.h"
#include "support/AccessibleAudit.h"
#include "support/Find.h"
#include "support/FindPage.h"
#include "ui-kit/QKLineLabel.h"
#include "ui-kit/QKTransientNote.h"
#include "ui-kit/ToggleSwitch.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace startuptest;

namespace {

StartupItemRow* rowFor(const StartupItemsView& view, const QString& label, bool disabled = false) {
    for (StartupItemRow* r : view.rows()) {
        if (r->item().label == label && r->item().disabled == disabled)
            return r;
    }
    return nullptr;
}

// The view over the machine's service, shown, with a file manager that records what it is asked
// to show.
struct Shown {
    std::unique_ptr<StartupItems> service;
    FakeFileRevealer revealer;
    StartupItemsView view;

    explicit Shown(const Machine& m) : service(m.service()), view(service.get(), &revealer) {
        view.show();
    }
};

} // namespace

TEST(StartupItemsView, ReadsTheListEachTimeItIsShown) {
    Machine m;
    auto service = m.service();
    FakeFileRevealer revealer;
    {
        StartupItemsView view(service.get(), &revealer);
        EXPECT_TRUE(Find::showing(view, "startupReading"));
        view.show();
        EXPECT_TRUE(service->loaded());
        EXPECT_TRUE(Find::showing(view, "startupEmpty"));
    }
    // A later visit reads the folders again: an entry written since shows.
    write(m.user() + "/late.desktop", entry("Late"));
    StartupItemsView again(service.get(), &revealer);
    again.show();
    EXPECT_TRUE(Find::showing(again, "startupList"));
    ASSERT_EQ(again.rows().size(), 1);
    EXPECT_EQ(again.rows().first()->item().label, QString("Late"));
    // So does the same screen shown again, and one that is gone no longer does.
    again.hide();
    QFile::remove(m.user() + "/late.desktop");
    write(m.user() + "/later.desktop", entry("Later"));
    again.show();
    ASSERT_EQ(again.rows().size(), 1);
    EXPECT_EQ(again.rows().first()->item().label, QString("Later"));
    // Without a service there is nothing to read.
    StartupItemsView none(nullptr, nullptr);
    none.show();
    EXPECT_TRUE(Find::showing(none, "startupEmpty"));
}

// A switch refused for an entry rewritten since the list was read: the alert speaks of the list,
// the rows are read again, and the next turn of the switch works.
TEST(StartupItemsView, ARefusedSwitchReadsTheListAgain) {
    Machine m;
    write(m.user() + "/app.desktop", entry("App"));
    Shown shown(m);
    auto& view = shown.view;
    write(m.user() + "/app.desktop", entry("App", "rewritten"));
    QTest::mouseClick(rowFor(view, "App")->toggle(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.alert());
    EXPECT_EQ(view.alert()->informativeText(), StartupItemsText::changedSinceRead());
    StartupItemRow* row = rowFor(view, "App");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->toggle()->isChecked());
    EXPECT_EQ(Find::part<QKLineLabel>(row, "startupDetail")->text(), QString("rewritten"));
    QTest::mouseClick(view.alert()->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.alert(), nullptr);
    EXPECT_TRUE(readFile(m.disabled() + "/app.desktop").contains("Exec=rewritten"));
    ASSERT_TRUE(rowFor(view, "App", true));
}

TEST(StartupItemsView, RowsShowScopeStateAndWhatCanBeSwitched) {
    Machine m;
    write(m.user() + "/mine.desktop", entry("Mine", "/usr/bin/mine --quiet"));
    write(m.user() + "/self-off.desktop", entry("Self off", "x", "Hidden=true\n"));
    write(m.disabled() + "/parked.desktop", "[Desktop Entry]\nName=Parked\n");
    write(m.system() + "/applet.desktop", entry("Applet"));
    // Entries that will not start where they are: for another desktop, a link.
    write(m.user() + "/kde.desktop", entry("Kde only", "k", "OnlyShowIn=KDE;\n"));
    write(m.user() + "/site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x.org\n");
    m.roots.currentDesktops = {"GNOME"};
    Shown shown(m);
    auto& [service, revealer, view] = shown;
    ASSERT_TRUE(Find::showing(view, "startupList"));
    ASSERT_EQ(view.rows().size(), 6);
    const struct {
        const char* label;
        bool disabled;
        const char* detail; // nullptr: not looked at
        const char* scope;
        bool checked;
        bool enabled;
    } rows[] = {
        {"Mine", false, "/usr/bin/mine", "Your login", true, true},
        {"Parked", true, "parked.desktop", "Your login · off", false, true},
        // Moving these would not help.
        {"Self off", false, nullptr, nullptr, false, false},
        {"Kde only", false, nullptr, nullptr, false, false},
        {"Site", false, nullptr, nullptr, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        StartupItemRow* row = rowFor(view, r.label, r.disabled);
        ASSERT_TRUE(row && row->toggle());
        if (r.detail) {
            EXPECT_EQ(Find::part<QKLineLabel>(row, "startupDetail")->text(), r.detail);
        }
        if (r.scope) {
            EXPECT_EQ(Find::part<QKLineLabel>(row, "startupScope")->text(), r.scope);
        }
        EXPECT_EQ(row->toggle()->isChecked(), r.checked);
        EXPECT_EQ(row->toggle()->isEnabled(), r.enabled);
    }
    // The switch says what keeps it off.
    EXPECT_EQ(rowFor(view, "Site")->toggle()->toolTip(), StartupItemsText::linkEntry());
    EXPECT_EQ(rowFor(view, "Self off")->toggle()->toolTip(), StartupItemsText::offInItsOwnFile());
    StartupItemRow* parked = rowFor(view, "Parked", true);
    StartupItemRow* applet = rowFor(view, "Applet");
    EXPECT_EQ(applet->toggle(), nullptr);
    ASSERT_TRUE(Find::maybe<QLabel>(applet, "lockedLabel"));
    EXPECT_EQ(Find::part<QLabel>(applet, "lockedLabel")->text(), QString("locked"));
    // Every row can be revealed, locked and switched-off ones included (once laid out).
    QCoreApplication::processEvents();
    QTest::mouseClick(applet->revealButton(), Qt::LeftButton);
    QTest::mouseClick(parked->revealButton(), Qt::LeftButton);
    EXPECT_EQ(revealer.revealed,
              QStringList({m.system() + "/applet.desktop", m.disabled() + "/parked.desktop"}));
    EXPECT_EQ(QKTransientNote::shownIn(&view), nullptr);
    // Where nothing can show the file, the row's button says so.
    revealer.refuses = true;
    QTest::mouseClick(applet->revealButton(), Qt::LeftButton);
    QKTransientNote* note = QKTransientNote::shownIn(&view);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->anchor(), applet->revealButton());
    EXPECT_EQ(note->text(), QString("Couldn't open a file manager to show this."));
}

TEST(StartupItemsView, ASwitchMovesTheItemAndAFailureShowsTheAlert) {
    Machine m;
    write(m.user() + "/app.desktop", entry("App"));
    auto service = m.service();
    StartupItemsView view(service.get(), nullptr);
    view.show();
    QTest::mouseClick(rowFor(view, "App")->toggle(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(m.disabled() + "/app.desktop"));
    StartupItemRow* off = rowFor(view, "App", true);
    ASSERT_TRUE(off);
    EXPECT_EQ(Find::part<QKLineLabel>(off, "startupScope")->text(), QString("Your login · off"));
    EXPECT_FALSE(off->toggle()->isChecked());
    EXPECT_FALSE(off->revealButton()->isEnabled()); // no revealer
    // Turned from the keyboard, the row it was in is rebuilt: the focus is on the new row's
    // switch, so Space turns the item straight back.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, testsupport::kHangMs));
    off->toggle()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(off->toggle(), Qt::Key_Space);
    QCoreApplication::processEvents();
    StartupItemRow* on = rowFor(view, "App");
    ASSERT_TRUE(on);
    EXPECT_EQ(QApplication::focusWidget(), on->toggle());
    QTest::keyClick(on->toggle(), Qt::Key_Space);
    QCoreApplication::processEvents();
    off = rowFor(view, "App", true);
    ASSERT_TRUE(off);
    EXPECT_EQ(QApplication::focusWidget(), off->toggle());
    // Its program writes the entry again while it is parked: switching the parked one on leaves
    // the live one alone, says why, and both show, the live one on.
    write(m.user() + "/app.desktop", entry("App", "other"));
    QTest::mouseClick(off->toggle(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QMessageBox* alert = view.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QString("Couldn't change that item"));
    EXPECT_EQ(alert->informativeText(), StartupItemsText::liveEntryInTheWay());
    ASSERT_EQ(view.rows().size(), 2);
    StartupItemRow* live = rowFor(view, "App");
    ASSERT_TRUE(live && rowFor(view, "App", true));
    EXPECT_TRUE(live->toggle()->isChecked());
    EXPECT_EQ(Find::part<QKLineLabel>(live, "startupDetail")->text(), QString("other"));
    EXPECT_FALSE(rowFor(view, "App", true)->toggle()->isChecked());
    QTest::mouseClick(alert->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.alert(), nullptr);
    // Switching the live one off puts the parked one in the Trash; when the Trash refuses, the
    // list is read again and the live row is still on.
    m.trash->refuseAll(QStringLiteral("The Trash is not available."));
    QTest::mouseClick(live->toggle(), Qt::LeftButton);
    QCoreApplication::processEvents();
    live = rowFor(view, "App");
    ASSERT_TRUE(live);
    EXPECT_TRUE(live->toggle()->isChecked());
    ASSERT_TRUE(view.alert());
    EXPECT_EQ(view.alert()->informativeText(), QString("The Trash is not available."));
    QTest::mouseClick(view.alert()->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::processEvents();
    m.trash->refuseAll(QString());
    QTest::mouseClick(live->toggle(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(readFile(m.disabled() + "/app.desktop").contains("Exec=other"));
    EXPECT_EQ(m.trash->moved(), QStringList{m.disabled() + "/app.desktop"});
    EXPECT_EQ(view.alert(), nullptr);
}

TEST(StartupItemsView, AssistiveTechnologyReadsTheRowsAndTurnsASwitch) {
    Machine m;
    write(m.user() + "/app.desktop", entry("App", "/usr/bin/app --quiet"));
    write(m.system() + "/applet.desktop", entry("Applet"));
    Shown shown(m);
    auto& [service, revealer, view] = shown;
    ASSERT_TRUE(Find::showing(view, "startupList"));
    EXPECT_TRUE(testsupport::accessibilityProblems(&view).isEmpty())
        << testsupport::accessibilityProblems(&view).join('\n').toStdString();
    const QStringList texts = testsupport::accessibleTexts(&view);
    for (const char* line : {"App", "/usr/bin/app", "Your login", "Applet", "locked"})
        EXPECT_TRUE(texts.contains(line)) << line;
    QAccessibleInterface* toggle =
        QAccessible::queryAccessibleInterface(rowFor(view, "App")->toggle());
    ASSERT_TRUE(toggle && toggle->actionInterface());
    EXPECT_EQ(toggle->text(QAccessible::Name), QString("App"));
    // Each row's button is named after its item, as its switch is.
    for (const char* label : {"App", "Applet"}) {
        QAccessibleInterface* reveal =
            QAccessible::queryAccessibleInterface(rowFor(view, label)->revealButton());
        ASSERT_TRUE(reveal);
        EXPECT_EQ(reveal->text(QAccessible::Name), QString("Reveal ") + label);
    }
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(m.disabled() + "/app.desktop"));
    ASSERT_TRUE(rowFor(view, "App", true));
}
