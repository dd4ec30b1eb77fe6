#include "storage/FolderTree.h"

#include "platform/ParallelLoop.h"
#include "platform/RawValueTable.h"
#include "storage/FolderBrowserText.h"

#include <algorithm>
#include <QDir>
#include <QPointer>

namespace {

constexpr std::array<const char*, 2> kSortOrders = {"size", "name"};

} // namespace

PENDREL_RAW_VALUES(FolderSortOrder, kSortOrders)

FolderTree::FolderTree(const HomeLayout& layout, QObject* parent)
    : FolderTree(layout, Deps(), parent) {}

FolderTree::FolderTree(const HomeLayout& layout, Deps tools, QObject* parent)
    : QObject(parent), m_home(layout.home()), m_homeFolders(layout), m_tools(std::move(tools)),
      m_scan(this, &FolderTree::prepare,
             {[this](const Step& step) {
                  if (const auto* measured = std::get_if<Measured>(&step))
                      applyMeasurement(measured->first, measured->second);
                  else
                      applyFirstRows(std::get<FirstRows>(step));
              },
              [this](std::optional<Prepared> prepared) {
                  applyListing(std::move(prepared));
                  return std::nullopt;
              }}) {
    // The first rows come from the disk only beside the listing that reads the disk too: next to
    // a list of the caller's own they could show what that list never gives.
    if (!m_tools.listFirst)
        m_tools.listFirst = m_tools.list
                                ? std::function([](const QString&, int) { return QList<Listed>(); })
                                : std::function(firstOfFolder);
    if (!m_tools.list)
        m_tools.list = [threads = workerCount()](const QString& folder) {
            return listFolder(folder, threads);
        };
    if (!m_tools.measure)
        m_tools.measure = [](const QString& folder, const CancelToken& cancel) {
            return measureFolder(folder, cancel);
        };
}

FolderTree::~FolderTree() = default;

int FolderTree::workerCount() const {
    // The listing and the measuring share the pool with the other scans: an outer loop.
    return ParallelLoop::outerThreads(m_tools.processors > 0 ? m_tools.processors
                                                             : ParallelLoop::processors());
}

void FolderTree::setTrail(const QStringList& trail) {
    if (trail == m_trail)
        return;
    m_trail = trail;
    emit trailChanged();
}

QString FolderTree::currentFolder() const {
    return m_trail.isEmpty() ? m_home : m_trail.last();
}

void FolderTree::setSortOrder(SortOrder order) {
    if (order == m_sortOrder)
        return;
    m_sortOrder = order;
    emit sortOrderChanged(order);
    if (m_model.entries().size() > kSortAtOnce) {
        sortInPool(false);
        return;
    }
    // A sort already on its way was made for the order before: it must not land after this one.
    ++m_sortRequest;
    m_model.reorder(sortEntries(m_model.entries(), m_sortOrder));
    if (std::exchange(m_settlePending, false))
        setMeasuring(0);
    emit entriesChanged();
}

void FolderTree::open(QString folder) {
    // Everything between the disk and the model runs on the worker: the entries, the cached
    // sizes, the sort and the row index. The main thread only swaps the finished rows in. The
    // worker starts first, and the screen empties while it reads.
    std::optional<HomeFolders> home;
    if (QDir::cleanPath(folder) == QDir::cleanPath(m_home))
        home = m_homeFolders;
    m_scan.start({m_tools.list, m_tools.listFirst, folder, std::move(home), workerCount(),
                  m_sizeCache, m_sortOrder, m_cacheRevision});

    setError(std::nullopt);
    setListing(true);
    // Freeing the rows of a large folder costs milliseconds of the main thread; the pool does it.
    ScanJob::runInPool(WorkPool::Computing, [rows = m_model.entries()]() mutable { rows = {}; });
    m_model.setEntries({});
    dropTotal();
    setMeasuring(0);
    m_settlePending = false;
    emit entriesChanged();
}

void FolderTree::enter(const Entry& entry) {
    if (!entry.isFolder())
        return;
    // The entry is often a row of the model, and both a listener of trailChanged and open()
    // may replace the rows: nothing of it is read after this line.
    const QString path = entry.path;
    setTrail(m_trail + QStringList{path});
    open(path);
}

void FolderTree::goUp() {
    if (m_trail.isEmpty())
        return;
    QStringList trail = m_trail;
    trail.removeLast();
    setTrail(trail);
    open(currentFolder());
}

void FolderTree::jumpToTrail(int index) {
    if (index < 0)
        setTrail({});
    else if (index < m_trail.size())
        setTrail(m_trail.mid(0, index + 1));
    open(currentFolder());
}

