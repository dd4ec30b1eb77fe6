// What the uninstaller lists: the applications, their cache, and the leftovers each one left.
#include "apps/AppInventory.h"
#include "apps/AppsTestSupport.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <unistd.h>

using namespace appstest;
using Confidence = LeftoverItem::Confidence;

namespace {

std::optional<Confidence> gradeFor(const QString& child, const std::optional<QString>& id,
                                   const QString& name) {
    InstalledApp app = appAt(QStringLiteral("/Applications/") + name + QStringLiteral(".app"), id);
    return LeftoverSearch::grade(child, LeftoverSearch::keysFor(app));
}

} // namespace

TEST(AppList, ListsBundlesAndAppImagesOfTheThreeFoldersByName) {
    Machine m;
    m.bundle(m.system, QStringLiteral("Zed"), QStringLiteral("dev.zed.Zed"));
    m.bundle(m.system, QStringLiteral("alpha"), QString());
    m.bundle(m.system + QStringLiteral("/Utilities"), QStringLiteral("Beta"),
             QStringLiteral("org.beta"));
    m.bundle(m.user, QStringLiteral("Beta"), QStringLiteral("org.beta"));
    write(m.user + QStringLiteral("/Tool-1.2-x86_64.AppImage"), QByteArray(5000, 'e'));
    write(m.system + QStringLiteral("/Plain.app"), QByteArray(7000, 'p')); // a file, still listed
    QDir().mkpath(m.system + QStringLiteral("/Upper.APP"));                // wrong case
    QDir().mkpath(m.system + QStringLiteral("/Folder.AppImage"));          // not a file
    m.bundle(m.system, QStringLiteral(".Hidden"), QStringLiteral("x.hidden"));
    m.bundle(m.system + QStringLiteral("/Nested"), QStringLiteral("Deep"),
             QStringLiteral("x.deep"));
    const QList<InstalledApp> apps = AppInventory::scan(m.tools().applicationFolders);
    EXPECT_EQ(names(apps), QStringList({"alpha", "Beta", "Beta", "Plain", "Tool", "Zed"}));
    // Equal names keep folder order: Utilities before the user's folder.
    EXPECT_EQ(apps.at(1).id, m.system + "/Utilities/Beta.app");
    EXPECT_EQ(apps.at(2).id, m.user + "/Beta.app");
    EXPECT_EQ(apps.at(5).bundleID, "dev.zed.Zed");
    EXPECT_EQ(apps.at(0).bundleID, std::nullopt);
    EXPECT_EQ(apps.at(4).bundleID, std::nullopt);
    EXPECT_EQ(apps.at(3).appSizeBytes, allocated(m.system + "/Plain.app"));
    EXPECT_EQ(apps.at(5).url, QUrl::fromLocalFile(m.system + "/Zed.app"));
}

// AppImages as they are published: the name shown and matched is the app's, not the build's;
// what may be the name's own stays.
TEST(AppList, AnAppImageIsNamedWithoutItsVersionAndMachine) {
    const std::pair<const char*, const char*> table[] = {
        {"Notely-1.2.AppImage", "Notely"},
        {"Notely.AppImage", "Notely"},
        {"Notely_1.2.3.AppImage", "Notely"},
        {"Notely-x86_64.AppImage", "Notely"},
        {"Notely.x86_64.AppImage", "Notely"},
        {"Notely-amd64.AppImage", "Notely"},
        {"Notely-aarch64.AppImage", "Notely"},
        {"Notely-linux.AppImage", "Notely"},
        {"Notely v1.2.AppImage", "Notely"},
        {"Notely-v2.AppImage", "Notely"},
        {"Obsidian-1.5.3.AppImage", "Obsidian"},
        {"Bitwarden-2024.1.0-x86_64.AppImage", "Bitwarden"},
        {"balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher"},
        {"FreeCAD_0.21.2-Linux-x86_64.AppImage", "FreeCAD"},
        {"OpenShot-v3.1.1-x86_64.AppImage", "OpenShot"},
        {"kdenlive-23.08.4-x86_64.AppImage", "kdenlive"},
        {"Joplin-2.13.11.AppImage", "Joplin"},
        {"Heroic-2.9.1-beta.2.AppImage", "Heroic"},
        {"audacity-linux-3.4.2-x64-20.04.AppImage", "audacity"},
        {"Inkscape-c4e8f9e-x86_64.AppImage", "Inkscape"},
        {"appimagetool-x86_64.AppImage", "appimagetool"},
        {"MuseScore-Studio-4.4.2.242570931-x86_64.AppImage", "MuseScore-Studio"},
        {"LM_Studio-0.3.5.AppImage", "LM_Studio"},
        {"Notepad++-8.6.AppImage", "Notepad++"},
        // The name's own pieces.
        {"Slic3r-1.3.0.AppImage", "Slic3r"},
        {"Studio-3T.AppImage", "Studio-3T"},
        {"Half-Life-2.AppImage", "Half-Life-2"},
        {"Big-Arm-Tool.AppImage", "Big-Arm-Tool"},
        {"Node.js-Editor.AppImage", "Node.js-Editor"},
        {"x86_64.AppImage", "x86_64"},
        {"1.2.AppImage", "1.2"},
        // A bundle keeps its whole name.
        {"Editor-2.0.app", "Editor-2.0"},
        {"Tool-x86_64.app", "Tool-x86_64"},
    };
    for (const auto& [file, name] : table)
        EXPECT_EQ(AppInventory::appName(QString::fromUtf8(file)), QString::fromUtf8(name)) << file;
}

