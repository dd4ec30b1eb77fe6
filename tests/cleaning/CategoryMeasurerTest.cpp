// The four measuring modes on real trees: full walk against find, age by last opened, the file
// and folder searches' matching, depth and skipping rules, the disk-usage tool, protected
// folders.
#include "cleaning/CategoryMeasurer.h"
#include "cleaning/CleaningTestSupport.h"
#include "fakes/FakeDiskUsage.h"
#include "support/TestMount.h"

#include <cerrno>
#include <cstring>

using namespace cleaningtest;

namespace {

CleanCategory category(const QStringList& locations) {
    CleanCategory c;
    c.id = "test";
    c.name = "Test";
    c.locations = locations;
    return c;
}

struct Fixture {
    std::shared_ptr<FakeDiskUsage> du = std::make_shared<FakeDiskUsage>();
    CategoryMeasurer measurer;
    explicit Fixture(QStringList protectedPaths = {}, int threads = 0)
        : measurer(du, CategoryMeasurer::Options{threads, protectedPaths}) {}
};

QStringList relative(const QList<MeasuredItem>& items, const QString& root) {
    QStringList out;
    for (const QString& p : MeasuredItems::paths(items))
        out << p.mid(root.size() + 1);
    return out;
}

} // namespace

TEST(CategoryMeasurer, FullWalkEqualsFindAndTerminatesOnLoopsAndLinksToRoot) {
    const QString root = testsupport::freshDir("tree");
    writeFile(root + "/one.txt", 3000);
    writeFile(root + "/.hidden/two.bin", 90000);
    writeFile(root + "/a/b/c/three.dat", 12345);
    writeFile(root + "/a/empty.txt", 0);
    ASSERT_EQ(::link(QFile::encodeName(root + "/one.txt").constData(),
                     QFile::encodeName(root + "/a/one-again.txt").constData()),
              0);
    symlinkTo(root + "/a", root + "/a/b/loop");
    symlinkTo("/", root + "/everything");
    const FindSum expected = findWhole(root);
    for (int threads : {1, 4}) {
        Fixture f({}, threads);
        const Measurement m = f.measurer.measureTree(category({root}), CancelToken());
        EXPECT_EQ(m.sizeBytes, expected.bytes) << threads;
        EXPECT_EQ(m.fileCount, expected.files) << threads;
    }
    EXPECT_EQ(expected.files, 5);
}

TEST(CategoryMeasurer, FullWalkCountsWhatEmptyingTakesPackagesIncluded) {
    const QString root = testsupport::freshDir("tree-misc");
    writeFile(root + "/single.sqlite", 5000);
    writeFile(root + "/apps/Tool.app/Contents/big.bin", 50000);
    writeFile(root + "/apps/loose.txt", 10);
    Fixture f;
    const Measurement m = f.measurer.measureTree(
        category({root + "/single.sqlite", root + "/missing", root + "/apps"}), CancelToken());
    EXPECT_EQ(m.fileCount, 3);
    EXPECT_EQ(m.sizeBytes, allocated(root + "/single.sqlite") + findWhole(root + "/apps").bytes);
    EXPECT_GT(findWhole(root + "/apps").bytes, allocated(root + "/apps/Tool.app/Contents/big.bin"));
    EXPECT_EQ(f.measurer.measure(category({root + "/missing"})), Measurement());
    // Rows that list old files one by one leave a package whole, as their clean does.
    for (const QString& p : {root + "/apps/Tool.app/Contents/big.bin", root + "/apps/loose.txt"})
        age(p, 400, 400);
    CleanCategory aged = category({root + "/apps"});
    aged.olderThanDays = 180;
    EXPECT_EQ(MeasuredItems::paths(f.measurer.measure(aged).items),
              QStringList({root + "/apps/loose.txt"}));
}

