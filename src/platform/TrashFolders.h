#pragma once

#include "platform/FolderAt.h"

#include <QByteArray>

// Folders and records of a freedesktop Trash beside its items: what FreedesktopTrash keeps of its
// own there (its items' names, FreedesktopTrash::candidateName, are made in TrashFolders.cpp too).
// Both take the Trash's folders as open descriptors, never paths.
namespace TrashFolders {

// Removes the records of info/ whose item is not in files/ and that are older than any move
// still under way could leave one (ten minutes): what a move cut short between its record and its
// rename (the app killed there) leaves behind, and what no file manager shows or cleans.
void sweepOrphanRecords(int files, int info);

} // namespace TrashFolders
