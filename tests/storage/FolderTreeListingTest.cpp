// Listings that meet the user: rows entered while they are replaced, places kept while sizes
// come in, the work of an earlier listing never showing, and the order a listing settles in
// once its last size has arrived, which is worked out away from the main thread and may meet a
// choice the user made meanwhile.
#include "storage/DiskMapTestSupport.h"
#include "storage/FolderTree.h"
#include "storage/FolderTreeTestSupport.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <QItemSelectionModel>
#include <QScopeGuard>

using namespace diskmaptest;
using namespace foldertreetest;
using Entry = FolderTree::Entry;

// Views hand the tree rows of its own list, which the call itself replaces: a listener of
// trailChanged may re-sort them, and opening empties them. What was asked for must still open.
TEST(FolderTreeService, ARowOnShowCanBeEnteredOrOpenedWhileTheRowsAreReplaced) {
    const QString home = testsupport::freshDir("tree-own-rows");
    makeFile(home + "/Projects/app/main.cpp", 4096);
    FolderTree tree(HomeLayout::forHome(home));
    QObject::connect(&tree, &FolderTree::trailChanged, &tree, [&tree] {
        tree.setSortOrder(tree.sortOrder() == FolderSortOrder::Size ? FolderSortOrder::Name
                                                                    : FolderSortOrder::Size);
    });
    tree.open(home);
    ASSERT_TRUE(settled(tree));
    ASSERT_EQ(names(tree.entries()), QStringList({"Projects"}));
    tree.enter(tree.entries().first());
    EXPECT_EQ(tree.trail(), QStringList({home + "/Projects"}));
    ASSERT_TRUE(settled(tree));
    EXPECT_FALSE(tree.error());
    ASSERT_EQ(names(tree.entries()), QStringList({"app"}));
    tree.open(tree.entries().first().path);
    ASSERT_TRUE(settled(tree));
    EXPECT_FALSE(tree.error());
    EXPECT_EQ(names(tree.entries()), QStringList({"main.cpp"}));
    drain();
}

TEST(FolderTreeService, SizeOrderKeepsPlacesUntilTheLastSizeArrives) {
    const QString home = testsupport::freshDir("tree-order");
    makeFile(home + "/big.txt", 5 * 4096);
    makeFile(home + "/small.txt", 2 * 4096);
    makeDir(home + "/a");
    makeDir(home + "/b");
    auto gates = std::make_shared<Gates>();
    FolderTree::Deps tools;
    tools.measure = [gates](const QString& folder, const CancelToken&) -> FolderTree::Size {
        gates->wait(folder);
        return {folder.endsWith(QLatin1String("/a")) ? 4 * 4096 : 4096, 1, {}};
    };
    FolderTree tree(HomeLayout::forHome(home), tools);
    const auto release = qScopeGuard([gates] { gates->openAll(); });
    tree.open(home);
    ASSERT_TRUE(testsupport::waitFor([&] { return tree.measuringCount() == 2; }));
    EXPECT_EQ(names(tree.entries()), QStringList({"big.txt", "small.txt", "a", "b"}));
    EXPECT_EQ(tree.totalMeasuredBytes(), 7 * 4096);
    gates->open(home + "/a");
    ASSERT_TRUE(testsupport::waitFor([&] { return tree.measuringCount() == 1; }));
    EXPECT_EQ(names(tree.entries()), QStringList({"big.txt", "small.txt", "a", "b"}));
    EXPECT_EQ(tree.entries().at(2).sizeBytes, 4 * 4096);
    EXPECT_EQ(tree.totalMeasuredBytes(), 11 * 4096);
    gates->open(home + "/b");
    ASSERT_TRUE(settled(tree));
    EXPECT_EQ(names(tree.entries()), QStringList({"big.txt", "a", "small.txt", "b"}));
    tree.setSortOrder(FolderTree::SortOrder::Name);
    EXPECT_EQ(names(tree.entries()), QStringList({"a", "b", "big.txt", "small.txt"}));
    drain();
}