TEST(CategoryMeasurer, AgeIsTheLaterOfAccessAndModification) {
    const QString root = testsupport::freshDir("downloads");
    for (const char* name :
         {"old.zip", "changed-yesterday.iso", "opened-last-week.pdf", ".old-hidden.bin"})
        writeFile(root + "/" + name, 4096);
    age(root + "/old.zip", 400, 400);
    // Access times lag on relatime mounts; a file changed yesterday was used yesterday.
    age(root + "/changed-yesterday.iso", 300, 1);
    age(root + "/opened-last-week.pdf", 7, 365);
    age(root + "/.old-hidden.bin", 500, 500);
    CleanCategory c = category({root});
    c.olderThanDays = 180;
    Fixture f;
    const Measurement m = f.measurer.measure(c);
    EXPECT_EQ(relative(m.items, root), QStringList({".old-hidden.bin", "old.zip"}));
    EXPECT_EQ(m.fileCount, 2);
    EXPECT_EQ(m.sizeBytes, allocated(root + "/old.zip") * 2);
}

TEST(CategoryMeasurer, FileSearchMatchesExtensionPrefixDepthAndSkipsHidden) {
    const QString desk = testsupport::freshDir("desktop");
    const QStringList counted = {"Screen Shot 2021-03-04 at 10.00.00.png", "capture.JPEG",
                                 "screenshot 2024.png", "sub/Screenshot from 2024.jpg"};
    const QStringList ignored = {
        "MyScreenshot.png",         "Screenshot.heic",   "sub/deeper/Screenshot a.png",
        ".hidden/Screenshot b.png", ".Screenshot c.png", "Tool.app/Screenshot d.png"};
    for (const QString& n : counted + ignored)
        writeFile(desk + "/" + n, 2048);
    const QStringList bands = {"png", "jpg", "jpeg"};
    CleanCategory c = category({desk, desk + "/not-there"});
    c.fileExtensions = bands;
    c.matchNamePrefixes = {"Screenshot", "Screen Shot", "CleanShot", "Capture"};
    c.maxSearchDepth = 2;
    Fixture f;
    Measurement m = f.measurer.measure(c);
    QStringList expected = counted;
    expected.sort();
    EXPECT_EQ(relative(m.items, desk), expected);
    EXPECT_EQ(m.fileCount, 4);
    // Age bands: opened 40 days ago counts in both bands; yesterday only without an age.
    age(desk + "/capture.JPEG", 40, 40);
    for (const QString& n : QStringList{"Screen Shot 2021-03-04 at 10.00.00.png",
                                        "screenshot 2024.png", "sub/Screenshot from 2024.jpg"})
        age(desk + "/" + n, 1, 1);
    c.olderThanDays = 30;
    EXPECT_EQ(relative(f.measurer.measure(c).items, desk), QStringList({"capture.JPEG"}));
    c.olderThanDays = 7;
    EXPECT_EQ(relative(f.measurer.measure(c).items, desk), QStringList({"capture.JPEG"}));
}

TEST(CategoryMeasurer, ExtensionsAndPrefixesIgnoreCaseAndAllowTwoParts) {
    EXPECT_TRUE(CategoryMeasurer::matchesExtension("Report.BAK", {"bak"}));
    EXPECT_TRUE(CategoryMeasurer::matchesExtension("backup.tar.gz", {"tar.gz"}));
    EXPECT_FALSE(CategoryMeasurer::matchesExtension("backup.tar", {"tar.gz"}));
    EXPECT_FALSE(CategoryMeasurer::matchesExtension("bak", {"bak"}));
    EXPECT_TRUE(CategoryMeasurer::matchesPrefix("screenshot 2024.png", {"screenshot"}));
    EXPECT_FALSE(CategoryMeasurer::matchesPrefix("my screenshot.png", {"screenshot"}));
}

