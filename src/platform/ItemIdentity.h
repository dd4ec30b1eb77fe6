#pragma once

#include "platform/DirectoryWalker.h"

#include <functional>
#include <optional>
#include <QString>
#include <QtGlobal>
#include <sys/stat.h>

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
// file its length and modification time (nanoseconds), and for a folder what it held
// (FolderContents).
//
// The inode change time, and the one rule for it. Every write moves both a file's modification
// time and its change time; anyone may set the modification time back, nobody the change time.
// But the change time also moves with what leaves the content as it was: a second name made for
// the file, a rename (the move into the Trash among them), a new owner or mode. So:
// - the identity leaves it out: a file with a second name, or arrived in the Trash, is still the
//   item the user was shown, and its length and modification time tell a write (matches);
// - a reader's stamp takes it in (RegularFile::Stamp, the identity with the change time): a
//   reader that stamps a file before and after reading it (the duplicate finder's hash, the
//   look-alike finder's print) knows, when the two are equal, that nothing touched the file in
//   between, not even a write with its modification time put back.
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
