#pragma once

#include "measuring/CategoryMeasure.h"
#include "measuring/CleanCategory.h"
#include "measuring/ContentsGuard.h"

#include <memory>
#include <QSet>
#include <QStringList>

class Trash;

// What a clean achieved: the bytes it freed (moved to the Trash counts as freed at once; a file
// with a name outside what went frees nothing) and one line per item that could not be moved or
// removed ("name: reason"). Screens show the number of lines as skipped items, and say by name
// which of them the Trash refused because another folder is mounted at or inside them
// (leftMounted, a subset of the failures), and how many items appeared in the cleaned rows'
// places after their measure and were left for the next one (leftNew).
struct CleanResult {
    qint64 freedBytes = 0;
    int cleaned = 0; // items moved or erased
    QStringList failures;
    QStringList leftMounted; // last path components
    int leftNew = 0;
};

// The destructive half of a cleaner: moves the chosen categories' items to the Trash, or, for
// the Trash category ("trash"), erases the trashed items for good. It acts on the items the
// row's last measurement recorded (CleanCategory::items) and on nothing else, through the one
// acting path (ItemActor): each item is reached again from its location, opened as it was
// measured, and must still be the object measured.
//
// Contract of clean():
// - Rows are taken from the table given (the scanner's categories when the clean starts), in
//   table order, when their id is chosen and they are removable; other ids are ignored.
// - The Trash row goes first when it is chosen with others, so nothing this same clean moves to
//   the Trash is destroyed by it: the user can still put those items back. It erases only the
//   items its measure found in the Trash; what was thrown away since stays.
// - Found-items rows (aged, extension or folder-name rows) move exactly their items, and only
//   what still qualifies at that moment: still the object measured (for a file the same size
//   and modification time) and for aged rows still not opened since the cut-off. An item that
//   no longer qualifies stays, with a line (it counts as skipped); one that is gone gets the
//   system's line.
// - Other rows move the entries their measure found in each location (hidden ones too) and keep
//   the location folder itself; a location that is a file is moved itself.
// - What appeared in a cleaned row's places since its measure is left, and counted once in
//   leftNew however many rows look there: for a row that empties its locations, their entries
//   now; for a found-items row, what a search of its places finds now (CategoryMeasure::find).
//   Neither an item this clean moved (into the Trash's own folder, say) nor one it left with a
//   line counts: only objects none of the cleaned rows measured.
// - Any row does nothing at all when the guard refuses one of its locations (checked at the
//   moment of the clean; searchesUserFolders rows may search the user folders), with one line
//   saying why: the items a search of such a place listed are the user's, whatever they match.
// - An item already moved by an earlier row of the same clean (or lying inside one) is passed
//   over without a line; it is not a failure.
// - Protected folders (the app's own folders, the Trash) and any folder holding one are never
//   moved, whatever row lists them.
// Runs synchronously on the calling thread; thread-safe as long as the Trash is.
class CategoryCleaner {
public:
    // measure: what the rows were measured by, which lists what appeared since; required.
    CategoryCleaner(std::shared_ptr<Trash> trash, std::shared_ptr<const CategoryMeasure> measure,
                    QStringList protectedPaths, ContentsGuard guard = {});

    CleanResult clean(const QList<CleanCategory>& table, const QSet<QString>& ids) const;

    // "<last path component>: <reason>"
    static QString failureLine(const QString& path, const QString& reason);

    static const QString& trashCategoryId();

private:
    bool isProtectedOrHoldsProtected(const QString& path) const;
    // The paths of what a row's places hold now that is none of the objects in known (device
    // and inode) nor at a path in stayed: what appeared since the measure and was left.
    QSet<QString> appearedSince(const CleanCategory& row,
                                const QSet<std::pair<quint64, quint64>>& known,
                                const QSet<QString>& stayed) const;

    std::shared_ptr<Trash> m_trash;
    std::shared_ptr<const CategoryMeasure> m_measure;
    QStringList m_protected;
    ContentsGuard m_guard;
};
