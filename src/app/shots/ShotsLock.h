#pragma once

#include <QLockFile>
#include <QString>

// The lock a run of pendrel-shots holds on the fixed name of its home, in a temporary folder
// other users share.
namespace ShotsLock {

// True when the lock at lockPath is one a run of this user's made: a regular file this user
// owns, looked at without following a link. A link is never ours, whatever it points to: another
// user may plant one aimed at a file of ours to make every run wait for ever.
bool waitsFor(const QString& lockPath);

// Takes `lock` (made on lockPath): at once when it is free, else by waiting for a run of this
// user's to end (waitsFor); false, without waiting, for any lock that is not ours.
bool take(QLockFile& lock, const QString& lockPath);

} // namespace ShotsLock
