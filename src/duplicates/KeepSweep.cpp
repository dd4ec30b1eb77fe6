#include "duplicates/KeepSweep.h"

#include "duplicates/DuplicatesText.h"
#include "platform/ItemActor.h"
#include "platform/Trash.h"

namespace KeepSweep {

std::optional<qint64> moveCopy(Trash* trash, const MeasuredRoot& searched, const QString& file,
                               const RegularFile::Stamp& seen, QStringList& errors) {
    ItemIdentity identity;
    identity.device = seen.device;
    identity.inode = seen.inode;
    identity.type = S_IFREG;
    identity.size = seen.size;
    identity.modifiedNs = seen.modifiedNs;
    const std::optional<MeasuredItem> item = MeasuredItem::below(searched, file, identity);
    QString error;
    if (trash && item) {
        // The Trash is the finder's and outlives the sweep.
        const ItemActor::Result moved =
            ItemActor(std::shared_ptr<Trash>(std::shared_ptr<Trash>(), trash)).moveToTrash({*item});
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
