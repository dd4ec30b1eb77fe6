#include "platform/TreeRemoval.h"

#include "platform/FolderAt.h"
#include "platform/MountRoot.h"
#include "platform/NativePath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using FolderAt::Fd;

namespace {

// removeTree()'s answer for a folder of another file system; no errno value is negative.
constexpr int CrossesFileSystem = -1;

QByteArray descriptorPath(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
}

} // namespace

// One removal under way: the file system it stays on, the path of the entry at hand, and what
// stayed.
struct TreeRemoval::Removal {
    // The object the top entry must be, consumed by its first step; null: whatever is there.
    const struct stat* expected = nullptr;
    quint64 device = 0;
    std::string path;
    size_t belowItem = 0; // where the part of path below the item begins
    Outcome outcome;

    // The entry at path stayed for a reason of its own (not because something in it stayed).
    void stays(int error) {
        if (!outcome.firstError)
            outcome.firstError = error;
        if (path.size() <= belowItem) {
            outcome.itemStays = true;
            return;
        }
        if (++outcome.leftCount <= 2)
            outcome.left.append(
                NativePath::decode(QByteArray::fromStdString(path.substr(belowItem))));
    }
};

TreeRemoval::Outcome TreeRemoval::remove(int parentFd, const QByteArray& name,
                                         const QByteArray& shownAs, quint64 device,
                                         const struct stat* expected) const {
    Removal removal;
    removal.device = device;
    removal.path = shownAs.toStdString();
    removal.belowItem = size_t(shownAs.size() + 1 + name.size()) + 1;
    removal.expected = expected;
    const int e = removeTree(removal, parentFd, name.constData());
    if (e == CrossesFileSystem)
        removal.outcome.crossed = true;
    else if (e && !removal.outcome.firstError)
        removal.outcome.firstError = e;
    return removal.outcome;
}

// The folder open as `at` (O_PATH), the entry `name` of parentFd with status st, opened to be
// listed and emptied. The user's own folder first gets back what its owner may always give it
// (read and search to list it, write to remove what it holds), through that descriptor, never by
// a path a link could redirect. -1 with errno when it cannot be opened.
int TreeRemoval::openToEmpty(int at, int parentFd, const char* name, struct stat& st) const {
    const QByteArray self = descriptorPath(at);
    if (st.st_uid == ::geteuid() && (st.st_mode & S_IRWXU) != S_IRWXU &&
        ::chmod(self.constData(), (st.st_mode | S_IRWXU) & 07777) == 0)
        ::fstat(at, &st);
    if (m_mayEmpty && !m_mayEmpty(st)) {
        errno = EACCES;
        return -1;
    }
    const int fd = ::open(self.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    // Without /proc: by name again, accepted only while it is still the same folder.
    const int byName = FolderAt::openBelow(parentFd, QByteArray(name));
    struct stat again;
    if (byName >= 0 &&
        (::fstat(byName, &again) != 0 || again.st_dev != st.st_dev || again.st_ino != st.st_ino)) {
        ::close(byName);
        errno = ENOENT;
        return -1;
    }
    return byName;
}

// Removes name below the folder parentFd for good; folders are emptied first. A file bound over
// another cannot be unlinked (EBUSY), so only folders need the mount check. Returns 0, the first
// error met, or CrossesFileSystem.
int TreeRemoval::removeTree(Removal& removal, int parentFd, const char* name) const {
    const size_t mark = removal.path.size();
    removal.path.append(1, '/').append(name);
    const auto leave = [&](int e) {
        removal.path.resize(mark);
        return e;
    };
    const auto stays = [&](int e) {
        removal.stays(e);
        return leave(e);
    };
    const struct stat* expected = std::exchange(removal.expected, nullptr);
    const auto isExpected = [expected](const struct stat& st) {
        return st.st_dev == expected->st_dev && st.st_ino == expected->st_ino &&
               (st.st_mode & S_IFMT) == (expected->st_mode & S_IFMT);
    };
    int unlinkError = EISDIR;
    if (expected && !S_ISDIR(expected->st_mode)) {
        // A file checked just before its unlink, which can only go by its name.
        struct stat now;
        if (::fstatat(parentFd, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || !isExpected(now))
            return stays(ESTALE);
        if (::unlinkat(parentFd, name, 0) == 0)
            return leave(0);
        return stays(errno);
    }
    // A folder expected is never unlinked as a file: something else under its name would be.
    if (!expected) {
        if (::unlinkat(parentFd, name, 0) == 0)
            return leave(0);
        unlinkError = errno;
        if (unlinkError == ENOENT)
            return leave(0);
        if (unlinkError != EISDIR && unlinkError != EPERM)
            return stays(unlinkError);
    }
    const Fd at(::openat(parentFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!at || ::fstat(at.get(), &st) != 0)
        return errno == ENOENT && !expected ? leave(0) : stays(errno);
    // The folder opened is emptied only when it is the one expected; what the folder holds is
    // then reached through it, and its own name is removed only while it is empty.
    if (expected && !isExpected(st))
        return stays(ESTALE);
    if (!S_ISDIR(st.st_mode))
        return stays(unlinkError);
    const quint64 device =
        m_deviceOf ? m_deviceOf(QByteArray::fromStdString(removal.path), quint64(st.st_dev))
                   : quint64(st.st_dev);
    if (device != removal.device || MountRoot::isOpened(at.get(), parentFd)) {
        removal.outcome.crossed = true;
        return leave(CrossesFileSystem);
    }
    const int fd = openToEmpty(at.get(), parentFd, name, st);
    if (fd < 0)
        return stays(errno);
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        ::close(fd);
        return stays(e);
    }
    int firstError = 0;
    while (dirent* d = ::readdir(dir)) {
        const char* child = d->d_name;
        if (child[0] == '.' && (child[1] == 0 || (child[1] == '.' && child[2] == 0)))
            continue;
        const int e = removeTree(removal, ::dirfd(dir), child);
        if (e && !firstError)
            firstError = e;
    }
    ::closedir(dir);
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && !firstError)
        return stays(errno);
    return leave(firstError);
}
