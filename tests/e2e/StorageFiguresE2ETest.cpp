// The storage figures through the real services in the sandboxed home: "Where did it go?" and
// the disk map count the space a folder uses as du does, every visible folder of home included,
// and a file of two names once, in the same folder on every scan; the mail bucket holds what the
// Mail screen finds.
#include "E2ESupport.h"
#include "platform/HomeLayout.h"
#include "storage/DiskMapScanner.h"
#include "storage/DiskMapTestSupport.h"
#include "storage/StorageGrowthScanner.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QStandardPaths>

using namespace diskmaptest;

namespace {

const MapNode* item(const MapNode& root, const QString& name) {
    for (const MapNode& c : root.children)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The bytes of each "Where did it go?" bucket, by its id, once its scan is done.
QMap<QString, qint64> growthBuckets(const HomeLayout& layout) {
    StorageGrowthScanner growth(layout);
    growth.scan();
    EXPECT_TRUE(testsupport::waitFor([&] { return growth.state().phase == ScanPhase::Done; }));
    QMap<QString, qint64> buckets;
    for (const StorageGrowthScanner::Bucket& b : growth.buckets())
        buckets[b.id] = b.bytes;
    return buckets;
}

} // namespace

TEST(StorageFiguresE2E, GrowthAndDiskMapAgreeWithDuOnTheHome) {
    const HomeLayout layout = HomeLayout::fromEnvironment();
    const QString home = layout.home();
    makeFile(layout.downloadsDir() + "/setup.run", 40 * 4096);
    makeFile(layout.downloadsDir() + "/old/notes.txt", 1000);
    makeDir(layout.downloadsDir() + "/empty/again");
    makeFile(layout.picturesDir() + "/Trip/IMG_1.jpg", 30 * 4096);
    makeFile(home + "/Library/Fonts/font.ttf", 20 * 4096);
    makeFile(home + "/Public/share.zip", 10 * 4096);
    makeFile(home + "/LinkB/movie.bin", 64 * 4096);
    makeDir(home + "/LinkA");
    ASSERT_EQ(::link(QFile::encodeName(home + "/LinkB/movie.bin").constData(),
                     QFile::encodeName(home + "/LinkA/movie.bin").constData()),
              0);

    const QMap<QString, qint64> buckets = growthBuckets(layout);
    EXPECT_EQ(buckets.value("downloads", -1), duOf(layout.downloadsDir()).bytes);
    EXPECT_EQ(buckets.value("photos", -1), duOf(layout.picturesDir()).bytes);

    for (int scan = 0; scan < 3; ++scan) {
        SCOPED_TRACE(scan);
        const auto outcome =
            DiskMapScanner::runScan(DiskMapScanner::requestFor(layout), CancelToken(), {});
        ASSERT_TRUE(std::holds_alternative<DiskMapResult>(outcome));
        const MapNode& root = std::get<DiskMapResult>(outcome).root;
        for (const QString& name : {QStringLiteral("Library"), QStringLiteral("Public")}) {
            const MapNode* node = item(root, name);
            ASSERT_NE(node, nullptr) << name.toStdString();
            EXPECT_EQ(node->sizeBytes, duOf(home + "/" + name).bytes);
        }
        const MapNode* linkA = item(root, "LinkA");
        ASSERT_NE(linkA, nullptr);
        EXPECT_EQ(linkA->sizeBytes, duOf(home + "/LinkA").bytes);
        const MapNode* linkB = item(root, "LinkB");
        EXPECT_TRUE(!linkB || linkB->sizeBytes == allocated(home + "/LinkB"));
    }
}

// Local mail of a Thunderbird profile: the Mail screen lists it, and "Where did it go?" has a Mail
// bucket of the same bytes: what du counts of the profile's mail folder. The screen counts what
// is in the folder (the folder itself is never cleaned), so its own block is the only difference.
TEST(StorageFiguresE2E, TheMailBucketHoldsWhatTheMailScreenFinds) {
    e2e::Home h("growth-mail");
    const QString mail = h.layout.home() + "/.thunderbird/x1y2.default-release/Mail";
    makeFile(mail + "/Local Folders/Inbox", 1024 * 4096);
    makeFile(mail + "/Local Folders/Inbox.msf", 4096);
    makeFile(mail + "/pop.example.org/Inbox", 16 * 4096);
    makeFile(h.layout.home() + "/.thunderbird/x1y2.default-release/prefs.js", 4096);
    const qint64 du = duOf(mail).bytes;
    ASSERT_GT(du, 1024 * 4096);
    // And as the tool itself says, where it is installed.
    if (const QString tool = QStandardPaths::findExecutable("du"); !tool.isEmpty()) {
        QProcess p;
        p.start(tool, {"-s", "-B1", mail});
        ASSERT_TRUE(p.waitForFinished(testsupport::kHangMs));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).section('\t', 0, 0).toLongLong(),
                  du);
    }

    MailCleanupScanner screen(h.layout, h.deps);
    e2e::scanAndWait(screen);
    qint64 screenBytes = 0;
    for (const CleanCategory& row : screen.categories())
        screenBytes += row.sizeBytes;
    EXPECT_EQ(e2e::rowOf(screen, "mail-tb-local").sizeBytes, screenBytes);
    EXPECT_EQ(screenBytes + allocated(mail), du);

    EXPECT_EQ(growthBuckets(h.layout).value("mail", -1), du);
}