// What moving the bundle frees, as du counts it: nested packages and the folders' own blocks
// included, a file with two names inside once, a link not followed.
TEST(AppList, BundleSizeIsWhatMovingItFrees) {
    Machine m;
    const QString app = m.bundle(m.system, QStringLiteral("Big"), QStringLiteral("com.big"), 70000);
    write(app + "/Contents/Resources/.hidden-cache", QByteArray(9000, 'h'));
    write(app + "/Contents/Resources/en.lproj/Strings.txt", QByteArray(300, 's'));
    write(app + "/Contents/Frameworks/Lib.framework/Lib", QByteArray(40000, 'l'));
    write(app + "/Contents/Helpers/Helper.app/Contents/MacOS/helper", QByteArray(80000, 'x'));
    write(app + "/Contents/PlugIns/Share.appex/Contents/MacOS/share", QByteArray(60000, 'x'));
    for (int i = 0; i < 30; ++i)
        QDir().mkpath(app + QString("/Contents/Resources/l%1.lproj").arg(i));
    QFile::link(QStringLiteral("/etc/hostname"), app + "/Contents/Resources/link");
    write(m.base + "/outside/huge.bin", QByteArray(200000, 'o'));
    QFile::link(m.base + "/outside", app + "/Contents/Resources/outside");
    QFile::link(app + "/Contents/MacOS/Big", app + "/Contents/Resources/again");
    ASSERT_EQ(::link(QFile::encodeName(app + "/Contents/MacOS/Big").constData(),
                     QFile::encodeName(app + "/Contents/MacOS/Big2").constData()),
              0);
    EXPECT_EQ(AppInventory::bundleSize(app), onDisk(app));
    // A file with a name outside the bundle frees nothing when the bundle goes.
    write(m.base + "/shared.bin", QByteArray(50000, 's'));
    const qint64 before = AppInventory::bundleSize(app);
    ASSERT_EQ(::link(QFile::encodeName(m.base + "/shared.bin").constData(),
                     QFile::encodeName(app + "/Contents/Resources/shared.bin").constData()),
              0);
    EXPECT_EQ(AppInventory::bundleSize(app), before);
    // A file measures its own allocation, a link or a missing path nothing.
    EXPECT_EQ(AppInventory::bundleSize(app + "/Contents/Resources/.hidden-cache"),
              allocated(app + "/Contents/Resources/.hidden-cache"));
    EXPECT_EQ(AppInventory::bundleSize(app + "/Contents/Resources/outside"), 0);
    EXPECT_EQ(AppInventory::bundleSize(m.base + "/nothing-here"), 0);
}

