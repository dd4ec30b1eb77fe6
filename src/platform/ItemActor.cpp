#include "platform/ItemActor.h"

#include "platform/DirectoryWalker.h"
#include "platform/NativePath.h"
#include "platform/ParallelLoop.h"
#include "platform/Trash.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <QHash>
#include <QSet>
#include <utility>
#include <vector>

using FolderAt::Fd;

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QString reachError(int code) {
    return code == ELOOP || code == ENOTDIR ? ItemActor::movedAwayText()
           : code == EINVAL                 ? ItemActor::changedText()
                                            : systemError(code);
}

// A root opened again for an act, or why it could not be.
struct OpenedRoot {
    Fd fd;
    QString refusal;
};

OpenedRoot openRoot(const MeasuredRoot& root) {
    OpenedRoot opened;
    const QByteArray native = NativePath::encode(root.path);
    const int follow = root.viaLink ? 0 : O_NOFOLLOW;
    opened.fd = Fd(::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | follow));
    if (!opened.fd) {
        opened.refusal = root.path.isEmpty() ? ItemActor::movedAwayText() : reachError(errno);
        return opened;
    }
    struct stat st;
    struct stat link;
    const bool same = ::fstat(opened.fd.get(), &st) == 0 && quint64(st.st_dev) == root.device &&
                      quint64(st.st_ino) == root.inode;
    // Reached the same way: a root that was a link still is one (to the same folder, above).
    const bool sameWay =
        !root.viaLink || (::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode));
    if (!same || !sameWay) {
        opened.fd = Fd();
        opened.refusal = ItemActor::movedAwayText();
    }
    return opened;
}

// The item below an open root: its folder, reached name by name without a link, and its status
// there, checked against its identity.
ItemActor::Reached reachBelow(int rootFd, const MeasuredItem& item) {
    ItemActor::Reached reached;
    const QByteArray& relative = item.relative;
    const qsizetype slash = relative.lastIndexOf('/');
    reached.name = relative.mid(slash + 1);
    if (reached.name.isEmpty() || reached.name == "." || reached.name == "..") {
        reached.refusal = ItemActor::changedText();
        return reached;
    }
    reached.folder =
        Fd(FolderAt::reachBelow(rootFd, slash < 0 ? QByteArray() : relative.left(slash)));
    if (!reached.folder) {
        reached.refusal = reachError(errno);
        return reached;
    }
    if (::fstatat(reached.folder.get(), reached.name.constData(), &reached.st,
                  AT_SYMLINK_NOFOLLOW) != 0) {
        reached.refusal = systemError(errno);
        return reached;
    }
    if (!item.identity.matches(reached.st))
        reached.refusal = ItemActor::changedText();
    return reached;
}

// The blocks of one item, counted before it goes: those of objects with one name, and each name
// of an object with several (device, inode, blocks, names it has).
struct Tally {
    qint64 single = 0;
    struct Shared {
        quint64 device;
        quint64 inode;
        qint64 blocks;
        quint64 links;
    };
    std::vector<Shared> shared;

    void add(bool folder, quint64 links, quint64 device, quint64 inode, qint64 blocks) {
        if (!folder && links > 1)
            shared.push_back({device, inode, blocks, links});
        else
            single += blocks;
    }
};

Tally tallyOf(const ItemActor::Reached& reached) {
    Tally tally;
    const struct stat& st = reached.st;
    if (!S_ISDIR(st.st_mode)) {
        tally.add(false, quint64(st.st_nlink), quint64(st.st_dev), quint64(st.st_ino),
                  qint64(st.st_blocks) * 512);
        return tally;
    }
    // Through the open folder, whatever its path leads to by now.
    const QByteArray root =
        "/proc/self/fd/" + QByteArray::number(reached.folder.get()) + '/' + reached.name;
    DirectoryWalker::Options options;
    options.threads = ParallelLoop::diskThreads();
    options.followRootSymlink = false;
    options.sameDevice = true;
    const DirectoryWalker walker(options);
    PerWorker<Tally> tallies(walker.threads());
    walker.walk(NativePath::decode(root), [&](const DirectoryWalker::Entry& e) {
        tallies.slot(e.worker).add(e.isDirectory(), e.links, e.device, e.inode, e.allocatedBytes);
        return DirectoryWalker::Action::Continue;
    });
    return tallies.fold(Tally{}, [](Tally sum, const Tally& t) {
        sum.single += t.single;
        sum.shared.insert(sum.shared.end(), t.shared.begin(), t.shared.end());
        return sum;
    });
}

