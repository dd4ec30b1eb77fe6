// The biggest-files screen driven as a user would: picking a folder, the minimum size, the
// old-files filter, selecting rows, moving them to the Trash, and a screen reader across scans.
#include "cleaning/views/BiggestFilesPane.h"
#include "cleaning/CleaningTestSupport.h"
#include "cleaning/LargeFilesScanner.h"
#include "cleaning/views/BigFileDelegate.h"
#include "fakes/FakeFileRevealer.h"
#include "platform/UserDefaults.h"
#include "shell/ScreenState.h"
#include "support/FindPage.h"
#include "ui-kit/DeleteCodeSheet.h"
#include "ui-kit/DeleteConfirm.h"
#include "ui-kit/QKEmptyState.h"
#include "ui-kit/QKProminentButton.h"
#include "ui-kit/QKTransientNote.h"
#include "ui-kit/TextSize.h"
#include "ui-kit/Themed.h"
#include "ui-kit/ThemeSettings.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace cleaningtest;
using Kind = ScanPhase;

namespace {

constexpr qint64 MB = 1'048'576;

struct Rig {
    QString folder = testsupport::freshDir("biggest");
    std::shared_ptr<FakeTrash> trash =
        std::make_shared<FakeTrash>(testsupport::freshDir("biggest-trash"));
    LargeFilesScanner scanner{trash};
    ScreenState screen;
    FakeFileRevealer revealer;

    Rig() {
        allocated(folder + "/movie.mkv", 300 * MB);
        allocated(folder + "/old-backup.zip", 120 * MB);
        age(folder + "/old-backup.zip", 400, 400);
        allocated(folder + "/disk.iso", 60 * MB);
        allocated(folder + "/small.txt", 20 * MB);
        // A length of 2 GB with nothing written takes no room: never listed, selected or summed.
        QFile holes(folder + "/claims-2g.img");
        EXPECT_TRUE(holes.open(QIODevice::WriteOnly) && holes.resize(2048 * MB));
        age(folder + "/claims-2g.img", 400, 400);
    }
    std::unique_ptr<BiggestFilesPane> pane() {
        auto p = std::make_unique<BiggestFilesPane>(scanner, screen, &revealer);
        Find::part<DeleteConfirm>(p.get(), "biggestConfirm")->setRandomSource([] {
            return quint32(7);
        });
        p->setFolderPicker(
            [this](QWidget*, const QKPicker::Chosen& chosen) { chosen(std::optional(folder)); });
        p->resize(1000, 700);
        p->show();
        return p;
    }
    bool done() const { return scanner.state().phase == Kind::Done; }
    // The pane shown with the rig's folder scanned.
    std::unique_ptr<BiggestFilesPane> scanned() {
        auto p = pane();
        p->pickFolder(folder);
        EXPECT_TRUE(testsupport::waitFor([&] { return done(); }));
        return p;
    }
};

QStringList shownNames(const BiggestFilesPane& pane) {
    const QAbstractItemModel* rows = Find::part<QListView>(&pane, "biggestFiles")->model();
    QStringList out;
    for (int r = 0; r < rows->rowCount(); ++r)
        out << rows->index(r, 0).data().toString();
    return out;
}

QUuid idOf(const LargeFilesScanner& scanner, const QString& name) {
    for (const BigFile& f : scanner.files()) {
        if (f.fileName() == name)
            return f.id;
    }
    return {};
}

QListView* listOf(const BiggestFilesPane& pane) {
    return Find::part<QListView>(&pane, "biggestFiles");
}

QKProminentButton* trashButton(const BiggestFilesPane& pane) {
    return Find::part<QKProminentButton>(&pane, "biggestTrash");
}

void selectRows(BiggestFilesPane& pane, const QList<int>& rows) {
    QListView* list = listOf(pane);
    list->selectionModel()->clearSelection();
    for (int r : rows)
        list->selectionModel()->select(list->model()->index(r, 0), QItemSelectionModel::Select);
}

void chooseMinimum(BiggestFilesPane& pane, int index) {
    auto* sizes = Find::part<QComboBox>(&pane, "biggestMinSize");
    sizes->setCurrentIndex(index);
    emit sizes->activated(index);
}

// The rows the list shows selected.
QModelIndexList selectedShown(const BiggestFilesPane& pane) {
    return listOf(pane)->selectionModel()->selectedIndexes();
}

// Trash pressed and confirmed with the shown code; returns the sheet's button text.
QString confirmTrash(BiggestFilesPane& pane) {
    trashButton(pane)->click();
    DeleteCodeSheet* sheet = Find::part<DeleteConfirm>(&pane, "biggestConfirm")->sheet();
    if (!sheet) {
        ADD_FAILURE() << "no confirmation";
        return {};
    }
    const QString title = sheet->confirmButton()->text();
    QTest::keyClicks(sheet->entryField(), "0007");
    sheet->confirmButton()->click();
    return title;
}

} // namespace

