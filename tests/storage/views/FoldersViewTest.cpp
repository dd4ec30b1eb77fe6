// Browse Storage as a whole: what it lists first, the detail that follows the selection, the
// state it keeps, how a reader hears its list and trail, and, at the largest text in the
// smallest window, nothing in the detail cut without its whole text on offer, nothing overlapping.
#include "storage/views/FoldersViewTestSupport.h"

#include <gtest/gtest.h>

using namespace foldersviewtest;

TEST(FoldersView, FirstShowListsHomeAndAReturnLeavesTheTreeWhereItWas) {
    Screen s(makeHome());
    EXPECT_TRUE(Find::showing(s.view, "foldersBrowse"));
    s.view.show();
    EXPECT_TRUE(s.tree.isListing());
    const quint64 generation = s.tree.generation();
    s.view.hide();
    s.view.show(); // a listing under way is not started again
    EXPECT_EQ(s.tree.generation(), generation);
    ASSERT_TRUE(s.settled());
    EXPECT_EQ(s.tree.entries().size(), 4);
    s.tree.enter(s.entry("Work"));
    ASSERT_TRUE(s.settled());
    s.view.hide();
    s.view.show();
    EXPECT_EQ(s.tree.trail().size(), 1);
    EXPECT_EQ(s.tree.entries().size(), 2);
}

TEST(FoldersView, TheDetailFollowsTheSelectionByIdAndHidesWhatDoesNotApply) {
    Screen s(makeHome());
    s.view.show();
    ASSERT_TRUE(s.settled());
    EXPECT_FALSE(Find::part<QWidget>(s.view, "foldersPrompt")->isHidden());
    EXPECT_TRUE(Find::part<QWidget>(s.view, "foldersEntry")->isHidden());

    s.select("Work");
    EXPECT_TRUE(Find::part<QWidget>(s.view, "foldersPrompt")->isHidden());
    EXPECT_EQ(Find::part<QKClampedText>(s.view, "foldersDetailName")->text(), "Work");
    EXPECT_EQ(Find::part<QLabel>(s.view, "foldersDetailFiles")->text(),
              FolderBrowserText::filesInside(2));
    EXPECT_FALSE(Find::part<QPushButton>(s.view, "foldersLookInside")->isHidden());
    EXPECT_TRUE(Find::part<QWidget>(s.view, "foldersCategory")
                    ->isHidden()); // "Work" is of no known category
    EXPECT_TRUE(Find::part<QKIconLabel>(s.view, "foldersCloud")->isHidden());
    EXPECT_TRUE(
        Find::part<QLabel>(s.view, "foldersDetailModified")->text().startsWith("Last changed "));
    // A package counts its files but cannot be looked into; a plain file shows neither.
    s.select("Player.app");
    EXPECT_EQ(Find::part<QLabel>(s.view, "foldersDetailFiles")->text(), "1 file inside");
    EXPECT_TRUE(Find::part<QPushButton>(s.view, "foldersLookInside")->isHidden());
    s.select("todo.txt");
    EXPECT_TRUE(Find::part<QLabel>(s.view, "foldersDetailFiles")->isHidden());
    EXPECT_TRUE(Find::part<QPushButton>(s.view, "foldersLookInside")->isHidden());
    s.view.revealSelection();
    EXPECT_EQ(s.revealer.revealed, QStringList({s.entry("todo.txt").path}));
    EXPECT_EQ(QKTransientNote::shownIn(&s.view), nullptr);
    s.revealer.refuses = true;
    s.view.revealSelection();
    ASSERT_TRUE(QKTransientNote::shownIn(&s.view));
    EXPECT_EQ(QKTransientNote::shownIn(&s.view)->anchor(),
              Find::part<QPushButton>(s.view, "foldersReveal"));
    // "Look inside" goes down a level and back to the prompt; a stale id shows the prompt too.
    s.select("Work");
    s.view.lookInside();
    EXPECT_FALSE(s.state.folderSelection());
    EXPECT_FALSE(Find::part<QWidget>(s.view, "foldersPrompt")->isHidden());
    ASSERT_TRUE(s.settled());
    s.state.setFolderSelection(s.tree.home() + "/todo.txt");
    EXPECT_FALSE(s.view.selectedEntry());
    EXPECT_FALSE(Find::part<QWidget>(s.view, "foldersPrompt")->isHidden());
}

