// A group of hundreds of copies: its row makes the tiles near its view, not one per copy, and
// every copy is still reached, in order, by scrolling the row sideways, by Tab and by a reader.
#include "duplicates/views/DuplicatesViewTestSupport.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace duptest;

namespace {

constexpr int kCopies = 750;

// A group of kCopies copies, as a row laid out at the list's width and shown.
struct LargeRow {
    DuplicateGroup group;
    DuplicateGroupRow row;

    LargeRow() : group(largeGroup()), row(group, {}) {
        row.resize(700, row.sizeHint().height());
        row.show();
        QCoreApplication::processEvents();
    }
    static DuplicateGroup largeGroup() {
        const QString dir = testsupport::freshDir("large-group");
        DuplicateGroup group{QUuid::createUuid(), 2000, {}};
        for (int n = 0; n < kCopies; ++n)
            group.files
                << dir + QStringLiteral("/from phone %1/IMG_1000 (%2).jpg").arg(n % 50).arg(n);
        return group;
    }
    // The tile of the copy at `index`, once made.
    DuplicateTile* tile(int index) const {
        for (DuplicateTile* made : tilesOf(&row))
            if (made->path() == group.files.at(index))
                return made;
        return nullptr;
    }
    QScrollArea* strip() const {
        const QList<QScrollArea*> strips = row.findChildren<QScrollArea*>();
        return strips.size() == 1 ? strips.first() : nullptr;
    }
    // The tiles made so far are the first copies, in order, each where its place in the group
    // puts it.
    void expectTilesInOrder() const {
        const QList<DuplicateTile*> tiles = tilesOf(&row);
        for (DuplicateTile* tile : tiles) {
            const qsizetype at = group.files.indexOf(tile->path());
            ASSERT_GE(at, 0);
            EXPECT_EQ(tile->x(), int(at) * 170) << at;
        }
    }
};

} // namespace

TEST(DuplicateLargeGroup, TheRowMakesTheTilesNearItsViewAndScrollsToEveryCopy) {
    Themed::shared();
    LargeRow r;
    QScrollArea* strip = r.strip();
    ASSERT_NE(strip, nullptr);
    const qsizetype made = tilesOf(&r.row).size();
    EXPECT_GE(made, 4); // the view's width of them, and a few more
    EXPECT_LT(made, 20);
    r.expectTilesInOrder();
    // The scroll bar spans every copy from the start.
    QScrollBar* across = strip->horizontalScrollBar();
    EXPECT_EQ(across->maximum() + strip->viewport()->width(), kCopies * 170 - 10);

    // Scrolled a page at a time to the end, the strip shows the copies of each page.
    while (across->value() < across->maximum()) {
        across->setValue(across->value() + across->pageStep());
        const int shown = (across->value() + strip->viewport()->width() - 1) / 170;
        ASSERT_TRUE(testsupport::waitFor([&] {
            return r.tile(across->value() / 170) && r.tile(shown);
        })) << across->value();
    }
    EXPECT_EQ(tilesOf(&r.row).size(), kCopies);
    r.expectTilesInOrder();
    DuplicateTile* last = r.tile(kCopies - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->visibleRegion().isEmpty());
    // Every tile stands whole in the strip, as tall as the strip leaves room for.
    for (DuplicateTile* tile : tilesOf(&r.row))
        EXPECT_LE(tile->geometry().bottom(), strip->widget()->height() - 1);

    // A keeper chosen before its tile was made shows on the tile once made.
    LargeRow early;
    early.row.choose(early.group.files.at(600));
    early.strip()->horizontalScrollBar()->setValue(600 * 170);
    ASSERT_TRUE(testsupport::waitFor([&] { return early.tile(600) && early.tile(599); }));
    EXPECT_TRUE(early.tile(600)->isKeeper());
    EXPECT_FALSE(early.tile(599)->isKeeper());
}

// Tab walks every copy in the group's order, each brought into view, then goes on to the button;
// the last copy, reached so, is chosen by Space and by a reader's Press. Shift+Tab from the
// button walks them back from the last.
TEST(DuplicateLargeGroup, TabReachesEveryCopyInOrderThenTheButton) {
    Themed::shared();
    LargeRow r;
    r.row.activateWindow();
    QCoreApplication::processEvents();
    DuplicateTile* first = r.tile(0);
    first->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), first);
    for (int n = 1; n < kCopies; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* tile = qobject_cast<DuplicateTile*>(QApplication::focusWidget());
        ASSERT_NE(tile, nullptr) << "after copy " << n - 1;
        ASSERT_EQ(tile->path().toStdString(), r.group.files.at(n).toStdString());
    }
    auto* last = qobject_cast<DuplicateTile*>(QApplication::focusWidget());
    QCoreApplication::processEvents();
    EXPECT_FALSE(last->visibleRegion().isEmpty());
    QTest::keyClick(last, Qt::Key_Space);
    ASSERT_EQ(r.row.keeper(), r.group.files.last());

    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find::part<QPushButton>(&r.row, "keepSelected"));

    // A reader presses the copy before it through the tile's own action.
    DuplicateTile* before = r.tile(kCopies - 2);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(before);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->actionInterface(), nullptr);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(r.row.keeper(), r.group.files.at(kCopies - 2));
    EXPECT_TRUE(before->isKeeper());
    EXPECT_FALSE(last->isKeeper());
}

// Shift+Tab from the button lands on the last copy, not on the last tile made so far, and walks
// the copies back to the first.
TEST(DuplicateLargeGroup, ShiftTabFromTheButtonWalksTheCopiesBackFromTheLast) {
    Themed::shared();
    LargeRow r;
    r.row.activateWindow();
    r.row.choose(r.group.files.first());
    auto* keep = Find::part<QPushButton>(&r.row, "keepSelected");
    keep->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), keep);
    for (int n = kCopies - 1; n >= 0; --n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        auto* tile = qobject_cast<DuplicateTile*>(QApplication::focusWidget());
        ASSERT_NE(tile, nullptr) << "before copy " << n + 1;
        ASSERT_EQ(tile->path().toStdString(), r.group.files.at(n).toStdString());
    }
}

// At the largest text size a tile's created line wraps: the tile, placed by the strip, is as tall
// as its lines need, so the keeper's label below them stays inside it, whether the row was made
// at that size or shown at it later.
TEST(DuplicateLargeGroup, EachTileIsAsTallAsItsWrappedLinesAtTheLargestTextSize) {
    Themed::shared();
    const QString dir = testsupport::freshDir("tall-tiles");
    writeCopies(dir, {"/a.bin", "/b.bin"}, bytes(3000, 7));
    const DuplicateGroup group{QUuid::createUuid(), 3000, {dir + "/a.bin", dir + "/b.bin"}};
    for (bool madeLarge : {true, false}) {
        UserDefaults::standard().setValue(
            ThemeKeys::FontSize, qint64(madeLarge ? TextSize::Largest : TextSize::Smallest));
        DuplicateGroupRow row(group, {});
        row.resize(700, row.sizeHint().height());
        row.show();
        row.choose(group.files.at(1));
        QCoreApplication::processEvents();
        UserDefaults::standard().setValue(ThemeKeys::FontSize, qint64(TextSize::Largest));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (DuplicateTile* tile : tilesOf(&row)) {
            EXPECT_GE(tile->height(), tile->heightForWidth(tile->width())) << madeLarge;
            auto* keeping = Find::part<QWidget>(tile, "keepingThisOne");
            EXPECT_LE(keeping->geometry().bottom(), tile->height() - 1) << madeLarge;
        }
    }
    UserDefaults::standard().remove(ThemeKeys::FontSize);
}