TEST(BiggestFilesPane, NothingRunsUntilAFolderIsPickedThenTheListShows) {
    Rig rig;
    auto pane = rig.pane();
    EXPECT_TRUE(Find::showing(*pane, "biggestIdle"));
    EXPECT_EQ(Find::part<QKEmptyState>(pane.get(), "biggestIdle")->title(),
              "Pick a folder to scan");
    EXPECT_EQ(Find::part<QKProminentButton>(pane.get(), "biggestChoose")->text(), "Choose folder…");
    EXPECT_FALSE(trashButton(*pane)->isVisible());
    EXPECT_FALSE(Find::part<QLabel>(pane.get(), "biggestFolder")->isVisible());
    EXPECT_EQ(Find::part<QComboBox>(pane.get(), "biggestMinSize")->currentText(), "50 MB+");
    // A new minimum before any folder only stores the value.
    chooseMinimum(*pane, 0);
    EXPECT_EQ(rig.scanner.minSizeBytes(), 10'000'000);
    EXPECT_EQ(rig.scanner.state().phase, Kind::Idle);

    rig.screen.setBigSelection({QUuid::createUuid()});
    Find::part<QKProminentButton>(pane.get(), "biggestChoose")->click();
    EXPECT_TRUE(rig.screen.bigSelection().isEmpty());
    EXPECT_TRUE(Find::showing(*pane, "biggestScanning"));
    EXPECT_EQ(Find::part<QLabel>(Find::part<QWidget>(pane.get(), "biggestScanning"), "scanningText")
                  ->text(),
              "Scanning… 0 files checked");
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    EXPECT_TRUE(Find::showing(*pane, "biggestList"));
    EXPECT_EQ(shownNames(*pane),
              QStringList({"movie.mkv", "old-backup.zip", "disk.iso", "small.txt"}));
    EXPECT_EQ(Find::part<QKProminentButton>(pane.get(), "biggestChoose")->text(), "Scan another…");
    EXPECT_EQ(Find::part<QLabel>(pane.get(), "biggestFolder")->text(),
              QFileInfo(rig.folder).fileName());
    EXPECT_FALSE(Find::part<QLabel>(pane.get(), "biggestResult")->isVisible());
    // "Show" reveals the file without touching the selection.
    QWidget* rows = listOf(*pane)->viewport();
    const QRect reveal =
        Find::part<BigFileDelegate>(pane.get(), "biggestDelegate")
            ->revealRect(listOf(*pane)->visualRect(listOf(*pane)->model()->index(0, 0)));
    QTest::mouseClick(rows, Qt::LeftButton, {}, reveal.center());
    EXPECT_EQ(rig.revealer.revealed, QStringList({rig.folder + "/movie.mkv"}));
    EXPECT_TRUE(rig.screen.bigSelection().isEmpty());
    EXPECT_EQ(QKTransientNote::shownIn(pane.get()), nullptr);
    // Where nothing can show it, the line appears under that row's button.
    rig.revealer.refuses = true;
    QTest::mouseClick(rows, Qt::LeftButton, {}, reveal.center());
    QKTransientNote* note = QKTransientNote::shownIn(pane.get());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->anchor(), rows);
    const QPoint button = rows->mapTo(pane->window(), reveal.bottomLeft());
    EXPECT_GT(note->y(), button.y());
    EXPECT_LT(note->y(), button.y() + 12);
}

