#pragma once

#include <QString>

// What the one acting path (ItemActor) says of an item it leaves where it is: the reasons that
// end a result's line "name: reason".
namespace ActingText {

QString changedSinceMeasured(); // "Changed since it was measured, so it was left in place"
QString folderChanged();        // "A folder above it changed since it was found, …"
QString trashUnavailable();     // "The Trash is not available"

} // namespace ActingText
