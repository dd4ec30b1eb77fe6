#include "cleaning/CategoryCleaner.h"

#include "cleaning/CategoryMeasurer.h"
#include "cleaning/CleanerPaneText.h"
#include "platform/DirectoryWalker.h"
#include "platform/ItemActor.h"
#include "platform/MountRoot.h"

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <sys/stat.h>
#include <vector>

namespace {

// Whether an item of a row cleaned item by item, the object measured, whose status is st as its
// folder holds it now, still qualifies for its row: a found folder still a folder, a file still
// a regular file, and for aged rows still not opened since the cut-off (opening changes no
// identity).
bool stillQualifies(const CleanCategory& row, const struct stat& st, qint64 nowSeconds) {
    const bool folders = row.measuringMode() == CleanCategory::MeasuringMode::FolderSearch;
    if (folders ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return false;
    if (row.olderThanDays && !folders) {
        const qint64 cutoff = CategoryMeasurer::cutoffFor(*row.olderThanDays, nowSeconds);
        if (CategoryMeasurer::lastOpened(st.st_atim.tv_sec, st.st_mtim.tv_sec) > cutoff)
            return false;
    }
    return true;
}

void addUp(CleanResult& total, const ItemActor::Result& part) {
    total.freedBytes += part.freedBytes;
    total.cleaned += part.actedCount;
    total.failures += part.failures;
    total.leftMounted += part.leftMounted;
}

} // namespace

CategoryCleaner::CategoryCleaner(std::shared_ptr<Trash> trash,
                                 std::shared_ptr<const CategoryMeasure> measure,
                                 QStringList protectedPaths, ContentsGuard guard)
    : m_trash(std::move(trash)), m_measure(std::move(measure)), m_guard(std::move(guard)) {
    Q_ASSERT(m_measure);
    for (const QString& p : protectedPaths)
        m_protected.append(QDir::cleanPath(p));
}

const QString& CategoryCleaner::trashCategoryId() {
    static const QString id = QStringLiteral("trash");
    return id;
}

QString CategoryCleaner::failureLine(const QString& path, const QString& reason) {
    return ItemActor::failureLine(QFileInfo(path).fileName(), reason);
}

bool CategoryCleaner::isProtectedOrHoldsProtected(const QString& path) const {
    const QString p = QDir::cleanPath(path);
    return std::any_of(m_protected.begin(), m_protected.end(), [&](const QString& prot) {
        return prot == p || prot.startsWith(p + QLatin1Char('/'));
    });
}

QSet<QString> CategoryCleaner::appearedSince(const CleanCategory& row,
                                             const QSet<std::pair<quint64, quint64>>& known,
                                             const QSet<QString>& stayed) const {
    QSet<QString> appeared;
    const auto consider = [&](const QString& path, quint64 device, quint64 inode) {
        if (!known.contains({device, inode}) && !stayed.contains(path) &&
            !isProtectedOrHoldsProtected(path))
            appeared.insert(path);
    };
    if (row.cleansFoundItems()) {
        for (const MeasuredItem& item : m_measure->find(row))
            consider(item.path(), item.identity.device, item.identity.inode);
        return appeared;
    }
    const DirectoryWalker walker;
    const QList<QByteArray> mounts = MountRoot::systemMountPoints();
    for (const QString& location : row.locations) {
        // What the measure leaves out as a clean must leave it does not count.
        const std::set<std::string> held = MountRoot::entriesHoldingMounts(location, mounts);
        // Read only to count, as the measure read it: never acted on.
        walker.list(location, [&](const DirectoryWalker::Entry& e) {
            if (e.depth == 0 || held.count(std::string(e.name)) ||
                row.keeps({e.fileName()}) != CleanCategory::Kept::No)
                return e.depth == 0 ? DirectoryWalker::Action::Continue
                                    : DirectoryWalker::Action::SkipChildren;
            consider(QDir::cleanPath(e.path()), e.device, e.inode);
            return DirectoryWalker::Action::SkipChildren;
        });
    }
    return appeared;
}

CleanResult CategoryCleaner::clean(const QList<CleanCategory>& table,
                                   const QSet<QString>& ids) const {
    QList<CleanCategory> rows;
    for (const CleanCategory& row : table) {
        if (row.removable && ids.contains(row.id))
            rows.append(row);
    }
    std::stable_partition(rows.begin(), rows.end(),
                          [](const CleanCategory& row) { return row.id == trashCategoryId(); });

    CleanResult result;
    const ItemActor actor(m_trash);
    // Every item moved in one act, so an item listed by two rows, or lying in a folder another
    // row moves, goes once; rowOf tells which row listed each, for its rule.
    QList<MeasuredItem> moves;
    std::vector<const CleanCategory*> rowOf;
    QList<const CleanCategory*> cleaned;
    // What the clean knows of: every object it was to move, wherever it is now (still in place,
    // or in the Trash's own folder, which the Trash row looks in), and the Trash row's items it
    // could not erase. An item it erased is gone, and its inode free for anything new.
    QSet<std::pair<quint64, quint64>> known;
    QSet<QString> stayed;
    const auto keep = [&](const QList<MeasuredItem>& items, const ItemActor::Result& r,
                          bool erased) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            const bool went = r.acted.value(i);
            if (!erased || !went)
                known.insert({items.at(i).identity.device, items.at(i).identity.inode});
            if (!r.reasons.value(i).isEmpty())
                stayed.insert(items.at(i).path());
        }
    };
    for (const CleanCategory& row : std::as_const(rows)) {
        if (const std::optional<ContentsRefusal> refusal =
                m_guard.check(row.locations, row.searchesUserFolders)) {
            result.failures.append(failureLine(QDir::cleanPath(refusal->location),
                                               CleanerPaneText::refusalReason(*refusal)));
            continue;
        }
        QList<MeasuredItem> items;
        for (const MeasuredItem& item : row.items)
            if (!isProtectedOrHoldsProtected(item.path()))
                items.append(item);
        cleaned.append(&row);
        if (row.id == trashCategoryId()) {
            const ItemActor::Result erased = actor.erase(items);
            keep(items, erased, true);
            addUp(result, erased);
            continue;
        }
        for (const MeasuredItem& item : std::as_const(items)) {
            moves.append(item);
            rowOf.push_back(row.cleansFoundItems() ? &row : nullptr);
        }
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    ItemActor::Options options;
    options.vet = [&](qsizetype index, const struct stat& st) {
        const CleanCategory* found = rowOf.at(size_t(index));
        return !found || stillQualifies(*found, st, now) ? QString()
                                                         : ActingText::changedSinceMeasured();
    };
    const ItemActor::Result moved = actor.moveToTrash(moves, options);
    keep(moves, moved, false);
    addUp(result, moved);
    QSet<QString> appeared;
    for (const CleanCategory* row : std::as_const(cleaned))
        appeared.unite(appearedSince(*row, known, stayed));
    result.leftNew = int(appeared.size());
    return result;
}
