#include "platform/MeasuredItem.h"

#include "platform/NativePath.h"

#include <QDir>
#include <sys/stat.h>

std::optional<MeasuredRoot> MeasuredRoot::at(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(path);
    const QByteArray native = NativePath::encode(clean);
    struct stat link;
    struct stat folder;
    if (::lstat(native.constData(), &link) != 0 || ::stat(native.constData(), &folder) != 0 ||
        !S_ISDIR(folder.st_mode))
        return std::nullopt;
    MeasuredRoot root;
    root.path = clean;
    root.device = quint64(folder.st_dev);
    root.inode = quint64(folder.st_ino);
    root.viaLink = S_ISLNK(link.st_mode);
    return root;
}

std::optional<MeasuredItem> MeasuredItem::below(const MeasuredRoot& root, const QString& path,
                                                const ItemIdentity& identity,
                                                qint64 allocatedBytes) {
    const QString clean = QDir::cleanPath(path);
    const QString prefix =
        root.path.endsWith(QLatin1Char('/')) ? root.path : root.path + QLatin1Char('/');
    if (root.path.isEmpty() || clean.size() <= prefix.size() || !clean.startsWith(prefix))
        return std::nullopt;
    MeasuredItem item;
    item.root = root;
    item.relative = NativePath::encode(clean.mid(prefix.size()));
    item.identity = identity;
    item.allocatedBytes = allocatedBytes;
    if (identity.isFolder() && !identity.contents)
        item.identity.contents = FolderContents::of(clean, identity.device, identity.inode);
    return item;
}

std::optional<MeasuredItem> MeasuredItem::measure(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == clean.size() - 1)
        return std::nullopt;
    const std::optional<MeasuredRoot> root =
        MeasuredRoot::at(slash == 0 ? QStringLiteral("/") : clean.left(slash));
    struct stat st;
    if (!root || ::lstat(NativePath::encode(clean).constData(), &st) != 0)
        return std::nullopt;
    return below(*root, clean, ItemIdentity::of(st), qint64(st.st_blocks) * 512);
}

std::optional<MeasuredItem> MeasuredItem::measureWithin(const QStringList& folders,
                                                        const QString& path) {
    const QString clean = QDir::cleanPath(path);
    QString holder;
    for (const QString& folder : folders) {
        const QString candidate = QDir::cleanPath(folder);
        const QString prefix =
            candidate.endsWith(QLatin1Char('/')) ? candidate : candidate + QLatin1Char('/');
        if (clean.size() > prefix.size() && clean.startsWith(prefix) &&
            candidate.size() > holder.size())
            holder = candidate;
    }
    const std::optional<MeasuredRoot> root = MeasuredRoot::at(holder);
    struct stat st;
    if (!root || ::lstat(NativePath::encode(clean).constData(), &st) != 0)
        return std::nullopt;
    return below(*root, clean, ItemIdentity::of(st), qint64(st.st_blocks) * 512);
}

QString MeasuredItem::path() const {
    const QString below = NativePath::decode(relative);
    return root.path.endsWith(QLatin1Char('/')) ? root.path + below
                                                : root.path + QLatin1Char('/') + below;
}

QString MeasuredItem::fileName() const {
    return NativePath::decode(relative.mid(relative.lastIndexOf('/') + 1));
}

namespace MeasuredItems {

QStringList paths(const QList<MeasuredItem>& items) {
    QStringList out;
    out.reserve(items.size());
    for (const MeasuredItem& item : items)
        out.append(item.path());
    return out;
}

} // namespace MeasuredItems
