#include "platform/FreedesktopTrash.h"

#include "platform/ActingText.h"
#include "platform/AtomicFile.h"
#include "platform/DirectoryWalker.h"
#include "platform/FolderAt.h"
#include "platform/MountRoot.h"
#include "platform/NativePath.h"
#include "platform/ParallelLoop.h"
#include "platform/TrashFolders.h"
#include "platform/TreeRemoval.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using FolderAt::Fd;

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Renames the entry `from` of the open folder `folder` to `to` in the open folder `into`, without
// ever replacing something that appeared there meanwhile.
int renameNoReplace(int folder, const char* from, int into, const char* to) {
    if (::renameat2(folder, from, into, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without RENAME_NOREPLACE: the name was checked free just before.
    return ::renameat(folder, from, into, to) == 0 ? 0 : errno;
}

// The folder `name` of the open folder dir, as a locating descriptor, never through a link.
Fd folderBelow(int dir, const char* name) {
    return Fd(::openat(dir, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The name under which the open descriptor fd is reached again ("/proc/self/fd/N").
QByteArray descriptorPath(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// "/a/b" → "/a"; "/a" → "/".
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Creates the folder and any missing one above it, each new one with mode 0700 (the Trash
// standard asks that of the Trash folders, the base-directory standard of a data home).
int makeFolders(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (path != "/") {
        if (const int e = makeFolders(parentOf(path)))
            return e;
    }
    if (::mkdir(path.constData(), 0700) == 0)
        return 0;
    return errno == EEXIST ? 0 : errno;
}

// A Trash folder of a volume that belongs to us: a real folder (never a symlink) we own, with
// files/ and info/ inside, made when missing. 0 or the reason it cannot be used.
int ensureOwnTrash(const QByteArray& dir) {
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    for (const QByteArray& path : {dir, dir + "/files", dir + "/info"}) {
        if (path != dir && ::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            return errno;
        if (!S_ISDIR(st.st_mode))
            return ENOTDIR;
        if (st.st_uid != ::getuid())
            return EACCES;
    }
    return 0;
}

// Why an erase left part of its item: the names of what stayed, or the system's reason.
QString leftReason(const TreeRemoval::Outcome& outcome) {
    const QString reason = systemError(outcome.firstError ? outcome.firstError : EIO);
    return outcome.crossed          ? Trash::holdsMountText()
           : outcome.left.isEmpty() ? reason
                                    : Trash::leftText(outcome.left, outcome.leftCount, reason);
}

QByteArray canonical(const QByteArray& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.constData(), buffer) ? QByteArray(buffer) : QByteArray();
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QString trashDir)
    : FreedesktopTrash(std::move(trashDir), Deps()) {}

FreedesktopTrash::FreedesktopTrash(QString trashDir, Deps deps)
    : m_dir(QDir::cleanPath(trashDir)), m_deps(std::move(deps)) {
    if (!m_deps.deviceOf)
        m_deps.deviceOf = [](const QByteArray&, quint64 statDevice) { return statDevice; };
    if (!m_deps.mayEmpty)
        m_deps.mayEmpty = [](const struct stat&) { return true; };
}

QByteArray FreedesktopTrash::encodePath(const QString& absolutePath) {
    return NativePath::encode(absolutePath).toPercentEncoding("/");
}

quint64 FreedesktopTrash::deviceOf(const QByteArray& path, quint64 statDevice) const {
    return m_deps.deviceOf(path, statDevice);
}

bool FreedesktopTrash::holdsMountPoint(int dir, const QByteArray& name, const QByteArray& shownAs,
                                       quint64 device) const {
    // The walk goes through the open folder, whatever its path leads to by now; only where /proc
    // is not mounted does it take the path.
    QByteArray root = descriptorPath(dir) + '/' + name;
    struct stat probe;
    if (::lstat(root.constData(), &probe) != 0)
        root = shownAs;
    // Finding one is enough: it also stops the walk.
    const CancelToken found;
    DirectoryWalker::Options options;
    options.threads = ParallelLoop::diskThreads();
    options.followRootSymlink = false;
    const DirectoryWalker walker(options, found);
    walker.walk(NativePath::decode(root), [&](const DirectoryWalker::Entry& e) {
        if (e.depth == 0 || e.type == DirectoryWalker::Type::Symlink)
            return DirectoryWalker::Action::Continue;
        std::string path;
        path.reserve(e.folder.size() + 1 + e.name.size());
        path.append(e.folder).append(1, '/').append(e.name);
        const QByteArray entry = QByteArray::fromStdString(path);
        // A file can be bound over as well as a folder; removing its folder would still fail
        // half way, so any entry counts.
        if (deviceOf(shownAs + entry.mid(root.size()), e.device) != device ||
            MountRoot::isPath(entry)) {
            found.cancel();
            return DirectoryWalker::Action::SkipChildren;
        }
        return DirectoryWalker::Action::Continue;
    });
    return found.isCancelled();
}

bool FreedesktopTrash::moveEntry(int folder, const QByteArray& name, const struct stat& st,
                                 const QString& sourcePath, const Check& check, QString* error) {
    const QString absolute = QDir::cleanPath(sourcePath);
    if (m_deps.beforeMove)
        m_deps.beforeMove(absolute);
    const QByteArray source = NativePath::encode(absolute);
    if (name.isEmpty() || name.contains('/') || !QDir::isAbsolutePath(absolute)) {
        setError(error, systemError(EINVAL));
        return false;
    }
    if (absolute == m_dir || absolute.startsWith(m_dir + QLatin1Char('/'))) {
        setError(error, QStringLiteral("It is already in the Trash"));
        return false;
    }
    if (!S_ISLNK(st.st_mode)) {
        struct stat folderStat;
        const quint64 device = deviceOf(source, st.st_dev);
        if ((::fstat(folder, &folderStat) == 0 &&
             deviceOf(parentOf(source), folderStat.st_dev) != device) ||
            MountRoot::isEntry(folder, name.constData())) {
            setError(error, isMountText());
            return false;
        }
        if (S_ISDIR(st.st_mode) && holdsMountPoint(folder, name, source, device)) {
            setError(error, holdsMountText());
            return false;
        }
    }

    const QByteArray home = NativePath::encode(m_dir);
    for (const QByteArray& dir : {home, home + "/files", home + "/info"}) {
        if (makeFolders(dir) != 0) {
            setError(error, QStringLiteral("The Trash folder %1 could not be created").arg(m_dir));
            return false;
        }
    }
    struct stat trashStat;
    if (::stat(home.constData(), &trashStat) != 0) {
        setError(error, systemError(errno));
        return false;
    }
    if (trashStat.st_dev == st.st_dev)
        return place(home, folder, name, source, check, error);
    // Another volume keeps its own Trash.
    QByteArray relative;
    const QByteArray volumeTrash = volumeTrashFor(folder, name, &relative, error);
    return !volumeTrash.isEmpty() && place(volumeTrash, folder, name, relative, check, error);
}

QByteArray FreedesktopTrash::volumeTrashFor(int folder, const QByteArray& name,
                                            QByteArray* relativePath, QString* error) const {
    // Where the open folder is now, whatever path led to it.
    const QByteArray parent = canonical(descriptorPath(folder));
    struct stat st;
    if (parent.isEmpty() || ::stat(parent.constData(), &st) != 0) {
        setError(error, systemError(errno));
        return {};
    }
    // The volume's top folder: the highest folder above the item on the same file system.
    QByteArray top = parent;
    while (top != "/") {
        const QByteArray up = parentOf(top);
        struct stat upStat;
        if (::stat(up.constData(), &upStat) != 0 || upStat.st_dev != st.st_dev)
            break;
        top = up;
    }
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray item = (parent == "/" ? QByteArray() : parent) + '/' + name;
    *relativePath = item.mid(base.size() + 1);
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));

    // A shared $topdir/.Trash counts only as a real, sticky folder.
    struct stat shared;
    if (::lstat((base + "/.Trash").constData(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) && ensureOwnTrash(base + "/.Trash/" + uid) == 0)
        return base + "/.Trash/" + uid;
    const QByteArray own = base + "/.Trash-" + uid;
    if (const int e = ensureOwnTrash(own)) {
        setError(
            error,
            QStringLiteral("The Trash of that volume could not be used: %1").arg(systemError(e)));
        return {};
    }
    return own;
}

bool FreedesktopTrash::place(const QByteArray& trashDir, int folder, const QByteArray& name,
                             const QByteArray& recordedPath, const Check& check,
                             QString* error) const {
    // The Trash itself may be reached through a link (a data home on another disk); its files/
    // and info/ folders never are.
    const Fd top(::open(trashDir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top) {
        setError(error, systemError(errno));
        return false;
    }
    const Fd files = folderBelow(top.get(), "files");
    const Fd info = folderBelow(top.get(), "info");
    if (!files || !info) {
        setError(error,
                 errno == ELOOP || errno == ENOTDIR ? trashNotAFolderText() : systemError(errno));
        return false;
    }
    {
        // Once per Trash and run of the app: a clean of thousands of items lists info/ once.
        QMutexLocker guard(&m_sweptLock);
        if (!m_swept.contains(trashDir)) {
            m_swept.insert(trashDir);
            TrashFolders::sweepOrphanRecords(files.get(), info.get());
        }
    }
    // Taken into a folder of this move's own inside files/ and checked there: what goes on into
    // the Trash is what was checked, and what goes back is what was taken, whatever another
    // program does with the names meanwhile. Should the app end in between, the item is in the
    // Trash, not hidden beside its place.
    const FolderAt::OwnFolder own(files.get());
    if (!own) {
        setError(error, systemError(errno));
        return false;
    }
    if (const int e = renameNoReplace(folder, name.constData(), own.get(), name.constData())) {
        setError(error, systemError(e));
        return false;
    }
    const auto putBack = [&](const QString& reason) {
        if (FolderAt::placeNoReplace(own.get(), name, folder, name) != 0)
            setError(error, ActingText::leftAside(reason, own.path() + QLatin1Char('/') +
                                                              QFile::decodeName(name)));
        else
            setError(error, reason);
        return false;
    };
    if (m_deps.taken)
        m_deps.taken(QFile::decodeName(recordedPath));
    {
        const Fd taken(::openat(own.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        const QString refusal = !taken  ? systemError(errno)
                                : check ? check(taken.get())
                                        : QString();
        if (!refusal.isEmpty())
            return putBack(refusal);
    }
    const QByteArray record =
        "[Trash Info]\nPath=" + recordedPath.toPercentEncoding("/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        "\n";
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const QByteArray candidate = candidateName(name, attempt);
        const QByteArray infoName = candidate + ".trashinfo";
        const int fd = ::openat(info.get(), infoName.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return putBack(systemError(errno));
        }
        struct stat existing;
        if (::fstatat(files.get(), candidate.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            // An item without its record: leave it and take the next name.
            ::close(fd);
            ::unlinkat(info.get(), infoName.constData(), 0);
            continue;
        }
        const bool written = writeAll(fd, record);
        const int closeResult = ::close(fd);
        if (!written || closeResult != 0) {
            const int e = errno;
            ::unlinkat(info.get(), infoName.constData(), 0);
            return putBack(systemError(e ? e : EIO));
        }
        const int e =
            renameNoReplace(own.get(), name.constData(), files.get(), candidate.constData());
        if (e == 0)
            return true;
        ::unlinkat(info.get(), infoName.constData(), 0);
        if (e == EEXIST)
            continue;
        return putBack(systemError(e));
    }
    return putBack(systemError(EEXIST));
}

bool FreedesktopTrash::eraseEntry(int folder, const QByteArray& name, const Check& check,
                                  QString* error) {
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..") {
        setError(error, notTheTrashText());
        return false;
    }
    const QByteArray home = NativePath::encode(m_dir);
    const QByteArray files = NativePath::encode(itemsFolder());
    const Fd top(::open(home.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const Fd own = top ? folderBelow(top.get(), "files") : Fd();
    struct stat ownStat;
    struct stat folderStat;
    if (!own || ::fstat(own.get(), &ownStat) != 0 || ::fstat(folder, &folderStat) != 0) {
        setError(error,
                 errno == ELOOP || errno == ENOTDIR ? trashNotAFolderText() : systemError(errno));
        return false;
    }
    // Only an item of this very folder goes: whatever path the caller came by.
    if (ownStat.st_dev != folderStat.st_dev || ownStat.st_ino != folderStat.st_ino) {
        setError(error, notTheTrashText());
        return false;
    }
    const QByteArray item = files + '/' + name;
    if (m_deps.beforeMove)
        m_deps.beforeMove(NativePath::decode(item));
    struct stat st;
    if (::fstatat(own.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        setError(error, systemError(errno));
        return false;
    }
    // Nothing of an item that reaches into another file system is deleted: checked whole first,
    // and again folder by folder while removing.
    const quint64 device = deviceOf(files, ownStat.st_dev);
    QString refusal;
    if (!S_ISLNK(st.st_mode) &&
        (deviceOf(item, st.st_dev) != device || MountRoot::isEntry(own.get(), name.constData())))
        refusal = isMountText();
    else if (S_ISDIR(st.st_mode) && holdsMountPoint(own.get(), name, item, device))
        refusal = holdsMountText();
    if (!refusal.isEmpty()) {
        setError(error, refusal);
        return false;
    }
    // Taken out of files/, where any program may rename things, into a folder of its own, and
    // checked there: what is removed is what was checked.
    const FolderAt::OwnFolder held(top.get(), ".erasing-");
    if (!held) {
        setError(error, systemError(errno));
        return false;
    }
    if (const int e = renameNoReplace(own.get(), name.constData(), held.get(), name.constData())) {
        setError(error, systemError(e));
        return false;
    }
    // What the rename took, named by a descriptor from here on: the object checked is the object
    // removed.
    const Fd entry(::openat(held.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat taken {};
    if (!entry || ::fstat(entry.get(), &taken) != 0)
        refusal = systemError(errno);
    else if (check)
        refusal = check(entry.get());
    TreeRemoval::Outcome outcome;
    if (refusal.isEmpty()) {
        const TreeRemoval removal([this](const QByteArray& path,
                                         quint64 statDevice) { return deviceOf(path, statDevice); },
                                  m_deps.mayEmpty);
        outcome = removal.remove(held.get(), name, files, device, &taken);
        struct stat after;
        // A file's last step is an unlink by its name: had another program put something else
        // there in that instant, the file checked would still have its name count.
        if (outcome.complete() && !S_ISDIR(taken.st_mode) && ::fstat(entry.get(), &after) == 0 &&
            after.st_nlink >= taken.st_nlink) {
            setError(error, swappedAtRemovalText());
            return false;
        }
        if (outcome.complete()) {
            // The record goes with its item, out of the info/ folder reached the same way.
            if (const Fd info = folderBelow(top.get(), "info"))
                ::unlinkat(info.get(), (name + ".trashinfo").constData(), 0);
            dropDirectorySize(name);
            return true;
        }
    }
    // What was not the item, or what of it stayed, goes back under its name beside its record.
    // Should its name have been taken meanwhile, it stays in the folder it was held in.
    if (renameNoReplace(held.get(), name.constData(), own.get(), name.constData()) != 0) {
        setError(error, notPutBackText(refusal.isEmpty() ? leftReason(outcome) : refusal));
        return false;
    }
    setError(error, refusal.isEmpty() ? leftReason(outcome) : refusal);
    return false;
}

void FreedesktopTrash::dropDirectorySize(const QByteArray& encodedName) {
    QMutexLocker guard(&m_sizesLock);
    const QString path = m_dir + QStringLiteral("/directorysizes");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QByteArray kept;
    bool dropped = false;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        // "<size> <mtime> <percent-encoded name>"
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 3 && QByteArray::fromPercentEncoding(fields.at(2)) == encodedName) {
            dropped = true;
            continue;
        }
        kept += line + '\n';
    }
    // The file only spares a walk of the folders it names: when the rewrite fails, the line
    // stays behind for a name that is no longer in the Trash, and nothing else changes.
    if (dropped)
        (void)AtomicFile::write(path, kept);
}
