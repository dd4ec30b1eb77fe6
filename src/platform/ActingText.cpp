#include "platform/ActingText.h"

#include "platform/TextConstant.h"

namespace ActingText {

PENDREL_TEXT(changedSinceMeasured, "Changed since it was measured, so it was left in place")
PENDREL_TEXT(folderChanged, "A folder above it changed since it was found, so it was left in place")
PENDREL_TEXT(trashUnavailable, "The Trash is not available")

QString leftAside(const QString& reason, const QString& place) {
    return reason + QStringLiteral("; it could not be put back, so it is in ") + place;
}

} // namespace ActingText
