// Every row of every cleaner, measured by the real measurer and cleaned into the real Trash of a
// sandboxed home: what the row and the confirmation showed (bytes and items) is what went, and
// only that.
#include "cleaning/CleanerPaneText.h"
#include "e2e/E2ESupport.h"
#include "support/TrashActs.h"

#include <memory>

using namespace e2e;

namespace {

enum class Cleaner { Junk, Developer, Mail, Screenshots };

struct RowCase {
    Cleaner cleaner;
    QString id;
};

void PrintTo(const RowCase& row, std::ostream* os) {
    *os << row.id.toStdString();
}

// Where each mail row's first place is, home-relative as the table writes it: the mail rows
// exist only for places on the disk.
const QList<QPair<QString, QString>>& mailPlaces() {
    static const QList<QPair<QString, QString>> places = {
        {"mail-apple-downloads", "Library/Mail Downloads"},
        {"mail-apple-caches", "Library/Containers/com.apple.mail/Data/Library/Caches"},
        {"mail-apple-store", "Library/Mail"},
        {"mail-tb-imap",
         "Library/Thunderbird/Profiles/abc.default/ImapMail/imap.example.org/INBOX.msf"},
        {"mail-tb-index", "Library/Thunderbird/Profiles/abc.default/global-messages-db.sqlite"},
        {"mail-tb-caches", "Library/Caches/Thunderbird"},
        {"mail-tb-local", "Library/Thunderbird/Profiles/abc.default/Mail"},
        {"mail-outlook-caches", "Library/Caches/com.microsoft.Outlook"},
        {"mail-outlook-store", "Library/Group Containers/UBF8T346G9.Office/Outlook"},
    };
    return places;
}

// The mail places that are files, not folders.
bool isFilePlace(const QString& place) {
    return place.endsWith(".sqlite") || place.endsWith(".msf");
}

std::vector<RowCase> allRows() {
    const HomeLayout layout = HomeLayout::forHome(QStringLiteral("/nonexistent-home"));
    std::vector<RowCase> rows;
    for (const CleanCategory& c : CleanCategory::diskCategories(layout))
        rows.push_back({Cleaner::Junk, c.id});
    for (const CleanCategory& c : CleanCategory::devCategories(layout))
        rows.push_back({Cleaner::Developer, c.id});
    for (const auto& place : mailPlaces())
        rows.push_back({Cleaner::Mail, place.first});
    for (const CleanCategory& c : ScreenshotCleanupScanner::categories(layout))
        rows.push_back({Cleaner::Screenshots, c.id});
    return rows;
}

std::unique_ptr<CleanupScanner> scannerFor(Cleaner cleaner, const e2e::Home& h) {
    switch (cleaner) {
    case Cleaner::Junk:
        return std::make_unique<DiskCleanupScanner>(h.layout, h.deps);
    case Cleaner::Developer:
        return std::make_unique<DevCleanupScanner>(h.layout, h.deps);
    case Cleaner::Mail:
        return std::make_unique<MailCleanupScanner>(h.layout, h.deps);
    case Cleaner::Screenshots:
        break;
    }
    return std::make_unique<ScreenshotCleanupScanner>(h.layout, h.deps);
}

// Puts the fixture where the row looks, in the form it looks for. What the row must leave is
// written beside it and returned.
QStringList placeFixture(const RowCase& rc, e2e::Home& h, const CleanCategory& row) {
    const HomeLayout& l = h.layout;
    const auto plain = [](const QString& stem) { return stem; };
    const auto named = [](const char* prefix, const char* suffix) {
        return [=](const QString& stem) {
            return QString::fromUtf8(prefix) + stem + QString::fromUtf8(suffix);
        };
    };
    QStringList kept;
    const auto keep = [&](const QString& path, double daysAgo = 400) {
        writeFile(path, 2000);
        age(path, daysAgo, daysAgo);
        kept << path;
    };
    if (rc.id == "trash") {
        // What an uninstall left there: items moved in by the Trash itself.
        const QString gone = l.home() + "/uninstalled";
        writeFixture(gone, h.outside, plain);
        FreedesktopTrash trash(l.trashDir());
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        for (const QString& child : QDir(gone).entryList(all)) {
            QString error;
            EXPECT_TRUE(testsupport::trashPath(trash, gone + "/" + child, &error))
                << error.toStdString();
        }
    } else if (rc.id == "logs") {
        writeFixture(l.stateHome() + "/app", h.outside, named("", ".log"));
        keep(l.stateHome() + "/app/state.json");
    } else if (rc.id == "downloads") {
        writeFixture(l.map("Downloads"), h.outside, named("", ".zip"), 200);
        keep(l.map("Downloads") + "/lately.zip", 100);
    } else if (rc.id == "db-backups") {
        writeFixture(l.map("Documents") + "/db", h.outside, named("", ".bak"));
        keep(l.map("Documents") + "/db/report.pdf");
    } else if (rc.id == "dev-node-modules") {
        writeFixture(l.projectFolders().first() + "/app/node_modules", h.outside, plain);
        keep(l.projectFolders().first() + "/app/index.js");
    } else if (rc.cleaner == Cleaner::Screenshots) {
        const QString desk = l.map("Desktop");
        writeFixture(desk, h.outside, named("Screenshot ", ".png"), 40);
        keep(desk + "/Screenshot fresh.png", 1);
        if (rc.id == "screenshots-all") // every screenshot, the fresh one too
            kept.removeLast();
        keep(desk + "/holiday.png");
    } else if (rc.id == "mail-tb-index") {
        writeSparse(row.locations.first());
    } else if (rc.id == "mail-tb-imap") {
        // An account's stores, and the filters no server gives back.
        QString account;
        for (const auto& place : mailPlaces()) {
            if (place.first == rc.id)
                account = QFileInfo(l.map(place.second)).path();
        }
        for (const char* store :
             {"INBOX", "INBOX.msf", "Archives.sbd/2023", "Archives.sbd/2023.msf"})
            writeFile(account + "/" + QString::fromUtf8(store), 6000);
        keep(account + "/msgFilterRules.dat");
    } else if (rc.id == "dev-lmstudio") {
        writeFixture(row.locations.first(), h.outside, plain);
        keep(l.map("Library/Application Support/LM Studio") + "/conversations/chat.json");
    } else {
        writeFixture(row.locations.first(), h.outside, plain);
    }
    return kept;
}

class CleanerRow : public ::testing::TestWithParam<RowCase> {};

} // namespace

