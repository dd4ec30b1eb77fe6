// The race rounds of the adversarial table: while a flow acts, a program of the user's swaps
// each item it measured with an item of the user's, over and over (see race() in
// ActingPathSupport.h).
#include "e2e/ActingPathSupport.h"

#include <QSet>

#include <chrono>
#include <set>
#include <sys/stat.h>

namespace acting {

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

namespace {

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
    // The swapper's last exchange of each pair is undone: a canary is then where it was made.
    // (Only the swapper puts a canary at a measured path, or moves what the act put there.)
    for (const Pair& p : pairs) {
        const std::optional<Seen> atItem = seenAt(p.item);
        if (p.canary.isEmpty() || !atItem || atItem->device != p.canarySeen.device ||
            atItem->inode != p.canarySeen.inode)
            continue;
        const QByteArray item = QFile::encodeName(p.item);
        const QByteArray canary = QFile::encodeName(p.canary);
        if (::renameat2(AT_FDCWD, item.constData(), AT_FDCWD, canary.constData(),
                        RENAME_EXCHANGE) != 0)
            ::rename(item.constData(), canary.constData());
    }

    // Where each object of the home is now.
    std::map<std::pair<quint64, quint64>, QString> where;
    for (const auto& [path, seen] : tree(home.layout.home(), false))
        where[{seen.device, seen.inode}] = path;
    const auto whereIs = [&](const Seen& s) {
        const auto w = where.find({s.device, s.inode});
        return w == where.end() ? QString() : w->second;
    };
    // A flow that moves its items between two measured places (the startup switch parks the
    // live entry where the parked one was) lets the swapper trade two canaries with each other:
    // a canary at another canary's place went nowhere the act took it.
    QSet<QString> canaryPlaces;
    for (const Pair& p : pairs)
        canaryPlaces.insert(p.canary);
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
        if (canaryAt != p.canary &&
            !(subject->movedTo().size() > 0 && canaryPlaces.contains(canaryAt))) {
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