TEST(BiggestFilesPane, ANewMinimumRescansTheFolderAndKeepsTheOldSelection) {
    Rig rig;
    auto pane = rig.scanned();
    selectRows(*pane, {0});
    const QSet<QUuid> selected = rig.screen.bigSelection();
    ASSERT_EQ(selected, QSet<QUuid>({idOf(rig.scanner, "movie.mkv")}));
    EXPECT_TRUE(trashButton(*pane)->isVisible());
    EXPECT_EQ(trashButton(*pane)->text(), "Trash 314.6 MB");
    chooseMinimum(*pane, 2);
    EXPECT_EQ(rig.scanner.state().phase, Kind::Running);
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    EXPECT_EQ(shownNames(*pane), QStringList({"movie.mkv", "old-backup.zip"}));
    // The kept ids belong to the earlier list: nothing is selected or counted now.
    EXPECT_EQ(rig.screen.bigSelection(), selected);
    EXPECT_TRUE(selectedShown(*pane).isEmpty());
    EXPECT_EQ(trashButton(*pane)->text(), "Trash Zero KB");
    // Confirming moves nothing, says so, and empties the selection.
    confirmTrash(*pane);
    EXPECT_TRUE(rig.trash->moved().isEmpty());
    EXPECT_EQ(rig.screen.bigResult(), "Freed Zero KB");
    EXPECT_TRUE(rig.screen.bigSelection().isEmpty());
    // 500 MB+: nothing that big here.
    chooseMinimum(*pane, 3);
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    EXPECT_TRUE(Find::showing(*pane, "biggestNothing"));
    EXPECT_EQ(Find::part<QKEmptyState>(pane.get(), "biggestNothing")->message(),
              "No files above 500 MB in that folder. Try a smaller minimum size in the picker "
              "above.");
}

TEST(BiggestFilesPane, OnlyOldHidesRowsButKeepsTheirSelectionAndMovesThemToo) {
    Rig rig;
    auto pane = rig.scanned();
    selectRows(*pane, {0, 1}); // movie.mkv (recent) and old-backup.zip (old)
    ASSERT_EQ(rig.screen.bigSelection().size(), 2);
    Find::part<QCheckBox>(pane.get(), "biggestOnlyOld")->click();
    EXPECT_TRUE(rig.screen.bigOnlyOld());
    EXPECT_EQ(rig.scanner.state().phase, Kind::Done); // the filter starts no scan
    EXPECT_EQ(shownNames(*pane), QStringList({"old-backup.zip"}));
    EXPECT_EQ(rig.screen.bigSelection().size(), 2);
    EXPECT_EQ(selectedShown(*pane).size(), 1);
    // Clicking the one shown row keeps the hidden one selected.
    const QRect row = listOf(*pane)->visualRect(listOf(*pane)->model()->index(0, 0));
    QTest::mouseClick(listOf(*pane)->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(40, 5));
    EXPECT_EQ(rig.screen.bigSelection().size(), 2);
    EXPECT_EQ(trashButton(*pane)->text(), "Trash 440.4 MB");
    EXPECT_EQ(confirmTrash(*pane), "Move to Trash");
    EXPECT_EQ(rig.trash->moved(),
              QStringList({rig.folder + "/movie.mkv", rig.folder + "/old-backup.zip"}));
    EXPECT_EQ(rig.screen.bigResult(), "Freed 440.4 MB");
    EXPECT_TRUE(rig.screen.bigSelection().isEmpty());
    // No old file is left: the filtered list is empty and says why.
    EXPECT_TRUE(Find::showing(*pane, "biggestNothing"));
    EXPECT_EQ(Find::part<QKEmptyState>(pane.get(), "biggestNothing")->message(),
              "No large files older than six months.");
    // Off again: the rest shows under the result line.
    Find::part<QCheckBox>(pane.get(), "biggestOnlyOld")->click();
    EXPECT_TRUE(Find::showing(*pane, "biggestList"));
    EXPECT_EQ(shownNames(*pane), QStringList({"disk.iso"}));
    EXPECT_TRUE(Find::part<QLabel>(pane.get(), "biggestResult")->isVisible());
    EXPECT_EQ(Find::part<QLabel>(pane.get(), "biggestResult")->text(), "Freed 440.4 MB");
}