TEST_P(CleanerRow, ShowsWhatItsCleanTakesAndTakesOnlyThat) {
    const RowCase rc = GetParam();
    e2e::Home h("row-" + rc.id);
    if (rc.cleaner == Cleaner::Mail) {
        for (const auto& place : mailPlaces()) {
            if (place.first == rc.id && !isFilePlace(place.second))
                QDir().mkpath(h.layout.map(place.second));
            else if (place.first == rc.id)
                writeFile(h.layout.map(place.second), 1);
        }
    }
    std::unique_ptr<CleanupScanner> scanner = scannerFor(rc.cleaner, h);
    const CleanCategory fresh = rowOf(*scanner, rc.id);
    const QStringList kept = placeFixture(rc, h, fresh);

    scanAndWait(*scanner);
    const CleanCategory row = rowOf(*scanner, rc.id);
    ASSERT_FALSE(row.refusal) << CleanerPaneText::metaLine(row).toStdString();
    ASSERT_GT(row.sizeBytes, 0);
    // The confirmation asks about the row's own figure.
    EXPECT_EQ(CleanerPaneText::selectedBytes(scanner->categories(), {rc.id}),
              row.removable ? row.sizeBytes : 0);
    const Held before = held(row.locations);
    const QStringList trashedBefore = h.trashed();

    const CleanResult r = cleanAndWait(*scanner, {rc.id});
    const Held after = held(row.locations);
    EXPECT_TRUE(QFileInfo::exists(h.outside)) << "a link was followed";
    if (!row.removable) {
        EXPECT_EQ(r.cleaned, 0);
        EXPECT_EQ(after.bytes, before.bytes);
        EXPECT_EQ(after.files, before.files);
        return;
    }
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    EXPECT_EQ(r.freedBytes, row.sizeBytes) << "the result reports what was shown";
    EXPECT_EQ(before.bytes - after.bytes, row.sizeBytes) << "what went is what was shown";
    if (row.measuringMode() == CleanCategory::MeasuringMode::FolderSearch) {
        for (const QString& folder : MeasuredItems::paths(row.items))
            EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
        EXPECT_EQ(row.fileCount, row.items.size());
    } else if (row.measuringMode() == CleanCategory::MeasuringMode::QuickSize) {
        EXPECT_EQ(before.entries - after.entries, row.fileCount);
        EXPECT_EQ(after.entries, 0);
    } else {
        EXPECT_EQ(before.files - after.files, row.fileCount);
    }
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    if (rc.id == "trash") {
        // Erased for good, records and all.
        EXPECT_EQ(after.entries, 0);
        EXPECT_TRUE(h.trashed().isEmpty());
    } else {
        // Each item moved can be put back: the Trash has its record.
        EXPECT_EQ(h.trashed().size() - trashedBefore.size(), r.cleaned);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, CleanerRow, ::testing::ValuesIn(allRows()),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return QString(info.param.id).replace('-', '_').toStdString();
                         });

