#pragma once

#include "platform/ItemIdentity.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What a measure saw of the items it showed, so that acting on them later acts on those items
// and nothing else. A destructive act (ItemActor) takes a list of these and checks each one
// again, through file descriptors, at the moment it acts: what no longer matches stays.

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
