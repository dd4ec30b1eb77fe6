#include "app/shots/ShotsLock.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

// The lock sits in a temporary folder every user shares: only a lock file of this user's own is
// waited for. A link another user planted there, aimed at a file of ours, once made every run
// wait for ever.
TEST(ShotsLock, OnlyALockFileOfOursIsWaitedFor) {
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    const QString ours = shared.filePath(QStringLiteral("ours"));
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString planted = shared.filePath(QStringLiteral("pendrel-shots-home.lock"));
    ASSERT_TRUE(QFile::link(ours, planted));
    EXPECT_TRUE(ShotsLock::waitsFor(ours));
    EXPECT_FALSE(ShotsLock::waitsFor(planted));
    EXPECT_FALSE(ShotsLock::waitsFor(shared.filePath(QStringLiteral("nothing.lock"))));
    EXPECT_FALSE(ShotsLock::waitsFor(shared.path()));
    // Taking the planted lock gives up at once, and leaves the file it points to as it was.
    QLockFile lock(planted);
    EXPECT_FALSE(ShotsLock::take(lock, planted));
    EXPECT_TRUE(QFile::exists(ours));
    // A free name is taken at once.
    const QString free = shared.filePath(QStringLiteral("free.lock"));
    QLockFile freeLock(free);
    EXPECT_TRUE(ShotsLock::take(freeLock, free));
}