TEST(CleanerRows, EveryMailRowIsTried) {
    e2e::Home h("mail-all");
    for (const auto& place : mailPlaces())
        writeFile(h.layout.map(place.second) + (isFilePlace(place.second) ? "" : "/x"), 1);
    QStringList tried;
    for (const auto& place : mailPlaces())
        tried << place.first;
    EXPECT_EQ(testsupport::strings(MailCleanupScanner::locations(h.layout), &CleanCategory::id),
              tried);
}

// App caches and the Trash ticked together, as the screen cleans them into the real Trash: what
// the clean moved into the Trash is no new item of the Trash row; what appeared since the
// measure, in either place, is, and stays where it is.
TEST(CleanerRows, TheTrashRowCountsNoItemTheSameCleanMovedInAsNew) {
    e2e::Home h("row-new-items");
    const QString cache = h.layout.cacheHome();
    for (int i = 0; i < 9; ++i)
        writeFile(cache + QString("/tool%1/blob.bin").arg(i), 3000);
    writeFile(h.layout.home() + "/thrown.txt", 100);
    FreedesktopTrash trash(h.layout.trashDir());
    ASSERT_TRUE(testsupport::trashPath(trash, h.layout.home() + "/thrown.txt"));
    DiskCleanupScanner scanner(h.layout, h.deps);
    scanAndWait(scanner);
    writeFile(cache + "/late/blob.bin", 100);
    writeFile(h.layout.home() + "/late.txt", 100);
    ASSERT_TRUE(testsupport::trashPath(trash, h.layout.home() + "/late.txt"));
    const CleanResult r = cleanAndWait(scanner, {"caches", "trash"});
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    EXPECT_EQ(r.cleaned, 10);
    EXPECT_EQ(r.leftNew, 2);
    EXPECT_TRUE(
        CleanerPaneText::resultLine(r).endsWith(" · 2 new items were left for the next scan"));
    EXPECT_TRUE(QFileInfo::exists(cache + "/late/blob.bin"));
    EXPECT_TRUE(QFileInfo::exists(h.items() + "/late.txt"));
    EXPECT_TRUE(QFileInfo::exists(h.items() + "/tool0/blob.bin"));
    EXPECT_FALSE(QFileInfo::exists(h.items() + "/thrown.txt"));
}

