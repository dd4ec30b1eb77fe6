// Cleaning: what each kind of row moves, the Trash row's permanent erase, the order and
// double-move rules, failure lines, the Docker row, and names that are not plain text.
#include "cleaning/CleanerPaneText.h"
#include "cleaning/CleaningTestSupport.h"
#include "platform/ByteFormat.h"
#include "platform/FreedesktopTrash.h"
#include "platform/NativePath.h"

using namespace cleaningtest;

TEST(CategoryCleaner, LocationRowsMoveEveryChildAndKeepTheFolder) {
    Home h("clean-caches");
    const QString cache = h.layout.cacheHome();
    writeFile(cache + "/pip/http/a.bin", 5000);
    writeFile(cache + "/.hidden-tool/b.bin", 3000);
    writeFile(cache + "/loose.txt", 10);
    symlinkTo("/", cache + "/link-to-root");
    const qint64 expected = findWhole(cache).bytes;
    h.measure(h.junk);
    const CleanResult r = h.cleaner.clean(h.junk, {"caches"});
    EXPECT_EQ(r.freedBytes, expected);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    QStringList moved = h.trash->moved();
    moved.sort();
    EXPECT_EQ(moved, QStringList({cache + "/.hidden-tool", cache + "/link-to-root",
                                  cache + "/loose.txt", cache + "/pip"}));
    EXPECT_TRUE(QFileInfo(cache).isDir());
    EXPECT_TRUE(
        QDir(cache).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(h.cleaner.clean(h.junk, {}).freedBytes, 0);
}

// Each kind of row takes what it stands for and nothing else: what a clean of the ticked rows
// moves, what it erases for good, what the rows counted, and every other file left where it was.
TEST(CategoryCleaner, EachKindOfRowTakesOnlyWhatItStandsFor) {
    using Table = QList<CleanCategory> (*)(const HomeLayout&);
    const Table disk = &CleanCategory::diskCategories, dev = &CleanCategory::devCategories;
    const QString ide = ".cache/JetBrains/IdeaIC2024.1", tb = ".thunderbird/p.default";
    const struct {
        const char* name;
        Table table;
        QStringList files; // below the home, as are the entries that follow
        QSet<QString> ticked;
        QStringList moved;
        QStringList erased = {};
    } rows[] = {
        {"the caches row never touches the app's own folder",
         disk,
         {".cache/Pendrel/run/lock", ".cache/other/x"},
         {"caches"},
         {".cache/other"}},
        // The Trash is emptied before the caches go into it, so they can still be put back.
        {"the Trash row erases for good and goes first",
         disk,
         {".local/share/Trash/files/thrown-away.txt", ".cache/cache.bin"},
         {"caches", "trash"},
         {".cache/cache.bin"},
         {".local/share/Trash/files/thrown-away.txt"}},
        // The search index is a single-file location: the file itself goes.
        {"rows that are not removable or not chosen are left alone",
         &MailCleanupScanner::locations,
         {tb + "/Mail/Local Folders/Inbox", tb + "/ImapMail/imap.example/INBOX",
          tb + "/global-messages-db.sqlite"},
         {"mail-tb-local", "mail-tb-index", "no-such-id"},
         {tb + "/global-messages-db.sqlite"}},
        {"the Docker row cleans only the desktop virtual machine",
         dev,
         {".docker/config.json", ".docker/contexts/meta/x/meta.json",
          ".docker/cli-plugins/docker-compose", ".docker/desktop/vms/0/data/Docker.raw"},
         {"dev-docker"},
         {".docker/desktop/vms/0"}},
        {"an editor's local history inside the caches stays and is not counted",
         disk,
         {ide + "/LocalHistory/changes.storageData", ide + "/caches/index.bin",
          ide + "/log/idea.log", ".cache/pip/a.bin"},
         {"caches"},
         {".cache/pip", ide + "/caches", ide + "/log"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Home h("clean-kinds");
        const auto below = [&h](const QString& entry) { return h.layout.home() + "/" + entry; };
        for (const QString& file : row.files)
            writeFile(below(file), file.endsWith(".raw") ? 100000 : 4000);
        QList<CleanCategory> table = row.table(h.layout);
        h.measure(table);
        // What a row measured by the disk-usage tool counts is the tool's (none here).
        qint64 counted = 0, taken = 0;
        bool quick = false;
        for (const CleanCategory& c : table) {
            counted += row.ticked.contains(c.id) && c.removable ? c.sizeBytes : 0;
            quick = quick || (row.ticked.contains(c.id) && c.quickSize);
        }
        for (const QString& entry : row.moved + row.erased)
            taken += findWhole(below(entry), true).bytes;
        const CleanResult r = h.cleaner.clean(table, row.ticked);
        EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
        EXPECT_EQ(r.leftNew, 0);
        EXPECT_TRUE(quick || counted == taken) << counted << " counted, " << taken << " taken";
        QStringList moved = h.trash->moved();
        moved.sort();
        QStringList expected = testsupport::strings(row.moved, below);
        expected.sort();
        EXPECT_EQ(moved, expected);
        EXPECT_EQ(h.trash->erased(), testsupport::strings(row.erased, below));
        for (const QString& entry : row.moved)
            EXPECT_TRUE(QFileInfo::exists(h.trash->trashedAs(below(entry)))) << entry.toStdString();
        for (const QString& file : row.files) {
            const bool gone =
                row.erased.contains(file) ||
                std::any_of(row.moved.begin(), row.moved.end(), [&](const QString& e) {
                    return file == e || file.startsWith(e + "/");
                });
            EXPECT_TRUE(gone || QFileInfo::exists(below(file))) << file.toStdString();
        }
    }
}

// The caches row never empties a folder that holds one of the app's own (a data home placed
// inside the cache folder).
TEST(CategoryCleaner, TheCachesRowNeverTakesAFolderHoldingTheAppsOwn) {
    Home h("clean-own");
    HomeLayout odd = h.layout;
    odd.setDataHome(h.layout.cacheHome() + "/share");
    writeFile(odd.appSupportDir() + "/timeline.v1.json", 10);
    CategoryCleaner cleaner(h.trash, h.measurer, CleanupScanner::protectedPathsFor(odd));
    QList<CleanCategory> oddRows = CleanCategory::diskCategories(odd);
    h.measure(oddRows);
    cleaner.clean(oddRows, {"caches"});
    EXPECT_TRUE(QFileInfo::exists(odd.appSupportDir() + "/timeline.v1.json"));
}

TEST(CategoryCleaner, FoundItemRowsMoveOnlyWhatWasMeasuredAndStillQualifies) {
    Home h("clean-downloads");
    const QString dl = h.layout.downloadsDir();
    writeFile(dl + "/fresh.pdf", 100);
    const QStringList names = {"kept.iso",  "opened.iso",   "rewritten.iso",
                               "grown.iso", "replaced.iso", "now-a-link.iso"};
    for (const QString& name : names) {
        writeFile(dl + "/old/" + name, 8000);
        age(dl + "/old/" + name, 365, 365);
    }
    h.measure(h.junk);
    ASSERT_EQ(h.row("downloads").items.size(), names.size());
    // Between the measurement and the clean: opened, rewritten, grown with its old date put back,
    // replaced by another file of the same size and dates, replaced by a symlink.
    age(dl + "/old/opened.iso", 0, 365);
    writeFile(dl + "/old/rewritten.iso", 8000);
    writeFile(dl + "/old/grown.iso", 9000);
    age(dl + "/old/grown.iso", 365, 365);
    writeFile(dl + "/old/other.iso", 8000);
    age(dl + "/old/other.iso", 365, 365);
    ASSERT_EQ(::rename(QFile::encodeName(dl + "/old/other.iso").constData(),
                       QFile::encodeName(dl + "/old/replaced.iso").constData()),
              0);
    QFile::remove(dl + "/old/now-a-link.iso");
    symlinkTo(dl + "/fresh.pdf", dl + "/old/now-a-link.iso");

    const CleanResult r = h.cleaner.clean(h.junk, {"downloads"});
    EXPECT_EQ(h.trash->moved(), QStringList({dl + "/old/kept.iso"}));
    EXPECT_EQ(r.freedBytes, allocated(h.trash->trashedAs(dl + "/old/kept.iso")));
    const QString reason = ": Changed since it was measured, so it was left in place";
    EXPECT_EQ(r.failures,
              QStringList({"grown.iso" + reason, "now-a-link.iso" + reason, "opened.iso" + reason,
                           "replaced.iso" + reason, "rewritten.iso" + reason}));
    EXPECT_TRUE(QFileInfo(dl + "/old").isDir());
    EXPECT_TRUE(QFileInfo::exists(dl + "/fresh.pdf"));
    // Before any scan a found-items row has nothing to move.
    Home fresh("clean-unscanned");
    writeFile(fresh.layout.downloadsDir() + "/x.bak", 10);
    EXPECT_EQ(fresh.cleaner.clean(fresh.junk, {"db-backups"}).freedBytes, 0);
    EXPECT_TRUE(fresh.trash->moved().isEmpty());
}

TEST(CategoryCleaner, OverlappingRowsAskForWhatTheCleanFrees) {
    Home h("clean-overlap-total");
    QList<CleanCategory> shots = ScreenshotCleanupScanner::categories(h.layout);
    const QString week = h.layout.desktopDir() + "/Screenshot week.png";
    const QString month = h.layout.desktopDir() + "/Screenshot month.png";
    writeFile(week, 4096);
    writeFile(month, 4096);
    age(week, 10, 10);
    age(month, 40, 40);
    h.measure(shots);
    ASSERT_EQ(shots[0].sizeBytes + shots[1].sizeBytes, 3 * allocated(week));
    const QSet<QString> ticked = {"screenshots-7", "screenshots-30"};
    const qint64 asked = CleanerPaneText::selectedBytes(shots, ticked);
    EXPECT_EQ(asked, allocated(week) + allocated(month));
    EXPECT_EQ(CleanerPaneText::confirmTitle(asked), "Clean 8 KB?");
    const CleanResult r = h.cleaner.clean(shots, ticked);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    EXPECT_EQ(r.freedBytes, asked);
}

TEST(CategoryCleaner, AnEmptiedCacheMeasuresNothingAndCannotBeCleanedAgain) {
    Home h("clean-emptied");
    QList<CleanCategory> dev = CleanCategory::devCategories(h.layout);
    CleanCategory& gradle = dev[CleanCategories::indexOf(dev, "dev-gradle")];
    ASSERT_TRUE(gradle.quickSize);
    const QString caches = gradle.locations.first();
    writeFile(caches + "/modules-2/lib.jar", 8192);
    // The tool counts the folder's own blocks as well, full or empty.
    const auto du = std::make_shared<FakeDiskUsage>();
    du->setSize(caches, allocated(caches) + allocated(caches + "/modules-2") +
                            allocated(caches + "/modules-2/lib.jar"));
    const CategoryMeasurer measurer(du, {1, CleanupScanner::protectedPathsFor(h.layout)});
    gradle.setMeasurement(measurer.measure(gradle));
    EXPECT_EQ(gradle.sizeBytes,
              allocated(caches + "/modules-2") + allocated(caches + "/modules-2/lib.jar"));
    EXPECT_EQ(gradle.fileCount, 1);
    EXPECT_TRUE(CleanerPaneText::canClean(dev, {"dev-gradle"}));
    const CleanResult r = h.cleaner.clean(dev, {"dev-gradle"});
    ASSERT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    ASSERT_TRUE(QFileInfo(caches).isDir());
    du->setSize(caches, allocated(caches));
    gradle.setMeasurement(measurer.measure(gradle));
    EXPECT_EQ(gradle.measurement(), Measurement{});
    EXPECT_FALSE(CleanerPaneText::canClean(dev, {"dev-gradle"}));
    EXPECT_EQ(CleanerPaneText::selectedBytes(dev, {"dev-gradle"}), 0);
}

TEST(CategoryCleaner, FailuresGiveOneLineEachAndTheRestGoesOn) {
    Home h("clean-fail");
    const QString cache = h.layout.cacheHome();
    writeFile(cache + "/locked.db", 10);
    writeFile(cache + "/free.db", 10);
    h.trash->failFor(cache + "/locked.db", "Permission denied");
    h.measure(h.junk);
    const CleanResult r = h.cleaner.clean(h.junk, {"caches"});
    EXPECT_EQ(r.failures, QStringList({"locked.db: Permission denied"}));
    EXPECT_EQ(r.freedBytes, allocated(h.trash->trashedAs(cache + "/free.db")));
    // A file gone since the scan is a failure too (it was not moved by this clean).
    h.measure(h.junk);
    writeFile(h.layout.documentsDir() + "/db.bak", 10);
    h.measure(h.junk);
    QFile::remove(h.layout.documentsDir() + "/db.bak");
    EXPECT_EQ(h.cleaner.clean(h.junk, {"db-backups"}).failures,
              QStringList({"db.bak: No such file or directory"}));
}

TEST(CategoryCleaner, NamesThatAreNotUtf8OrVeryLongGoToTheTrashAndOutOfItByteForByte) {
    Home h("clean-names");
    auto trash = std::make_shared<FreedesktopTrash>(h.layout.trashDir());
    const CategoryCleaner cleaner(trash, h.measurer, CleanupScanner::protectedPathsFor(h.layout));
    const QByteArray cache = NativePath::encode(h.layout.cacheHome());
    ASSERT_TRUE(QDir().mkpath(h.layout.cacheHome()));
    const QByteArray folder = cache + "/tool\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray inner = folder + "/caf\xe9.bin";
    const QByteArray longName = cache + "/" + QByteArray(250, 'l');
    for (const QByteArray& file : {inner, longName}) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "12345678", 8), 8);
        ::close(fd);
    }
    h.measure(h.junk);
    EXPECT_EQ(h.row("caches").fileCount, 2);
    CleanResult r = cleaner.clean(h.junk, {"caches"});
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    EXPECT_GT(r.freedBytes, 0);
    struct stat st;
    EXPECT_NE(::lstat(folder.constData(), &st), 0);
    EXPECT_NE(::lstat(longName.constData(), &st), 0);
    const QByteArray items = NativePath::encode(trash->itemsFolder());
    EXPECT_EQ(::lstat((items + "/tool\xff/caf\xe9.bin").constData(), &st), 0);
    // The Trash row then empties both, records included.
    h.measure(h.junk);
    EXPECT_EQ(h.row("trash").fileCount, 2);
    r = cleaner.clean(h.junk, {"trash"});
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    const auto entries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    EXPECT_TRUE(QDir(trash->itemsFolder()).isEmpty(entries));
    EXPECT_TRUE(QDir(trash->infoFolder()).isEmpty(entries));
}

