#include "cleaning/CategoryMeasurer.h"

#include "platform/NativePath.h"

#include <algorithm>
#include <utility>

Measurement CategoryMeasurer::withoutKept(const CleanCategory& category, Measurement measured,
                                          const CancelToken& cancel) const {
    if (category.keptBelow.isEmpty())
        return measured;
    // An item is kept when it is, lies below or holds what the row keeps, by its names below the
    // location it was reached from: a found folder or file goes whole or not at all.
    const auto kept = [&](const MeasuredItem& item) {
        const QStringList names =
            NativePath::decode(item.relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype n = 1; n <= names.size(); ++n) {
            const CleanCategory::Kept state = category.keeps(names.mid(0, n));
            if (state == CleanCategory::Kept::Itself ||
                (n == names.size() && state == CleanCategory::Kept::Holds))
                return true;
        }
        return false;
    };
    Measurement left;
    left.refusal = measured.refusal;
    left.sizeBytes = measured.sizeBytes;
    left.fileCount = measured.fileCount;
    for (MeasuredItem& item : measured.items) {
        if (!kept(item)) {
            left.items.append(std::move(item));
            continue;
        }
        const FolderSize size = item.identity.isFolder() ? allocatedSize(item.path(), cancel)
                                                         : FolderSize{item.allocatedBytes, 1};
        left.sizeBytes = std::max<qint64>(left.sizeBytes - size.bytes, 0);
        left.fileCount = std::max(left.fileCount - size.files, 0);
    }
    return left;
}
