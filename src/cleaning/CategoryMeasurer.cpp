#include "cleaning/CategoryMeasurer.h"
#include "platform/NativePath.h"

#include "measuring/WholeSize.h"
#include "platform/DirectoryWalker.h"
#include "platform/DiskUsage.h"
#include "platform/MountRoot.h"
#include "platform/ParallelLoop.h"
#include "platform/WalkRules.h"

#include <algorithm>
#include <iterator>
#include <QDateTime>
#include <QDir>
#include <set>
#include <utility>
#include <vector>

namespace {

using Entry = DirectoryWalker::Entry;
using Action = DirectoryWalker::Action;

// One item a walk listed: its path, what it was, and what moving it frees.
struct Listed {
    QString path;
    ItemIdentity identity;
    qint64 allocatedBytes = 0;
};

Listed listed(const Entry& e) {
    return {e.path(), ItemIdentity::of(e), e.isDirectory() ? 0 : e.allocatedBytes};
}

// What one walker thread gathers: the bytes and files counted, and the items listed.
struct Tally : WholeSize::Tally {
    std::vector<Listed> items;
};

// Where one location's items are reached from: the location itself, or for a location that is
// a file, the folder holding it. Nothing when neither is there as a folder.
std::optional<MeasuredRoot> rootFor(const QString& location) {
    if (std::optional<MeasuredRoot> root = MeasuredRoot::at(location))
        return root;
    const QString clean = QDir::cleanPath(location);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? MeasuredRoot::at(clean.left(slash)) : std::nullopt;
}

// The tallies of one location merged: its items sorted by path, each reached from root (an item
// that does not lie below it, which only a location swapped during the walk gives, is dropped
// with its bytes still counted: the clean would not reach it either).
Measurement merge(PerWorker<Tally>& tallies, int workers, const std::optional<MeasuredRoot>& root) {
    Measurement m;
    std::vector<Listed> items;
    for (int w = 0; w < workers; ++w) {
        Tally& t = tallies.slot(w);
        m.sizeBytes += t.bytes;
        m.fileCount += t.files;
        items.insert(items.end(), std::make_move_iterator(t.items.begin()),
                     std::make_move_iterator(t.items.end()));
    }
    std::sort(items.begin(), items.end(),
              [](const Listed& a, const Listed& b) { return a.path < b.path; });
    for (Listed& item : items) {
        std::optional<MeasuredItem> measured =
            root ? MeasuredItem::below(*root, item.path, item.identity, item.allocatedBytes)
                 : std::nullopt;
        if (measured)
            m.items.append(std::move(*measured));
    }
    return m;
}

void add(Measurement& total, const Measurement& part) {
    total.sizeBytes += part.sizeBytes;
    total.fileCount += part.fileCount;
    total.items += part.items;
}

// One location walked on `threads` threads: `visit` sees each entry with the tally of the worker
// that reached it and answers as a walk's visitor does. The tallies come back merged, the listed
// entries as items of the location.
template <typename Visit>
Measurement tallied(const QString& location, int threads, const CancelToken& cancel, Visit visit) {
    const std::optional<MeasuredRoot> root = rootFor(location);
    const DirectoryWalker walker({threads, true, false}, cancel);
    PerWorker<Tally> tallies(walker.threads());
    walker.walk(location, [&](const Entry& e) { return visit(e, tallies.slot(e.worker)); });
    return merge(tallies, walker.threads(), root);
}

// The same over several locations, added up; a cancel stops before the next location.
template <typename Visit>
Measurement talliedAll(const QStringList& locations, int threads, const CancelToken& cancel,
                       Visit visit) {
    Measurement total;
    for (const QString& location : locations) {
        if (cancel.isCancelled())
            break;
        add(total, tallied(location, threads, cancel, visit));
    }
    return total;
}

// Each location of a row until the measure is cancelled, with its direct entries that hold another
// mount: a clean passes those over, so no figure counts them.
template <typename Each>
void eachLocation(const QStringList& locations, const QList<QByteArray>& mounts,
                  const CancelToken& cancel, Each each) {
    for (const QString& location : locations) {
        if (cancel.isCancelled())
            return;
        each(location, MountRoot::entriesHoldingMounts(location, mounts));
    }
}

void countFile(Tally& t, const Entry& e, bool list) {
    if (!e.repeatLink)
        t.bytes += e.allocatedBytes;
    ++t.files;
    if (list)
        t.items.push_back(listed(e));
}

} // namespace

