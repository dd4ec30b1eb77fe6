#include "platform/ItemActor.h"

#include "platform/DirectoryWalker.h"
#include "platform/NativePath.h"
#include "platform/ParallelLoop.h"
#include "platform/Trash.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <QFile>
#include <QHash>
#include <QSet>
#include <sys/stat.h>
#include <utility>
#include <vector>

using FolderAt::Fd;

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

using Why = ItemActor::Reached::Why;

// Why a reach stops on errno code: a link or non-folder on the way means a folder moved away,
// EINVAL a "." or ".." part, ENOENT a name gone, anything else the system's reason.
Why whyOf(int code) {
    return code == ELOOP || code == ENOTDIR ? Why::FolderChanged
           : code == EINVAL                 ? Why::Changed
           : code == ENOENT                 ? Why::Gone
                                            : Why::System;
}

QString sentenceOf(Why why, int code) {
    switch (why) {
    case Why::None:
        return QString();
    case Why::Changed:
        return ActingText::changedSinceMeasured();
    case Why::FolderChanged:
        return ActingText::folderChanged();
    case Why::Gone:
    case Why::System:
        break;
    }
    return systemError(code);
}

// Marks reached as refused for why (with errno code for the system's reasons).
void refuse(ItemActor::Reached& reached, Why why, int code = 0) {
    reached.why = why;
    reached.refusal = sentenceOf(why, code);
}

// A root opened again for an act, or why it could not be.
struct OpenedRoot {
    Fd fd;
    Why why = Why::None;
    int error = 0;
};

OpenedRoot openRoot(const MeasuredRoot& root) {
    OpenedRoot opened;
    const QByteArray native = NativePath::encode(root.path);
    const int follow = root.viaLink ? 0 : O_NOFOLLOW;
    opened.fd = Fd(::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | follow));
    if (!opened.fd) {
        opened.error = errno;
        opened.why = root.path.isEmpty() ? Why::FolderChanged : whyOf(opened.error);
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
        opened.why = Why::FolderChanged;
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
        refuse(reached, Why::Changed);
        return reached;
    }
    reached.folder =
        Fd(FolderAt::reachBelow(rootFd, slash < 0 ? QByteArray() : relative.left(slash)));
    if (!reached.folder) {
        const int code = errno;
        refuse(reached, whyOf(code), code);
        return reached;
    }
    if (::fstatat(reached.folder.get(), reached.name.constData(), &reached.st,
                  AT_SYMLINK_NOFOLLOW) != 0) {
        const int code = errno;
        refuse(reached, code == ENOENT ? Why::Gone : Why::System, code);
        return reached;
    }
    if (!item.identity.matches(reached.st))
        refuse(reached, Why::Changed);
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

// The check of what a move or erase took hold of, through `entry`, a descriptor of it opened
// where it arrived: the item measured, a folder holding what it held. tally receives its blocks,
// counted through that descriptor, when it is.
QString checkArrived(const MeasuredItem& item, int entry, Tally& tally) {
    struct stat st;
    if (::fstat(entry, &st) != 0 || !item.identity.matches(st))
        return ActingText::changedSinceMeasured();
    if (!S_ISDIR(st.st_mode)) {
        tally = Tally();
        tally.add(false, quint64(st.st_nlink), quint64(st.st_dev), quint64(st.st_ino),
                  qint64(st.st_blocks) * 512);
        return QString();
    }
    // One walk reads what it holds and what it frees.
    PerWorker<Tally> tallies(ParallelLoop::diskThreads());
    const std::optional<FolderContents> now =
        FolderContents::ofOpen(entry, [&](const DirectoryWalker::Entry& e) {
            tallies.slot(e.worker).add(e.isDirectory(), e.links, e.device, e.inode,
                                       e.allocatedBytes);
        });
    if (!item.identity.holdsTheSame(now))
        return ActingText::changedSinceMeasured();
    tally = tallies.fold(Tally{}, [](Tally sum, const Tally& t) {
        sum.single += t.single;
        sum.shared.insert(sum.shared.end(), t.shared.begin(), t.shared.end());
        return sum;
    });
    return QString();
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

QString ItemActor::failureLine(const QString& name, const QString& reason) {
    return name + QStringLiteral(": ") + reason;
}

ItemActor::Reached ItemActor::reach(const MeasuredItem& item) {
    OpenedRoot root = openRoot(item.root);
    if (!root.fd) {
        Reached refused;
        refuse(refused, root.why, root.error);
        return refused;
    }
    return reachBelow(root.fd.get(), item);
}

QString ItemActor::moveWithin(const Reached& reached, const MeasuredItem& item, int toFolder,
                              const QByteArray& toName, const std::function<void()>& taken) {
    if (!reached.ok())
        return reached.refusal;
    const int from = reached.folder.get();
    const FolderAt::OwnFolder own(from);
    if (!own)
        return systemError(errno);
    const char* const name = reached.name.constData();
    if (::renameat2(from, name, own.get(), name, RENAME_NOREPLACE) != 0)
        return systemError(errno);
    if (taken)
        taken();
    Tally unused;
    const Fd entry(::openat(own.get(), name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    QString refusal =
        entry ? checkArrived(item, entry.get(), unused) : ActingText::changedSinceMeasured();
    if (refusal.isEmpty()) {
        if (::renameat2(own.get(), name, toFolder, toName.constData(), RENAME_NOREPLACE) == 0)
            return refusal;
        refusal = systemError(errno);
    }
    // Back under the name it was taken from, never over what another program put there since.
    if (::renameat2(own.get(), name, from, name, RENAME_NOREPLACE) != 0)
        return ActingText::leftAside(refusal, own.path() + QLatin1Char('/') +
                                                  QFile::decodeName(reached.name));
    return refusal;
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
            refuse(reached, root->why, root->error);
        else
            reached = reachBelow(root->fd.get(), item);
        if (reached.ok() && options.vet)
            reached.refusal = options.vet(index, reached.st);

        bool done = false;
        QString error = reached.refusal;
        if (reached.ok() && m_trash) {
            Tally tally;
            const Trash::Check check = [&item, &tally](int entry) {
                return checkArrived(item, entry, tally);
            };
            done = what == Act::Erase
                       ? m_trash->eraseEntry(reached.folder.get(), reached.name, check, &error)
                       : m_trash->moveEntry(reached.folder.get(), reached.name, reached.st, path,
                                            check, &error);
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