TEST(FoldersView, LegendSplitterAndModesLiveInScreenState) {
    Screen s(makeHome());
    s.view.show();
    QStringList legend;
    for (const QLabel* label : Find::parts<QLabel>(s.view, "foldersLegendLabel"))
        legend << label->text();
    EXPECT_EQ(legend, QStringList({"Client work", "Personal", "Photos and video",
                                   "Downloads and limbo", "Code", "Admin and finance"}));
    EXPECT_EQ(Find::part<QWidget>(s.view, "foldersDetail")->width(), 260);
    EXPECT_GE(Find::part<FolderBrowserView>(s.view, "folderBrowser")->minimumWidth(), 380);
    Find::part<DraggableDivider>(s.view, "foldersDivider")
        ->setPaneWidth(DraggableDivider::draggedWidth(260, -1000, 200, 460, true));
    EXPECT_EQ(s.state.folderSidebarWidth(), 460);
    EXPECT_EQ(Find::part<QWidget>(s.view, "foldersDetail")->width(), 460);
    s.state.setFolderSidebarWidth(220);
    EXPECT_EQ(Find::part<QWidget>(s.view, "foldersDetail")->width(), 220);
    EXPECT_EQ(s.biggestMade, 0);
    emit Find::part<SegmentedControl>(s.view, "foldersMode")->activated(1);
    EXPECT_EQ(s.state.folderMode(), FoldersMode::Biggest);
    EXPECT_TRUE(Find::showing(s.view, "biggestStandIn"));
    s.state.setFolderMode(FoldersMode::Browse);
    s.state.setFolderMode(FoldersMode::Biggest);
    EXPECT_EQ(s.biggestMade, 1);
    EXPECT_EQ(Find::part<SegmentedControl>(s.view, "foldersMode")->currentIndex(), 1);
}

TEST(FoldersView, AReaderHearsTheListByNameAndScrollViewsAreNoExtraTabStops) {
    Screen s(makeHome());
    ASSERT_TRUE(s.shownActive());
    s.select("Work");
    EXPECT_EQ(storagetest::accessibleNameOf(s.browser().list()), "Items in this folder");
    EXPECT_EQ(storagetest::scrollStopProblems(&s.view), QStringList());
    // The detail column says what it shows, and Tab goes from the divider before it straight to
    // its first button, never to the column or its viewport.
    auto* detail = Find::part<QScrollArea>(s.view, "foldersDetail");
    EXPECT_EQ(storagetest::accessibleNameOf(detail), "Item details");
    EXPECT_EQ(detail->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(detail->viewport()->focusPolicy(), Qt::NoFocus);
    auto* divider = Find::part<QWidget>(s.view, "foldersDivider");
    divider->setFocus(Qt::TabFocusReason);
    QTest::keyClick(divider, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find::part<QWidget>(s.view, "foldersLookInside"));
}

TEST(FolderBrowser, TheTrailIsNamedForAReaderAndTabGoesStraightToItsButtons) {
    Screen s(makeHome());
    ASSERT_TRUE(s.shownActive());
    s.tree.enter(s.entry("Work"));
    ASSERT_TRUE(s.settled());
    ASSERT_EQ(s.trail().size(), 1);
    auto* path = Find::part<QScrollArea>(s.browser(), "folderBrowserPath");
    EXPECT_EQ(storagetest::accessibleNameOf(path), "Path to this folder");
    EXPECT_EQ(testsupport::scrollAreaProblems(&s.browser()), QStringList());
    // From Back, Tab lands on Home, never on the area around the trail.
    s.back()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.back(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.home());
}

namespace {

// The visible widgets under root that show something of their own (no visible child), in root's
// coordinates.
QList<std::pair<QWidget*, QRect>> shownLeaves(QWidget* root) {
    QList<std::pair<QWidget*, QRect>> leaves;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->width() <= 0 || w->height() <= 0)
            continue;
        const QList<QWidget*> children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (std::any_of(children.begin(), children.end(),
                        [&](QWidget* c) { return c->isVisibleTo(root); }))
            continue;
        leaves.append({w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())});
    }
    return leaves;
}

std::string who(const QWidget* w) {
    return (QString::fromLatin1(w->metaObject()->className()) + "#" + w->objectName())
        .toStdString();
}

// A text the widget shows cut short, or nothing: what a user cannot read there.
QString cutShort(const QWidget* w) {
    if (auto* clamped = qobject_cast<const QKClampedText*>(w)) {
        const QStringList lines = clamped->displayedLines(clamped->width());
        if (clamped->height() < clamped->heightForWidth(clamped->width()))
            return clamped->text();
        if (!lines.isEmpty() && lines.constLast().endsWith(QChar(0x2026)))
            return clamped->text();
    } else if (auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) {
        if (label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                              : label->width() < label->minimumSizeHint().width())
            return label->text();
    } else if (auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->width() < button->sizeHint().width() ||
            button->height() < button->sizeHint().height())
            return button->text();
    }
    return {};
}

} // namespace

