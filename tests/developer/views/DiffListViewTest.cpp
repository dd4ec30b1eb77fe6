// How the diff list draws and reads: each side's colour, a line cut to its cell, the list's own
// focus ring, which runs over rows of every kind's colour, and the table a screen reader reads.
#include "developer/views/DiffListView.h"
#include "developer/views/DiffTableAccessible.h"
#include "developer/views/FileCompareTestSupport.h"
#include "support/AccessibleAudit.h"
#include "ui-kit/Themed.h"
#include "ui-kit/ThemeSettings.h"

#include <QFontDatabase>
#include <QFontMetrics>

TEST(DiffListView, TheRingStandsApartFromEveryKindsColourInBothThemes) {
    for (const ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
        for (const AccentChoice accent : allCases<AccentChoice>()) {
            DiffRowModel model;
            // Runs of each kind, so the ring crosses every colour on both sides.
            model.setRows(comparetest::diffRows(40, 5));
            DiffListView view;
            view.setPalette(Themed::palette(scheme, Themed::accentColor(accent, scheme)));
            view.setAutoFillBackground(true);
            view.setFrameShape(QFrame::NoFrame);
            view.viewport()->setAutoFillBackground(false);
            view.setModel(&model);
            view.setItemDelegate(new DiffRowDelegate(&view));
            view.resize(500, 300);
            const testsupport::RingSides sides = testsupport::ringOnKeyboardFocus(view);
            ASSERT_TRUE(view.hasFocus());
            const std::string what =
                rawValue(accent).toStdString() + (scheme == ColorScheme::Dark ? " dark" : " light");
            EXPECT_GE(sides.seen, 2 * (view.width() + view.height())) << what;
            EXPECT_LE(sides.faint * 8, sides.seen + sides.faint) << what;
        }
    }
}

TEST(DiffRowDelegate, ColoursEachSideByTheRowsKind) {
    using K = DiffRow::Kind;
    EXPECT_FALSE(DiffRowDelegate::cellColor(K::Same, true, false).isValid());
    EXPECT_FALSE(DiffRowDelegate::cellColor(K::Same, false, true).isValid());
    EXPECT_FALSE(DiffRowDelegate::cellColor(K::Added, true, false).isValid());
    EXPECT_NEAR(DiffRowDelegate::cellColor(K::Added, false, false).alphaF(), 0.18, 0.01);
    EXPECT_NEAR(DiffRowDelegate::cellColor(K::Removed, true, false).alphaF(), 0.18, 0.01);
    EXPECT_FALSE(DiffRowDelegate::cellColor(K::Removed, false, false).isValid());
    EXPECT_NEAR(DiffRowDelegate::cellColor(K::Changed, true, true).alphaF(), 0.16, 0.01);
    EXPECT_EQ(DiffRowDelegate::cellColor(K::Changed, true, false),
              DiffRowDelegate::cellColor(K::Changed, false, false));
    EXPECT_GT(DiffRowDelegate::cellColor(K::Added, false, false).green(),
              DiffRowDelegate::cellColor(K::Added, false, false).red());
}

