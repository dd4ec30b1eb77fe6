#include "duplicates/KeepSweep.h"

#include "duplicates/DuplicatesText.h"
#include "platform/ItemActor.h"
#include "platform/Trash.h"

namespace KeepSweep {

std::optional<qint64> moveCopy(const std::shared_ptr<Trash>& trash, const MeasuredRoot& searched,
                               const QString& file, const RegularFile::Stamp& seen,
                               QStringList& errors) {
    const std::optional<MeasuredItem> item = MeasuredItem::below(searched, file, seen.identity);
    QString error;
    if (trash && item) {
        const ItemActor::Result moved = ItemActor(trash).moveToTrash({*item});
        if (moved.actedCount == 1)
            return moved.freedBytes;
        error = moved.reasons.value(0);
    } else if (trash) {
        error = ActingText::folderChanged();
    }
    errors.append(DuplicatesText::notMovedLine(file, error));
    return std::nullopt;
}

} // namespace KeepSweep
