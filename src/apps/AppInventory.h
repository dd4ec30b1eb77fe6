#pragma once

#include "apps/InstalledApp.h"
#include "platform/CancelToken.h"

#include <QList>
#include <QString>
#include <QStringList>

// Listing the installed applications and measuring bundles. Pure functions of the disk; any
// thread.
namespace AppInventory {

// The application folders in listing order: "/Applications", "/Applications/Utilities" and
// "Applications" in the home folder. Only these are listed, never their subfolders.
QStringList applicationFolders(const QString& home);

// Whether a child of an application folder is an application: an ".app" bundle (the extension
// compared exactly, so "X.APP" is not one) or a file ending ".AppImage".
bool isApplicationName(const QString& fileName, bool isDirectory);

// The name an application is shown and matched by, from its file name: a bundle's name without
// its extension ("Editor.app" → "Editor"); an AppImage's without ".AppImage" and without what
// names the build rather than the app, as its own desktop entry names it ("Notely-1.2-x86_64
// .AppImage" → "Notely"). What goes, at a separator ('-', '_', '.' or a space) and never the
// name's first piece:
//   - a version ("1.2", "_1.2.3", "v1.2", "v2", "1.0.0-beta3") and everything after it;
//   - then, from the end, each piece that names a machine or the platform ("x86_64", "amd64",
//     "aarch64", "arm64", "armhf", "i686", "x64", "linux", "linux64") or a commit (seven to
//     twelve hexadecimal digits with a digit and a letter among them).
// A bare number ("Notely-7") and any other word stay: they may be the name's own.
QString appName(const QString& fileName);

// The immediate children of each folder that are applications, hidden ones left out, each with
// its identifier, name (appName), path and size, sorted by name as the user's language orders it
// without regard to case (equal names keep folder and listing order). Missing or unreadable folders
// give nothing. A cancelled scan returns early with a partial list.
QList<InstalledApp> scan(const QStringList& folders, const CancelToken& cancel = {});

// What moving a file or folder to the Trash frees, counted as the move counts it, so the size
// an uninstall confirms is the size it reports freed: the allocated blocks of the path itself
// and of every entry below it on the same volume (hidden ones, folders, links and packages
// nested inside included), a file with several names only when every one of its names lies
// below the path. Symbolic links are not followed, the path itself included; unreadable parts
// add nothing. 0 for a path that cannot be examined.
qint64 bundleSize(const QString& path, const CancelToken& cancel = {});

// Orders applications by name as scan() does (stable).
void sortByName(QList<InstalledApp>& apps);

} // namespace AppInventory
