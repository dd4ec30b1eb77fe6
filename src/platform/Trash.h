#pragma once

#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

// The user's Trash: the one place the app moves files to, and the only place it ever deletes
// from for good (when the user empties the Trash through a cleaner). Both act on an entry of an
// open folder, never on a path: what reaches that entry, and what checks that it is what was
// measured (before the act and again on what the act took), is ItemActor's.
//
// Implementations: FreedesktopTrash (the home Trash of the freedesktop Trash standard) and
// FakeTrash (tests). Calls may come from any thread; implementations are thread-safe.
class Trash {
public:
    // Checks what a move or erase has just taken hold of, through `entry`, a descriptor of it
    // (O_PATH, the entry itself, never a link's target) opened once where the rename put it:
    // empty when it is the item the caller measured, else why it is not. What the act then does
    // (keep it, put it back, remove it) is done to that object only, as this descriptor names
    // it: never to whatever holds its name by then.
    using Check = std::function<QString(int entry)>;

    virtual ~Trash() = default;

    // Moves the entry `name` of the open folder `folder` (a file, a folder or a symlink itself,
    // never its target) into the Trash so the file manager can put it back; source is the
    // absolute path recorded as where it came from, st the entry's status as the caller read it
    // through that same folder just before. The entry goes by one rename that never replaces
    // anything; then `check` is asked about what arrived, and when it refuses, that is put back
    // where it was (again without replacing anything) with its record removed, and the move
    // fails with check's reason. True on success. On failure nothing was moved and error, when
    // given, holds a one-line reason ("No such file or directory"); the one exception is an
    // entry refused by check that could not be put back, which stays in the Trash with its
    // record and a reason that says so. An item that is a mount point or holds one (another
    // file system, or a folder of any file system bound there) is refused with isMountText() or
    // holdsMountText(), before anything is moved: it would take the mounted folder's files
    // along.
    //
    // Only ItemActor calls this: every flow that moves to the Trash goes through it.
    [[nodiscard]] virtual bool moveEntry(int folder, const QByteArray& name, const struct stat& st,
                                         const QString& source, const Check& check,
                                         QString* error) = 0;

    // The folder that holds the trashed items themselves; its direct children are what
    // eraseEntry() accepts. It may not exist yet.
    virtual QString itemsFolder() const = 0;

    // Deletes for good the entry `name` of the open folder `folder`, which must be this Trash's
    // items folder itself (the same folder, reached from the Trash without a link), together
    // with the Trash's record of where it came from and its cached size, so the Trash stays
    // consistent. The entry is first taken by one rename into a folder of the Trash's own, made
    // for this erase under a name no other program is told; `check` is asked about it there, and
    // what it refuses goes back under its name. Only then is it removed, through descriptors,
    // each step on the object checked: a folder is emptied only once the folder opened is that
    // object, and removed only while empty, so another program that swaps something else under
    // its name meanwhile loses nothing but its own swap. (A file's last unlink is by its name in
    // that folder, checked just before; a file found to have gone another way is said.) Symlinks
    // inside the item are removed, never followed, and nothing behind a mount point is ever
    // deleted: an item that is or holds one is refused whole, before anything goes, with
    // isMountText() or holdsMountText(). Folders of the user's own inside it get their owner's
    // read, write and search permissions back first, as the user could give them, so a folder of
    // mode 0000 does not stop the erase. False with a reason when folder is not the items folder
    // (notTheTrashText()), the item was refused, or it could not be removed completely; then the
    // reason names, relative to the item, what is still there (leftText()), what is left is back
    // under its name, and the record stays.
    //
    // Only ItemActor calls this.
    [[nodiscard]] virtual bool eraseEntry(int folder, const QByteArray& name, const Check& check,
                                          QString* error) = 0;

    // The reasons of a refusal for a mount point: at the item itself, or below it. Callers
    // tell such a refusal from other failures by these texts.
    static QString isMountText() { return QStringLiteral("Another folder is mounted there"); }
    static QString holdsMountText() {
        return QStringLiteral("Another folder is mounted inside it");
    }
    // eraseEntry()'s refusal of a folder that is not the Trash's own items folder.
    static QString notTheTrashText() { return QStringLiteral("It is not an item of the Trash"); }
    // The refusal of a move or erase when the Trash's own files or info folder is not a folder
    // of its own (a link put in its place, say): nothing goes in or out of it.
    static QString trashNotAFolderText() {
        return QStringLiteral("The Trash's folder has been replaced by a link, so nothing was "
                              "moved or removed");
    }
    // The reason of a move or erase whose item turned out not to be the one measured (reason)
    // and could not be put back because its name was taken meanwhile: it stays in the Trash.
    static QString notPutBackText(const QString& reason) {
        return reason + QStringLiteral("; it could not be put back, so it is in the Trash");
    }
    // eraseEntry()'s reason when the last unlink of a file checked took another object that a
    // program put under its name in that instant: the other is gone, the file checked is
    // wherever that program moved it.
    static QString swappedAtRemovalText() {
        return QStringLiteral("Another program put something else in its place as it was "
                              "removed, and that was removed instead");
    }
    // erase()'s reason for an item it could remove only in part: "<first> could not be removed
    // (<reason>)", "<first>, <second> could not …" or "<first>, <second> and N more could not
    // …", names relative to the item.
    static QString leftText(const QStringList& names, int count, const QString& reason) {
        QString which = names.mid(0, 2).join(QStringLiteral(", "));
        if (count > 2)
            which += QStringLiteral(" and %1 more").arg(count - 2);
        return which + QStringLiteral(" could not be removed (") + reason + QLatin1Char(')');
    }
};
