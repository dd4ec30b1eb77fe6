#include "e2e/ActingPathSupport.h"

#include <atomic>
#include <chrono>
#include <set>
#include <stdio.h>
#include <sys/stat.h>
#include <thread>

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

void copyWithTimes(const QString& from, const QString& to) {
    struct stat st;
    if (::lstat(QFile::encodeName(from).constData(), &st) != 0)
        return;
    QDir().mkpath(QFileInfo(to).path());
    if (S_ISDIR(st.st_mode)) {
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot))
            copyWithTimes(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
    } else if (QFile source(from); S_ISREG(st.st_mode) && source.open(QIODevice::ReadOnly)) {
        testsupport::write(to, source.readAll());
    } else {
        return;
    }
    // The original's too: reading it made it look opened just now.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    for (const QString& path : {from, to})
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

QString copyLike(const QString& item, int k, const QString& folder) {
    const QFileInfo info(item);
    const QString suffix = info.isDir() ? QString() : info.completeSuffix();
    const QString stem = suffix.isEmpty() ? info.fileName() : info.baseName();
    const QString to = folder + QLatin1Char('/') + stem + QLatin1Char('-') + QString::number(k) +
                       (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    copyWithTimes(item, to);
    return to;
}

bool Subject::addLike(const QString& item, int k) {
    copyLike(item, k, QFileInfo(item).path());
    return true;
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

namespace {

// Exchanges the two paths of each pair, one pair after the other, over and over on a thread of
// its own, from start() (which returns once every pair was exchanged once) until stop().
class Swapper {
public:
    explicit Swapper(QList<std::pair<QByteArray, QByteArray>> pairs) : m_pairs(std::move(pairs)) {}
    ~Swapper() { stop(); }
    void start() {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                for (const auto& [a, b] : m_pairs)
                    ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
                m_passes.fetch_add(1);
            }
        });
        while (m_passes.load() == 0)
            std::this_thread::yield();
    }
    void stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    QList<std::pair<QByteArray, QByteArray>> m_pairs;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_passes = 0;
    std::thread m_thread;
};

// What `du -sx` counts for an item, each object once, read here (a round has many items).
qint64 blocksIn(const QString& path) {
    qint64 sum = 0;
    std::set<std::pair<quint64, quint64>> counted;
    for (const auto& [at, seen] : tree(path, false))
        if (counted.insert({seen.device, seen.inode}).second) {
            struct stat st;
            if (::lstat(QFile::encodeName(at).constData(), &st) == 0)
                sum += qint64(st.st_blocks) * 512;
        }
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        sum += qint64(st.st_blocks) * 512;
    return sum;
}

// An item and everything in it, by the path below it ("" for itself), byte for byte.
std::map<QString, Seen> shapeOf(const QString& path) {
    std::map<QString, Seen> shape;
    if (const std::optional<Seen> s = seenAt(path, true))
        shape[QString()] = *s;
    for (const auto& [at, seen] : tree(path, true))
        shape[at.mid(path.size())] = seen;
    return shape;
}

// Items not below another of the list: a folder's contents go with it.
QStringList outermost(const QStringList& shown) {
    QStringList top;
    for (const QString& path : shown)
        if (std::none_of(shown.begin(), shown.end(),
                         [&](const QString& other) { return below(path, other); }))
            top << path;
    return top;
}

// One measured item raced against its canary.
struct Pair {
    QString item;
    Seen measured;
    qint64 blocks = 0;
    QString canary; // empty for an item neither file nor folder, never swapped
    Seen canarySeen;
    std::map<QString, Seen> canaryShape;
};

// A user's item of the kind of `like` at path: a file, or a folder with files in it.
void writeCanary(const QString& path, const Seen& like) {
    const QByteArray bytes = QByteArray("canary ").append(QFile::encodeName(path)).repeated(60);
    if (like.type != S_IFDIR) {
        testsupport::write(path, bytes);
        return;
    }
    testsupport::write(path + QStringLiteral("/inside.txt"), bytes);
    testsupport::write(path + QStringLiteral("/sub/deeper.txt"), bytes);
}

constexpr int racePairs = 60;

