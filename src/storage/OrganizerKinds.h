#pragma once

#include <QString>
#include <QStringList>

// The kind folders the organizer files a loose file into, beside it, by the file's extension.
namespace OrganizerKinds {

// "Images", "Video", "Audio", "Documents", "Installers and archives" or "Other", by the
// lower-cased extension of the name: its last two parts where they name a kind together
// ("tar.xz"), else its last.
QString folderOf(const QString& fileName);
// The kind folders a run may have put the file in: folderOf, and "Other" for the kinds runs of
// earlier versions filed there (a disk image, a Linux package, a tarball compressed otherwise
// than with gzip), so their moves stay undoable.
QStringList foldersOf(const QString& fileName);

} // namespace OrganizerKinds