TEST(FolderTreeService, AListingEndsWithItsRowsInPlaceAndInTheOrderOfThatMoment) {
    const QString home = testsupport::freshDir("tree-listing-end");
    makeFile(home + "/big.txt", 5 * 4096);
    makeFile(home + "/small.txt", 4096);
    makeDir(home + "/a");
    auto gates = std::make_shared<Gates>();
    auto gated = std::make_shared<std::atomic_bool>(false);
    FolderTree::Deps tools;
    tools.list = [gates, gated](const QString& folder) {
        if (*gated)
            gates->wait(folder);
        return FolderTree::listFolder(folder);
    };
    tools.measure = [gates, gated](const QString& folder, const CancelToken&) {
        if (*gated)
            gates->wait(QStringLiteral("measure:") + folder);
        return FolderTree::Size{4096, 1, {}};
    };
    FolderTree tree(HomeLayout::forHome(home), tools);
    const auto release = qScopeGuard([gates] { gates->openAll(); });
    // Whoever hears that the listing ended finds its rows there, not an empty folder.
    QList<qsizetype> rowsAtEnd;
    QObject::connect(&tree, &FolderTree::listingChanged, &tree, [&](bool listing) {
        if (!listing)
            rowsAtEnd << tree.entries().size();
    });
    // The order changed and the sizes were forgotten while the folder was being read: what
    // shows follows both.
    tree.open(home);
    ASSERT_TRUE(settled(tree));
    EXPECT_EQ(names(tree.entries()), QStringList({"big.txt", "a", "small.txt"}));
    *gated = true;
    tree.open(home);
    ASSERT_TRUE(testsupport::waitFor([&] { return gates->reached(home); }));
    tree.setSortOrder(FolderTree::SortOrder::Name);
    tree.clearSizeCache();
    gates->open(home);
    ASSERT_TRUE(testsupport::waitFor([&] { return !tree.isListing(); }));
    EXPECT_EQ(names(tree.entries()), QStringList({"a", "big.txt", "small.txt"}));
    EXPECT_FALSE(tree.entries().first().sizeBytes);
    EXPECT_EQ(tree.measuringCount(), 1);
    gates->openAll();
    ASSERT_TRUE(settled(tree));
    EXPECT_EQ(rowsAtEnd, QList<qsizetype>({3, 3}));
    drain();
}

TEST(FolderTreeService, StaleListingsAndSizesNeverShow) {
    const QString home = testsupport::freshDir("tree-stale");
    makeFile(home + "/One/sub/x", 4096);
    makeFile(home + "/Two/y", 4096);
    makeFile(home + "/Two/sub/z", 4096);
    auto gates = std::make_shared<Gates>();
    auto listsDone = std::make_shared<std::atomic_int>(0);
    auto measuresDone = std::make_shared<std::atomic_int>(0);
    FolderTree::Deps tools;
    tools.list = [gates, listsDone](const QString& folder) {
        gates->wait(QStringLiteral("list:") + folder);
        FolderTree::Listing listing = FolderTree::listFolder(folder);
        ++*listsDone;
        return listing;
    };
    tools.measure = [gates, measuresDone](const QString& folder, const CancelToken& cancel) {
        gates->wait(QStringLiteral("measure:") + folder);
        const FolderTree::Size size = FolderTree::measureFolder(folder, cancel);
        ++*measuresDone;
        return size;
    };
    FolderTree tree(HomeLayout::forHome(home), tools);
    // A failed assertion must not leave workers waiting while the tree goes.
    const auto release = qScopeGuard([gates] { gates->openAll(); });
    // Lets whatever a finished worker sent reach the tree.
    const auto deliver = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    // A listing overtaken by another open is dropped when it finally arrives.
    tree.open(home + "/One");
    const quint64 first = tree.generation();
    tree.open(home + "/Two");
    EXPECT_GT(tree.generation(), first);
    gates->open(QStringLiteral("list:") + home + "/Two");
    ASSERT_TRUE(testsupport::waitFor([&] { return !tree.isListing(); }));
    gates->open(QStringLiteral("list:") + home + "/One");
    ASSERT_TRUE(testsupport::waitFor([&] { return *listsDone == 2; }));
    deliver();
    EXPECT_EQ(names(tree.entries()), QStringList({"y", "sub"}));
    // A size measured for an older listing is neither shown nor cached.
    EXPECT_EQ(tree.measuringCount(), 1);
    // Under way before it is overtaken: a measurement not yet begun is cancelled instead.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return gates->reached(QStringLiteral("measure:") + home + "/Two/sub"); }));
    tree.open(home + "/One");
    ASSERT_TRUE(testsupport::waitFor([&] { return !tree.isListing(); }));
    ASSERT_EQ(names(tree.entries()), QStringList({"sub"}));
    gates->open(QStringLiteral("measure:") + home + "/Two/sub");
    ASSERT_TRUE(testsupport::waitFor([&] { return *measuresDone == 1; }));
    deliver();
    EXPECT_FALSE(tree.sizeCache().contains(home + "/Two/sub"));
    EXPECT_FALSE(tree.entries().first().sizeBytes);
    EXPECT_EQ(tree.measuringCount(), 1);
    gates->openAll();
    ASSERT_TRUE(settled(tree));
    EXPECT_EQ(tree.entries().first().sizeBytes, duOf(home + "/One/sub").bytes);
    drain();
}

