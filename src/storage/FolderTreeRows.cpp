// The pure parts of the folder tree: a listing's children made into entries, and their order.
#include "storage/FolderTree.h"

#include "platform/NativePath.h"
#include "platform/ParallelLoop.h"
#include "storage/ContentClassifier.h"
#include "storage/DiskMapScanner.h"
#include "storage/NaturalOrder.h"

#include <algorithm>
#include <QDir>
#include <string>
#include <string_view>

namespace {

bool isPackageName(const QString& name) {
    return ContentClassifier::hasPackageExtension(NativePath::encode(name).toStdString());
}

// Whether QDir::cleanPath would return the path unchanged, for absolute paths: no empty, "."
// or ".." component and no trailing slash. Listed paths nearly always are, and then the entry's
// id shares the path's text instead of being cleaned into a copy of its own.
bool isCleanAbsolute(QStringView path) {
    if (path.isEmpty() || path.front() != QLatin1Char('/'))
        return false;
    if (path.size() == 1)
        return true;
    qsizetype start = 1;
    while (start <= path.size()) {
        qsizetype end = path.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = path.size();
        const QStringView part = path.sliced(start, end - start);
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<FolderTree::Entry> FolderTree::makeEntry(const Listed& item,
                                                       const HomeFolders* home) {
    if (home && DiskMapScanner::skippedHomeNames().contains(item.name))
        return std::nullopt;
    Entry entry;
    entry.path = item.path;
    entry.id = isCleanAbsolute(item.path) ? item.path : QDir::cleanPath(item.path);
    entry.name = item.name;
    entry.modified = item.modified;
    if (item.isMount) {
        // Not this folder's: nothing to measure, nothing to count.
        entry.isDirectory = item.isDirectory;
        entry.isMount = true;
        entry.sizeBytes = 0;
        entry.fileCount = 0;
    } else if (item.isDirectory) {
        entry.isDirectory = true;
        entry.isPackage = isPackageName(item.name);
        entry.category = home ? home->contentCategory(item.name)
                              : ContentClassifier::classify<ContentCategory>(item.name).value_or(
                                    ContentCategory::Unknown);
        entry.fileCount = 0;
    } else {
        entry.category =
            ContentClassifier::fileCategory<ContentCategory>(item.name, ContentCategory::Unknown);
        entry.sizeBytes = item.allocatedBytes;
        entry.fileCount = 1;
        if (item.links > 1)
            entry.link = FolderSizeTotal::LinkedFile{item.device, item.inode, item.allocatedBytes};
    }
    return entry;
}

QList<FolderTree::Entry> FolderTree::makeEntries(const QList<Listed>& items,
                                                 const HomeFolders* home, int threads) {
    // Slices of the listing, one worker each at a time: per item, the atomic hand-out would cost
    // more than the entry.
    constexpr qsizetype kSlice = 2048;
    const qsizetype count = items.size();
    QList<Entry> entries(count);
    std::vector<char> skipped(size_t(count), 0);
    Entry* made = entries.data();
    ParallelLoop::run(size_t((count + kSlice - 1) / kSlice), threads, [&](size_t slice, int) {
        const qsizetype end = std::min(count, qsizetype(slice + 1) * kSlice);
        for (qsizetype k = qsizetype(slice) * kSlice; k < end; ++k) {
            if (std::optional<Entry> entry = makeEntry(items.at(k), home))
                made[k] = std::move(*entry);
            else
                skipped[size_t(k)] = 1;
        }
    });
    if (std::find(skipped.begin(), skipped.end(), 1) != skipped.end()) {
        qsizetype kept = 0;
        for (qsizetype k = 0; k < count; ++k) {
            if (!skipped[size_t(k)])
                made[kept++] = std::move(made[k]);
        }
        entries.resize(kept);
    }
    return entries;
}

QList<FolderTree::Entry> FolderTree::sortEntries(QList<Entry> entries, SortOrder order,
                                                 int threads) {
    const std::vector<int> from = sortedRows(entries, order, threads);
    // Rows the caller still shares (the model's own, on a re-sort) are copied, not moved from.
    const bool owned = entries.isDetached();
    QList<Entry> sorted;
    sorted.reserve(entries.size());
    for (const int row : from) {
        if (owned)
            sorted.append(std::move(entries[row]));
        else
            sorted.append(std::as_const(entries).at(row));
    }
    return sorted;
}

std::vector<int> FolderTree::sortedRows(const QList<Entry>& entries, SortOrder order, int threads) {
    // Sorted as small keys, then the entries moved once into place: an entry is large, and a
    // merge sort moves every element about log2(n) times. Names compare by their natural-order
    // keys, kept side by side per slice, so a comparison is one memcmp. With several threads,
    // slices are keyed and sorted at once, then merged; merging takes the earlier slice first on
    // ties, so the result is the one stable sort's.
    struct Key {
        qint64 size;
        std::string_view name;
        int at;
        bool measured;
        bool isDirectory;
    };
    const auto nameBefore = [](const Key& a, const Key& b) { return a.name < b.name; };
    const auto bySize = [&](const Key& a, const Key& b) {
        if (a.measured != b.measured)
            return a.measured;
        if (a.measured && a.size != b.size)
            return a.size > b.size;
        return nameBefore(a, b);
    };
    const auto byName = [&](const Key& a, const Key& b) {
        if (a.isDirectory != b.isDirectory)
            return a.isDirectory;
        return nameBefore(a, b);
    };
    const auto before = [&](const Key& a, const Key& b) {
        return order == SortOrder::Size ? bySize(a, b) : byName(a, b);
    };

    const size_t count = size_t(entries.size());
    // Below a few thousand entries a thread costs more than it saves.
    constexpr size_t kMinSlice = 4096;
    const size_t slices =
        std::clamp<size_t>(std::min(size_t(std::max(threads, 1)), count / kMinSlice), 1, 64);
    std::vector<Key> keys(count);
    std::vector<size_t> bounds(slices + 1);
    for (size_t k = 0; k <= slices; ++k)
        bounds[k] = count * k / slices;
    std::vector<std::string> names(slices);
    ParallelLoop::run(slices, int(slices), [&](size_t slice, int) {
        std::string& arena = names[slice];
        std::vector<size_t> ends;
        ends.reserve(bounds[slice + 1] - bounds[slice]);
        for (size_t k = bounds[slice]; k < bounds[slice + 1]; ++k) {
            NaturalOrder::appendSortKey(entries.at(qsizetype(k)).name, arena);
            ends.push_back(arena.size());
        }
        size_t start = 0;
        for (size_t k = bounds[slice]; k < bounds[slice + 1]; ++k) {
            const Entry& e = entries.at(qsizetype(k));
            const size_t end = ends[k - bounds[slice]];
            keys[k] = {e.sizeBytes.value_or(0), std::string_view(arena).substr(start, end - start),
                       int(k), e.sizeBytes.has_value(), e.isDirectory};
            start = end;
        }
        std::stable_sort(keys.begin() + qsizetype(bounds[slice]),
                         keys.begin() + qsizetype(bounds[slice + 1]), before);
    });
    for (size_t width = 1; width < slices; width *= 2) {
        for (size_t left = 0; left + width < slices; left += 2 * width) {
            const size_t right = std::min(left + 2 * width, slices);
            std::inplace_merge(keys.begin() + qsizetype(bounds[left]),
                               keys.begin() + qsizetype(bounds[left + width]),
                               keys.begin() + qsizetype(bounds[right]), before);
        }
    }

    std::vector<int> from;
    from.reserve(count);
    for (const Key& key : keys)
        from.push_back(key.at);
    return from;
}

QList<QList<int>> FolderTree::deal(int count, int workers) {
    QList<QList<int>> dealt(std::max(1, workers));
    for (int k = 0; k < count; ++k)
        dealt[k % dealt.size()].append(k);
    return dealt;
}