TEST(CategoryMeasurer, FolderSearchDepthNeverEnteredAndNested) {
    const QString root = testsupport::freshDir("projects");
    writeFile(root + "/app/node_modules/left-pad/index.js", 5000);
    writeFile(root + "/app/node_modules/x/node_modules/y/index.js", 5000);
    writeFile(root + "/a/b/c/node_modules/ok.js", 100);         // depth 4
    writeFile(root + "/a/b/c/d/node_modules/too-deep.js", 100); // depth 5
    writeFile(root + "/Library/node_modules/no.js", 100);
    writeFile(root + "/web/.git/node_modules/no.js", 100);
    writeFile(root + "/.hidden/node_modules/no.js", 100);
    writeFile(root + "/file/node_modules", 100); // a file, not a folder
    symlinkTo(root + "/app/node_modules", root + "/linked-node_modules");
    CleanCategory c = category({root, root + "/absent"});
    c.matchFolderNames = {"node_modules"};
    c.maxSearchDepth = 4;
    c.quickSize = true;
    Fixture f;
    f.du->setSize(root + "/app/node_modules", 10 * 1024);
    f.du->setSize(root + "/a/b/c/node_modules", 4 * 1024);
    const Measurement quick = f.measurer.measure(c);
    EXPECT_EQ(relative(quick.items, root), QStringList({"a/b/c/node_modules", "app/node_modules"}));
    EXPECT_EQ(quick.fileCount, 2);
    EXPECT_EQ(quick.sizeBytes, 14 * 1024);
    c.quickSize = false;
    const Measurement walked = f.measurer.measure(c);
    EXPECT_EQ(MeasuredItems::paths(walked.items), MeasuredItems::paths(quick.items));
    EXPECT_EQ(walked.fileCount, 3);
    EXPECT_EQ(walked.sizeBytes, findWhole(root + "/app/node_modules", true).bytes +
                                    findWhole(root + "/a/b/c/node_modules", true).bytes);
}

TEST(CategoryMeasurer, QuickSizeAsksTheToolForWhatEachLocationHolds) {
    const QString root = testsupport::freshDir("quick");
    writeFile(root + "/one/a.bin", 4096);
    QDir().mkpath(root + "/one/sub");
    writeFile(root + "/two/.hidden", 100);
    QDir().mkpath(root + "/empty"); // an emptied cache: nothing, and not even asked
    writeFile(root + "/file.bin", 100);
    Fixture f;
    f.du->setSize(root + "/one", allocated(root + "/one") + 8192);
    f.du->setSize(root + "/two", allocated(root + "/two") + 4096);
    f.du->setSize(root + "/empty", allocated(root + "/empty"));
    f.du->setSize(root + "/file.bin", 4096);
    CleanCategory c = category(
        {root + "/one", root + "/missing", root + "/empty", root + "/two", root + "/file.bin"});
    c.quickSize = true;
    c.olderThanDays = 30; // plays no part
    // The folders' own blocks stay behind after a clean; the items are what lies in them.
    const Measurement m = f.measurer.measure(c);
    EXPECT_EQ(m.sizeBytes, 8192 + 4096 + 4096);
    EXPECT_EQ(m.fileCount, 2 + 1 + 1);
    EXPECT_EQ(relative(m.items, root),
              QStringList({"one/a.bin", "one/sub", "two/.hidden", "file.bin"}));
    EXPECT_EQ(f.du->asked(), QStringList({root + "/one", root + "/two", root + "/file.bin"}));
    CleanCategory emptied = category({root + "/empty"});
    emptied.quickSize = true;
    EXPECT_EQ(f.measurer.measure(emptied), Measurement{});
}

