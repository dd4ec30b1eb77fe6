#pragma once

#include "platform/FolderAt.h"

#include <QByteArray>

// Folders and records of a freedesktop Trash beside its items: what FreedesktopTrash keeps of its
// own there (its items' names, FreedesktopTrash::candidateName, are made in TrashFolders.cpp too).
// Both take the Trash's folders as open descriptors, never paths.
namespace TrashFolders {

// A folder of the Trash's own (".erasing-…" in the Trash, beside files/ and info/, which file
// managers do not read) for an item on its way out, under a name no other program knows: made
// empty (0700) when constructed and removed when it goes, unless keep() was called (it then
// holds something that could not be put back). trash is the open Trash folder.
class Private {
public:
    explicit Private(int trash);
    ~Private();
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;
    // False when no such folder could be made (errno tells why).
    explicit operator bool() const { return bool(m_fd); }
    int fd() const { return m_fd.get(); }
    void keep() { m_kept = true; }

private:
    int m_trash;
    QByteArray m_name;
    FolderAt::Fd m_fd;
    bool m_kept = false;
};

// Removes the records of info/ whose item is not in files/ and that are older than any move
// still under way could leave one (ten minutes): what a move cut short between its record and its
// rename (the app killed there) leaves behind, and what no file manager shows or cleans.
void sweepOrphanRecords(int files, int info);

} // namespace TrashFolders