// What this same clean moves into the Trash is not new to the Trash row, and what a row left
// with a line is not new either: only what appeared in the rows' places since their measure.
TEST(CategoryCleaner, NewItemsAreOnlyWhatAppearedInTheCleanedPlacesSinceTheMeasure) {
    Home h("clean-new");
    const QString cache = h.layout.cacheHome();
    const QString items = h.layout.trashDir() + "/files";
    for (const char* name : {"a", "b", "c", "d"})
        writeFile(cache + "/" + name + "/x.bin", 100);
    writeFile(cache + "/kept.bin", 100);
    writeFile(items + "/old-trashed.txt", 100);
    h.measure(h.junk);
    h.trash->failFor(cache + "/kept.bin", QStringLiteral("Permission denied"));
    // Since the measure: one entry in the caches, one in the Trash.
    writeFile(cache + "/new-cache/y.bin", 100);
    writeFile(items + "/new-trashed.txt", 100);
    const CleanResult r = h.cleaner.clean(h.junk, {"caches", "trash"});
    EXPECT_EQ(r.cleaned, 5);
    EXPECT_EQ(r.failures, QStringList({"kept.bin: Permission denied"}));
    EXPECT_EQ(r.leftNew, 2);
    EXPECT_TRUE(QFileInfo::exists(cache + "/new-cache/y.bin"));
    EXPECT_TRUE(QFileInfo::exists(items + "/new-trashed.txt"));
    EXPECT_TRUE(QFileInfo::exists(items + "/a/x.bin"));
}