TEST(CleanerRows, ACleanThatTakesNothingSaysWhy) {
    e2e::Home h("row-refused-all");
    // The Trash refuses a folder another file system is mounted in; here every item is one.
    const QString cache = h.layout.cacheHome();
    writeFile(cache + "/tool/mnt/data", 100);
    FreedesktopTrash::Deps trashDeps;
    trashDeps.deviceOf = [mount = QFile::encodeName(cache + "/tool/mnt")](const QByteArray& path,
                                                                          quint64 device) {
        return path == mount || path.startsWith(mount + "/") ? quint64(4242) : device;
    };
    auto trash = std::make_shared<FreedesktopTrash>(h.layout.trashDir(), trashDeps);
    CleanupScanner::Deps deps = h.deps;
    deps.trash = trash;
    DiskCleanupScanner scanner(h.layout, deps);
    scanAndWait(scanner);
    const QString line = CleanerPaneText::resultLine(cleanAndWait(scanner, {"caches"}));
    EXPECT_EQ(line, "Nothing was cleaned · 1 item skipped · tool: Another folder is mounted inside "
                    "it · tool was left in place: another folder is mounted in it");
    EXPECT_EQ(CleanerPaneText::resultTone(line), CleanerPaneText::ResultTone::Failed);
    EXPECT_TRUE(QFileInfo::exists(cache + "/tool/mnt/data"));
}

// A Thunderbird profile with an IMAP account and an LM Studio folder, as the user has them, with
// what the two rows are ticked for by the screens (the mail cleaner's preselection; the AI models
// pane's row by hand): the downloaded messages and the models go to the Trash, and what no
// server or download gives back stays where it was.
TEST(CleanerRows, MailAndModelRowsTakeWhatComesBackAndLeaveTheRest) {
    e2e::Home h("only-what-comes-back");
    const QString profile = h.layout.map("Library/Thunderbird/Profiles") + "/k3x.default-release";
    const QString account = profile + "/ImapMail/imap.example.org";
    const QStringList stores = {account + "/INBOX", account + "/INBOX.msf", account + "/Sent.msf",
                                account + "/Archives.sbd/2023", account + "/Archives.sbd/2023.msf"};
    const QString lmstudio = h.layout.map("Library/Application Support/LM Studio");
    const QString model = lmstudio + "/models/lmstudio-community/Qwen-GGUF/qwen-q4.gguf";
    for (const QString& path : stores + QStringList{model})
        writeFile(path, 20000);
    const QStringList kept = {account + "/msgFilterRules.dat",
                              account + "/filterlog.html",
                              profile + "/Mail/Local Folders/Notes",
                              profile + "/prefs.js",
                              lmstudio + "/conversations/1718000000000.conversation.json",
                              lmstudio + "/config-presets/terse.preset.json",
                              lmstudio + "/.internal/user-concrete-model-default-config.json"};
    for (const QString& path : kept)
        writeFile(path, 3000);

    MailCleanupScanner mail(h.layout, h.deps);
    DevCleanupScanner dev(h.layout, h.deps);
    scanAndWait(mail);
    scanAndWait(dev);
    const QSet<QString> mailTicks = CleanerPaneText::preselection(mail.categories());
    EXPECT_TRUE(mailTicks.contains("mail-tb-imap"));
    const CleanResult mailClean = cleanAndWait(mail, mailTicks);
    const CleanResult devClean = cleanAndWait(dev, {"dev-lmstudio"});
    EXPECT_TRUE(mailClean.failures.isEmpty()) << mailClean.failures.join("; ").toStdString();
    EXPECT_TRUE(devClean.failures.isEmpty()) << devClean.failures.join("; ").toStdString();

    for (const QString& path : stores + QStringList{model})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // Each store and the model's publisher folder can be put back from the Trash.
    EXPECT_EQ(h.trashed().size(), stores.size() + 1);
}
