// The biggest-files list as a screen reader follows it across scans: the row it was on never
// keeps the name of a file from the folder scanned before.
#include "cleaning/CleaningTestSupport.h"
#include "cleaning/LargeFilesScanner.h"
#include "cleaning/views/BiggestFilesPane.h"
#include "fakes/FakeFileRevealer.h"
#include "fakes/FakeTrash.h"
#include "shell/ScreenState.h"
#include "support/Find.h"
#include "support/TestSupport.h"
#include "ui-kit/QKProminentButton.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QTest>

using cleaningtest::allocated;

TEST(BiggestFilesAccessibility, AfterAnotherScanTheFocusedRowIsToldAsTheNewFile) {
    const QString first = testsupport::freshDir("biggest-a11y-first");
    const QString second = testsupport::freshDir("biggest-a11y-second");
    allocated(first + "/holiday.mkv", 12'000'000);
    allocated(second + "/thesis.pdf", 12'000'000);
    LargeFilesScanner scanner{std::make_shared<FakeTrash>(testsupport::freshDir("biggest-a11y"))};
    scanner.setMinSizeBytes(10'000'000);
    ScreenState screen;
    FakeFileRevealer revealer;
    BiggestFilesPane pane(scanner, screen, &revealer);
    QString folder;
    pane.setFolderPicker(
        [&folder](QWidget*, const QKPicker::Chosen& chosen) { chosen(std::optional(folder)); });
    pane.resize(900, 600);
    pane.show();
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    auto* list = Find::part<QListView>(&pane, "biggestFiles");
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    const auto scan = [&](const QString& chosen) {
        folder = chosen;
        Find::part<QKProminentButton>(&pane, "biggestChoose")->click();
        ASSERT_TRUE(testsupport::waitFor([&] { return scanner.state().phase == ScanPhase::Done; }));
        // The user tabs back into the list: its first row becomes the current one.
        list->setFocus(Qt::TabFocusReason);
    };

    scan(first);
    QAccessibleInterface* held = rows->focusChild();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->text(QAccessible::Name), "holiday.mkv");
    const QAccessible::Id heldId = QAccessible::uniqueId(held);

    scan(second);
    QAccessibleInterface* now = rows->focusChild();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(QAccessible::Name), "thesis.pdf");
    // The object a reader kept for the first folder's row is gone: kept, it would read the new
    // file's name under the id a reader knows as "holiday.mkv", and the reader would say that.
    EXPECT_EQ(QAccessible::accessibleInterface(heldId), nullptr);
    EXPECT_NE(QAccessible::uniqueId(now), heldId);
}
