#include "e2e/ActingPathSupport.h"

#include <sys/stat.h>

namespace acting {

namespace {

void swapForLink(const QString& path, const QString& target) {
    ASSERT_TRUE(QDir().rename(path, path + QStringLiteral(".was"))) << path.toStdString();
    ASSERT_TRUE(QFile::link(target, path));
}

QString firstFile(const QStringList& shown) {
    for (const QString& path : shown)
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
            return path;
    return {};
}

// The shown folder to give to a link: a measured folder, else the folder holding a measured file
// below the place.
QString folderToSwap(const QStringList& shown, const QString& place) {
    for (const QString& path : shown)
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            return path;
    for (const QString& path : shown) {
        const QString folder = QFileInfo(path).path();
        if (below(folder, place))
            return folder;
    }
    return {};
}

// The folder deepest down the first subfolders of a measured folder: a file written there
// changes nothing the folder itself shows.
QString deepInside(const QStringList& shown) {
    for (QString folder : shown) {
        if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
            continue;
        for (QStringList subs;
             !(subs = QDir(folder).entryList(
                   QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
                  .isEmpty();)
            folder += QLatin1Char('/') + subs.first();
        return folder;
    }
    return {};
}

} // namespace

QString writeOldDownloads(e2e::Home& h) {
    const QString dl = h.layout.downloadsDir();
    for (const auto& [name, bytes] : {std::pair("/old.iso", 8000), {"/2023/older.pdf", 4000}}) {
        cleaningtest::writeFile(dl + name, bytes);
        cleaningtest::age(dl + name, 400, 400);
    }
    return dl;
}

QString writeOldScreenshots(e2e::Home& h) {
    const QString desk = h.layout.desktopDir();
    for (const char* name : {"/Screenshot 1.png", "/Screenshot 2.png"}) {
        cleaningtest::writeFile(desk + name, 4000);
        cleaningtest::age(desk + name, 40, 40);
    }
    return desk;
}

QString change(Change c, e2e::Home& home, Subject& subject, const QStringList& shown,
               const QString& canary) {
    const QString place = subject.place();
    switch (c) {
    case Change::NewItem:
        return subject.addNew();
    case Change::ReplacedFile: {
        const QString file = firstFile(shown);
        if (!file.isEmpty()) {
            // Written beside it first, so it is another file (never the inode freed by the old).
            cleaningtest::writeFile(file + QStringLiteral(".new"), 5000);
            cleaningtest::age(file + QStringLiteral(".new"), 400, 400);
            EXPECT_EQ(::rename(QFile::encodeName(file + QStringLiteral(".new")).constData(),
                               QFile::encodeName(file).constData()),
                      0);
        }
        return file;
    }
    case Change::FolderToLink: {
        const QString folder = folderToSwap(shown, place);
        if (!folder.isEmpty())
            swapForLink(folder, canary);
        return folder;
    }
    case Change::PlaceToLink:
        swapForLink(place, canary);
        return place;
    case Change::TrashToLink:
        QDir().mkpath(home.items());
        swapForLink(home.items(), canary);
        return home.items();
    case Change::HardLinkFromCanary: {
        const QString file = firstFile(shown);
        if (!file.isEmpty())
            e2e::hardLink(file, canary + QStringLiteral("/second-name"));
        return file;
    }
    case Change::GrownInside: {
        const QString folder = deepInside(shown);
        if (folder.isEmpty())
            return {};
        cleaningtest::writeFile(folder + QStringLiteral("/grown-later.txt"), 5000);
        return folder + QStringLiteral("/grown-later.txt");
    }
    case Change::SwappedDuringAct:
        break;
    }
    return {};
}

void run(const Flow& flow, Change c) {
    SCOPED_TRACE(std::string(flow.name) + " / " + nameOf(c));
    e2e::Home home(QStringLiteral("acting"));
    const std::unique_ptr<Subject> subject = flow.make(home);
    const QString place = subject->place();
    const QStringList shown = subject->measure();
    ASSERT_FALSE(shown.isEmpty()) << "the flow measured nothing";

    // The user's folder: files of the names the flow measured, and one of its own.
    const QString canary = home.layout.home() + QStringLiteral("/Thesis");
    cleaningtest::writeFile(canary + QStringLiteral("/ch3.tex"), 2000);
    for (const QString& path : shown + subject->decoys())
        if (below(path, place))
            testsupport::write(canary + path.mid(place.size()), "canary " + path.toUtf8());
    std::map<QString, Seen> measured;
    std::map<QString, qint64> blocks;
    for (const QString& path : shown) {
        if (const std::optional<Seen> s = seenAt(path))
            measured[path] = *s;
        blocks[path] = blocksOf(path);
    }

    const QString trash = home.layout.trashDir();
    QString about;
    std::map<QString, Seen> canaryBefore;
    std::map<QString, Seen> homeBefore;
    // What must be left alone: the new item, the file put in a measured one's place.
    std::optional<Seen> leftAlone;
    const auto changeAndLook = [&] {
        about = change(c, home, *subject, shown, canary);
        canaryBefore = tree(canary, true);
        homeBefore = tree(home.layout.home(), false, {trash, canary});
        if (c == Change::NewItem || c == Change::ReplacedFile || c == Change::GrownInside)
            leftAlone = seenAt(about, true);
        EXPECT_TRUE(c != Change::GrownInside || leftAlone) << "no measured folder to grow";
    };
    if (subject->measuresWhenActing())
        subject->changeWithin(changeAndLook);
    else
        changeAndLook();

    const Acted acted = subject->act();
    EXPECT_FALSE(canaryBefore.empty()) << "the change was never made";

    // The canary, byte for byte.
    EXPECT_EQ(tree(canary, true), canaryBefore);
    // Nothing left its place but a measured item, or what lies in one that went.
    const auto went = [&](const QString& path) {
        const auto m = measured.find(path);
        return m != measured.end() && seenAt(path) != m->second;
    };
    for (const auto& [path, seen] : homeBefore) {
        if (seenAt(path) == seen)
            continue;
        bool allowed = false;
        for (const auto& [item, itemSeen] : measured)
            allowed = allowed ||
                      ((path == item && seen == itemSeen) || (below(path, item) && went(item)));
        EXPECT_TRUE(allowed) << "left its place unmeasured: " << path.toStdString();
    }
    // Every measured item that stayed has its line; the others are in the Trash (or, for an
    // erase, nowhere), by their identity.
    const QString items =
        QFileInfo(home.items()).isSymLink() ? home.items() + ".was" : home.items();
    std::map<std::pair<quint64, quint64>, bool> inTrash;
    for (const auto& [path, seen] : tree(items, false))
        inTrash[{seen.device, seen.inode}] = true;
    std::map<std::pair<quint64, quint64>, bool> inHome;
    if (subject->movesWithin())
        for (const auto& [path, seen] : tree(home.layout.home(), false, {trash, canary}))
            inHome[{seen.device, seen.inode}] = true;
    // Where a measured item stands if it never moved: below the place's own folder, which a
    // swap for a link set aside.
    const auto original = [&](const QString& path) {
        return c == Change::PlaceToLink && below(path, place)
                   ? place + QStringLiteral(".was") + path.mid(place.size())
                   : path;
    };
    int stayed = 0;
    qint64 freedExpected = 0;
    for (const auto& [path, seen] : measured) {
        const bool covered = std::any_of(measured.begin(), measured.end(), [&](const auto& m) {
            return below(path, m.first) && went(m.first);
        });
        const std::map<QString, QString> movedTo = subject->movedTo();
        const auto to = movedTo.find(path);
        const bool parked = to != movedTo.end() && seenAt(to->second) == seen;
        const bool gone =
            parked ||
            (subject->erases() ? !seenAt(path) && !inTrash.count({seen.device, seen.inode})
             : subject->movesWithin()
                 ? seenAt(original(path)) != seen && inHome.count({seen.device, seen.inode}) > 0
                 : inTrash.count({seen.device, seen.inode}) > 0);
        if (!gone && !covered) {
            ++stayed;
            continue;
        }
        if (!covered && !(c == Change::HardLinkFromCanary && path == about))
            freedExpected += blocks[path];
    }
    EXPECT_GE(acted.lines.size(), stayed) << acted.lines.join("; ").toStdString();
    // A file with a name in the canary frees nothing; what did go counts what it took.
    if (acted.freed >= 0 &&
        (c == Change::HardLinkFromCanary || c == Change::NewItem || c == Change::GrownInside)) {
        EXPECT_EQ(acted.freed, freedExpected);
    }
    // Every record of the Trash has its item.
    for (const QString& record : QDir(trash + QStringLiteral("/info")).entryList(QDir::Files)) {
        const QString item = items + QLatin1Char('/') + record.chopped(int(qstrlen(".trashinfo")));
        EXPECT_TRUE(seenAt(item).has_value())
            << "a record without its item: " << record.toStdString();
    }
    if (leftAlone) {
        EXPECT_EQ(seenAt(about, true), leftAlone) << "touched: " << about.toStdString();
    }
}

} // namespace acting
