#include "storage/DiskMapNodeBuilder.h"
#include "storage/DiskMapTestSupport.h"
#include "storage/DiskMapText.h"
#include "storage/MapNode.h"
#include "storage/TreemapLayout.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace DiskMapRecords;
using diskmaptest::names;
using C = DiskMapCategory;

namespace {

MapNode leaf(const QString& id, qint64 bytes, DiskMapCategory category = DiskMapCategory::Unknown) {
    MapNode n;
    n.id = id;
    n.name = id;
    n.sizeBytes = bytes;
    n.category = category;
    return n;
}

MapNode folder(const QString& id, qint64 bytes, DiskMapCategory category, QList<MapNode> kids) {
    MapNode n = leaf(id, bytes, category);
    n.isDirectory = true;
    n.children = std::move(kids);
    return n;
}

// A builder over records made by hand, whose folders can be listed unless named "Locked".
struct Builder {
    DiskMapMeasurer::Options options;
    DiskMapTally tally{1, CancelToken(), {}};
    QStringList sized;
    DiskMapNodeBuilder builder{options, tally,
                               [this](Sink& sink) { sized << QString::fromStdString(sink.path); }};
    Builder() {
        options.canList = [](const QString& path) { return !path.endsWith("Locked"); };
    }
};

void fillSink(Sink& sink, const std::string& path, qint64 blocks, qint64 fileBytes, qint64 files) {
    sink.path = path;
    sink.name = QString::fromStdString(path.substr(path.rfind('/') + 1));
    sink.blocks = blocks;
    sink.bytes = blocks + fileBytes;
    sink.files = files;
}

Folder folderAt(const std::string& path, int depth, qint64 blocks) {
    Folder folder;
    folder.path = path;
    folder.name = QString::fromStdString(path.substr(path.rfind('/') + 1));
    folder.depth = depth;
    folder.blocks = blocks;
    return folder;
}

} // namespace

TEST(DiskMapCategory, RawValuesAreExactCaseNames) {
    EXPECT_EQ(fromRawValue<DiskMapCategory>("clientWork"), DiskMapCategory::ClientWork);
    EXPECT_EQ(fromRawValue<DiskMapCategory>("clientwork"), std::nullopt);
    EXPECT_EQ(fromRawValue<DiskMapCategory>(" unknown"), std::nullopt);
    for (const DiskMapCategory c : allCases<DiskMapCategory>())
        EXPECT_EQ(fromRawValue<DiskMapCategory>(rawValue(c)), c);
}

// The legend adds up exactly one level's tiles, each under the category it is drawn in, whatever
// lies below: a client-work folder holding code counts as client work.
TEST(CategoryTotals, TheLegendAddsUpTheTilesOfItsLevelByTheirCategories) {
    const QList<MapNode> root = {
        folder("Projects", 1000, DiskMapCategory::Unknown,
               {leaf("Projects/a", 600, DiskMapCategory::Code),
                leaf("Projects/b", 300, DiskMapCategory::ClientWork)}),
        folder("Documents", 800, DiskMapCategory::Unknown,
               {leaf("Documents/a", 500, DiskMapCategory::AdminFinance)}),
        leaf("film.mkv", 700, DiskMapCategory::Media),
        leaf("empty", 0, DiskMapCategory::Personal),
    };
    const CategoryTotals legend = MapNodes::tileTotals(root);
    EXPECT_EQ(legend, (CategoryTotals{{DiskMapCategory::Unknown, 1800},
                                      {DiskMapCategory::Media, 700},
                                      {DiskMapCategory::Personal, 0}}));
    qint64 tiles = 0, rows = 0;
    for (const MapNode& n : root)
        tiles += n.sizeBytes;
    for (const qint64 bytes : legend)
        rows += bytes;
    EXPECT_EQ(rows, tiles);
    // One level down, the legend follows that level's tiles.
    EXPECT_EQ(MapNodes::tileTotals(root[0].children),
              (CategoryTotals{{DiskMapCategory::Code, 600}, {DiskMapCategory::ClientWork, 300}}));
    EXPECT_TRUE(MapNodes::tileTotals({}).isEmpty());
}