// What every item that went adds up to, each object with several names once, and only when all
// of its names went.
class Freed {
public:
    void add(const Tally& tally) {
        m_single += tally.single;
        for (const Tally::Shared& s : tally.shared) {
            Names& names = m_shared[{s.device, s.inode}];
            names.blocks = s.blocks;
            names.links = std::max(names.links, s.links);
            ++names.gone;
        }
    }
    qint64 bytes() const {
        qint64 sum = m_single;
        for (const auto& [key, names] : m_shared)
            if (names.gone >= names.links)
                sum += names.blocks;
        return sum;
    }

private:
    struct Names {
        qint64 blocks = 0;
        quint64 links = 0;
        quint64 gone = 0;
    };
    qint64 m_single = 0;
    std::map<std::pair<quint64, quint64>, Names> m_shared;
};

// True when path is one of the paths gone, or lies below one of them.
bool isCovered(const QSet<QString>& gone, const QString& path) {
    QString p = path;
    while (!p.isEmpty()) {
        if (gone.contains(p))
            return true;
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        p.truncate(slash);
    }
    return false;
}

} // namespace

ItemActor::ItemActor(std::shared_ptr<Trash> trash) : m_trash(std::move(trash)) {}

bool ItemActor::isRefusalOnPurpose(const QString& reason) {
    return reason == changedText() || reason == movedAwayText() || reason == Trash::isMountText() ||
           reason == Trash::holdsMountText() || reason == Trash::notTheTrashText() ||
           reason == Trash::trashNotAFolderText();
}

QString ItemActor::failureLine(const QString& name, const QString& reason) {
    return name + QStringLiteral(": ") + reason;
}

ItemActor::Reached ItemActor::reach(const MeasuredItem& item) {
    OpenedRoot root = openRoot(item.root);
    if (!root.fd) {
        Reached refused;
        refused.refusal = root.refusal;
        return refused;
    }
    return reachBelow(root.fd.get(), item);
}

ItemActor::Result ItemActor::moveToTrash(const QList<MeasuredItem>& items) const {
    return act(Act::Move, items, Options());
}

ItemActor::Result ItemActor::moveToTrash(const QList<MeasuredItem>& items,
                                         const Options& options) const {
    return act(Act::Move, items, options);
}

ItemActor::Result ItemActor::erase(const QList<MeasuredItem>& items) const {
    return act(Act::Erase, items, Options());
}

ItemActor::Result ItemActor::act(Act what, const QList<MeasuredItem>& items,
                                 const Options& options) const {
    Result result;
    Freed freed;
    QHash<QString, std::shared_ptr<OpenedRoot>> roots;
    QSet<QString> actedPaths;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const MeasuredItem& item = items.at(index);
        const QString path = item.path();
        if (isCovered(actedPaths, path)) {
            result.acted.append(false);
            result.reasons.append(QString());
            continue;
        }
        const QString rootKey = item.root.path + QLatin1Char('\n') +
                                QString::number(item.root.device) + QLatin1Char(':') +
                                QString::number(item.root.inode) +
                                (item.root.viaLink ? QStringLiteral(":l") : QString());
        std::shared_ptr<OpenedRoot>& root = roots[rootKey];
        if (!root)
            root = std::make_shared<OpenedRoot>(openRoot(item.root));
        Reached reached;
        if (!root->fd)
            reached.refusal = root->refusal;
        else
            reached = reachBelow(root->fd.get(), item);
        if (reached.ok() && options.vet)
            reached.refusal = options.vet(index, reached.st);

        bool done = false;
        QString error = reached.refusal;
        if (reached.ok() && m_trash) {
            const Tally tally = tallyOf(reached);
            done = what == Act::Erase
                       ? m_trash->eraseEntry(reached.folder.get(), reached.name, &error)
                       : m_trash->moveEntry(reached.folder.get(), reached.name, reached.st, path,
                                            &error);
            if (!done && what == Act::Move && options.secondRoute && !isRefusalOnPurpose(error) &&
                options.secondRoute(path))
                done = true;
            if (done)
                freed.add(tally);
        } else if (reached.ok()) {
            error = ActingText::trashUnavailable();
        }
        result.acted.append(done);
        if (done) {
            result.reasons.append(QString());
            ++result.actedCount;
            actedPaths.insert(path);
            continue;
        }
        if (error.isEmpty())
            error = systemError(EIO);
        result.reasons.append(error);
        result.failures.append(failureLine(item.fileName(), error));
        if (error == Trash::isMountText() || error == Trash::holdsMountText())
            result.leftMounted.append(item.fileName());
    }
    result.freedBytes = freed.bytes();
    return result;
}