// Every item a clean may take is recorded as the measure reached it: from its location (the
// folder holding a location that is a file), whose own identity and link are recorded too.
TEST(CategoryMeasurer, EveryItemACleanTakesIsRecordedAsItWasReached) {
    const QString root = testsupport::freshDir("recorded");
    writeFile(root + "/disk/cache/tool/blob", 4096);
    writeFile(root + "/disk/cache/loose.bin", 100);
    symlinkTo(root + "/disk/cache", root + "/cache");
    writeFile(root + "/session.log", 100);
    Fixture f;
    const Measurement m = f.measurer.measure(category({root + "/cache", root + "/session.log"}));
    ASSERT_EQ(m.items.size(), 3);
    struct stat folder;
    ASSERT_EQ(::stat(QFile::encodeName(root + "/disk/cache").constData(), &folder), 0);
    for (int i : {0, 1}) {
        EXPECT_EQ(m.items[i].root.path, root + "/cache");
        EXPECT_TRUE(m.items[i].root.viaLink);
        EXPECT_EQ(m.items[i].root.inode, quint64(folder.st_ino));
    }
    EXPECT_EQ(m.items[0].relative, "loose.bin");
    EXPECT_EQ(m.items[1].relative, "tool");
    EXPECT_TRUE(m.items[1].identity.isFolder());
    EXPECT_EQ(m.items[2].root.path, root);
    EXPECT_FALSE(m.items[2].root.viaLink);
    EXPECT_EQ(m.items[2].relative, "session.log");
    struct stat file;
    ASSERT_EQ(::lstat(QFile::encodeName(root + "/session.log").constData(), &file), 0);
    EXPECT_TRUE(m.items[2].identity.matches(file));
}