TEST(MapNode, EqualityAndHashCoverTheWholeTree) {
    MapNode grandchild = leaf("h/a/b", 5, DiskMapCategory::Code);
    grandchild.modified = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    const MapNode one = folder("h", 5, DiskMapCategory::Code,
                               {folder("h/a", 5, DiskMapCategory::Code, {grandchild})});
    MapNode other = one;
    EXPECT_EQ(one, other);
    EXPECT_EQ(qHash(one), qHash(other));
    other.children[0].children[0].modified = QDateTime::fromSecsSinceEpoch(1001, Qt::UTC);
    EXPECT_NE(one, other);
    other.children[0].children[0].modified.reset();
    EXPECT_NE(one, other);
    other.children[0].children[0].modified = grandchild.modified;
    other.children[0].children[0].category = DiskMapCategory::Media;
    EXPECT_NE(one, other);
}

TEST(DiskMapText, BreadcrumbJoinsTheFoldersEntered) {
    EXPECT_EQ(DiskMapText::breadcrumb({}), "Home");
    EXPECT_EQ(DiskMapText::breadcrumb({leaf("d", 1, DiskMapCategory::Unknown)}), "Home › d");
    MapNode docs = leaf("/h/Documents", 1, DiskMapCategory::Unknown);
    docs.name = "Documents";
    MapNode projects = leaf("/h/Documents/Projects", 1, DiskMapCategory::Code);
    projects.name = "Projects";
    EXPECT_EQ(DiskMapText::breadcrumb({docs, projects}),
              QString::fromUtf8("Home \u203A Documents \u203A Projects"));
    EXPECT_EQ(DiskMapText::progressLine(""), QString::fromUtf8("Measuring\u2026"));
    EXPECT_EQ(DiskMapText::progressLine("Opening"), "Opening");
}

TEST(DiskMapText, TileLabelsNeedRoom) {
    const struct {
        QSizeF size;
        bool name;
        bool bytes;
    } rows[] = {
        {{64, 100}, false, false}, {{100, 30}, false, false}, {{65, 31}, true, false},
        {{65, 44}, true, false},   {{65, 44.5}, true, true},  {{0.5, 0.5}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(row.size.width()).arg(row.size.height()).toStdString());
        EXPECT_EQ(DiskMapText::tileShowsName(row.size), row.name);
        EXPECT_EQ(DiskMapText::tileShowsSize(row.size), row.bytes);
    }
    EXPECT_EQ(DiskMapText::tileOpacity(true, true), 1.0);
    EXPECT_EQ(DiskMapText::tileOpacity(false, true), 0.9);
    EXPECT_EQ(DiskMapText::tileOpacity(false, false), 0.75);
    MapNode node = leaf("x", 1500000, DiskMapCategory::Media);
    node.name = "Holiday.mov";
    EXPECT_EQ(DiskMapText::tileHelp(node),
              QString::fromUtf8("Holiday.mov \u00B7 1.5 MB \u00B7 Photos and video"));
}

TEST(SquarifiedTreemap, NothingToLayOut) {
    const QRectF box(0, 0, 100, 100);
    EXPECT_TRUE(TreemapLayout::squarifiedTreemap({}, box).isEmpty());
    EXPECT_TRUE(TreemapLayout::squarifiedTreemap({leaf("a", 0), leaf("b", -5)}, box).isEmpty());
    EXPECT_TRUE(TreemapLayout::squarifiedTreemap({leaf("a", 5)}, QRectF(0, 0, 0, 50)).isEmpty());
    EXPECT_TRUE(TreemapLayout::squarifiedTreemap({leaf("a", 5)}, QRectF(0, 0, 50, 0)).isEmpty());
}