// A line is cut before it is elided, so a line of any length costs what its cell shows; what the
// cell shows is what eliding the whole line would show, and a cut line always says more follows.
TEST(DiffRowDelegate, ALongLineShowsWhatItsCellHoldsAndEndsInAnEllipsis) {
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QString line = QStringLiteral("\tThis agreement is made between (\"the Client\") and ") +
                         QString(20'000, QLatin1Char('x'));
    QString whole = line;
    whole.replace(QLatin1Char('\t'), QStringLiteral("    "));
    // Sizes whose advances fall between whole pixels too.
    for (qreal points = 7; points <= 16; points += 0.5) {
        mono.setPointSizeF(points);
        const QFontMetrics sized(mono);
        for (const int width : {0, 40, 300, 381, 900})
            EXPECT_EQ(DiffRowDelegate::shownLine(line, width, sized),
                      sized.elidedText(whole, Qt::ElideRight, width))
                << points << " pt, " << width << " px";
    }
    mono.setPointSizeF(11);
    const QFontMetrics metrics(mono);
    EXPECT_EQ(DiffRowDelegate::shownLine(QStringLiteral("short"), 900, metrics), "short");
    // Marks that take no width: the cut may fit whole, and still ends in "…".
    const QString marks = QStringLiteral("a") + QString(5000, QChar(0x0301));
    const QString shown = DiffRowDelegate::shownLine(marks, 300, metrics);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.size();
    EXPECT_LT(shown.size(), 1000);
}

namespace {

using comparetest::diffRows;

struct List {
    DiffRowModel model;
    DiffListView view;

    explicit List(int count) {
        model.setRows(diffRows(count));
        view.setModel(&model);
        view.resize(600, 400);
        view.show();
    }
    QAccessibleInterface* iface() { return QAccessible::queryAccessibleInterface(&view); }
    DiffTableAccessible* table() { return dynamic_cast<DiffTableAccessible*>(iface()); }
    QString cell(int row, int column) {
        QAccessibleInterface* c = iface()->tableInterface()->cellAt(row, column);
        return c ? c->text(QAccessible::Name) : QStringLiteral("<none>");
    }
};

} // namespace

TEST(DiffTableAccessible, ALargeDiffIsATableWhoseCellsAreMadeOnlyWhenRead) {
    List list(20'000);
    QAccessibleInterface* iface = list.iface();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Differences"));
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 20'000);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(iface->childCount(), 60'000);
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("First file"));
    // Asking for the table and its size made no cell.
    EXPECT_EQ(list.table()->cellsMade(), 0);
    // Row 19,998 is removed: the 14,999th first-file line, no second-file line.
    EXPECT_EQ(list.cell(19'998, 0), QStringLiteral("Removed"));
    EXPECT_EQ(list.cell(19'998, 1), QStringLiteral("Line 14999: old 19998"));
    EXPECT_EQ(list.cell(19'998, 2), QString());
    EXPECT_EQ(list.cell(19'999, 0), QStringLiteral("Changed"));
    EXPECT_EQ(list.cell(19'999, 2), QStringLiteral("Line 15000: new 19999"));
    EXPECT_EQ(table->rowDescription(19'996), QStringLiteral("Unchanged"));
    EXPECT_EQ(list.cell(20'000, 0), QStringLiteral("<none>"));
    EXPECT_EQ(list.table()->cellsMade(), 5);
    // A cell keeps its identity while the rows stay, and knows its place.
    QAccessibleInterface* cell = table->cellAt(19'998, 1);
    EXPECT_EQ(cell, table->cellAt(19'998, 1));
    EXPECT_EQ(iface->indexOfChild(cell), 19'998 * 3 + 1);
    EXPECT_EQ(iface->child(19'998 * 3 + 1), cell);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 19'998);
    EXPECT_EQ(cell->parent(), iface);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_TRUE(cell->state().offscreen); // far below the visible rows
    EXPECT_FALSE(table->cellAt(0, 1)->state().offscreen);
}

TEST(DiffTableAccessible, NewRowsDropTheCellsReadBeforeAndReadAsTheNewDiff) {
    List list(100);
    EXPECT_EQ(list.cell(90, 1), QStringLiteral("Line 68: old 90"));
    const QAccessible::Id before =
        QAccessible::uniqueId(list.iface()->tableInterface()->cellAt(90, 1));
    list.model.setRows(diffRows(10));
    EXPECT_EQ(list.table()->cellsMade(), 0);
    EXPECT_EQ(QAccessible::accessibleInterface(before), nullptr);
    EXPECT_EQ(list.iface()->tableInterface()->rowCount(), 10);
    EXPECT_EQ(list.cell(90, 1), QStringLiteral("<none>"));
    EXPECT_EQ(list.cell(1, 0), QStringLiteral("Added"));
    EXPECT_EQ(list.cell(1, 1), QString());
    EXPECT_EQ(list.cell(1, 2), QStringLiteral("Line 2: new 1"));
}

TEST(DiffTableAccessible, TheCompareScreensDiffListIsTheTable) {
    comparetest::Screen s;
    s.state.setCompareRows(diffRows(8));
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(s.part<QListView>("diffList"));
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->tableInterface(), nullptr);
    EXPECT_EQ(iface->tableInterface()->rowCount(), 8);
    EXPECT_EQ(iface->tableInterface()->cellAt(7, 2)->text(QAccessible::Name),
              QStringLiteral("Line 6: new 7"));
}