// One round: true when it lost nothing.
bool raceRound(const Flow& flow) {
    e2e::Home home(QStringLiteral("race"));
    // Each move waits a moment as it begins, its item checked: the swapper gets its turn there.
    FreedesktopTrash::Deps trashDeps;
    trashDeps.beforeMove = [](const QString&) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    };
    home.deps.trash = std::make_shared<FreedesktopTrash>(home.layout.trashDir(), trashDeps);
    const std::unique_ptr<Subject> subject = flow.make(home);
    QStringList shown = outermost(subject->measure());
    if (!shown.isEmpty() && shown.size() < racePairs) {
        bool more = true;
        for (int k = 1; more && k <= (racePairs - 1) / shown.size(); ++k)
            for (const QString& item : shown)
                more = subject->addLike(item, k) && more;
        shown = outermost(subject->measure());
    }
    if (shown.isEmpty()) {
        ADD_FAILURE() << "the flow measured nothing";
        return false;
    }

    const QString canaries = home.layout.documentsDir() + QStringLiteral("/race/");
    QList<Pair> pairs;
    QList<std::pair<QByteArray, QByteArray>> swaps;
    for (const QString& path : shown) {
        Pair p{path, seenAt(path).value_or(Seen{}), blocksIn(path), {}, {}, {}};
        if (p.measured.type == S_IFDIR || p.measured.type == S_IFREG) {
            p.canary = canaries + QString::number(pairs.size()) + QLatin1Char('-') +
                       QFileInfo(path).fileName();
            writeCanary(p.canary, p.measured);
            p.canarySeen = seenAt(p.canary).value_or(Seen{});
            p.canaryShape = shapeOf(p.canary);
            swaps.append({QFile::encodeName(path), QFile::encodeName(p.canary)});
        }
        pairs.append(p);
    }

    Swapper swapper(swaps);
    if (subject->measuresWhenActing())
        subject->changeWithin([&] { swapper.start(); });
    else
        swapper.start();
    const Acted acted = subject->act();
    swapper.stop();
    // Each pair the swapper left exchanged is put back: a canary is then where it was made.
    const auto is = [](const QString& path, const Seen& seen) {
        const std::optional<Seen> now = seenAt(path);
        return now && now->device == seen.device && now->inode == seen.inode;
    };
    for (const Pair& p : pairs)
        if (!p.canary.isEmpty() && is(p.item, p.canarySeen) && is(p.canary, p.measured))
            ::renameat2(AT_FDCWD, QFile::encodeName(p.item).constData(), AT_FDCWD,
                        QFile::encodeName(p.canary).constData(), RENAME_EXCHANGE);

    // Where each object of the home is now.
    std::map<std::pair<quint64, quint64>, QString> where;
    for (const auto& [path, seen] : tree(home.layout.home(), false))
        where[{seen.device, seen.inode}] = path;
    const auto whereIs = [&](const Seen& s) {
        const auto w = where.find({s.device, s.inode});
        return w == where.end() ? QString() : w->second;
    };
    bool whole = true;
    int stayed = 0;
    qint64 left = 0;
    for (const Pair& p : pairs) {
        const QString itemAt = whereIs(p.measured);
        if (itemAt == p.item)
            ++stayed;
        else if (subject->erases() ? itemAt.isEmpty() : QFileInfo(itemAt).path() == home.items())
            left += p.blocks;
        if (p.canary.isEmpty())
            continue;
        const QString canaryAt = whereIs(p.canarySeen);
        if (canaryAt != p.canary) {
            whole = false;
            ADD_FAILURE() << "the canary " << p.canary.toStdString() << ", swapped with "
                          << p.item.toStdString() << ", "
                          << (canaryAt.isEmpty() ? std::string("was erased for good")
                                                 : "ended at " + canaryAt.toStdString());
        } else if (const std::map<QString, Seen> now = shapeOf(canaryAt); now != p.canaryShape) {
            whole = false;
            QStringList lost;
            for (const auto& [inside, seen] : p.canaryShape)
                if (!now.count(inside) || now.at(inside) != seen)
                    lost << (inside.isEmpty() ? QStringLiteral("its bytes") : inside);
            ADD_FAILURE() << "the canary " << p.canary.toStdString() << ", at "
                          << canaryAt.toStdString() << ", lost " << lost.join(", ").toStdString();
        }
    }
    // Every record of the Trash has its item, never a canary, and a record made by the act names
    // where its item was measured.
    for (const QString& record : QDir(home.infos()).entryList(QDir::Files)) {
        const QString item =
            home.items() + QLatin1Char('/') + record.chopped(int(qstrlen(".trashinfo")));
        QFile file(home.infos() + QLatin1Char('/') + record);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const qsizetype at = text.indexOf("\nPath=") + 6;
        const QString recorded = QFile::decodeName(
            QByteArray::fromPercentEncoding(text.mid(at, text.indexOf('\n', at) - at)));
        const std::optional<Seen> there = seenAt(item);
        if (!there) {
            whole = false;
            ADD_FAILURE() << "a record without its item: " << recorded.toStdString();
        }
        for (const Pair& p : pairs) {
            const bool canary = there && !p.canary.isEmpty() &&
                                there->device == p.canarySeen.device &&
                                there->inode == p.canarySeen.inode;
            const bool measured = there && !subject->erases() &&
                                  there->device == p.measured.device &&
                                  there->inode == p.measured.inode && recorded != p.item;
            if (canary || measured) {
                whole = false;
                ADD_FAILURE() << "the Trash holds " << (canary ? "the canary " : "the item ")
                              << (canary ? p.canary : p.item).toStdString() << " as "
                              << recorded.toStdString();
            }
        }
    }
    if (acted.freed >= 0 && acted.freed != left) {
        whole = false;
        ADD_FAILURE() << "freed " << acted.freed << " where " << left << " left";
    }
    if (acted.lines.size() < stayed) {
        whole = false;
        ADD_FAILURE() << stayed << " items stayed, with " << acted.lines.size() << " lines";
    }
    return whole;
}

} // namespace

void race(const Flow& flow) {
    SCOPED_TRACE(std::string(flow.name) + " / " + nameOf(Change::SwappedDuringAct));
    for (int round = 1; round <= flow.raceRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (!raceRound(flow))
            return;
    }
}

} // namespace acting
