#pragma once

#include "platform/Trash.h"

#include <functional>
#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QString>
#include <sys/stat.h>

// The home Trash of the freedesktop Trash standard ($XDG_DATA_HOME/Trash, handed in), as
// the file managers of the desktop read it: items in files/, one info/<name>.trashinfo each with
// the percent-encoded original path and the deletion date, and an optional directorysizes cache.
//
// Paths are handled as bytes from end to end (NativePath): a name that is not UTF-8 goes into
// the Trash, and comes out of it, unchanged.
//
// An item on the Trash's own file system is moved here by rename, after its .trashinfo has been
// created exclusively (so two movers never take one name). An item on another file system goes
// to that volume's own Trash ($topdir/.Trash/$uid when the administrator made $topdir/.Trash
// sticky, else $topdir/.Trash-$uid) in the same way, its record holding the path relative to
// $topdir; nothing is ever copied between file systems. Missing Trash folders are created (mode
// 0700) before anything is moved, so a fresh account never loses a file to a half-made Trash.
//
// A name too long to sit beside its record (the record adds ".trashinfo" and a name holds at most
// 255 bytes) is shortened inside the Trash, keeping its extension where it fits; the record still
// holds the whole original path, so restoring gives the item its own name back.
//
// Mount boundaries are never crossed: an item that is itself a mount point, or holds one anywhere
// below it, is refused rather than moved (emptying the Trash later would otherwise delete the
// mounted folder's files), and erase() never enters a mounted folder. A mount point is known by
// its mount identity (MountRoot), not by its device alone, so a folder of the same file system
// bound inside an item counts as well.
//
// Every move goes out of an open folder by name (renameat) into the Trash's files/ folder, opened
// from the Trash without following a link, beside a record created exclusively in its info/
// folder, opened the same way: a link put in place of either leads nowhere. What a move took
// goes first into a folder of the move's own inside files/ (FolderAt::OwnFolder), is checked
// there, and only then takes its name in the Trash; what is not the item measured goes back under
// its name, never over anything. Emptying takes an
// item out of the files/ folder only once that folder is known to be the Trash's own, by one
// rename into a folder of the Trash's own (".erasing-…", beside files/ and info/, which the
// file managers do not read), checks it there, and removes it through descriptors
// (TreeRemoval), never by path.
class FreedesktopTrash : public Trash {
public:
    // The file system a path is on, given the device its stat reported.
    using DeviceOf = std::function<quint64(const QByteArray& path, quint64 statDevice)>;

    struct Deps {
        // Empty: the device the stat reported. Tests hand in one that places chosen folders on
        // another file system.
        DeviceOf deviceOf = {};
        // Whether this process may list and empty a folder of this status. Empty: the system
        // decides when the folder is opened. Tests, which run as root whom no mode stops, hand in
        // the rule that holds for everyone else.
        std::function<bool(const struct stat&)> mayEmpty = {};
        // Called as each move begins, with the path it records, and as each erase begins, with
        // the item's path in the Trash; for tests that change the tree between two acts, or
        // between an act's check and its effect.
        std::function<void(const QString& path)> beforeMove = {};
        // Called once a move has taken hold of what it found at the path, before checking it.
        std::function<void(const QString& path)> taken = {};
    };

    explicit FreedesktopTrash(QString trashDir);
    FreedesktopTrash(QString trashDir, Deps deps);

    [[nodiscard]] bool moveEntry(int folder, const QByteArray& name, const struct stat& st,
                                 const QString& source, const Check& check,
                                 QString* error) override;
    QString itemsFolder() const override { return m_dir + QStringLiteral("/files"); }
    [[nodiscard]] bool eraseEntry(int folder, const QByteArray& name, const Check& check,
                                  QString* error) override;

    QString infoFolder() const { return m_dir + QStringLiteral("/info"); }

    // The Path= value of a .trashinfo: the absolute path's bytes, percent-encoded except for
    // unreserved characters and "/".
    static QByteArray encodePath(const QString& absolutePath);
    // The name an item takes in files/ on its attempt-th try: "photo.png", "photo.2.png", …
    // ("archive.2.tar.gz" for a short two-part extension). Never longer than maxItemNameBytes,
    // so "<name>.trashinfo" fits in a file name; a longer name loses bytes at the end of its
    // stem (never inside a UTF-8 character), its extension kept when that leaves room. A name
    // that was not hidden never comes out hidden or empty.
    static QByteArray candidateName(const QByteArray& fileName, int attempt);
    static constexpr int maxItemNameBytes = 255 - 10; // 10: ".trashinfo"

private:
    quint64 deviceOf(const QByteArray& path, quint64 statDevice) const;
    // True when some entry below the folder `name` of the open folder dir (itself on device) is
    // a mount point or lies on another file system; shownAs is that folder's path, as deviceOf
    // is asked about it.
    bool holdsMountPoint(int dir, const QByteArray& name, const QByteArray& shownAs,
                         quint64 device) const;
    // The Trash for an item of another file system, its folders made; empty with a reason when
    // that volume has none we may use. folder is the open folder holding the item.
    QByteArray volumeTrashFor(int folder, const QByteArray& name, QByteArray* relativePath,
                              QString* error) const;
    bool place(const QByteArray& trashDir, int folder, const QByteArray& name,
               const QByteArray& recordedPath, const Check& check, QString* error) const;
    void dropDirectorySize(const QByteArray& name);

    QString m_dir;
    Deps m_deps;
    QMutex m_sizesLock; // directorysizes is rewritten whole
    mutable QMutex m_sweptLock;
    mutable QSet<QByteArray> m_swept; // the Trashes whose orphaned records were swept
};