TEST(BiggestFilesPane, FilesThatCannotBeMovedStayListedAndAreNamedInOneAlert) {
    Rig rig;
    rig.trash->failFor(rig.folder + "/disk.iso", "Permission denied");
    auto pane = rig.scanned();
    selectRows(*pane, {1, 2}); // old-backup.zip, disk.iso
    pane->trashSelected();
    EXPECT_EQ(shownNames(*pane), QStringList({"movie.mkv", "disk.iso"}));
    EXPECT_EQ(rig.screen.bigResult(), "Freed 125.8 MB");
    EXPECT_TRUE(rig.screen.bigSelection().isEmpty());
    auto* alert = Find::maybe<QMessageBox>(pane.get(), "biggestErrors");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Some files could not be moved");
    EXPECT_EQ(alert->informativeText(), "disk.iso: Permission denied");
    alert->close();
}

TEST(BiggestFilesPane, LeavingAndComingBackKeepsListFilterSelectionAndResult) {
    Rig rig;
    {
        auto pane = rig.scanned();
        selectRows(*pane, {2});
        rig.screen.setBigResult(QString("Freed 1 MB"));
    }
    auto again = rig.pane();
    EXPECT_TRUE(Find::showing(*again, "biggestList"));
    ASSERT_EQ(selectedShown(*again).size(), 1);
    EXPECT_EQ(selectedShown(*again)[0].row(), 2);
    EXPECT_EQ(Find::part<QLabel>(again.get(), "biggestResult")->text(), "Freed 1 MB");
    EXPECT_EQ(Find::part<QKProminentButton>(again.get(), "biggestChoose")->text(), "Scan another…");
}

TEST(BiggestFilesPane, AFolderThatCannotBeReadSaysSo) {
    Rig rig;
    auto pane = rig.pane();
    pane->pickFolder(rig.folder + "/gone");
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.scanner.state().phase == Kind::Failed; }));
    EXPECT_TRUE(Find::showing(*pane, "biggestFailed"));
    EXPECT_EQ(Find::part<QKEmptyState>(pane.get(), "biggestFailed")->title(), "Scan failed");
    EXPECT_EQ(Find::part<QKEmptyState>(pane.get(), "biggestFailed")->message(),
              "Pendrel could not read “gone”: No such file or directory.");
}

