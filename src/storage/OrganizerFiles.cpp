#include "storage/OrganizerFiles.h"
#include "platform/ItemActor.h"
#include "platform/NativePath.h"
#include "storage/OrganizerKinds.h"
#include "storage/OrganizerMoveAt.h"
#include "storage/OrganizerText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace OrganizerFiles {

using namespace OrganizerMoveAt;

namespace {

bool lstatPath(const QString& path, struct stat* st) {
    return ::lstat(native(path).constData(), st) == 0;
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString lastComponent(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isClean(const QString& path) {
    return path.startsWith(QLatin1Char('/')) && QDir::cleanPath(path) == path;
}

// A name split as the renamed form builds on it: "<base>" and ".<ext>"; a leading dot is part of
// the name, not an extension.
std::pair<QString, QString> splitName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && dot + 1 < fileName.size();
    return hasExtension ? std::pair(fileName.left(dot), fileName.mid(dot))
                        : std::pair(fileName, QString());
}

// `placed` is fileName, or its renamed form "<base> N.<ext>" with N ≥ 2 written plainly.
bool isPlacedName(const QString& fileName, const QString& placed) {
    if (placed == fileName)
        return true;
    const auto [base, extension] = splitName(fileName);
    const qsizetype fixed = base.size() + 1 + extension.size();
    if (placed.size() <= fixed || !placed.startsWith(base + QLatin1Char(' ')) ||
        !placed.endsWith(extension))
        return false;
    const QString number = placed.mid(base.size() + 1, placed.size() - fixed);
    if (number.startsWith(QLatin1Char('0')))
        return false;
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    return number.toLongLong(&ok) >= 2 && ok;
}

// A run's move taken apart: the tidied folder, the source's name, its kind folder and the name
// it has there. Empty when the paths do not have that shape.
struct Shape {
    QString folder;
    QString name;
    QString kind;
    QString placed;
};

std::optional<Shape> shapeOf(const QString& from, const QString& to) {
    if (!isClean(from) || !isClean(to))
        return std::nullopt;
    Shape shape;
    shape.folder = parentOf(from);
    shape.name = lastComponent(from);
    if (shape.name.isEmpty() || shape.name.startsWith(QLatin1Char('.')) ||
        shape.folder == QLatin1String("/"))
        return std::nullopt;
    QString prefix;
    for (const QString& kind : OrganizerKinds::foldersOf(shape.name)) {
        const QString candidate = shape.folder + QLatin1Char('/') + kind + QLatin1Char('/');
        if (to.startsWith(candidate)) {
            shape.kind = kind;
            prefix = candidate;
        }
    }
    if (prefix.isEmpty())
        return std::nullopt;
    shape.placed = to.mid(prefix.size());
    if (shape.placed.contains(QLatin1Char('/')) || !isPlacedName(shape.name, shape.placed))
        return std::nullopt;
    return shape;
}

qint64 cutoffSecs(const Rules& rules) {
    return rules.now.toSecsSinceEpoch() - qint64(rules.leaveRecentDays) * 86400;
}

// Changed after the cutoff, to the nanosecond.
bool isRecent(const struct stat& st, qint64 cutoff) {
    return qint64(st.st_mtim.tv_sec) > cutoff ||
           (qint64(st.st_mtim.tv_sec) == cutoff && st.st_mtim.tv_nsec > 0);
}

// Why the file at from may not go now under the rules; empty when it may.
QString ruleProblem(const struct stat& st, const Rules& rules) {
    if (!S_ISREG(st.st_mode))
        return outsideRulesReason();
    if (isRecent(st, cutoffSecs(rules)))
        return recentSkipReason(rules.leaveRecentDays);
    return QString();
}

// One entry of a folder's top level: its name (as text and as the system's bytes) and its status
// as the folder holds it, when that could be read.
struct Listed {
    QString name;
    QByteArray bytes;
    std::optional<struct stat> st;
};

// The top level of the folder `root` names, read through one descriptor of it, and only while
// that is the folder measured; hidden entries left out, sorted by name. False when the folder
// cannot be listed or is another folder by now.
bool listFolder(const MeasuredRoot& root, QList<Listed>* entries) {
    const Fd folder(openFolder(root.path));
    struct stat st;
    if (!folder || ::fstat(folder.get(), &st) != 0 || quint64(st.st_dev) != root.device ||
        quint64(st.st_ino) != root.inode)
        return false;
    const int listing = ::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        Listed listed{NativePath::decode(QByteArray(entry->d_name)), QByteArray(entry->d_name),
                      std::nullopt};
        if (::fstatat(folder.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            listed.st = st;
        entries->append(std::move(listed));
    }
    ::closedir(dir);
    std::sort(entries->begin(), entries->end(),
              [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return true;
}

// The planned file reached again as the preview found it, with the organizer's reasons for one
// that is not: gone, or changed since the preview (another file by that name, or its folder
// another folder or reached another way).
ItemActor::Reached reachPreviewed(const MeasuredItem& measured, const QString& sourcePath) {
    ItemActor::Reached reached;
    if (measured.root.path.isEmpty() || measured.path() != sourcePath) {
        reached.refusal = OrganizerText::changedSincePreview();
        return reached;
    }
    reached = ItemActor::reach(measured);
    if (reached.why == ItemActor::Reached::Why::Gone)
        reached.refusal = QStringLiteral("Already gone.");
    else if (reached.changed())
        reached.refusal = OrganizerText::changedSincePreview();
    return reached;
}

} // namespace

bool isInside(const QString& root, const QString& path) {
    const QString r = QDir::cleanPath(root);
    const QString p = QDir::cleanPath(path);
    if (r.isEmpty() || p.isEmpty())
        return false;
    if (p == r)
        return true;
    return p.startsWith(r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/'));
}

bool isSafelyInside(const QString& root, const QString& path) {
    if (!isClean(path) || !isClean(root) || !isInside(root, path))
        return false;
    // Every existing folder between root and path must be a real folder.
    const QString base = root == QLatin1String("/") ? QString() : root;
    const QStringList below = path.mid(base.size() + 1).split(QLatin1Char('/'));
    QString walk = base;
    for (qsizetype i = 0; i + 1 < below.size(); ++i) {
        walk += QLatin1Char('/') + below.at(i);
        struct stat st;
        if (!lstatPath(walk, &st))
            return true; // what follows does not exist either
        if (!S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

bool exists(const QString& path) {
    struct stat st;
    return lstatPath(path, &st);
}

QString kindFolderTakenReason(const QString& kind) {
    return QStringLiteral("A file named “") + kind +
           QStringLiteral("” is where its folder would go.");
}

QString kindFolderLinkReason(const QString& kind) {
    return QStringLiteral("“") + kind +
           QStringLiteral("” is a link to another place, so nothing is moved into it.");
}

QString moveProblem(const Bounds& bounds, const QString& from, const QString& to) {
    // Checked first: the bounds refuse such a destination too, but not for being outside home.
    struct stat st;
    const QString parent = parentOf(to);
    if (isInside(bounds.home, parent) && lstatPath(parent, &st) && !S_ISDIR(st.st_mode) &&
        !S_ISLNK(st.st_mode))
        return kindFolderTakenReason(lastComponent(parent));
    if (!bounds.holds(from) || !bounds.holds(to))
        return QStringLiteral("Outside your home folder.");
    return QString();
}

QString folderProblem(const QString& home, const QString& folder) {
    if (!isSafelyInside(home, folder))
        return QStringLiteral("Outside your home folder.");
    return QString();
}

bool Bounds::holds(const QString& path) const {
    if (!isClean(path) || !isInside(home, path))
        return false;
    if (isSafelyInside(home, path))
        return true;
    for (const QString& folder : folders)
        if (folder != path && isInside(folder, path) && folderProblem(home, folder).isEmpty() &&
            isSafelyInside(folder, path))
            return true;
    return false;
}

QString partialPath(const QString& path) {
    return parentOf(path) + QStringLiteral("/.") + lastComponent(path) +
           QStringLiteral(".pendrel-part");
}

QString uniqueDestination(const QString& candidate, const QString& fileName, QSet<QString>& taken) {
    const QString folder = parentOf(candidate);
    const auto [base, extension] = splitName(fileName);
    QString path = candidate;
    for (qint64 n = 2; taken.contains(path) || exists(path); ++n)
        path = folder + QLatin1Char('/') + base + QLatin1Char(' ') + QString::number(n) + extension;
    taken.insert(path);
    return path;
}

bool isRunMove(const QString& from, const QString& to, const QStringList& folders) {
    const std::optional<Shape> shape = shapeOf(from, to);
    return shape && folders.contains(shape->folder);
}

QString outsideRulesReason() {
    return QStringLiteral("Not within the current rules.");
}

QString notARunMove(const QString& path) {
    return path + QStringLiteral(": not a move the organizer makes");
}

OrganizerPlan buildPlan(const Bounds& bounds, const Rules& rules) {
    OrganizerPlan plan;
    const qint64 cutoff = cutoffSecs(rules);
    QSet<QString> taken;
    // A folder the user's folders name twice (the Desktop set to Downloads, or a link to it) is
    // planned once, under the first name that may be tidied.
    QSet<std::pair<quint64, quint64>> planned;
    for (const QString& root : rules.folders) {
        const std::optional<MeasuredRoot> measured = MeasuredRoot::at(root);
        if (!measured || planned.contains({measured->device, measured->inode}))
            continue;
        // The moves' own rule, applied to the whole folder: what could never be moved is not
        // offered.
        if (const QString problem = folderProblem(bounds.home, root); !problem.isEmpty()) {
            plan.skipped.append({lastComponent(root), problem});
            continue;
        }
        QList<Listed> entries;
        if (!listFolder(*measured, &entries))
            continue;
        planned.insert({measured->device, measured->inode});
        for (const Listed& entry : std::as_const(entries)) {
            const QString& name = entry.name;
            const QString path = root + QLatin1Char('/') + name;
            if (!entry.st || !S_ISREG(entry.st->st_mode)) {
                plan.skipped.append({name, folderSkipReason()});
                continue;
            }
            if (isRecent(*entry.st, cutoff)) {
                plan.skipped.append({name, recentSkipReason(rules.leaveRecentDays)});
                continue;
            }
            const QString kind = OrganizerKinds::folderOf(name);
            const QString destination = uniqueDestination(
                root + QLatin1Char('/') + kind + QLatin1Char('/') + name, name, taken);
            if (destination == path)
                continue;
            if (const QString problem = moveProblem(bounds, path, destination);
                !problem.isEmpty()) {
                // A kind folder that is a link is what the user can fix: the preview names it.
                struct stat kindFolder;
                const bool linked =
                    lstatPath(parentOf(destination), &kindFolder) && S_ISLNK(kindFolder.st_mode);
                plan.skipped.append({name, linked ? kindFolderLinkReason(kind) : problem});
                continue;
            }
            const qint64 blocks = qint64(entry.st->st_blocks) * 512;
            plan.moves.append(OrganizerMove{
                path, path, destination, name, blocks, moveReason(kind), true,
                MeasuredItem{*measured, entry.bytes, ItemIdentity::of(*entry.st), blocks}});
        }
    }
    std::stable_sort(
        plan.moves.begin(), plan.moves.end(),
        [](const OrganizerMove& a, const OrganizerMove& b) { return a.sizeBytes > b.sizeBytes; });
    return plan;
}

QString copyThenRemove(const QString& from, const QString& to) {
    const Fd fromDir(openFolder(parentOf(from))), toDir(openFolder(parentOf(to)));
    if (!fromDir || !toDir)
        return systemReason(errno);
    return copyThenRemoveAt(fromDir.get(), native(lastComponent(from)), toDir.get(),
                            native(lastComponent(to)));
}

QString moveNoReplace(const QString& from, const QString& to) {
    const Fd fromDir(openFolder(parentOf(from))), toDir(openFolder(parentOf(to)));
    if (!fromDir || !toDir)
        return systemReason(errno);
    return moveNoReplaceAt(fromDir.get(), native(lastComponent(from)), toDir.get(),
                           native(lastComponent(to)));
}

Outcome checkMove(const OrganizerMove& move, const Bounds& bounds, const Rules& rules) {
    if (const QString problem = moveProblem(bounds, move.sourcePath, move.destinationPath);
        !problem.isEmpty())
        return {std::nullopt, problem};
    if (!isRunMove(move.sourcePath, move.destinationPath, rules.folders))
        return {std::nullopt, outsideRulesReason()};
    const ItemActor::Reached reached = reachPreviewed(move.measured, move.sourcePath);
    if (!reached.ok())
        return {std::nullopt, reached.refusal};
    if (const QString problem = ruleProblem(reached.st, rules); !problem.isEmpty())
        return {std::nullopt, problem};
    QStringList created;
    const QString parent = parentOf(move.destinationPath);
    if (!exists(parent))
        created.append(parent);
    const MeasuredRoot& root = move.measured.root;
    return {OrganizerCompletedMove{
                move.sourcePath, move.destinationPath, created,
                OrganizerPlacement{root.device, root.inode, root.viaLink, move.measured.identity}},
            QString()};
}

QString carryOut(const OrganizerCompletedMove& move, const MeasuredItem& measured,
                 const Rules& rules) {
    const std::optional<Shape> shape = shapeOf(move.sourcePath, move.destinationPath);
    if (!shape || !rules.folders.contains(shape->folder))
        return outsideRulesReason();
    // The file as it is now, reached through its folder as the preview found it.
    const ItemActor::Reached reached = reachPreviewed(measured, move.sourcePath);
    if (!reached.ok())
        return reached.refusal;
    if (const QString problem = ruleProblem(reached.st, rules); !problem.isEmpty())
        return problem;
    const int folder = reached.folder.get();
    const QByteArray kind = native(shape->kind);
    if (!move.createdDirectories.isEmpty() && ::mkdirat(folder, kind.constData(), 0777) != 0 &&
        errno != EEXIST)
        return systemReason(errno);
    const Fd kindDir(openBelow(folder, kind));
    if (!kindDir)
        return errno == ELOOP || errno == ENOTDIR ? QStringLiteral("Outside your home folder.")
                                                  : systemReason(errno);
    // Another program may give the name another file between the check and the rename: what
    // arrived must be the file measured, or it goes back where it was.
    struct stat kindSt;
    if (::fstat(kindDir.get(), &kindSt) != 0)
        return systemReason(errno);
    return moveCheckedAt(
        folder, reached.name, kindDir.get(), native(shape->placed),
        [&measured, &kindSt](const struct stat& arrived) {
            return isRecordedFile(measured.identity, measured.root.device, quint64(kindSt.st_dev),
                                  arrived);
        },
        OrganizerText::changedSincePreview());
}

Outcome moveOne(const OrganizerMove& move, const Bounds& bounds, const Rules& rules) {
    Outcome outcome = checkMove(move, bounds, rules);
    if (!outcome.moved)
        return outcome;
    if (const QString failure = carryOut(*outcome.moved, move.measured, rules); !failure.isEmpty())
        return {std::nullopt, failure};
    return outcome;
}

std::optional<QString> undoMove(const OrganizerCompletedMove& move, const QString& journalHome,
                                const Bounds& bounds) {
    const auto inside = [&](const QString& path) {
        return isInside(journalHome, path) && bounds.holds(path);
    };
    if (!isClean(journalHome) || !isInside(bounds.home, journalHome) || !inside(move.sourcePath) ||
        !inside(move.destinationPath))
        return move.destinationPath + QStringLiteral(": outside home");
    const std::optional<Shape> shape = shapeOf(move.sourcePath, move.destinationPath);
    if (!shape || !bounds.folders.contains(shape->folder))
        return notARunMove(move.destinationPath);
    const QString placedName = lastComponent(move.destinationPath);
    const auto failed = [&placedName](const QString& reason) {
        return placedName + QStringLiteral(": ") + reason;
    };
    // Nothing is moved that cannot be checked: a record without the file placed moves nothing.
    const auto changed = [&failed] { return failed(OrganizerText::changedSinceOrganized()); };
    if (!move.placed)
        return changed();
    const OrganizerPlacement& placement = *move.placed;
    const Fd folder(openTidied(shape->folder, placement));
    if (!folder)
        return errno == ENOENT || errno == ELOOP || errno == ENOTDIR || errno == ESTALE
                   ? changed()
                   : failed(systemReason(errno));
    const QByteArray kind = native(shape->kind), placed = native(shape->placed),
                     name = native(shape->name);
    const Fd kindDir(openBelow(folder.get(), kind));
    struct stat kindSt, st;
    if (!kindDir || ::fstat(kindDir.get(), &kindSt) != 0)
        return errno == ENOENT ? move.destinationPath + QStringLiteral(": already moved")
               : errno == ELOOP || errno == ENOTDIR ? changed()
                                                    : failed(systemReason(errno));
    if (::fstatat(kindDir.get(), placed.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? move.destinationPath + QStringLiteral(": already moved")
                               : failed(systemReason(errno));
    const auto isPlaced = [&placement, &kindSt](const struct stat& found) {
        return isRecordedFile(placement.file, placement.folderDevice, quint64(kindSt.st_dev),
                              found);
    };
    if (!isPlaced(st))
        return changed();
    // What arrives must be the file placed (the name may change hands meanwhile), or it goes back.
    if (const QString failure = moveCheckedAt(kindDir.get(), placed, folder.get(), name, isPlaced,
                                              OrganizerText::changedSinceOrganized());
        !failure.isEmpty())
        return failed(failure);
    // Only the kind folder was ever created for a move; it is left in place when anything has
    // been put into it since, or when its name now holds another folder.
    struct stat atName;
    if (move.createdDirectories.contains(shape->folder + QLatin1Char('/') + shape->kind) &&
        ::fstatat(folder.get(), kind.constData(), &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
        atName.st_dev == kindSt.st_dev && atName.st_ino == kindSt.st_ino)
        ::unlinkat(folder.get(), kind.constData(), AT_REMOVEDIR);
    return std::nullopt;
}

bool settle(const QString& from, const QString& to, const Bounds& bounds) {
    const QString partial = partialPath(to);
    if (!bounds.holds(from) || !bounds.holds(to) || !bounds.holds(partial))
        return false;
    struct stat source, target;
    const bool hasSource = lstatPath(from, &source);
    // A copy that never reached its name: while the source is there it is at most a duplicate.
    // Without the source it may be the only copy left, so it stays.
    struct stat leftover;
    if (hasSource && lstatPath(partial, &leftover) && S_ISREG(leftover.st_mode))
        ::unlink(native(partial).constData());
    // Both names holding a file means the source was never removed: the step did not happen,
    // and both stay. Even an exact copy at `to` may be the user's own.
    return lstatPath(to, &target) && !hasSource;
}

} // namespace OrganizerFiles
