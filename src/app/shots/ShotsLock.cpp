#include "app/shots/ShotsLock.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace ShotsLock {

bool waitsFor(const QString& lockPath) {
    struct stat st;
    return ::lstat(QFile::encodeName(lockPath).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

bool take(QLockFile& lock, const QString& lockPath) {
    lock.setStaleLockTime(0); // a run takes minutes; only a dead owner's lock is stale
    if (lock.tryLock(0))
        return true;
    return waitsFor(lockPath) && lock.lock();
}

} // namespace ShotsLock