TEST(AppsCache, RecordsEncodeAsTheFileExpectsAndRejectBrokenOnes) {
    InstalledApp app = appAt(QStringLiteral("/Applications/Two Words.app"), std::nullopt, 4096);
    const QJsonObject o = app.toJson();
    EXPECT_FALSE(o.contains("bundleID"));
    EXPECT_EQ(o.value("url").toString(), "file:///Applications/Two%20Words.app");
    EXPECT_EQ(QJsonDocument(o).toJson(QJsonDocument::Compact),
              "{\"appSizeBytes\":4096,\"id\":\"/Applications/Two Words.app\",\"name\":\"Two "
              "Words\",\"url\":\"file:///Applications/Two%20Words.app\"}");
    EXPECT_EQ(InstalledApp::fromJson(o), app);
    const std::optional<QList<InstalledApp>> fixture =
        InstalledApp::decodeList(readFile(testsupport::fixture("apps/cache/apps.json")));
    ASSERT_TRUE(fixture);
    ASSERT_EQ(fixture->size(), 3);
    EXPECT_EQ(fixture->at(0).bundleID, "com.example.editor");
    EXPECT_EQ(fixture->at(1).bundleID, std::nullopt);
    EXPECT_EQ(fixture->at(2).bundleID, std::nullopt); // null reads as absent
    const QByteArray good = R"({"id":"/A.app","name":"A","url":"file:///A.app","appSizeBytes":1)";
    EXPECT_TRUE(InstalledApp::decodeList("[" + good + "}]"));
    EXPECT_TRUE(InstalledApp::decodeList("[" + good + R"(,"extra":[1]}])"));
    for (const QByteArray& tail :
         {QByteArray(R"(,"bundleID":7})"), QByteArray(R"(,"bundleID":{}})")})
        EXPECT_FALSE(InstalledApp::decodeList("[" + good + tail + "]"));
    const QList<QByteArray> bad = {
        R"([{"id":"/A.app","name":"A","url":"file:///A.app"}])", // no size
        R"([{"id":"/A.app","name":"A","url":"file:///A.app","appSizeBytes":1.5}])",
        R"([{"id":"/A.app","name":"A","url":"file:///A.app","appSizeBytes":-1}])",
        R"([{"id":"/A.app","name":"A","url":"file:///A.app","appSizeBytes":"1"}])",
        R"([{"id":"/A.app","name":"A","url":"https://x/A.app","appSizeBytes":1}])",
        R"([{"id":"/A.app","url":"file:///A.app","appSizeBytes":1}])",
        R"([{"id":"/A.app","name":"A","url":"file:///A.app","appSizeBytes":1},7])",
        R"({"id":"/A.app"})",
    };
    for (const QByteArray& bytes : bad)
        EXPECT_FALSE(InstalledApp::decodeList(bytes)) << bytes.toStdString();
}

TEST(AppsCache, FirstLoadScansThenWritesTheCacheWhichLaterLoadsShowAtOnce) {
    Machine m;
    m.bundle(m.system, QStringLiteral("Editor"), QStringLiteral("com.example.editor"));
    m.bundle(m.user, QStringLiteral("Notes"), QString());
    auto service = m.service();
    QSignalSpy states(service.get(), &AppUninstaller::stateChanged);
    EXPECT_EQ(service->state().phase, ScanPhase::Idle);
    service->loadApps();
    EXPECT_TRUE(service->state().isRunning());
    EXPECT_EQ(states.count(), 1);
    ASSERT_TRUE(testsupport::waitFor([&] { return service->state().phase == ScanPhase::Done; }));
    EXPECT_EQ(states.count(), 2) << "one change a step";
    EXPECT_EQ(names(service->apps()), QStringList({"Editor", "Notes"}));
    const QString file = m.layout.appSupportDir() + "/apps.json";
    const auto written = InstalledApp::decodeList(readFile(file));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, service->apps());
    EXPECT_FALSE(readFile(file).contains("\n")); // compact
    // A second service shows the cached list before its rescan, minus deleted bundles.
    QDir(m.user + "/Notes.app").removeRecursively();
    auto later = m.service();
    later->loadApps();
    EXPECT_TRUE(later->state().isRunning());
    EXPECT_EQ(names(later->apps()), QStringList({"Editor"}));
    testsupport::waitFor([&] { return readFile(file).count("\"id\"") == 1; });
}