CategoryMeasurer::CategoryMeasurer(std::shared_ptr<const DiskUsage> diskUsage, Options options)
    : m_du(std::move(diskUsage)), m_options(std::move(options)) {
    if (!m_options.mountPoints)
        m_options.mountPoints = &MountRoot::systemMountPoints;
    for (const QString& p : m_options.protectedPaths) {
        std::string encoded = NativePath::encode(p).toStdString();
        while (encoded.size() > 1 && encoded.back() == '/')
            encoded.pop_back();
        m_protected.push_back(std::move(encoded));
    }
}

int CategoryMeasurer::threads() const {
    return m_options.threads > 0 ? m_options.threads : ParallelLoop::flatThreads();
}

const QStringList& CategoryMeasurer::neverEnteredFolderNames() {
    static const QStringList names = {
        QStringLiteral("Library"),     QStringLiteral("Applications"), QStringLiteral("Pictures"),
        QStringLiteral("Movies"),      QStringLiteral("Music"),        QStringLiteral(".git"),
        QStringLiteral(".svn"),        QStringLiteral("Pods"),         QStringLiteral("build"),
        QStringLiteral("DerivedData"), QStringLiteral("Carthage")};
    return names;
}

bool CategoryMeasurer::matchesExtension(const QString& fileName, const QStringList& extensions) {
    const QString lower = fileName.toLower();
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? lower.mid(dot + 1) : QString();
    for (const QString& ext : extensions) {
        if (!extension.isEmpty() && extension == ext)
            return true;
        if (lower.endsWith(QLatin1Char('.') + ext))
            return true;
    }
    return false;
}

bool CategoryMeasurer::matchesPrefix(const QString& fileName, const QStringList& lowerPrefixes) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = (dot > 0 ? fileName.left(dot) : fileName).toLower();
    return std::any_of(lowerPrefixes.begin(), lowerPrefixes.end(),
                       [&](const QString& p) { return stem.startsWith(p); });
}

qint64 CategoryMeasurer::cutoffFor(int olderThanDays, qint64 nowSeconds) {
    return nowSeconds - qint64(olderThanDays) * 86400;
}

Measurement CategoryMeasurer::measure(const CleanCategory& category,
                                      const CancelToken& cancel) const {
    // Checked before any walk starts: a search of the home for *.log files finds the user's
    // own, as surely as emptying the home would take them.
    if (std::optional<ContentsRefusal> refusal =
            m_options.guard.check(category.locations, category.searchesUserFolders)) {
        Measurement refused;
        refused.refusal = std::move(refusal);
        return refused;
    }
    switch (category.measuringMode()) {
    case CleanCategory::MeasuringMode::FolderSearch:
        return withoutKept(category, findFolders(category, cancel), cancel);
    case CleanCategory::MeasuringMode::FileSearch:
        return withoutKept(category, oldFiles(category, cancel), cancel);
    case CleanCategory::MeasuringMode::QuickSize:
        return withoutKept(category, quickMeasure(category, cancel), cancel);
    case CleanCategory::MeasuringMode::FullWalk:
        break;
    }
    return withoutKept(category, measureTree(category, cancel), cancel);
}

namespace {

// True when folder/name is one of the protected folders, or (holding) lies above one.
bool isProtected(const std::vector<std::string>& protectedPaths, const Entry& e,
                 bool holding = false) {
    for (const std::string& p : protectedPaths) {
        const size_t f = e.folder.size();
        const bool slash = f > 0 && e.folder.back() == '/';
        const size_t sep = slash ? 0 : 1;
        const size_t end = f + sep + e.name.size();
        const bool sized = p.size() == end || (holding && p.size() > end && p[end] == '/');
        if (sized && p.compare(0, f, e.folder) == 0 && (slash || p[f] == '/') &&
            p.compare(f + sep, e.name.size(), e.name) == 0)
            return true;
    }
    return false;
}

} // namespace

QList<MeasuredItem> CategoryMeasurer::find(const CleanCategory& category,
                                           const CancelToken& cancel) const {
    if (m_options.guard.check(category.locations, category.searchesUserFolders))
        return {};
    if (category.measuringMode() == CleanCategory::MeasuringMode::FolderSearch)
        return foundFolders(category, cancel);
    return measure(category, cancel).items;
}

