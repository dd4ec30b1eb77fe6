#pragma once

#include "platform/DirectoryWalker.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <sys/stat.h>

// What a measure saw of the items it showed, so that acting on them later acts on those items
// and nothing else. A destructive act (ItemActor) takes a list of these and checks each one
// again, through file descriptors, at the moment it acts: what no longer matches stays.

// What a folder held when it was measured, everything below it on its own file system (as
// `du -x` goes): how many entries, the blocks of the folder and of each of them (a second name
// of a file counted again, so the figure does not depend on which name a walk meets first), and
// the latest modification time in the tree, the folder's own included. Adding, removing or
// renaming an entry changes its folder's time, and writing a file changes the file's, so a
// folder that still shows the same three figures holds what it held.
struct FolderContents {
    qint64 entries = 0;
    qint64 blocks = 0;
    qint64 latestChangeNs = 0;
    qint64 unreadableFolders = 0; // folders below it whose contents could not be read

    // Called with every entry the walk of a folder's contents visits, from the walk's threads
    // (Entry::worker tells which).
    using Seen = std::function<void(const DirectoryWalker::Entry&)>;

    // The contents of the folder at path, the path itself not followed when it is a link; seen,
    // when given, sees each entry counted. Nothing when it is no folder or not the folder
    // (device, inode).
    static std::optional<FolderContents> of(const QString& path, quint64 device, quint64 inode,
                                            const Seen& seen = {});
    // The same for the folder open as fd (any descriptor of it, O_PATH included): what the
    // descriptor names, wherever its path leads by now.
    static std::optional<FolderContents> ofOpen(int fd, const Seen& seen = {});
    bool operator==(const FolderContents&) const = default;
};

// Which file-system object an item was when measured: its device, inode and type, for a regular
// file its length and modification time (nanoseconds), which change with every write, and for a
// folder what it held (FolderContents). The inode change time is left out on purpose: a second
// name made for a file changes it, and so does a move into the Trash, and such a file is still
// the item the user was shown.
struct ItemIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    quint32 type = 0; // the S_IFMT bits of st_mode
    qint64 size = 0;
    qint64 modifiedNs = 0;
    // For a folder: what it held when measured; nothing when it was not read (it was gone or
    // another folder by then), and then no act takes the folder, since it cannot be checked.
    std::optional<FolderContents> contents;

    static ItemIdentity of(const struct stat& st);
    static ItemIdentity of(const DirectoryWalker::Entry& entry);
    // True when st describes the same object, unchanged as far as a regular file's length and
    // modification time tell (a folder's contents are checked apart, by holdsTheSame). A default
    // identity names nothing and matches nothing.
    bool matches(const struct stat& st) const;
    // True for anything but a folder; for a folder, when its contents were recorded and equal
    // `now`.
    bool holdsTheSame(const std::optional<FolderContents>& now) const;
    bool isFolder() const { return type == S_IFDIR; }
    bool operator==(const ItemIdentity&) const = default;
};

// A folder a measure went down from, as it was reached then: its path (absolute, clean), the
// folder it led to, and whether the path itself was a symlink to that folder. A user's
// ~/.cache or ~/Downloads may be a link to another disk; it is followed at the act only when it
// was a link when measured, and only to the same folder.
struct MeasuredRoot {
    QString path;
    quint64 device = 0;
    quint64 inode = 0;
    bool viaLink = false;

    // The folder the path names now (following a symlink at the path itself, not below it);
    // nothing when nothing is there or it is no folder.
    static std::optional<MeasuredRoot> at(const QString& path);
    bool operator==(const MeasuredRoot&) const = default;
};

// One item a measure showed: the root it was reached from, the names leading to it below that
// root (bytes separated by '/', never empty, no "." or ".." part), its identity, and the blocks
// the measure counted for it (for a folder, its whole tree; 0 when not counted one by one).
struct MeasuredItem {
    MeasuredRoot root;
    QByteArray relative;
    ItemIdentity identity;
    qint64 allocatedBytes = 0;

    // The item found at `path` below `root` with the status a walk read of it. Nothing when the
    // path does not lie strictly below root.path. A folder's contents are read here, from the
    // path, unless the identity has them already: called when the item is measured, never when it
    // is acted on.
    static std::optional<MeasuredItem> below(const MeasuredRoot& root, const QString& path,
                                             const ItemIdentity& identity,
                                             qint64 allocatedBytes = 0);
    // Measures the item at `path` now, as one reached from the folder holding it (which becomes
    // its root): the measure of an item no walk lists (an application a listing found by its
    // path, a file the user named). Called when the item is shown, never when it is acted on.
    // Nothing when nothing is there.
    static std::optional<MeasuredItem> measure(const QString& path);
    // The same, reached from the innermost of `folders` that holds path (the folders a search
    // went down from); nothing when none holds it or nothing is there.
    static std::optional<MeasuredItem> measureWithin(const QStringList& folders,
                                                     const QString& path);

    // root.path joined with relative.
    QString path() const;
    // The last part of relative.
    QString fileName() const;
    bool operator==(const MeasuredItem&) const = default;
};

namespace MeasuredItems {

// The paths of the items, in order.
QStringList paths(const QList<MeasuredItem>& items);

} // namespace MeasuredItems
