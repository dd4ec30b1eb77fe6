#pragma once

#include "platform/FolderAt.h"
#include "platform/MeasuredItem.h"
#include "storage/OrganizerRecords.h"

#include <functional>
#include <QByteArray>
#include <QString>
#include <sys/stat.h>

// The organizer's moves at the level of open folders: a file is renamed from one open folder
// into another without ever replacing what is at its new name, or copied across file systems
// under a temporary name and renamed into place once complete, checked and synced. Paths are
// reached through descriptors so that a link planted after the checks carries nothing elsewhere.
namespace OrganizerMoveAt {

// The system's text for an errno value.
QString systemReason(int error);
// A path as the system's bytes (NativePath).
QByteArray native(const QString& path);

// mkdir -p; 0 or the error of the step that failed. A link to a folder on the way counts as the
// folder: the bounds were checked before anything is created.
int makeFolders(const QString& path);

// Folders are opened, and reached below one another, as platform/FolderAt does.
using FolderAt::Fd;
using FolderAt::openBelow;
using FolderAt::openFolder;

// The temporary name a copy has beside its destination while it is made.
QByteArray partialName(const QByteArray& name);
// OrganizerFiles::copyThenRemove within open folders.
QString copyThenRemoveAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);
// Renames within open folders without ever replacing; across file systems the file is copied.
// Empty on success, else why not.
QString moveNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);

// st is the object recorded, unchanged; or, where the move crossed to another file system (the
// kind folder, on kindDevice, is not on the tidied folder's, folderDevice), a copy of it: a new
// object there, recognised by its type, length and modification time, which the copy keeps.
bool isRecordedFile(const ItemIdentity& recorded, quint64 folderDevice, quint64 kindDevice,
                    const struct stat& st);
// The folder a move tidied, opened again only the way the run reached it (following a link at
// its path only when the path was a link then) and only while it is that same folder; -1
// otherwise, with errno ESTALE for another folder at the path.
int openTidied(const QString& path, const OrganizerPlacement& placement);
// Takes `from` into a folder of the move's own beside it (FolderAt::OwnFolder) and examines it
// there: only what isExpected accepts goes on to `to` (moveNoReplaceAt); anything else goes back
// to `from`, never replacing, and the result is `changed`. Where another program took the name
// `from` meanwhile, what was taken stays in the move's folder and the result says where.
// `taken` runs once it is in the move's folder (tests use it to change the names meanwhile).
QString moveCheckedAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to,
                      const std::function<bool(const struct stat&)>& isExpected,
                      const QString& changed, const std::function<void()>& taken = {});

} // namespace OrganizerMoveAt