// A found-items row counts what its search finds now that it did not list: a screenshot saved
// after the measure, once however many ticked rows would take it.
TEST(CategoryCleaner, AScreenshotSavedAfterTheMeasureIsCountedAsLeft) {
    Home h("clean-new-shots");
    const QString desk = h.layout.map("Desktop");
    writeFile(desk + "/Screenshot 1.png", 100);
    age(desk + "/Screenshot 1.png", 40, 40);
    QList<CleanCategory> shots = ScreenshotCleanupScanner::categories(h.layout);
    h.measure(shots);
    writeFile(desk + "/Screenshot 2.png", 100);
    age(desk + "/Screenshot 2.png", 40, 40);
    writeFile(desk + "/notes.png", 100);
    const CleanResult r = h.cleaner.clean(shots, {"screenshots-7", "screenshots-all"});
    EXPECT_EQ(r.cleaned, 1);
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    EXPECT_EQ(r.leftNew, 1);
    EXPECT_TRUE(QFileInfo::exists(desk + "/Screenshot 2.png"));
    EXPECT_FALSE(QFileInfo::exists(desk + "/Screenshot 1.png"));
    EXPECT_EQ(CleanerPaneText::resultLine(r),
              "Freed " + formatBytes(r.freedBytes) + " · 1 new item was left for the next scan");
}