QList<MeasuredItem> CategoryMeasurer::foundFolders(const CleanCategory& category,
                                                   const CancelToken& cancel) const {
    const int limit = category.maxSearchDepth.value_or(6);
    std::vector<std::string> sought;
    for (const QString& n : category.matchFolderNames)
        sought.push_back(NativePath::encode(n).toStdString());
    std::vector<std::string> never;
    for (const QString& n : neverEnteredFolderNames())
        never.push_back(NativePath::encode(n).toStdString());
    auto isIn = [](const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const QList<QByteArray> mounts = m_options.mountPoints();

    QList<MeasuredItem> found;
    for (const QString& location : category.locations) {
        if (cancel.isCancelled())
            break;
        Measurement folders =
            tallied(location, threads(), cancel, [&](const Entry& e, Tally& listedHere) {
                if (e.depth == 0)
                    return Action::Continue;
                if (e.isHidden() || e.depth > limit || isIn(never, e.name))
                    return Action::SkipChildren;
                if (!e.isDirectory())
                    return Action::Continue;
                if (isIn(sought, e.name)) {
                    listedHere.items.push_back(listed(e));
                    return Action::SkipChildren;
                }
                if (WalkRules::isPackageName(e.name) || isProtected(m_protected, e))
                    return Action::SkipChildren;
                return Action::Continue;
            });
        for (MeasuredItem& item : folders.items) {
            const QString folder = item.path();
            // The Trash leaves a folder with another one mounted in it where it is.
            if (!MountRoot::entriesHoldingMounts(folder, mounts).empty() ||
                MountRoot::isPath(NativePath::encode(folder)))
                continue;
            found.append(std::move(item));
        }
    }
    return found;
}

Measurement CategoryMeasurer::findFolders(const CleanCategory& category,
                                          const CancelToken& cancel) const {
    Measurement total;
    for (MeasuredItem& item : foundFolders(category, cancel)) {
        if (cancel.isCancelled())
            break;
        const QString folder = item.path();
        if (category.quickSize) {
            item.allocatedBytes = duSize(folder, cancel);
            total.fileCount += 1;
        } else {
            const FolderSize size = allocatedSize(folder, cancel);
            item.allocatedBytes = size.bytes;
            total.fileCount += size.files;
        }
        total.sizeBytes += item.allocatedBytes;
        total.items.append(std::move(item));
    }
    return total;
}

Measurement CategoryMeasurer::oldFiles(const CleanCategory& category,
                                       const CancelToken& cancel) const {
    QStringList extensions;
    for (const QString& e : category.fileExtensions)
        extensions.append(e.toLower());
    QStringList prefixes;
    for (const QString& p : category.matchNamePrefixes)
        prefixes.append(p.toLower());
    const std::optional<qint64> cutoff =
        category.olderThanDays ? std::optional<qint64>(cutoffFor(
                                     *category.olderThanDays, QDateTime::currentSecsSinceEpoch()))
                               : std::nullopt;
    const std::optional<int> maxDepth = category.maxSearchDepth;

    return talliedAll(category.locations, threads(), cancel, [&](const Entry& e, Tally& tally) {
        if (e.depth == 0) {
            // A location that is a file was named for what it is: no name test.
            if (e.isFile() && !(cutoff && lastOpened(e.accessTime, e.modifyTime) > *cutoff))
                countFile(tally, e, true);
            return Action::Continue;
        }
        if (e.isHidden() || (maxDepth && e.depth > *maxDepth))
            return Action::SkipChildren;
        if (e.isDirectory()) {
            if (WalkRules::isPackageName(e.name) || isProtected(m_protected, e))
                return Action::SkipChildren;
            return Action::Continue;
        }
        if (!e.isFile())
            return Action::Continue;
        const QString name = e.fileName();
        if (!matchesExtension(name, extensions))
            return Action::Continue;
        if (!prefixes.isEmpty() && !matchesPrefix(name, prefixes))
            return Action::Continue;
        if (cutoff && lastOpened(e.accessTime, e.modifyTime) > *cutoff)
            return Action::Continue;
        countFile(tally, e, true);
        return Action::Continue;
    });
}

Measurement CategoryMeasurer::quickMeasure(const CleanCategory& category,
                                           const CancelToken& cancel) const {
    Measurement total;
    eachLocation(category.locations, m_options.mountPoints(), cancel,
                 [&](const QString& location, const std::set<std::string>& held) {
                     // The entries a clean would move out of it, listed with the blocks of the
                     // location itself (the clean leaves those behind) and of whatever another
                     // mount holds.
                     qint64 kept = 0;
                     bool isFolder = false;
                     std::vector<QString> heldPaths;
                     Measurement entries =
                         tallied(location, 1, cancel, [&](const Entry& e, Tally& t) {
                             if (e.depth == 0) {
                                 isFolder = e.isDirectory();
                                 if (isFolder)
                                     kept += e.allocatedBytes;
                                 else
                                     t.items.push_back(listed(e));
                                 return Action::Continue;
                             }
                             if (held.count(std::string(e.name))) {
                                 heldPaths.push_back(e.path());
                                 return Action::SkipChildren;
                             }
                             t.items.push_back(listed(e));
                             return Action::SkipChildren;
                         });
                     if (entries.items.isEmpty())
                         return;
                     if (!isFolder) {
                         total.sizeBytes += duSize(location, cancel);
                         total.fileCount += 1;
                         total.items += entries.items;
                         return;
                     }
                     // The tool's figure for the location counts its own blocks too, and those of
                     // entries the clean leaves: neither is freed.
                     for (const QString& path : heldPaths)
                         kept += duSize(path, cancel);
                     total.sizeBytes += std::max<qint64>(duSize(location, cancel) - kept, 0);
                     total.fileCount += int(entries.items.size());
                     total.items += entries.items;
                 });
    return total;
}

Measurement CategoryMeasurer::measureTree(const CleanCategory& category,
                                          const CancelToken& cancel) const {
    const bool aged = category.olderThanDays.has_value();
    const qint64 cutoff =
        aged ? cutoffFor(*category.olderThanDays, QDateTime::currentSecsSinceEpoch()) : 0;

    if (!aged) {
        // The clean empties each location whole, packages and links included, and passes over
        // only what is or holds a protected folder or another mount: the figure is what it will
        // take. The location's direct entries are what it acts on.
        Measurement total;
        eachLocation(
            category.locations, m_options.mountPoints(), cancel,
            [&](const QString& location, const std::set<std::string>& held) {
                const qsizetype rootLength = NativePath::encode(QDir::cleanPath(location)).size();
                int keptDepth = 0;
                for (const QString& pattern : category.keptBelow)
                    keptDepth = std::max(keptDepth, int(pattern.count(QLatin1Char('/'))) + 1);
                // Where an entry stands against what the row keeps, by its names below the location
                // (parent: those of the folder holding it); nothing deeper than a pattern reaches
                // is.
                const auto kept = [&](const Entry& e, bool parent) {
                    if (e.depth - (parent ? 1 : 0) > keptDepth)
                        return CleanCategory::Kept::No;
                    const QString below =
                        NativePath::decode(QByteArray(e.folder.data(), qsizetype(e.folder.size()))
                                               .mid(rootLength + 1));
                    QStringList names = below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
                    if (!parent)
                        names.append(e.fileName());
                    return category.keeps(names);
                };
                add(total, tallied(location, threads(), cancel, [&](const Entry& e, Tally& t) {
                        if (e.depth == 0) {
                            if (!e.isDirectory()) {
                                WholeSize::add(t, e);
                                t.items.push_back(listed(e));
                            }
                            return Action::Continue;
                        }
                        if (e.isMount() || (e.depth == 1 && held.count(std::string(e.name))))
                            return Action::SkipChildren;
                        if (e.isDirectory() && isProtected(m_protected, e, true))
                            return Action::SkipChildren;
                        // What the row keeps stays, and so do the folders holding it: neither
                        // counts, and what else those folders hold is taken entry by entry.
                        const CleanCategory::Kept state = kept(e, false);
                        if (state == CleanCategory::Kept::Itself)
                            return Action::SkipChildren;
                        if (state == CleanCategory::Kept::Holds)
                            return Action::Continue;
                        if (e.depth == 1 || kept(e, true) == CleanCategory::Kept::Holds)
                            t.items.push_back(listed(e));
                        WholeSize::add(t, e);
                        return Action::Continue;
                    }));
            });
        return total;
    }
    // Aged rows move the listed files one by one; a package is not taken apart.
    return talliedAll(category.locations, threads(), cancel, [&](const Entry& e, Tally& tally) {
        if (e.isDirectory()) {
            if (e.depth > 0 && (WalkRules::isPackageName(e.name) || isProtected(m_protected, e)))
                return Action::SkipChildren;
            return Action::Continue;
        }
        if (!e.isFile())
            return Action::Continue;
        if (lastOpened(e.accessTime, e.modifyTime) > cutoff)
            return Action::Continue;
        countFile(tally, e, true);
        return Action::Continue;
    });
}

qint64 CategoryMeasurer::duSize(const QString& path, const CancelToken& cancel) const {
    return m_du ? m_du->sizeOf(path, cancel) : 0;
}

CategoryMeasurer::FolderSize CategoryMeasurer::allocatedSize(const QString& folder,
                                                             const CancelToken& cancel) const {
    return WholeSize::of(folder, threads(), cancel);
}
