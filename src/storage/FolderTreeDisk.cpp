// How the folder tree reads the disk by itself: a folder's children, its first few, and the
// size of a folder below it.
#include "storage/FolderTree.h"

#include "measuring/WholeSize.h"
#include "platform/DirectoryWalker.h"
#include "platform/NativePath.h"

#include <sys/stat.h>

namespace {

FolderTree::Listed listedOf(const DirectoryWalker::Entry& e, const QString& prefix) {
    FolderTree::Listed item;
    item.name = NativePath::decode(e.name.data(), qsizetype(e.name.size()));
    item.path = prefix + item.name;
    item.isMount = e.isMount();
    item.isDirectory = e.isDirectory() || (item.isMount && S_ISDIR(e.mode));
    item.allocatedBytes = e.allocatedBytes;
    item.sizeBytes = e.sizeBytes;
    // In UTC: a local time would cost a time-zone lookup per item; screens convert.
    item.modified = QDateTime::fromSecsSinceEpoch(e.modifyTime, Qt::UTC);
    if (e.isFile() && e.links > 1) {
        item.device = e.device;
        item.inode = e.inode;
        item.links = quint32(e.links);
    }
    return item;
}

} // namespace

FolderTree::Listing FolderTree::listFolder(const QString& folder, int threads) {
    DirectoryWalker::Options options;
    options.threads = threads;
    const DirectoryWalker walker(options);
    QList<Listed> items;
    bool rootIsFolder = false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const DirectoryWalker::Result result =
        walker.list(folder, [&](const DirectoryWalker::Entry& e) {
            if (e.depth == 0) {
                rootIsFolder = e.isDirectory();
                return DirectoryWalker::Action::Continue;
            }
            if (e.isHidden())
                return DirectoryWalker::Action::SkipChildren;
            items.append(listedOf(e, prefix));
            return DirectoryWalker::Action::SkipChildren;
        });
    if (!result.rootFound || !rootIsFolder || result.unreadableFolders > 0)
        return std::nullopt;
    return items;
}

QList<FolderTree::Listed> FolderTree::firstOfFolder(const QString& folder, int count) {
    // A walk that goes into nothing below the folder reads its children one by one, unlike a
    // listing, which states them all before the first one; cancelled once it has enough (the
    // walk stops at its next batch of names).
    const CancelToken enough;
    const DirectoryWalker walker(DirectoryWalker::Options(), enough);
    QList<Listed> items;
    bool rootIsFolder = false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    walker.walk(folder, [&](const DirectoryWalker::Entry& e) {
        if (e.depth == 0) {
            rootIsFolder = e.isDirectory();
            return DirectoryWalker::Action::Continue;
        }
        if (!e.isHidden() && items.size() < count)
            items.append(listedOf(e, prefix));
        if (items.size() >= count)
            enough.cancel();
        return DirectoryWalker::Action::SkipChildren;
    });
    if (!rootIsFolder)
        return {};
    return items;
}

FolderTree::Size FolderTree::measureFolder(const QString& folder, const CancelToken& cancel) {
    DirectoryWalker::Options options;
    options.threads = 1;
    const DirectoryWalker walker(options, cancel);
    // The blocks count as everything taken whole counts them, so that a folder's row and a
    // clean of it agree. A file's later names are left out before the tally, not only their
    // blocks: the row counts files, where a clean counts the names it moves.
    WholeSize::Tally tally;
    QList<LinkedFile> linked;
    walker.walk(folder, [&](const DirectoryWalker::Entry& e) {
        if (e.repeatLink)
            return DirectoryWalker::Action::Continue;
        WholeSize::add(tally, e);
        if (e.isFile() && e.links > 1)
            linked.append({e.device, e.inode, e.allocatedBytes});
        return DirectoryWalker::Action::Continue;
    });
    return {tally.bytes, tally.files, std::move(linked)};
}