// What another mount holds is left in place by a clean, as `du -x` leaves it: the entry that is
// or holds the mount point is neither counted nor listed, in a full walk or a quick size.
TEST(CategoryMeasurer, AnEntryHoldingAnotherMountIsNeitherCountedNorListed) {
    const QString root = testsupport::freshDir("mounted-in");
    writeFile(root + "/cache/tool/mnt/data", 40000);
    writeFile(root + "/cache/other/blob", 4096);
    const QString other = root + "/cache/other";
    Fixture f;
    CategoryMeasurer::Options options{1, {}};
    options.mountPoints = [&] {
        return QList<QByteArray>{QFile::encodeName(root + "/cache/tool/mnt")};
    };
    const CategoryMeasurer measurer(f.du, options);
    const Measurement walked = measurer.measure(category({root + "/cache"}));
    EXPECT_EQ(walked.sizeBytes, findWhole(other, true).bytes);
    EXPECT_EQ(relative(walked.items, root), QStringList({"cache/other"}));
    f.du->setSize(root + "/cache", 999'999);
    f.du->setSize(root + "/cache/tool", 900'000);
    CleanCategory quick = category({root + "/cache"});
    quick.quickSize = true;
    const Measurement asked = measurer.measure(quick);
    EXPECT_EQ(asked.sizeBytes, 999'999 - 900'000 - allocated(root + "/cache"));
    EXPECT_EQ(asked.fileCount, 1);
    EXPECT_EQ(relative(asked.items, root), QStringList({"cache/other"}));
}

// Another file system mounted inside a row's location counts nothing and is never listed, also
// where the mount table does not name it (a mount made in another namespace, a path it spells
// otherwise): the row counts what `du -sx` counts of the location, less the location's own blocks,
// which a clean leaves.
TEST(CategoryMeasurer, AVolumeMountedInsideARowCountsWhatDuXCounts) {
    const QString root = testsupport::freshDir("volume-in");
    writeFile(root + "/cache/keep.bin", 20000);
    writeFile(root + "/cache/tool/blob", 9000);
    ASSERT_TRUE(QDir().mkpath(root + "/cache/vol"));
    ASSERT_TRUE(QDir().mkpath(root + "/cache/tool/vol"));
    testsupport::Mount first({root + "/cache/vol"});
    if (!first.ok)
        GTEST_SKIP() << "cannot mount here: " << std::strerror(errno);
    testsupport::Mount second({root + "/cache/tool/vol"});
    ASSERT_TRUE(second.ok);
    writeFile(root + "/cache/vol/inside.bin", 300000);
    writeFile(root + "/cache/tool/vol/inside.bin", 200000);
    QProcess du;
    du.start("du", {"-sxB1", root + "/cache"});
    ASSERT_TRUE(du.waitForFinished(testsupport::kHangMs));
    const qint64 duX = du.readAllStandardOutput().split('\t').value(0).toLongLong();
    ASSERT_GT(duX, 0);
    Fixture f;
    CategoryMeasurer::Options options{2, {}};
    options.mountPoints = [] { return QList<QByteArray>(); };
    const CategoryMeasurer measurer(f.du, options);
    const Measurement m = measurer.measure(category({root + "/cache"}));
    EXPECT_EQ(m.sizeBytes, duX - allocated(root + "/cache"));
    EXPECT_EQ(relative(m.items, root), QStringList({"cache/keep.bin", "cache/tool"}));
    // A row that searches by age lists no file of the volume either.
    for (const char* file : {"keep.bin", "tool/blob", "vol/inside.bin", "tool/vol/inside.bin"})
        age(root + "/cache/" + file, 400, 400);
    CleanCategory aged = category({root + "/cache"});
    aged.olderThanDays = 180;
    const Measurement old = measurer.measure(aged);
    EXPECT_EQ(relative(old.items, root), QStringList({"cache/keep.bin", "cache/tool/blob"}));
}

TEST(CategoryMeasurer, ProtectedFoldersAreNeverMeasured) {
    const HomeLayout layout = HomeLayout::forHome(testsupport::freshDir("protected-home"));
    writeFile(layout.cacheHome() + "/pip/wheel.whl", 8192);
    writeFile(layout.cacheHome() + "/Pendrel/run/socket-lock", 8192);
    Fixture f(CleanupScanner::protectedPathsFor(layout));
    const Measurement m = f.measurer.measure(category({layout.cacheHome()}));
    EXPECT_EQ(m.fileCount, 1);
    EXPECT_EQ(m.sizeBytes, findWhole(layout.cacheHome() + "/pip", true).bytes);
    // A folder that holds a protected one is never moved, so it counts for nothing.
    writeFile(layout.appSupportDir() + "/timeline.json", 8192);
    writeFile(layout.stateHome() + "/app/state.bin", 8192);
    const Measurement above = f.measurer.measure(category({layout.home() + "/.local"}));
    EXPECT_EQ(above.fileCount, 1);
    EXPECT_EQ(above.sizeBytes, findWhole(layout.stateHome(), true).bytes);
}

// What a row keeps stays out of every way a row is measured, so no clean can take it: the
// emptied locations (plain and aged), the file search and the folder search.
TEST(CategoryMeasurer, WhatARowKeepsIsNeitherListedNorCountedWhicheverWayItIsMeasured) {
    const QString root = testsupport::freshDir("kept-every-branch");
    const QString kept = root + "/JetBrains/IDE/LocalHistory/changes.log";
    writeFile(kept, 200000);
    writeFile(root + "/JetBrains/IDE/node_modules/dep.log", 3000);
    writeFile(root + "/other/node_modules/dep.log", 3000);
    for (const QString& path :
         {kept, root + "/JetBrains/IDE/node_modules/dep.log", root + "/other/node_modules/dep.log"})
        age(path, 400, 400);
    CleanCategory plain = category({root});
    CleanCategory aged = category({root});
    aged.olderThanDays = 30;
    CleanCategory files = category({root});
    files.fileExtensions = {"log"};
    CleanCategory folders = category({root});
    folders.matchFolderNames = {"LocalHistory", "node_modules"};
    Fixture f;
    for (CleanCategory* row : {&plain, &aged, &files, &folders}) {
        row->keptBelow = {QStringLiteral("JetBrains/*/LocalHistory")};
        const Measurement m = f.measurer.measure(*row, CancelToken());
        SCOPED_TRACE(int(row->measuringMode()));
        for (const MeasuredItem& item : m.items)
            EXPECT_FALSE(kept.startsWith(item.path() + "/") || kept == item.path())
                << item.path().toStdString();
        EXPECT_FALSE(m.items.isEmpty());
        EXPECT_LT(m.sizeBytes, allocated(kept)) << "the kept file is not counted";
    }
}
