// The disk-usage tool: its output parsing, agreement with the walker (another mount inside left
// out by both), and a slow tool stopped by its timeout or a cancel.
#include "platform/TrashTestSupport.h"

using namespace trashtest;

TEST(DuDiskUsage, ParsesKilobytesAndRejectsAnythingElse) {
    EXPECT_EQ(DuDiskUsage::parseOutput("12\t/some/path\n"), 12288);
    EXPECT_EQ(DuDiskUsage::parseOutput("  7 x"), 7168);
    EXPECT_EQ(DuDiskUsage::parseOutput(""), 0);
    EXPECT_EQ(DuDiskUsage::parseOutput("\n\t "), 0);
    EXPECT_EQ(DuDiskUsage::parseOutput("du: cannot access"), 0);
    EXPECT_EQ(DuDiskUsage::parseOutput("12k\t/x"), 0);
    EXPECT_EQ(DuDiskUsage::parseOutput("\xff\xfe 12"), 0);
}

TEST(DuDiskUsage, AgreesWithTheWalkerAndFailsToZero) {
    const QString dir = testsupport::freshDir("du");
    writeFile(dir + "/a/b.bin", QByteArray(50000, 'b'));
    writeFile(dir + "/c.txt", QByteArray(10, 'c'));
    const auto walked = [&] {
        qint64 bytes = 0;
        DirectoryWalker().walk(dir, [&](const DirectoryWalker::Entry& e) {
            bytes += e.repeatLink ? 0 : e.allocatedBytes;
            return DirectoryWalker::Action::Continue;
        });
        return bytes;
    };
    const DuDiskUsage du;
    EXPECT_EQ(du.sizeOf(dir, CancelToken()), walked());
    EXPECT_EQ(du.sizeOf(dir + "/missing", CancelToken()), 0);
    EXPECT_EQ(DuDiskUsage(dir + "/no-such-tool").sizeOf(dir, CancelToken()), 0);
    // Another file system mounted inside counts for neither.
    ASSERT_TRUE(QDir().mkpath(dir + "/a/volume"));
    testsupport::Mount volume({dir + "/a/volume"});
    if (!volume.ok)
        GTEST_SKIP() << "cannot mount here: " << std::strerror(errno);
    writeFile(dir + "/a/volume/inside.bin", QByteArray(200000, 'v'));
    EXPECT_LT(du.sizeOf(dir, CancelToken()), 200000);
    EXPECT_EQ(du.sizeOf(dir, CancelToken()), walked());
}

TEST(DuDiskUsage, SlowToolIsStoppedByTimeoutOrCancel) {
    const QString dir = testsupport::freshDir("du-slow");
    const QString tool = dir + "/slow-du";
    writeFile(tool, "#!/bin/sh\nexec sleep 600\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(DuDiskUsage(tool, 300).sizeOf(dir, CancelToken()), 0);
    EXPECT_LT(timer.elapsed(), testsupport::kAtOnceMs);
    CancelToken cancel;
    QThread* canceller = QThread::create([cancel] {
        QThread::msleep(200);
        cancel.cancel();
    });
    canceller->start();
    timer.restart();
    EXPECT_EQ(DuDiskUsage(tool).sizeOf(dir, cancel), 0);
    EXPECT_LT(timer.elapsed(), testsupport::kAtOnceMs);
    canceller->wait();
    delete canceller;
}