TEST(AppsCache, AnUnusableCacheIsSetAsideAndAShownListStays) {
    Machine m;
    m.bundle(m.system, QStringLiteral("Editor"), QStringLiteral("com.example.editor"));
    auto service = m.service();
    service->loadApps();
    ASSERT_TRUE(testsupport::waitFor([&] { return !service->apps().isEmpty(); }));
    const QString file = m.layout.appSupportDir() + "/apps.json";
    write(file, R"([{"id":"/A.app","name":"A","url":"file:///A.app"}])");
    QSignalSpy apps(service.get(), &AppUninstaller::appsChanged);
    service->loadApps();
    // Nothing usable: the list stays shown while the rescan runs, until it replaces it.
    EXPECT_TRUE(service->state().isRunning());
    EXPECT_EQ(names(service->apps()), QStringList({"Editor"}));
    EXPECT_EQ(apps.count(), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return apps.count() == 1; }));
    // The broken file was kept aside, and a fresh one written.
    QStringList aside = QDir(m.layout.appSupportDir()).entryList({"apps.json.unreadable-*"});
    EXPECT_EQ(aside.size(), 1);
    EXPECT_TRUE(InstalledApp::decodeList(readFile(file)));
    // A cache whose every bundle is gone is no cache either.
    QDir(m.system + "/Editor.app").removeRecursively();
    auto fresh = m.service();
    fresh->loadApps();
    EXPECT_TRUE(fresh->state().isRunning());
    EXPECT_TRUE(fresh->apps().isEmpty());
}