std::optional<FolderTree::Prepared> FolderTree::prepare(ListingRequest& request,
                                                        const ListingSlot::Run& run) {
    // Reading a few hundred children one by one takes milliseconds, stating the whole folder of
    // tens of thousands far longer: its first rows show meanwhile. A folder that gave fewer has
    // been read whole already and waits for its listing, a moment away.
    QList<Listed> first = request.listFirst(request.folder, kFirstRows);
    if (first.size() >= kFirstRows && !run.isCancelled()) {
        QList<Entry> rows = makeEntries(first, request.home ? &*request.home : nullptr, 1);
        first = {};
        fillFromCache(rows, request.cache);
        run.progress(FirstRows{sortEntries(std::move(rows), request.order), request.order,
                               request.cacheRevision});
    }
    const Listing listing = request.list(request.folder);
    if (!listing || run.isCancelled())
        return std::nullopt;
    Prepared prepared;
    prepared.entries =
        makeEntries(*listing, request.home ? &*request.home : nullptr, request.threads);
    fillFromCache(prepared.entries, request.cache);
    prepared.entries = sortEntries(std::move(prepared.entries), request.order, request.threads);
    prepared.rowOfId = FolderEntryModel::indexRows(prepared.entries);
    totalOf(prepared.entries, request.cache, prepared.total, prepared.largest);
    prepared.order = request.order;
    prepared.cacheRevision = request.cacheRevision;
    // The main thread detaches its cache at its next insertion while this copy lives.
    request.cache = {};
    return prepared;
}

void FolderTree::applyFirstRows(FirstRows rows) {
    // An order or cache changed since the rows were made only waits for the whole listing.
    if (!m_listing || rows.order != m_sortOrder || rows.cacheRevision != m_cacheRevision)
        return;
    m_model.setEntries(std::move(rows.entries));
    totalOf(m_model.entries(), m_sizeCache, m_total, m_largest);
    // The rest of the folder is the one measurement outstanding, so that whoever waits for the
    // settled folder waits for it too.
    setMeasuring(1);
    setListing(false);
    emit entriesChanged();
}

void FolderTree::applyListing(std::optional<Prepared> prepared) {
    if (!prepared) {
        // Rows shown early of a folder that then could not be listed go with it.
        if (!m_model.entries().isEmpty()) {
            m_model.setEntries({});
            dropTotal();
            setMeasuring(0);
        }
        setListing(false);
        setError(unreadableText());
        return;
    }
    dropTotal();
    if (prepared->order == m_sortOrder && prepared->cacheRevision == m_cacheRevision) {
        m_model.setEntries(std::move(prepared->entries), std::move(prepared->rowOfId));
        m_total = std::move(prepared->total);
        m_largest = prepared->largest;
    } else {
        // The order or the cache changed while the listing was under way (rare): redo here.
        for (Entry& entry : prepared->entries) {
            if (entry.isDirectory && !entry.isMount) {
                entry.sizeBytes.reset();
                entry.fileCount = 0;
            }
        }
        fillFromCache(prepared->entries, m_sizeCache);
        const bool large = prepared->entries.size() > kSortAtOnce;
        m_model.setEntries(large ? std::move(prepared->entries)
                                 : sortEntries(std::move(prepared->entries), m_sortOrder));
        totalOf(m_model.entries(), m_sizeCache, m_total, m_largest);
        // Many rows show in the order they were made in for the moment the pool sorts them.
        if (large)
            sortInPool(false);
    }
    // The rows before the end of the listing: whoever hears that it ended finds them in place.
    setListing(false);
    emit entriesChanged();
    startMeasuring();
}

void FolderTree::fillFromCache(QList<Entry>& entries, const QHash<QString, Size>& cache) {
    if (cache.isEmpty())
        return;
    for (Entry& entry : entries) {
        if (entry.sizeBytes)
            continue;
        if (const auto it = cache.constFind(entry.id); it != cache.cend()) {
            entry.sizeBytes = it->bytes;
            entry.fileCount = it->files;
        }
    }
}

void FolderTree::startMeasuring() {
    QStringList paths;
    QStringList ids;
    for (const Entry& entry : m_model.entries()) {
        if (!entry.sizeBytes) {
            paths << entry.path;
            ids << entry.id;
        }
    }
    // Also ends the count the first rows left standing.
    setMeasuring(int(paths.size()));
    if (paths.isEmpty())
        return;
    const int workers = workerCount();
    for (const QList<int>& positions : deal(int(paths.size()), workers)) {
        if (positions.isEmpty())
            continue;
        QList<std::pair<QString, QString>> work; // path, id
        work.reserve(positions.size());
        for (int k : positions)
            work.append({paths.at(k), ids.at(k)});
        m_scan.alsoRun([measure = m_tools.measure, work = std::move(work)](const auto& run) {
            for (const auto& [path, id] : work) {
                if (run.isCancelled())
                    return;
                const Size size = measure(path, run.cancel());
                if (run.isCancelled())
                    return;
                run.progress(Measured{id, size});
            }
        });
    }
}