TEST(SquarifiedTreemap, ExamplesTileExactly) {
    const struct {
        const char* name;
        QList<qint64> sizes;
        QRectF box;
        QList<QRectF> expected;
    } rows[] = {
        {"single", {7}, QRectF(0, 0, 300, 200), {QRectF(0, 0, 300, 200)}},
        {"zero among others", {0, 5}, QRectF(0, 0, 300, 200), {QRectF(0, 0, 300, 200)}},
        {"two equal, wide",
         {1, 1},
         QRectF(0, 0, 200, 100),
         {QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 100)}},
        {"two equal, square: a tie joins the row",
         {1, 1},
         QRectF(0, 0, 100, 100),
         {QRectF(0, 0, 50, 100), QRectF(50, 0, 50, 100)}},
        {"four equal",
         {3, 3, 3, 3},
         QRectF(0, 0, 100, 100),
         {QRectF(0, 0, 50, 50), QRectF(50, 0, 50, 50), QRectF(0, 50, 50, 50),
          QRectF(50, 50, 50, 50)}},
        {"offset origin",
         {1, 1},
         QRectF(10, 20, 200, 100),
         {QRectF(10, 20, 100, 100), QRectF(110, 20, 100, 100)}},
        {"negative extent read as positive",
         {1, 1},
         QRectF(200, 100, -200, -100),
         {QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 100)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QList<MapNode> nodes;
        for (qsizetype i = 0; i < row.sizes.size(); ++i)
            nodes << leaf(QString::number(i), row.sizes[i]);
        const QList<TreemapTile> tiles = TreemapLayout::squarifiedTreemap(nodes, row.box);
        ASSERT_EQ(tiles.size(), row.expected.size());
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            EXPECT_NEAR(tiles[i].rect.x(), row.expected[i].x(), 1e-9) << i;
            EXPECT_NEAR(tiles[i].rect.y(), row.expected[i].y(), 1e-9) << i;
            EXPECT_NEAR(tiles[i].rect.width(), row.expected[i].width(), 1e-9) << i;
            EXPECT_NEAR(tiles[i].rect.height(), row.expected[i].height(), 1e-9) << i;
        }
    }
}

TEST(SquarifiedTreemap, LargestFirstAndStableOnTies) {
    const QList<TreemapTile> tiles = TreemapLayout::squarifiedTreemap(
        {leaf("small", 1), leaf("tieA", 5), leaf("big", 9), leaf("tieB", 5)},
        QRectF(0, 0, 120, 80));
    EXPECT_EQ(testsupport::strings(tiles, &TreemapTile::id),
              QStringList({"big", "tieA", "tieB", "small"}));
    EXPECT_EQ(tiles[0].node.sizeBytes, 9);
}

TEST(SquarifiedTreemap, TilesCoverTheRectangle) {
    QList<MapNode> nodes;
    quint64 seed = 42;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        nodes << leaf(QString::number(i), qint64(seed >> 44) + (i % 3 == 0 ? 0 : 1));
    }
    const QRectF box(3, 7, 913, 411);
    const QList<TreemapTile> tiles = TreemapLayout::squarifiedTreemap(nodes, box);
    double area = 0;
    for (const TreemapTile& tile : tiles) {
        const QRectF& r = tile.rect;
        EXPECT_GE(r.width(), 0);
        EXPECT_GE(r.height(), 0);
        EXPECT_GE(r.left(), box.left() - 1e-6);
        EXPECT_LE(r.right(), box.right() + 1e-6);
        EXPECT_GE(r.top(), box.top() - 1e-6);
        EXPECT_LE(r.bottom(), box.bottom() + 1e-6);
        area += r.width() * r.height();
    }
    EXPECT_NEAR(area, box.width() * box.height(), 1e-6 * box.width() * box.height());
}

