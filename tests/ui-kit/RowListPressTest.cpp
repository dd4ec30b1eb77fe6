// A press on a fitted list in a scrolling page: the page never moves between the press and its
// release, or the release ends on another row than the press began on and the click is lost.
#include "support/TestSupport.h"
#include "ui-kit/QKFocusRing.h"
#include "ui-kit/RowListSupport.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace RowListSupport;

namespace {

// Presses a row where the page shows it and releases at the same place of the screen, as a pointer
// does; the page's place while the button is down is returned through `held`.
bool clickRowAt(Page& p, int row, int y, int& held) {
    QWidget* viewport = p.list->viewport();
    const QPoint at(p.list->visualRect(p.at(row)).left() + 20, y);
    const QPoint pointer = viewport->mapToGlobal(at);
    QSignalSpy clicks(p.list, &QAbstractItemView::clicked);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    held = p.scroll.verticalScrollBar()->value();
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(pointer));
    return clicks.size() == 1 && clicks.first().first().toModelIndex() == p.at(row);
}

} // namespace

TEST(RowListPress, ThePageStaysUnderThePointerUntilTheRelease) {
    QKFocusRing::watchScrollAreas(); // as the app does from its start
    Page p;
    auto* field = new QLineEdit(p.scroll.widget());
    p.scroll.widget()->layout()->addWidget(field);
    p.model.reset(longLines(30));
    p.scroll.show();
    p.scroll.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.scroll, testsupport::kHangMs));
    settleRows(p);
    QScrollBar* bar = p.scroll.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    // The keyboard was used in the window and is in the field; a press on a row in full view
    // takes it to the list. The list is taller than the page, so bringing it whole into view
    // would move the page.
    field->setFocus(Qt::TabFocusReason);
    p.scroll.setAttribute(Qt::WA_KeyboardFocusChange);
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    const int middle = p.list
                           ->indexAt(p.list->viewport()->mapFrom(
                               p.scroll.viewport(), p.scroll.viewport()->rect().center()))
                           .row();
    ASSERT_GE(middle, 0);
    const int y = p.list->visualRect(p.at(middle)).center().y();
    int held = -1;
    EXPECT_TRUE(clickRowAt(p, middle, y, held)) << "the click ended on the row it began on";
    EXPECT_EQ(held, place);
    EXPECT_TRUE(p.list->hasFocus());

    // A row cut by the page's bottom edge, pressed on its visible part, becomes current where it
    // is.
    const int bottom =
        p.list->viewport()
            ->mapFrom(p.scroll.viewport(), QPoint(0, p.scroll.viewport()->height() - 3))
            .y();
    const int cut = p.list->indexAt(QPoint(20, bottom)).row();
    ASSERT_GE(cut, 0);
    ASSERT_GT(p.list->visualRect(p.at(cut)).bottom(), bottom + 3) << "the row runs past the edge";
    EXPECT_TRUE(clickRowAt(p, cut, bottom, held));
    EXPECT_EQ(held, place);
    EXPECT_EQ(p.list->currentIndex(), p.at(cut));
}
