// The adversarial table: every destructive flow of the app, each under every change made between
// its measure and its act (see ActingPathSupport.h for what each run checks). One row for each
// file that acts through the one acting path (ItemActor), named here for the tree check:
//   src/cleaning/CategoryCleaner.cpp   — Safe cleanup (caches, logs, old downloads, the Trash
//                                        row), Developer (an AI model row, the node_modules
//                                        folders found under the projects), Screenshots, Mail,
//                                        and the automation runners (ActingPathRunners.cpp)
//   src/cleaning/LargeFilesScanner.cpp — Biggest files
//   src/duplicates/KeepSweep.cpp       — Duplicates, Similar photos
//   src/apps/AppUninstaller.cpp        — the uninstaller (bundle and leftovers)
//   src/apps/StartupItems.cpp          — the startup switch (ActingPathMoves.cpp)
//   src/storage/OrganizerFiles.cpp     — the organizer, its own move after the same check
//                                        (ActingPathMoves.cpp)
#include "apps/AppsTestSupport.h"
#include "cleaning/LargeFilesScanner.h"
#include "duplicates/DuplicateFinder.h"
#include "duplicates/DuplicatesTestSupport.h"
#include "duplicates/SimilarPhotoFinder.h"
#include "e2e/ActingPathSupport.h"

using namespace acting;

