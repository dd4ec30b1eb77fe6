#include "platform/ItemIdentity.h"

#include "platform/ParallelLoop.h"

#include <algorithm>

ItemIdentity ItemIdentity::of(const struct stat& st) {
    ItemIdentity id;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.type = quint32(st.st_mode & S_IFMT);
    if (S_ISREG(st.st_mode)) {
        id.size = qint64(st.st_size);
        id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    }
    return id;
}

ItemIdentity ItemIdentity::of(const DirectoryWalker::Entry& e) {
    ItemIdentity id;
    id.device = e.device;
    id.inode = e.inode;
    id.type = e.mode & S_IFMT;
    if (e.isFile()) {
        id.size = e.sizeBytes;
        id.modifiedNs = e.modifyTimeNs;
    }
    return id;
}

bool ItemIdentity::matches(const struct stat& st) const {
    const ItemIdentity now = of(st);
    return type != 0 && device == now.device && inode == now.inode && type == now.type &&
           size == now.size && modifiedNs == now.modifiedNs;
}

bool ItemIdentity::holdsTheSame(const std::optional<FolderContents>& now) const {
    return !isFolder() || (contents && now && *contents == *now);
}

namespace {

std::optional<FolderContents> contentsOf(const QString& path, bool followRoot, quint64 device,
                                         quint64 inode, const FolderContents::Seen& seen) {
    DirectoryWalker::Options options;
    options.threads = ParallelLoop::diskThreads();
    options.followRootSymlink = followRoot;
    options.sameDevice = true;
    const DirectoryWalker walker(options);
    PerWorker<FolderContents> sums(walker.threads());
    bool same = false;
    const DirectoryWalker::Result walked = walker.walk(path, [&](const DirectoryWalker::Entry& e) {
        if (e.depth == 0) {
            same = e.isDirectory() && e.device == device && e.inode == inode;
            if (!same)
                return DirectoryWalker::Action::SkipChildren;
        }
        FolderContents& sum = sums.slot(e.worker);
        sum.entries += e.depth > 0 ? 1 : 0;
        sum.blocks += e.allocatedBytes;
        sum.latestChangeNs = std::max(sum.latestChangeNs, e.modifyTimeNs);
        if (seen)
            seen(e);
        return DirectoryWalker::Action::Continue;
    });
    if (!same || walked.cancelled)
        return std::nullopt;
    FolderContents all =
        sums.fold(FolderContents{}, [](FolderContents sum, const FolderContents& part) {
            sum.entries += part.entries;
            sum.blocks += part.blocks;
            sum.latestChangeNs = std::max(sum.latestChangeNs, part.latestChangeNs);
            return sum;
        });
    all.unreadableFolders = walked.unreadableFolders;
    return all;
}

} // namespace

std::optional<FolderContents> FolderContents::of(const QString& path, quint64 device, quint64 inode,
                                                 const Seen& seen) {
    return contentsOf(path, false, device, inode, seen);
}

std::optional<FolderContents> FolderContents::ofOpen(int fd, const Seen& seen) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    // The descriptor's own name under /proc, followed at the root only: it is the folder.
    return contentsOf(QStringLiteral("/proc/self/fd/%1").arg(fd), true, quint64(st.st_dev),
                      quint64(st.st_ino), seen);
}