// A folder's size holds its own share (its blocks, its hidden items, its subfolders of folders
// only) beside its kids; only its visible kids are drawn, largest first.
TEST(DiskMapNodeBuilder, TheOwnShareCountsWithoutATile) {
    Builder b;
    Folder docs = folderAt("/h/qzx", 1, 4096);
    docs.entries = 6;
    docs.hiddenBytes = 8192;
    docs.hiddenFiles = 1;
    Sink hidden, empty, modules;
    fillSink(hidden, "/h/qzx/.cache", 4096, 3 * 4096, 2);
    fillSink(empty, "/h/qzx/empty.app", 2 * 4096, 0, 0);
    fillSink(modules, "/h/qzx/node_modules", 4096, 4096, 1);
    modules.category = C::Code;
    Folder sub = folderAt("/h/qzx/Sub", 2, 4096);
    sub.entries = 1;
    sub.looseCount = 1;
    sub.looseBytes = 4096;
    docs.kids = {{nullptr, &hidden, -1, true},
                 {nullptr, &empty, -1, false},
                 {&sub, nullptr, -1, false},
                 {nullptr, &modules, -1, false}};
    docs.looseCount = 2;
    docs.looseBytes = 5 * 4096;
    docs.looseByCategory[size_t(C::Media)] = 5 * 4096;
    docs.looseEntered[size_t(C::Media)] = true;
    const DiskMapNodeBuilder::Built built = b.builder.folder(docs, QString());
    ASSERT_TRUE(built.node);
    const MapNode& node = *built.node;
    EXPECT_EQ(node.id, "/h/qzx");
    EXPECT_EQ(names(node), QStringList({"2 loose files", "Sub", "node_modules"}));
    EXPECT_EQ(node.children[1].id, "/h/qzx/Sub");
    const qint64 own = 4096 + 8192 + 4 * 4096 + 2 * 4096; // blocks, hidden file, .cache, empty
    EXPECT_EQ(node.sizeBytes, own + 5 * 4096 + 2 * 4096 + 2 * 4096);
    EXPECT_EQ(built.bytes, node.sizeBytes);
    EXPECT_EQ(node.fileCount, 1 + 2 + 0 + 1 + 1 + 2);
    EXPECT_EQ(node.children[0].category, C::Media);
    EXPECT_EQ(node.category, C::Media);
    EXPECT_EQ(b.sized, QStringList({"/h/qzx/.cache", "/h/qzx/empty.app", "/h/qzx/node_modules"}));
}

TEST(DiskMapNodeBuilder, WhatIsLeftOutAndWhatStays) {
    Builder b;
    // Nothing but folders: no node, its blocks for its parent.
    Folder bare = folderAt("/h/Bare", 1, 4096);
    bare.entries = 1;
    Folder inner = folderAt("/h/Bare/inner", 2, 4096);
    bare.kids = {{&inner, nullptr, -1, false}};
    const DiskMapNodeBuilder::Built left = b.builder.folder(bare, QString());
    EXPECT_FALSE(left.node);
    EXPECT_EQ(left.bytes, 2 * 4096);
    // Hidden items only: a node with no tile inside.
    Folder dotted = folderAt("/h/Dotted", 1, 4096);
    dotted.entries = 1;
    dotted.hiddenBytes = 4096;
    dotted.hiddenFiles = 1;
    const DiskMapNodeBuilder::Built kept = b.builder.folder(dotted, QString());
    ASSERT_TRUE(kept.node);
    EXPECT_EQ(kept.node->sizeBytes, 2 * 4096);
    EXPECT_FALSE(kept.node->hasChildren());
    // At the childless depth the kids are measured and not kept.
    Folder deep = folderAt("/h/a/b/c/Deep", DiskMapMeasurer::childlessDepth, 4096);
    deep.entries = 1;
    deep.looseCount = 1;
    deep.looseBytes = 4096;
    EXPECT_FALSE(b.builder.folder(deep, QString()).node->hasChildren());
    // A folder that showed nothing and cannot be listed stays, as its own blocks.
    Folder locked = folderAt("/h/Locked", 1, 4096);
    const DiskMapNodeBuilder::Built unreadable = b.builder.folder(locked, QString());
    ASSERT_TRUE(unreadable.node);
    EXPECT_EQ(unreadable.node->sizeBytes, 4096);
    EXPECT_EQ(b.tally.unreadable(), 1);
}