// Every tree is made from the home's layout, so one that reads the disk through tools of its own
// still knows the home's folders by their names here: a translated Videos folder is media.
TEST(FolderTreeService, ATreeWithToolsOfItsOwnKnowsTheHomesUserFolders) {
    HomeLayout layout = HomeLayout::forHome(testsupport::freshDir("tree-own-tools"));
    layout.applyUserDirs("XDG_VIDEOS_DIR=\"$HOME/Vid\u00e9os\"\n");
    const QString home = layout.home();
    FolderTree::Deps tools;
    tools.list = [home](const QString&) {
        return FolderTree::Listing(
            QList<FolderTree::Listed>{listed(QString::fromUtf8("Vid\u00e9os"),
                                             home + QString::fromUtf8("/Vid\u00e9os"), true),
                                      listed("Notes", home + "/Notes", true)});
    };
    tools.measure = [](const QString&, const CancelToken&) {
        return FolderTree::Size{4096, 1, {}};
    };
    FolderTree tree(layout, tools);
    tree.open(home);
    ASSERT_TRUE(settled(tree));
    QHash<QString, ContentCategory> categories;
    for (const Entry& e : tree.entries())
        categories.insert(e.name, e.category);
    EXPECT_EQ(categories.value(QString::fromUtf8("Vid\u00e9os")), ContentCategory::Media);
    EXPECT_EQ(categories.value("Notes"), ContentCategory::Unknown);
    drain();
}

namespace {

// A home of two empty files and two folders; "b" measures larger than "a".
QString homeOfFour(const QString& name) {
    const QString home = testsupport::freshDir(name);
    makeDir(home + "/a");
    makeDir(home + "/b");
    makeFile(home + "/big.txt", 0);
    makeFile(home + "/small.txt", 0);
    return home;
}

FolderTree::Deps sizes() {
    FolderTree::Deps tools;
    tools.measure = [](const QString& folder, const CancelToken&) -> FolderTree::Size {
        return {folder.endsWith(QLatin1String("/b")) ? 64 * 4096 : 4096, 1, {}};
    };
    return tools;
}

} // namespace

TEST(FolderTreeOrder, AnOrderChosenWhileTheRowsAreBeingSortedStands) {
    FolderTree tree(HomeLayout::forHome(homeOfFour("tree-order-chosen")), sizes());
    bool chosen = false;
    QObject::connect(&tree, &FolderTree::entriesChanged, [&] {
        const bool allSized = !tree.entries().isEmpty() &&
                              std::all_of(tree.entries().cbegin(), tree.entries().cend(),
                                          [](const auto& e) { return e.sizeBytes.has_value(); });
        if (allSized && !chosen && tree.measuringCount() == 1) {
            chosen = true; // the size order is on its way
            tree.setSortOrder(FolderTree::SortOrder::Name);
        }
    });
    tree.open(tree.home());
    ASSERT_TRUE(settled(tree));
    ASSERT_TRUE(chosen);
    drain();
    EXPECT_EQ(tree.sortOrder(), FolderTree::SortOrder::Name);
    EXPECT_EQ(names(tree.entries()), QStringList({"a", "b", "big.txt", "small.txt"}));
}

TEST(FolderTreeOrder, TheCurrentAndSelectedRowsFollowTheirEntriesIntoTheSettledOrder) {
    FolderTree tree(HomeLayout::forHome(homeOfFour("tree-order-follow")), sizes());
    QItemSelectionModel selection(tree.model());
    QPersistentModelIndex lastRow;
    QString lastId;
    // Picked while the sizes come in, in the rows' listed (name) places.
    QObject::connect(&tree, &FolderTree::entriesChanged, [&] {
        if (tree.isListing() || tree.measuringCount() == 0 || selection.hasSelection())
            return;
        const int a = tree.model()->rowOf(tree.home() + "/a");
        const int small = tree.model()->rowOf(tree.home() + "/small.txt");
        ASSERT_GE(a, 0);
        ASSERT_GE(small, 0);
        selection.setCurrentIndex(tree.model()->index(a), QItemSelectionModel::NoUpdate);
        selection.select(tree.model()->index(small), QItemSelectionModel::Select);
        lastRow = tree.model()->index(tree.model()->rowCount() - 1);
        lastId = tree.entries().last().id;
    });
    tree.open(tree.home());
    ASSERT_TRUE(settled(tree));
    ASSERT_EQ(names(tree.entries()), QStringList({"b", "a", "big.txt", "small.txt"}));
    EXPECT_EQ(selection.currentIndex().row(), 1);
    ASSERT_EQ(selection.selectedIndexes().size(), 1);
    EXPECT_EQ(selection.selectedIndexes().first().row(), 3);
    EXPECT_EQ(lastRow.data(FolderEntryModel::IdRole).toString(), lastId);
    EXPECT_NE(lastRow.row(), tree.model()->rowCount() - 1);
    // Every row is found by its id in its new place.
    for (int row = 0; row < tree.model()->rowCount(); ++row)
        EXPECT_EQ(tree.model()->rowOf(tree.entries().at(row).id), row);
    drain();
}
