#pragma once

#include "apps/AppUninstaller.h"
#include "apps/LeftoverSearch.h"
#include "fakes/FakeApplicationProcesses.h"
#include "platform/CacheFolderTestSupport.h"
#include "platform/FreedesktopTrash.h"
#include "platform/HomeLayout.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <sys/stat.h>

namespace appstest {

// What `du` says a file or folder takes on the disk: what moving it to the Trash frees.
inline qint64 onDisk(const QString& path) {
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("-B1"), path});
    du.waitForFinished(testsupport::kHangMs);
    return du.readAllStandardOutput().split('\t').value(0).toLongLong();
}

using platformtest::readFile;
using testsupport::write;

inline QStringList names(const QList<InstalledApp>& apps) {
    return testsupport::strings(apps, &InstalledApp::name);
}

inline QByteArray infoPlist(const QString& identifier) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
           "<string>" +
           identifier.toUtf8() + "</string></dict></plist>";
}

// Bytes allocated for one path as the kernel counts them (what `du` and `find %b` add up).
inline qint64 allocated(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return qint64(st.st_blocks) * 512;
}

// A machine of its own: a home with its Trash, a folder standing for /Applications (with
// Utilities), the user's Applications folder, and a fake for processes. Waits are recorded and
// pass at once.
struct Machine {
    QString base = testsupport::freshDir(QStringLiteral("apps"));
    HomeLayout layout = HomeLayout::forHome(base + QStringLiteral("/home"));
    QString system = base + QStringLiteral("/Applications");
    QString user = layout.home() + QStringLiteral("/Applications");
    std::shared_ptr<FreedesktopTrash> trash = std::make_shared<FreedesktopTrash>(layout.trashDir());
    std::shared_ptr<FakeApplicationProcesses> processes =
        std::make_shared<FakeApplicationProcesses>();
    QList<int> waits;

    Machine() {
        QDir().mkpath(system + QStringLiteral("/Utilities"));
        QDir().mkpath(user);
    }

    AppUninstaller::Deps tools() {
        AppUninstaller::Deps t;
        t.applicationFolders = {system, system + QStringLiteral("/Utilities"), user};
        t.leftoverFolders = LeftoverSearch::folders(layout);
        t.protectedPaths = AppUninstaller::protectedPathsFor(layout);
        t.cache = CacheFolder(AppSupportFolder(layout.appSupportDir()));
        t.trash = trash;
        t.processes = processes;
        t.wait = [this](int ms, std::function<void()> then) {
            waits.append(ms);
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(then));
        };
        return t;
    }
    std::unique_ptr<AppUninstaller> service() { return std::make_unique<AppUninstaller>(tools()); }

    // An application bundle with an identifier (none when empty) and one payload file.
    QString bundle(const QString& folder, const QString& name, const QString& identifier,
                   int payloadBytes = 10000) {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".app");
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        if (!identifier.isEmpty())
            write(path + QStringLiteral("/Contents/Info.plist"), infoPlist(identifier));
        write(path + QStringLiteral("/Contents/MacOS/") + name, QByteArray(payloadBytes, 'x'));
        return path;
    }
    // The Editor in the system folder, with a cache of `cacheBytes` and a settings file it left;
    // its bundle's path.
    QString editorWithTwoLeftovers(int cacheBytes) {
        const QString path =
            bundle(system, QStringLiteral("Editor"), QStringLiteral("com.example.editor"));
        write(caches() + "/com.example.editor/blob", QByteArray(cacheBytes, 'c'));
        write(preferences() + "/Editor.conf", QByteArray(100, 'p'));
        return path;
    }
    QString support() const { return layout.dataHome(); }
    QString preferences() const { return layout.configHome(); }
    QString caches() const { return layout.cacheHome(); }
    QString trashFiles() const { return layout.trashDir() + QStringLiteral("/files"); }
};

// Selects the application and waits for its leftover search to publish.
inline bool selectAndWait(AppUninstaller& service, const InstalledApp& app) {
    service.select(app);
    return testsupport::waitFor([&] { return !service.leftoversLoading(); });
}

inline InstalledApp appAt(const QString& path, const std::optional<QString>& identifier,
                          qint64 size = 0) {
    InstalledApp app;
    app.id = path;
    app.url = QUrl::fromLocalFile(path);
    const QString file = QFileInfo(path).fileName();
    app.name = file.left(file.lastIndexOf(QLatin1Char('.')));
    app.bundleID = identifier;
    app.appSizeBytes = size;
    return app;
}

} // namespace appstest
