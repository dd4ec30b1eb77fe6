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

    across->setValue(across->maximum());
    ASSERT_TRUE(testsupport::waitFor([&] { return tilesOf(&r.row).size() == kCopies; }));
    r.expectTilesInOrder();
    DuplicateTile* last = tilesOf(&r.row).last();
    EXPECT_EQ(last->path(), r.group.files.last());
    EXPECT_FALSE(last->visibleRegion().isEmpty());
    // Every tile stands whole in the strip, as tall as the strip leaves room for.
    for (DuplicateTile* tile : tilesOf(&r.row))
        EXPECT_LE(tile->geometry().bottom(), strip->widget()->height() - 1);

    // A keeper chosen before its tile was made shows on the tile once made.
    LargeRow early;
    early.row.choose(early.group.files.at(600));
    early.strip()->horizontalScrollBar()->setValue(600 * 170);
    ASSERT_TRUE(testsupport::waitFor([&] { return tilesOf(&early.row).size() > 600; }));
    EXPECT_TRUE(tilesOf(&early.row).at(600)->isKeeper());
    EXPECT_FALSE(tilesOf(&early.row).at(599)->isKeeper());
}

// Tab walks every copy in the group's order, each brought into view, then goes on to the button;
// the last copy, reached so, is chosen by Space and by a reader's Press.
TEST(DuplicateLargeGroup, TabReachesEveryCopyInOrderThenTheButton) {
    Themed::shared();
    LargeRow r;
    r.row.activateWindow();
    QCoreApplication::processEvents();
    DuplicateTile* first = tilesOf(&r.row).first();
    first->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), first);
    for (int n = 1; n < kCopies; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* tile = qobject_cast<DuplicateTile*>(QApplication::focusWidget());
        ASSERT_NE(tile, nullptr) << "after copy " << n - 1;
        ASSERT_EQ(tile->path(), r.group.files.at(n));
    }
    auto* last = qobject_cast<DuplicateTile*>(QApplication::focusWidget());
    QCoreApplication::processEvents();
    EXPECT_FALSE(last->visibleRegion().isEmpty());
    QTest::keyClick(last, Qt::Key_Space);
    ASSERT_EQ(r.row.keeper(), r.group.files.last());

    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find::part<QPushButton>(&r.row, "keepSelected"));

    // A reader presses the copy before it through the tile's own action.
    DuplicateTile* before = tilesOf(&r.row).at(kCopies - 2);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(before);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->actionInterface(), nullptr);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(r.row.keeper(), r.group.files.at(kCopies - 2));
    EXPECT_TRUE(before->isKeeper());
    EXPECT_FALSE(last->isKeeper());
}