TEST(LeftoverSearch, GradesChildNamesByIdentifierThenName) {
    const std::optional<QString> id = QStringLiteral("com.example.editor");
    const QString name = QStringLiteral("Editor");
    const struct {
        const char* child;
        std::optional<Confidence> expected;
    } table[] = {
        {"com.example.editor", Confidence::High},
        {"com.example.editor.plist", Confidence::High},
        {"com.example.editor.savedState", Confidence::High},
        {"COM.Example.Editor.helper", Confidence::High},
        // Another application's identifier that merely starts the same way is not this one's.
        {"com.example.editorial", std::nullopt},
        {"com.example.editor-beta", std::nullopt},
        // A team prefix in front of the identifier is not matched.
        {"ABCDE12345.com.example.editor", std::nullopt},
        {"editor", Confidence::Low},
        {"Editor.plist", Confidence::Low},
        {"editor.log", Confidence::Low},
        {"Editor Tools", Confidence::Low},
        {"editors", std::nullopt},
        {"editor-data", std::nullopt},
        {"my editor", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(gradeFor(QString::fromUtf8(row.child), id, name), row.expected) << row.child;
    // Without an identifier (or an empty one, or one without a dot) only names match.
    for (const std::optional<QString>& none :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(QStringLiteral("editor"))}) {
        EXPECT_EQ(gradeFor("com.example.editor", none, name), std::nullopt);
        EXPECT_EQ(gradeFor("editor", none, name), Confidence::Low);
        EXPECT_EQ(gradeFor("editorial", none, name), std::nullopt);
    }
    // A name shorter than three characters never matches; the identifier still does.
    EXPECT_EQ(gradeFor("qt", id, "Qt"), std::nullopt);
    EXPECT_EQ(gradeFor("com.example.editor", id, "Qt"), Confidence::High);
    // Three characters as a reader counts them, and composed and decomposed forms compare equal.
    EXPECT_EQ(gradeFor(QString::fromUtf8("Cafe\u0301.plist"), std::nullopt,
                       QString::fromUtf8("Caf\u00e9")),
              Confidence::Low);
    EXPECT_EQ(gradeFor(QString::fromUtf8("e\u0301e\u0301"), std::nullopt,
                       QString::fromUtf8("e\u0301e\u0301")),
              std::nullopt);
}

TEST(LeftoverSearch, FindsOnlyImmediateChildrenOfTheLibraryFoldersAndSortsThem) {
    Machine m;
    write(m.support() + "/com.example.editor/state.db", QByteArray(50000, 's'));
    write(m.caches() + "/com.example.editor/big.cache", QByteArray(200000, 'c'));
    write(m.preferences() + "/com.example.editor.plist", QByteArray(100, 'p'));
    write(m.preferences() + "/Editor/settings.ini", QByteArray(3000, 'e'));
    write(m.layout.stateHome() + "/com.example.editor.savedState/window.json", "{}");
    write(m.layout.home() + "/Library/Logs/Editor.log", QByteArray(20000, 'l'));
    write(m.layout.autostartDir() + "/com.example.editor.desktop", "[Desktop Entry]\n");
    write(m.preferences() + "/ByHost/com.example.editor.1234.plist", "nested");
    write(m.preferences() + "/.com.example.editor", "hidden");
    write(m.support() + "/com.example.editorial/other.db", "someone else's");
    write(m.layout.home() + "/.var/app/com.example.editor/data", QByteArray(9000, 'v'));
    const InstalledApp app = appAt(m.system + "/Editor.app", QStringLiteral("com.example.editor"));
    const QList<LeftoverItem> found = LeftoverSearch::find(
        app, LeftoverSearch::folders(m.layout), AppUninstaller::protectedPathsFor(m.layout), {});
    QStringList paths;
    for (const LeftoverItem& item : found)
        paths << item.path.mid(m.layout.home().size() + 1);
    // High before low; within each, larger first.
    EXPECT_EQ(paths, QStringList({".cache/com.example.editor", ".local/share/com.example.editor",
                                  ".var/app/com.example.editor",
                                  ".local/state/com.example.editor.savedState",
                                  ".config/com.example.editor.plist",
                                  ".config/autostart/com.example.editor.desktop",
                                  "Library/Logs/Editor.log", ".config/Editor"}));
    ASSERT_EQ(found.size(), 8);
    EXPECT_EQ(found.at(0).category, "Caches");
    // What moving it frees: the folder's own blocks too.
    EXPECT_EQ(found.at(0).sizeBytes, onDisk(m.caches() + "/com.example.editor"));
    EXPECT_TRUE(found.at(0).selected);
    EXPECT_EQ(found.at(5).category, "Launch Agents");
    EXPECT_EQ(found.at(6).category, "Logs");
    EXPECT_EQ(found.at(6).confidence, Confidence::Low);
    EXPECT_FALSE(found.at(6).selected);
    EXPECT_EQ(found.at(7).category, "Settings");
    EXPECT_EQ(found.at(1).category, "App data");
    EXPECT_NE(found.at(0).id, found.at(1).id);
}

TEST(LeftoverSearch, NeverOffersTheDesktopsOwnFoldersOrTheAppsOwn) {
    Machine m;
    for (const char* dir : {"keyrings", "Trash", "applications", "flatpak", "systemd"})
        QDir().mkpath(m.support() + "/" + dir);
    for (const char* dir : {"autostart", "dconf", "systemd"})
        QDir().mkpath(m.preferences() + "/" + dir);
    QDir().mkpath(m.layout.appSupportDir());
    write(m.layout.trashDir() + "/files/x", "trashed");
    for (const char* name : {"Keyrings", "Trash", "Applications", "Flatpak", "Systemd", "Autostart",
                             "dconf", "Pendrel"}) {
        InstalledApp app = appAt(m.system + "/" + name + ".app",
                                 QStringLiteral("org.") + QString::fromUtf8(name).toLower());
        EXPECT_TRUE(LeftoverSearch::find(app, LeftoverSearch::folders(m.layout),
                                         AppUninstaller::protectedPathsFor(m.layout), {})
                        .isEmpty())
            << name;
    }
}

TEST(LeftoverSearch, OnlyTheLatestSelectionPublishesAndToggleFlipsOneItem) {
    Machine m;
    write(m.support() + "/com.a.first/data", QByteArray(1000, 'a'));
    write(m.support() + "/com.b.second/data", QByteArray(1000, 'b'));
    write(m.preferences() + "/Second.conf", QByteArray(1000, 'b'));
    auto service = m.service();
    QSignalSpy published(service.get(), &AppUninstaller::leftoversChanged);
    service->select(appAt(m.system + "/First.app", QStringLiteral("com.a.first")));
    const InstalledApp second = appAt(m.system + "/Second.app", QStringLiteral("com.b.second"));
    service->select(second);
    EXPECT_TRUE(service->leftoversLoading());
    EXPECT_TRUE(service->leftovers().isEmpty());
    ASSERT_TRUE(testsupport::waitFor([&] { return !service->leftoversLoading(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(service->selectedApp(), second);
    ASSERT_EQ(service->leftovers().size(), 2);
    for (const LeftoverItem& item : service->leftovers())
        EXPECT_TRUE(item.path.contains("second") || item.path.contains("Second"));
    const LeftoverItem low = service->leftovers().at(1);
    EXPECT_EQ(service->selectedLeftoverBytes(), service->leftovers().at(0).sizeBytes);
    service->toggleLeftover(low.id);
    EXPECT_TRUE(service->leftovers().at(1).selected);
    EXPECT_EQ(service->selectedLeftoverBytes(),
              service->leftovers().at(0).sizeBytes + low.sizeBytes);
    const QList<LeftoverItem> before = service->leftovers();
    service->toggleLeftover(QUuid::createUuid());
    EXPECT_EQ(service->leftovers(), before);
}
