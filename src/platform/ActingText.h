#pragma once

#include <QString>

// What the one acting path (ItemActor) says of an item it leaves where it is: the reasons that
// end a result's line "name: reason".
namespace ActingText {

QString changedSinceMeasured(); // "Changed since it was measured, so it was left in place"
QString folderChanged();        // "A folder above it changed since it was found, …"
QString trashUnavailable();     // "The Trash is not available"
// A reason, then where what a move took was left when its name was taken meanwhile: "<reason>;
// it could not be put back, so it is in <place>"
QString leftAside(const QString& reason, const QString& place);

} // namespace ActingText
