#pragma once

#include "storage/DiskMapRecords.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What a disk map walk (DiskMapItemWalk) keeps while it runs, beside the records of what it met:
// one entry per measured item, one per walker thread, and the names of the files of several
// names it met, counted once after the walk.
namespace DiskMapRecords {

// One item the walk measures, as the walk met it: a file, a folder listed child by child or one
// measured whole; none of these when the walk never saw it.
struct Item {
    std::string path;
    int depth = 1;
    DiskMapCategory inherited = DiskMapCategory::Unknown;
    bool seen = false;
    std::optional<MapNode> file;
    Folder* folder = nullptr;
    Sink* sink = nullptr;
    // The item's folders the walk has entered and not yet left: its walk has ended at zero.
    std::atomic<int> open{0};
    // Its folders measured whole that reached the switch, each added by the worker that filled it.
    std::mutex fullLock;
    std::vector<Sink*> full;
};

// A name of a file with several names (hard links), met in a listed folder or in a folder
// measured whole. Which worker meets which name first depends on thread timing, so no name counts
// during the walk; after it, each file counts once, under one name chosen by path.
struct LinkedName {
    quint64 device = 0;
    quint64 inode = 0;
    std::string folder; // the containing folder, no trailing slash
    std::string name;
    qint64 bytes = 0;
    qint64 modified = 0;
    bool file = false;
    Target target;
};

// What one walker thread keeps to itself: the records it made, the folder it is reading, and
// counts not yet handed to the tally.
struct Worker {
    std::deque<Folder> folders;
    std::deque<Sink> sinks;
    std::string folderPath;
    Target target;
    qint64 files = 0;
    qint64 bytes = 0;
    // The sizes of the regular files of the folder being read, when it lies in a folder measured
    // whole: handed to that sink in one go when the worker leaves the folder, so that workers
    // reading parts of one big folder do not meet on its counters file by file.
    std::vector<qint64> sinkFiles;
    // The folders' own blocks and the other entries (links, devices) met there, for that sink.
    qint64 sinkBlocks = 0;
    qint64 sinkOther = 0;
    std::vector<LinkedName> linked;
};

} // namespace DiskMapRecords