TEST(FoldersView, AtTheLargestTextInTheSmallestWindowNothingInTheDetailIsCutOrOverlaps) {
    Themed::shared();
    UserDefaults::standard().setValue(ThemeKeys::FontSize, qint64(TextSize::Largest));
    const QString home = makeHome();
    const QString longName = QStringLiteral(
        "Northwind Studio Downloads from the spring campaign and the autumn review of everything");
    makeFile(home + "/Work/Clients/" + longName + "/brief.pdf", 4096);
    makeFile(home + "/Work/Clients/invoice.pdf", 4096);
    Screen s(home);
    // The content area of the smallest window, beside the sidebar.
    s.view.resize(700, 560);
    ASSERT_TRUE(s.shownActive());
    s.tree.enter(s.entry("Work"));
    ASSERT_TRUE(s.settled());
    s.tree.enter(s.entry("Clients"));
    ASSERT_TRUE(s.settled());
    // The screen fits the window: the side scrolls rather than making it taller.
    EXPECT_EQ(s.view.height(), 560);
    auto* scroll = Find::part<QScrollArea>(s.view, "foldersDetail");
    QWidget* side = scroll->widget();
    // At the side's default width and at its narrowest, with a folder (both buttons), a file and
    // nothing selected.
    for (double width : {260.0, FoldersView::minSideWidth}) {
        s.state.setFolderSidebarWidth(width);
        for (const QString& name : {longName, QStringLiteral("invoice.pdf"), QString()}) {
            if (name.isEmpty())
                s.state.setFolderSelection(std::nullopt);
            else
                s.select(name);
            // A layout request climbs one level a turn of the event loop.
            for (int turn = 0; turn < 5; ++turn)
                QApplication::processEvents();
            const std::string at = std::to_string(int(width)) + " " + name.toStdString();
            const QList<std::pair<QWidget*, QRect>> leaves = shownLeaves(side);
            for (qsizetype i = 0; i < leaves.size(); ++i) {
                const auto& [w, r] = leaves.at(i);
                // Across: inside what the side shows (it scrolls only up and down).
                EXPECT_TRUE(r.left() >= 0 && r.right() < scroll->viewport()->width())
                    << who(w) << " " << at;
                const QString cut = cutShort(w);
                if (!cut.isEmpty()) {
                    // Cut only with the whole text offered.
                    EXPECT_EQ(w->toolTip(), cut) << who(w) << " " << at;
                    EXPECT_EQ(w->accessibleDescription(), cut) << who(w) << " " << at;
                }
                for (qsizetype j = 0; j < i; ++j)
                    EXPECT_FALSE(r.intersects(leaves.at(j).second))
                        << who(w) << " overlaps " << who(leaves.at(j).first) << " " << at;
            }
        }
    }
    // The trail cuts the names the toolbar has no room for, and offers them whole.
    s.select("invoice.pdf");
    s.tree.enter(s.entry(longName));
    ASSERT_TRUE(s.settled());
    const QList<QPushButton*> trail = s.trail();
    ASSERT_EQ(trail.size(), 3);
    const QStringList whole = {"Work", "Clients", longName};
    int cut = 0;
    for (qsizetype i = 0; i < trail.size(); ++i) {
        QPushButton* b = trail.at(i);
        EXPECT_EQ(b->accessibleName(), whole.at(i));
        EXPECT_GE(b->width(), b->sizeHint().width()) << i;
        const QRect r(b->mapTo(b->parentWidget()->parentWidget(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(b->parentWidget()->parentWidget()->rect().contains(r)) << i;
        if (b->text() == whole.at(i)) {
            EXPECT_EQ(b->toolTip(), QString()) << i;
            continue;
        }
        ++cut;
        EXPECT_TRUE(b->text().endsWith(QChar(0x2026))) << b->text().toStdString();
        EXPECT_EQ(b->toolTip(), whole.at(i));
        EXPECT_EQ(b->accessibleDescription(), whole.at(i));
    }
    EXPECT_GT(cut, 0);
    // Short of room, the outer names fold first: the folder the user is in still says something.
    EXPECT_GT(trail.constLast()->text().size(), 1);
    // With room, every name is whole again.
    s.view.resize(1600, 560);
    QApplication::processEvents();
    for (qsizetype i = 0; i < trail.size(); ++i) {
        EXPECT_EQ(trail.at(i)->text(), whole.at(i));
        EXPECT_EQ(trail.at(i)->toolTip(), QString());
    }
    UserDefaults::standard().remove(ThemeKeys::FontSize);
}