void FolderTree::applyMeasurement(const QString& id, Size size) {
    m_sizeCache.insert(id, size);
    const int row = m_model.rowOf(id);
    if (row < 0)
        return;
    Entry entry = m_model.entries().at(row);
    entry.sizeBytes = size.bytes;
    entry.fileCount = size.files;
    m_total.add(id, size.bytes, size.linked);
    m_largest = std::max(m_largest, size.bytes);
    m_model.setEntry(row, entry);
    // The last size leaves the count at one until the rows are in order.
    if (m_measuring > 1)
        setMeasuring(m_measuring - 1);
    else
        sortWhenMeasured();
    emit entriesChanged();
}

void FolderTree::sortWhenMeasured() {
    sortInPool(true);
}

void FolderTree::sortInPool(bool settles) {
    // Sorting (and copying) tens of thousands of rows would hold the main thread: the pool sorts
    // a copy and hands it back with the rows it was made from, kept shared so that a change of
    // the model meanwhile (a size filled in) shows as a list of its own and the late order is
    // sorted again from the rows then; the rows it replaces are freed there too. A new listing
    // meanwhile keeps its own count. The pool also makes what the model needs to follow the
    // rows (where each went, the row index), so the main thread only swaps them in.
    m_settlePending = m_settlePending || settles;
    ScanJob::runInPool(WorkPool::Computing, [self = QPointer(this), rows = m_model.entries(),
                                             order = m_sortOrder, generation = m_scan.generation(),
                                             request = ++m_sortRequest,
                                             threads = workerCount()]() mutable {
        const std::vector<int> from = sortedRows(rows, order, threads);
        QList<Entry> sorted;
        sorted.reserve(rows.size());
        std::vector<int> newRowOf(from.size());
        for (size_t k = 0; k < from.size(); ++k) {
            sorted.append(rows.at(from[k]));
            newRowOf[size_t(from[k])] = int(k);
        }
        QHash<QString, int> rowOfId = FolderEntryModel::indexRows(sorted);
        ScanJob::deliver(self, [rows = std::move(rows), sorted = std::move(sorted),
                                newRowOf = std::move(newRowOf), rowOfId = std::move(rowOfId), order,
                                generation, request](FolderTree* tree) mutable {
            if (!tree->m_scan.isCurrent(generation) || request != tree->m_sortRequest)
                return;
            if (tree->m_model.entries().constData() != rows.constData() ||
                tree->m_sortOrder != order) {
                tree->sortInPool(false);
                return;
            }
            tree->m_model.reorder(std::move(sorted), newRowOf, std::move(rowOfId));
            ScanJob::runInPool(WorkPool::Computing,
                               [gone = std::move(rows)]() mutable { gone = {}; });
            if (std::exchange(tree->m_settlePending, false))
                tree->setMeasuring(0);
            emit tree->entriesChanged();
        });
    });
}

void FolderTree::setListing(bool listing) {
    if (listing == m_listing)
        return;
    m_listing = listing;
    emit listingChanged(listing);
}

void FolderTree::setMeasuring(int count) {
    if (count == m_measuring)
        return;
    m_measuring = count;
    emit measuringCountChanged(count);
}

void FolderTree::setError(std::optional<QString> error) {
    if (error == m_error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}

void FolderTree::dropTotal() {
    ScanJob::runInPool(WorkPool::Computing,
                       [total = std::exchange(m_total, {})]() mutable { total.clear(); });
    m_largest = 0;
}

void FolderTree::totalOf(const QList<Entry>& entries, const QHash<QString, Size>& cache,
                         FolderSizeTotal& total, qint64& largest) {
    total.clear();
    largest = 0;
    total.reserve(entries.size());
    for (const Entry& entry : entries) {
        if (entry.sizeBytes) {
            const auto cached = cache.constFind(entry.id);
            total.add(entry.id, *entry.sizeBytes,
                      entry.link               ? QList<LinkedFile>{*entry.link}
                      : cached != cache.cend() ? cached->linked
                                               : QList<LinkedFile>());
            largest = std::max(largest, *entry.sizeBytes);
        }
    }
}

QString FolderTree::unreadableText() {
    return FolderBrowserText::unreadableMessage();
}