namespace {

using cleaningtest::writeFile;

// A row of a cleaner, measured and cleaned through its scanner as the screen does.
class CleanerRow : public Subject {
public:
    CleanerRow(std::unique_ptr<CleanupScanner> scanner, QString id, QString place)
        : m_scanner(std::move(scanner)), m_id(std::move(id)), m_place(std::move(place)) {}
    QString place() const override { return m_place; }
    QStringList measure() override {
        e2e::scanAndWait(*m_scanner);
        return MeasuredItems::paths(e2e::rowOf(*m_scanner, m_id).items);
    }
    Acted act() override {
        const CleanResult r = cleaningtest::cleanAndWait(*m_scanner, {m_id});
        return {r.failures, r.freedBytes};
    }

private:
    std::unique_ptr<CleanupScanner> m_scanner;
    QString m_id;
    QString m_place;
};

// The Trash row: what was thrown away before the measure, erased for good.
class TrashRow : public CleanerRow {
public:
    TrashRow(e2e::Home& h)
        : CleanerRow(std::make_unique<DiskCleanupScanner>(h.layout, h.deps), "trash", h.items()),
          m_home(h) {}
    QString addNew() override {
        const QString thrown = m_home.layout.documentsDir() + "/contract-final.txt";
        writeFile(thrown, 3000);
        EXPECT_TRUE(testsupport::trashPath(*m_home.deps.trash, thrown));
        return m_home.items() + "/contract-final.txt";
    }
    bool addLike(const QString& item, int k) override {
        return testsupport::trashPath(*m_home.deps.trash,
                                      copyLike(item, k, m_home.layout.home() + "/thrown-more"));
    }
    bool erases() const override { return true; }

private:
    e2e::Home& m_home;
};

// The node_modules folders found under the projects: one more is another project's.
class NodeModulesRow : public CleanerRow {
public:
    NodeModulesRow(e2e::Home& h, const QString& project)
        : CleanerRow(std::make_unique<DevCleanupScanner>(h.layout, h.deps), "dev-node-modules",
                     project) {}
    bool addLike(const QString& item, int k) override {
        const QString project = QFileInfo(item).path() + '-' + QString::number(k);
        copyWithTimes(QFileInfo(item).path() + "/package.json", project + "/package.json");
        copyWithTimes(item, project + "/node_modules");
        return true;
    }
};

template <class Scanner = DiskCleanupScanner>
std::unique_ptr<Subject> cleanerRow(e2e::Home& h, const char* id, const QString& place) {
    return std::make_unique<CleanerRow>(std::make_unique<Scanner>(h.layout, h.deps), id, place);
}

// Biggest files: a folder scanned, what it lists moved.
class BiggestFiles : public Subject {
public:
    explicit BiggestFiles(e2e::Home& h)
        : m_place(h.layout.home() + "/Videos"), m_scanner(h.deps.trash) {
        writeFile(m_place + "/trip/clip.mkv", 90000);
        writeFile(m_place + "/film.mkv", 70000);
        m_scanner.setMinSizeBytes(1);
    }
    QString place() const override { return m_place; }
    QStringList measure() override {
        m_scanner.scan(m_place);
        EXPECT_TRUE(
            testsupport::waitFor([&] { return m_scanner.state().phase == ScanPhase::Done; }));
        QStringList shown;
        for (const BigFile& f : m_scanner.files())
            shown << f.path();
        return shown;
    }
    Acted act() override {
        const LargeFilesScanner::TrashResult r = m_scanner.trash(m_scanner.files());
        return {r.errors, r.freedBytes};
    }

private:
    QString m_place;
    LargeFilesScanner m_scanner;
};

// A finder of copies in one folder: it shows every copy of a group but the first, which a keep
// holds on to (the decoys a flow reaching by path would act through).
template <class Finder> class GroupsSubject : public Subject {
public:
    explicit GroupsSubject(e2e::Home& h)
        : m_place(h.layout.picturesDir()), m_finder(h.deps.trash) {}
    QString place() const override { return m_place; }
    QStringList measure() override {
        m_finder.scan(m_place);
        EXPECT_TRUE(
            testsupport::waitFor([&] { return m_finder.state().phase == ScanPhase::Done; }));
        QStringList shown;
        for (const auto& g : m_finder.groups())
            shown << g.files.mid(1);
        return shown;
    }
    QStringList decoys() const override {
        QStringList keepers;
        for (const auto& g : m_finder.groups())
            keepers << g.files.first();
        return keepers;
    }

protected:
    QString m_place;
    Finder m_finder;
};

// Duplicates: the copies a keep of the first of each group gives up.
class Duplicates : public GroupsSubject<DuplicateFinder> {
public:
    explicit Duplicates(e2e::Home& h) : GroupsSubject(h) {
        for (const char* copy : {"/a/photo.jpg", "/b/photo.jpg", "/c/photo.jpg"})
            testsupport::write(m_place + QString::fromLatin1(copy), QByteArray(6000, 'p'));
    }
    Acted act() override {
        std::optional<DuplicateFinder::TrashResult> ended;
        QObject::connect(&m_finder, &DuplicateFinder::keptOneOfEach,
                         [&](const DuplicateFinder::TrashResult& r) { ended = r; });
        m_finder.keepOneOfEach();
        EXPECT_TRUE(testsupport::waitFor([&] { return ended.has_value(); }));
        return ended ? Acted{ended->errors, ended->freedBytes} : Acted{};
    }
};

// Similar photos: the look-alikes a keep of the best of each set gives up.
class SimilarPhotos : public GroupsSubject<SimilarPhotoFinder> {
public:
    explicit SimilarPhotos(e2e::Home& h) : GroupsSubject(h) {
        const QImage shot = duptest::scene(4);
        duptest::savePhoto(shot, m_place + "/a/shot.jpg");
        duptest::savePhoto(shot.scaled(480, 360), m_place + "/b/shot.jpg", 70);
        duptest::savePhoto(shot.scaled(400, 300), m_place + "/c/shot.jpg", 60);
    }
    Acted act() override {
        std::optional<QStringList> ended;
        QObject::connect(&m_finder, &SimilarPhotoFinder::keptBestOfEach,
                         [&](const QStringList& errors) { ended = errors; });
        m_finder.keepBestOfEach();
        EXPECT_TRUE(testsupport::waitFor([&] { return ended.has_value(); }));
        return ended ? Acted{*ended, -1} : Acted{};
    }
};

// The uninstaller: an application of the user's with two leftovers, removed.
class Uninstaller : public Subject {
public:
    explicit Uninstaller(e2e::Home& h) : m_home(h) {
        m_bundle = place() + "/Notes.app";
        QDir().mkpath(m_bundle + "/Contents/MacOS");
        testsupport::write(m_bundle + "/Contents/Info.plist",
                           appstest::infoPlist("com.example.notes"));
        writeFile(m_bundle + "/Contents/MacOS/Notes", 20000);
        writeFile(h.layout.cacheHome() + "/com.example.notes/blob", 9000);
        writeFile(h.layout.configHome() + "/com.example.notes.plist", 300);
        AppUninstaller::Deps deps;
        deps.applicationFolders = {place()};
        deps.leftoverFolders = LeftoverSearch::folders(h.layout);
        deps.protectedPaths = AppUninstaller::protectedPathsFor(h.layout);
        deps.cache = CacheFolder(AppSupportFolder(h.layout.appSupportDir()));
        deps.trash = h.deps.trash;
        deps.processes = std::make_shared<FakeApplicationProcesses>();
        deps.wait = [](int, std::function<void()> then) { then(); };
        m_service = std::make_unique<AppUninstaller>(deps);
    }
    QString place() const override { return m_home.layout.home() + "/Applications"; }
    QStringList measure() override {
        const InstalledApp app = appstest::appAt(m_bundle, QStringLiteral("com.example.notes"), 1);
        EXPECT_TRUE(appstest::selectAndWait(*m_service, app));
        QStringList shown = {m_bundle};
        for (const LeftoverItem& item : m_service->leftovers()) {
            if (!item.selected)
                m_service->toggleLeftover(item.id);
            shown << item.path;
        }
        return shown;
    }
    Acted act() override {
        std::optional<UninstallOutcome> outcome;
        m_service->uninstall([&](const UninstallOutcome& o) { outcome = o; });
        EXPECT_TRUE(testsupport::waitFor([&] { return outcome.has_value(); }));
        if (!outcome)
            return {};
        // A bundle that stays keeps its leftovers: they stay with it, on its one line.
        QStringList lines = outcome->failures;
        if (!outcome->appRemoved)
            lines << QStringLiteral("leftovers") << QStringLiteral("leftovers");
        return {lines, outcome->freedBytes};
    }
    bool addLike(const QString&, int) override { return false; }

private:
    e2e::Home& m_home;
    QString m_bundle;
    std::unique_ptr<AppUninstaller> m_service;
};

const QList<Flow>& flows() {
    static const QList<Flow> all = {
        {"Safe cleanup · App caches",
         [](e2e::Home& h) {
             writeFile(h.layout.cacheHome() + "/tool/blob", 8000);
             writeFile(h.layout.cacheHome() + "/loose.bin", 3000);
             return cleanerRow(h, "caches", h.layout.cacheHome());
         }},
        {"Safe cleanup · Logs",
         [](e2e::Home& h) {
             writeFile(h.layout.stateHome() + "/app/run.log", 3000);
             writeFile(h.layout.stateHome() + "/app/old/before.log", 2000);
             return cleanerRow(h, "logs", h.layout.stateHome());
         },
         filesOnly()},
        {"Safe cleanup · Old downloads",
         [](e2e::Home& h) { return cleanerRow(h, "downloads", writeOldDownloads(h)); },
         filesOnly()},
        {"Safe cleanup · Trash",
         [](e2e::Home& h) {
             for (const char* name : {"/old.txt", "/folder/inner.txt"})
                 writeFile(h.layout.home() + "/thrown" + QString::fromLatin1(name), 4000);
             for (const char* name : {"/old.txt", "/folder"})
                 EXPECT_TRUE(testsupport::trashPath(*h.deps.trash, h.layout.home() + "/thrown" +
                                                                       QString::fromLatin1(name)));
             return std::make_unique<TrashRow>(h);
         },
         allChanges(), 20},
        {"Developer · Ollama models",
         [](e2e::Home& h) {
             const QString models = h.layout.home() + "/.ollama/models";
             writeFile(models + "/blobs/sha256-1", 9000);
             writeFile(models + "/manifest.json", 300);
             return cleanerRow<DevCleanupScanner>(h, "dev-ollama", models);
         }},
        {"Developer · node_modules folders",
         [](e2e::Home& h) {
             const QString project = h.layout.home() + "/Projects/app";
             writeFile(project + "/node_modules/left-pad/index.js", 6000);
             writeFile(project + "/node_modules/.bin/tool", 500);
             writeFile(project + "/package.json", 200);
             return std::make_unique<NodeModulesRow>(h, project);
         }},
        {"Screenshots · older than 7 days",
         [](e2e::Home& h) {
             return cleanerRow<ScreenshotCleanupScanner>(h, "screenshots-7",
                                                         writeOldScreenshots(h));
         },
         filesOnly()},
        {"Mail · Thunderbird caches",
         [](e2e::Home& h) {
             const QString caches = h.layout.map("Library/Caches/Thunderbird");
             writeFile(caches + "/cache2/entry", 8000);
             writeFile(caches + "/startup.bin", 3000);
             return cleanerRow<MailCleanupScanner>(h, "mail-tb-caches", caches);
         }},
        {"Biggest files", make<BiggestFiles>, filesOnly()},
        {"Duplicates", make<Duplicates>, filesOnly()},
        {"Similar photos", make<SimilarPhotos>, filesOnly()},
        {"Uninstaller", make<Uninstaller>},
    };
    return all;
}

} // namespace

TEST(ActingPathE2E, NoFlowActsOnAnythingButWhatItMeasured) {
    for (const Flow& flow : flows() + runnerFlows() + movingFlows())
        for (const Change c : flow.changes)
            if (c != Change::SwappedDuringAct)
                run(flow, c);
}

TEST(ActingPathE2E, NoFlowActsOnAUserItemSwappedInWhileItActs) {
    for (const Flow& flow : flows() + runnerFlows() + movingFlows())
        if (flow.changes.contains(Change::SwappedDuringAct))
            race(flow);
}
