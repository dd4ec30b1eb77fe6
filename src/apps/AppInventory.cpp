#include "apps/AppInventory.h"

#include "platform/AppBundle.h"
#include "platform/DirectoryWalker.h"
#include "platform/ParallelLoop.h"

#include <algorithm>
#include <array>
#include <map>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.') ||
           c == QLatin1Char(' ');
}

// A version at the start of the text: dotted numbers, or a "v" and a number, with whatever
// letters cling to them ("1.2rc1"), ending at a separator or the end.
const QRegularExpression& versionStart() {
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:[vV]?\d+(?:\.\d+)+[0-9A-Za-z]*|[vV]\d+)(?=$|[-_. ]))"));
    return re;
}

// A whole piece that names the machine, the platform or a commit.
bool isBuildPiece(const QString& piece) {
    static const QRegularExpression re(
        QStringLiteral("^(?:x86[_-]64|x86|x64|amd64|i[3-6]86|aarch64|arm64|armhf|armv7l?|"
                       "linux(?:32|64)?|(?=[0-9a-f]*[0-9])(?=[0-9a-f]*[a-f])[0-9a-f]{7,12})$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(piece).hasMatch();
}

// The stem of an AppImage without its version and build pieces; the stem itself when nothing
// would be left.
QString withoutBuild(const QString& stem) {
    QString name = stem;
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (isSeparator(name.at(i - 1)) &&
            versionStart().match(QStringView(name).mid(i)).hasMatch()) {
            name.truncate(i - 1);
            break;
        }
    }
    // A piece may hold a separator of its own ("x86_64"), so the name's endings are tried whole
    // at every separator, and the longest that is one piece goes.
    for (;;) {
        while (!name.isEmpty() && isSeparator(name.back()))
            name.chop(1);
        qsizetype cut = -1;
        for (qsizetype i = name.size() - 1; i > 0; --i) {
            if (isSeparator(name.at(i - 1)) && isBuildPiece(name.mid(i)))
                cut = i - 1;
        }
        if (cut <= 0)
            break;
        name.truncate(cut);
    }
    return name.isEmpty() ? stem : name;
}

} // namespace

namespace AppInventory {

QStringList applicationFolders(const QString& home) {
    return {QStringLiteral("/Applications"), QStringLiteral("/Applications/Utilities"),
            QDir::cleanPath(home + QStringLiteral("/Applications"))};
}

bool isApplicationName(const QString& fileName, bool isDirectory) {
    if (fileName.startsWith(QLatin1Char('.')))
        return false;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    const QStringView extension = QStringView(fileName).mid(dot + 1);
    if (extension == QLatin1String("app"))
        return true;
    // An AppImage is one executable file; a folder of that name is not one.
    return !isDirectory && extension == QLatin1String("AppImage");
}

QString appName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    if (QStringView(fileName).mid(dot + 1) != QLatin1String("AppImage"))
        return stem;
    return withoutBuild(stem);
}

void sortByName(QList<InstalledApp>& apps) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(apps.begin(), apps.end(), [&](const InstalledApp& a, const InstalledApp& b) {
        const int order = collator.compare(a.name, b.name);
        if (order != 0)
            return order < 0;
        // A collator may call names equal that differ only in case; ordering them by their
        // lower-case form keeps the list the same on every run.
        return a.name.toLower() < b.name.toLower();
    });
}

QList<InstalledApp> scan(const QStringList& folders, const CancelToken& cancel) {
    QList<InstalledApp> apps;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QFileInfoList children =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QFileInfo& child : children) {
            if (cancel.isCancelled())
                return apps;
            const QString fileName = child.fileName();
            if (!isApplicationName(fileName, child.isDir()))
                continue;
            const QString path = QDir::cleanPath(child.absoluteFilePath());
            InstalledApp app;
            app.bundleID = AppBundle::identifier(path);
            app.name = appName(fileName);
            app.id = path;
            app.appSizeBytes = bundleSize(path, cancel);
            app.url = QUrl::fromLocalFile(path);
            apps.append(app);
        }
    }
    sortByName(apps);
    return apps;
}

qint64 bundleSize(const QString& path, const CancelToken& cancel) {
    // Counted as the move to the Trash counts what it frees: every entry on the path's volume,
    // and a file with several names only when all of them lie below the path.
    struct Tally {
        qint64 single = 0;
        // (device, inode) → blocks, names it has, names seen here
        std::map<std::pair<quint64, quint64>, std::array<qint64, 3>> shared;
    };
    DirectoryWalker::Options options;
    options.threads = ParallelLoop::diskThreads();
    options.followRootSymlink = false;
    options.sameDevice = true;
    const DirectoryWalker walker(options, cancel);
    PerWorker<Tally> tallies(walker.threads());
    walker.walk(path, [&](const DirectoryWalker::Entry& e) {
        Tally& t = tallies.slot(e.worker);
        if (e.isDirectory() || e.links <= 1) {
            t.single += e.allocatedBytes;
        } else {
            std::array<qint64, 3>& names = t.shared[{e.device, e.inode}];
            names[0] = e.allocatedBytes;
            names[1] = qint64(e.links);
            ++names[2];
        }
        return DirectoryWalker::Action::Continue;
    });
    const Tally all = tallies.fold(Tally{}, [](Tally sum, const Tally& t) {
        sum.single += t.single;
        for (const auto& [key, names] : t.shared) {
            std::array<qint64, 3>& into = sum.shared[key];
            into[0] = names[0];
            into[1] = names[1];
            into[2] += names[2];
        }
        return sum;
    });
    qint64 bytes = all.single;
    for (const auto& [key, names] : all.shared)
        bytes += names[2] >= names[1] ? names[0] : 0;
    return bytes;
}

} // namespace AppInventory
