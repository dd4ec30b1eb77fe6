#pragma once

#include "measuring/ContentsGuard.h"
#include "platform/HomeLayout.h"
#include "platform/MeasuredItem.h"
#include "platform/TamsoSafety.h"

#include <optional>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What one measurement of a category found: allocated bytes, the count of files (or of
// locations/folders measured whole), and the items as the measure saw them (items): what a clean
// acts on, and nothing else. For a row cleaned item by item (cleansFoundItems), the items it
// found, each with what moving it frees as its allocatedBytes; for a row that empties its
// locations, the entries each location held (a location that is a file: that file), each reached
// from its location. A row whose location may not be emptied measures nothing and carries the
// refusal instead.
struct Measurement {
    qint64 sizeBytes = 0;
    int fileCount = 0;
    QList<MeasuredItem> items = {};
    std::optional<ContentsRefusal> refusal = {};

    bool operator==(const Measurement&) const = default;
};

// One cleanable place of a cleaner's table, with the rules for what inside it counts, how it is
// measured and cleaned, how safe clearing it is, and the last measurement.
//
// A plain value. The table fields (id … consequence) are fixed when a table is built; the
// measurement fields (sizeBytes … refusal) start at 0, 0, empty, none and are replaced by
// each scan.
struct CleanCategory {
    enum class MeasuringMode { FolderSearch, FileSearch, QuickSize, FullWalk };

    QString id; // unique within its table; "trash" also makes cleaning permanent
    QString name;
    QString plainDescription;
    QStringList locations; // absolute paths, in order; a missing one measures 0
    std::optional<int> olderThanDays;
    bool onByDefault = false;
    bool removable = true;
    QStringList fileExtensions;    // compared lower-cased; "tar.gz" style entries allowed
    QStringList matchNamePrefixes; // file search only; compared lower-cased
    QStringList matchFolderNames;  // folder search; exact, case-sensitive
    std::optional<int> maxSearchDepth;
    bool quickSize = false;
    TamsoSafety safety = TamsoSafety::Safe;
    QString consequence;
    // The row looks for its items in the user's own folders on purpose (old downloads,
    // screenshots, node_modules under the project folders): the guard lets it search those, and
    // only those. Every other row is refused a location that is or holds one.
    bool searchesUserFolders = false;
    // What a location of a row that empties it may hold that exists nowhere else (an editor's
    // local history inside its cache folder): paths below the location, by their names, a name
    // may hold '*' and '?' as a shell pattern does ("JetBrains/*/LocalHistory"). A clean leaves
    // each such path and the folders that hold it; the row neither counts nor lists them, and
    // takes the other entries of those folders one by one.
    QStringList keptBelow = {};
    // The base-folder variables the layout ignored whose default place the locations are in,
    // so the row can say where it looked instead.
    QList<HomeLayout::IgnoredVariable> ignoredVariables = {};

    qint64 sizeBytes = 0;
    int fileCount = 0;
    QList<MeasuredItem> items = {};
    std::optional<ContentsRefusal> refusal = {};

    // The first rule that applies: folder names → folder search; extensions → file search;
    // quickSize → the disk-usage tool per location; otherwise a full walk.
    MeasuringMode measuringMode() const;
    // True when cleaning moves the items found one by one (aged, extension or folder-name rows);
    // false when it empties the contents of each location.
    bool cleansFoundItems() const;

    // Where a path below a location (its names, from the location down) stands against
    // keptBelow: one of them, a folder holding one, or neither.
    enum class Kept { No, Itself, Holds };
    Kept keeps(const QStringList& relative) const;

    Measurement measurement() const { return {sizeBytes, fileCount, items, refusal}; }
    void setMeasurement(const Measurement& m);
    void resetMeasurement() { setMeasurement({}); }

    // System junk: 6 rows, and developer caches: 23 rows, with locations placed by the layout.
    static QList<CleanCategory> diskCategories(const HomeLayout& layout);
    static QList<CleanCategory> devCategories(const HomeLayout& layout);
};

namespace CleanCategories {

// The index of the row with this id, or -1.
qsizetype indexOf(const QList<CleanCategory>& table, const QString& id);

// The table with each row's ignoredVariables filled in from the layout.
QList<CleanCategory> withIgnoredVariables(const HomeLayout& layout, QList<CleanCategory> table);

// Absolute paths for home-relative ones through the layout's mapping, in order, each place
// once (two spellings can map to one folder here, and measuring it twice would count it twice).
QStringList mapLocations(const HomeLayout& layout, const QStringList& homeRelative);

// What cleaning the ticked removable rows would free, each item once: rows overlap (screenshots
// older than 7 days hold those older than 30), and an item listed by several rows, or lying in
// a folder that another ticked row empties or moves, is moved once and frees its space once.
// Rows that empty their locations count their measured size; rows that list items count each
// listed item by what its measure recorded (a row listing nothing counts its measured size). Ids
// with no row count nothing.
qint64 selectedBytes(const QList<CleanCategory>& table, const QSet<QString>& selected);
// True when some ticked removable row, not refused, found something (bytes or files above
// zero): otherwise a clean of the selection has nothing to do.
bool selectionFindsAnything(const QList<CleanCategory>& table, const QSet<QString>& selected);

} // namespace CleanCategories
