// AppImages as people keep them in ~/Applications, with what they leave in the home's real
// config, data and cache folders, listed and searched by the uninstaller as the app builds it.
#include "apps/AppUninstaller.h"
#include "fakes/FakeApplicationProcesses.h"
#include "platform/FreedesktopTrash.h"
#include "platform/HomeLayout.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>

namespace {

struct Case {
    const char* file;      // under ~/Applications
    const char* shownName; // in the list
    // What the app left: home-relative paths, each a folder with a file in it.
    QStringList left;
    // The file names the search offers, in its order (all by name, so largest first).
    QStringList found;
};

// The uninstaller of a home of the test's own: its real folders and Trash, and only its own
// Applications folder, so nothing outside the sandbox is listed.
std::unique_ptr<AppUninstaller> uninstallerFor(const HomeLayout& layout) {
    AppUninstaller::Deps deps =
        AppUninstaller::Deps::system(layout, std::make_shared<FreedesktopTrash>(layout.trashDir()));
    deps.applicationFolders = {layout.home() + QStringLiteral("/Applications")};
    deps.processes = std::make_shared<FakeApplicationProcesses>();
    return std::make_unique<AppUninstaller>(std::move(deps));
}

} // namespace

TEST(AppImageLeftovers, AVersionedAppImageFindsWhatItsAppLeft) {
    const QList<Case> table = {
        {"Notely-1.2.AppImage",
         "Notely",
         {".config/Notely", ".cache/notely"},
         {"notely", "Notely"}},
        {"Notely.AppImage", "Notely", {".config/Notely", ".cache/notely"}, {"notely", "Notely"}},
        {"Obsidian-1.5.3-x86_64.AppImage", "Obsidian", {".config/obsidian"}, {"obsidian"}},
        {"FreeCAD_0.21.2-Linux-x86_64.AppImage",
         "FreeCAD",
         {".config/FreeCAD", ".local/share/FreeCAD"},
         {"FreeCAD", "FreeCAD"}},
        {"balenaEtcher-1.18.11-x64.AppImage",
         "balenaEtcher",
         {".config/balenaEtcher"},
         {"balenaEtcher"}},
        {"Inkscape-c4e8f9e-x86_64.AppImage", "Inkscape", {".config/inkscape"}, {"inkscape"}},
        // The name's own pieces stay, and so another app's folder is not taken.
        {"Studio-3T.AppImage", "Studio-3T", {".config/Studio"}, {}},
        {"Slic3r-1.3.0.AppImage", "Slic3r", {".config/Slic3r", ".config/Slic"}, {"Slic3r"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.file);
        const HomeLayout layout = HomeLayout::forHome(testsupport::freshDir("appimage"));
        const QString file = layout.home() + QStringLiteral("/Applications/") + c.file;
        testsupport::write(file, QByteArray(20000, 'e'));
        // Sizes that tell the finds apart: the later a place in the case, the larger.
        for (qsizetype i = 0; i < c.left.size(); ++i)
            testsupport::write(layout.home() + QLatin1Char('/') + c.left.at(i) +
                                   QStringLiteral("/state"),
                               QByteArray(4096 * int(i + 1), 's'));

        const std::unique_ptr<AppUninstaller> uninstaller = uninstallerFor(layout);
        uninstaller->loadApps();
        ASSERT_TRUE(
            testsupport::waitFor([&] { return uninstaller->state().phase == ScanPhase::Done; }));
        ASSERT_EQ(uninstaller->apps().size(), 1);
        const InstalledApp app = uninstaller->apps().constFirst();
        EXPECT_EQ(app.name.toStdString(), c.shownName);
        EXPECT_EQ(app.path(), file);

        uninstaller->select(app);
        ASSERT_TRUE(testsupport::waitFor([&] { return !uninstaller->leftoversLoading(); }));
        QStringList found;
        for (const LeftoverItem& item : uninstaller->leftovers())
            found << item.fileName();
        EXPECT_EQ(found.join(QStringLiteral(", ")).toStdString(),
                  c.found.join(QStringLiteral(", ")).toStdString());
    }
}
