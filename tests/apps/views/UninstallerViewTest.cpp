#include "apps/views/UninstallerView.h"
#include "apps/AppsTestSupport.h"
#include "shell/ScreenState.h"
#include "support/AccessibleAudit.h"
#include "support/Find.h"
#include "support/KeyboardWindow.h"
#include "ui-kit/DeleteCodeSheet.h"
#include "ui-kit/DeleteConfirm.h"
#include "ui-kit/TamsoExplainRow.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>

using namespace appstest;

namespace {

// The rows of the app list a screen reader hears as selected.
QStringList heardSelected(QListView* list) {
    QStringList out;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* row = iface->child(i);
        if (row && row->state().selected)
            out << row->text(QAccessible::Name);
    }
    return out;
}

// The screen in a window the keyboard reaches, shown at a roomy size.
struct KeyboardScreen {
    ScreenState screen;
    testsupport::KeyboardWindow window;
    UninstallerView* view;

    explicit KeyboardScreen(AppUninstaller& service)
        : view(new UninstallerView(screen, service, &window.widget)) {
        window.column->addWidget(view);
        window.widget.resize(900, 700);
        window.show();
    }
};

} // namespace

// The leftovers' scroll area as a keyboard and a screen-reader user meet it: named as the heading
// it stands under, and no stop of its own between the uninstall button and the first row's box.
TEST(UninstallerView, TheLeftoverListIsNamedAndTabPassesItForItsRows) {
    Machine m;
    const QString bundle = m.editorWithTwoLeftovers(9000);
    auto service = m.service();
    KeyboardScreen shown(*service);
    UninstallerView* view = shown.view;
    testsupport::KeyboardWindow& window = shown.window;
    ASSERT_TRUE(testsupport::waitFor([&] { return !service->apps().isEmpty(); }));
    view->pick(bundle);
    ASSERT_TRUE(testsupport::waitFor([&] { return !service->leftoversLoading(); }));
    QApplication::processEvents();
    const QList<TamsoExplainRow*> rows = Find::parts<TamsoExplainRow>(*view, "leftoverRow");
    ASSERT_EQ(rows.size(), 2);
    auto* area = Find::part<QWidget>(*view, "leftoverList")->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->text(QAccessible::Name), "Leftover files found");
    const QStringList problems = testsupport::scrollAreaProblems(view);
    EXPECT_TRUE(problems.filter("leftoverList").isEmpty()) << problems.join('\n').toStdString();
    window.tabTo(Find::part<QPushButton>(*view, "uninstallButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find::part<QCheckBox>(rows.at(0), "explainRowCheck"));
}

// A pick is the user's: arriving at the app list picks nothing, and after an uninstall no app is
// picked until the user picks one, while the focus waits in the list, named, for that pick.
TEST(UninstallerView, NoAppIsPickedUntilTheUserPicksOneAfterAnUninstallToo) {
    Machine m;
    m.bundle(m.system, QStringLiteral("Alpha"), QString());
    const QString beta = m.bundle(m.system, QStringLiteral("Beta"), QString());
    m.bundle(m.system, QStringLiteral("Gamma"), QString());
    auto service = m.service();
    KeyboardScreen shown(*service);
    UninstallerView* view = shown.view;
    testsupport::KeyboardWindow& window = shown.window;
    ASSERT_TRUE(testsupport::waitFor([&] { return service->apps().size() == 3; }));
    auto* list = Find::part<QListView>(*view, "appList");
    // Nothing picked: the prompt shows, and a screen reader hears no row selected.
    const auto expectNothingPicked = [&] {
        EXPECT_EQ(service->selectedApp(), std::nullopt);
        EXPECT_TRUE(view->showsPickPrompt());
        EXPECT_TRUE(heardSelected(list).isEmpty());
    };
    // Tab to the list: the keys will act on its first row, which is not picked.
    window.tabTo(Find::part<QLineEdit>(*view, "appSearch"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    expectNothingPicked();
    // The arrow picks; the app goes with the typed code, confirmed from the keyboard.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_TRUE(service->selectedApp());
    EXPECT_EQ(service->selectedApp()->id, beta);
    EXPECT_EQ(heardSelected(list), QStringList({"Beta"}));
    ASSERT_TRUE(testsupport::waitFor([&] { return !service->leftoversLoading(); }));
    window.tabTo(Find::part<QPushButton>(*view, "uninstallButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(view->confirm()->isPresented());
    DeleteCodeSheet* sheet = view->confirm()->sheet();
    QTest::keyClicks(sheet->entryField(), sheet->code());
    sheet->confirmButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sheet->confirmButton(), Qt::Key_Space);
    ASSERT_TRUE(testsupport::waitFor([&] { return shown.screen.uninstallResult().has_value(); }));
    window.widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.widget, testsupport::kHangMs));
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return service->apps().size() == 2 && !service->state().isRunning(); }));
    QApplication::processEvents();

    expectNothingPicked();
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name),
              "Installed apps");
    EXPECT_EQ(list->currentIndex().row(), 0); // where the keys start, wearing the ring
    // Leaving the list and coming back to it picks nothing either.
    QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_NE(QApplication::focusWidget(), list);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    expectNothingPicked();
    // Space picks the row the keys are on.
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_TRUE(service->selectedApp());
    EXPECT_EQ(service->selectedApp()->name, "Alpha");
}