TEST(BiggestFilesPane, ShowWorksFromTheKeyboardAndAssistiveTechnologyAndRowsReadTheirFigures) {
    Rig rig;
    auto pane = rig.scanned();
    auto* list = listOf(*pane);
    // Return on the current row is its "Show", and leaves the selection alone.
    list->setCurrentIndex(list->model()->index(2, 0));
    rig.screen.setBigSelection({});
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(rig.revealer.revealed, QStringList({rig.folder + "/disk.iso"}));
    EXPECT_TRUE(rig.screen.bigSelection().isEmpty());
    // The list says what it lists; each row is an item of it that reads its size, folder and
    // age, and offers "Show".
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->text(QAccessible::Name), "Biggest files");
    ASSERT_EQ(rows->childCount(), 3); // 50 MB and more
    QAccessibleInterface* old = rows->child(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->role(), QAccessible::ListItem);
    EXPECT_EQ(old->text(QAccessible::Name), "old-backup.zip");
    const QString about = old->text(QAccessible::Description);
    EXPECT_TRUE(about.startsWith("125.8 MB, in " + rig.folder + ", last opened 1 year ago"))
        << about.toStdString();
    EXPECT_TRUE(about.endsWith(", old")) << about.toStdString();
    ASSERT_TRUE(old->actionInterface());
    EXPECT_EQ(old->actionInterface()->actionNames(), QStringList({"Show"}));
    old->actionInterface()->doAction("Show");
    EXPECT_EQ(rig.revealer.revealed,
              QStringList({rig.folder + "/disk.iso", rig.folder + "/old-backup.zip"}));
}

TEST(BiggestFilesPane, TheToolbarStacksRatherThanClipsAtTheLargestTextInASmallWindow) {
    Themed::shared();
    UserDefaults::standard().setValue(ThemeKeys::FontSize, qint64(TextSize::Largest));
    Rig rig;
    auto pane = rig.scanned();
    selectRows(*pane, {0});
    // The content area of the smallest window, beside the sidebar.
    pane->resize(700, 560);
    QApplication::processEvents();
    auto* controls = Find::part<QWidget>(pane.get(), "biggestControls");
    auto* title = Find::part<QLabel>(pane.get(), "biggestTitle");
    const QList<QWidget*> parts = {
        title,
        Find::part<QLabel>(pane.get(), "biggestFolder"),
        Find::part<QComboBox>(pane.get(), "biggestMinSize"),
        Find::part<QCheckBox>(pane.get(), "biggestOnlyOld"),
        trashButton(*pane),
        Find::part<QKProminentButton>(pane.get(), "biggestChoose"),
    };
    QList<QRect> placed;
    for (QWidget* w : parts) {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        // Whole: as wide as its text asks, and inside the pane.
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
        const QRect r(w->mapTo(pane.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(pane->rect().contains(r)) << w->objectName().toStdString();
        for (const QRect& other : placed)
            EXPECT_FALSE(r.intersects(other)) << w->objectName().toStdString();
        placed << r;
    }
    // The title block went over the controls.
    EXPECT_LE(title->mapTo(pane.get(), QPoint(0, title->height())).y(),
              controls->mapTo(pane.get(), QPoint(0, 0)).y());
    UserDefaults::standard().remove(ThemeKeys::FontSize);
}

// A screen reader follows the list across scans: the row it was on never keeps the name of a file
// from the folder scanned before.
TEST(BiggestFilesAccessibility, AfterAnotherScanTheFocusedRowIsToldAsTheNewFile) {
    Rig rig;
    const QString first = rig.folder, second = testsupport::freshDir("biggest-a11y-second");
    allocated(second + "/thesis.pdf", 60 * MB);
    auto pane = rig.pane();
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(listOf(*pane));
    const auto scan = [&](const QString& chosen) {
        rig.folder = chosen;
        Find::part<QKProminentButton>(pane.get(), "biggestChoose")->click();
        ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
        // The user tabs back into the list: its first row becomes the current one.
        listOf(*pane)->setFocus(Qt::TabFocusReason);
    };
    scan(first);
    QAccessibleInterface* held = rows->focusChild();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->text(QAccessible::Name), "movie.mkv");
    const QAccessible::Id heldId = QAccessible::uniqueId(held);
    scan(second);
    QAccessibleInterface* now = rows->focusChild();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(QAccessible::Name), "thesis.pdf");
    // The object a reader kept for the first folder's row is gone: kept, it would read the new
    // file's name under the id a reader knows as "movie.mkv", and the reader would say that.
    EXPECT_EQ(QAccessible::accessibleInterface(heldId), nullptr);
    EXPECT_NE(QAccessible::uniqueId(now), heldId);
}
