// Ways from one screen into another, followed through the real app (its services, the
// open-section message and the screens its table builds) in the test's sandboxed home: each
// lands on what it offered, not on an empty or unrelated screen.
#include "app/MainWindow.h"
#include "app/PendrelApp.h"
#include "cleaning/CleanerPaneText.h"
#include "cleaning/LargeFilesScanner.h"
#include "fakes/FakeSnapshotSampler.h"
#include "home/HealthCheck.h"
#include "shell/ScreenState.h"
#include "shell/views/ContentView.h"
#include "storage/StorageGrowthScanner.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <unistd.h>

namespace {

// The app over fixed, quiet figures (so no other card crowds the ones under test), its main
// window shown.
struct RealApp {
    std::shared_ptr<FakeSamplerState> samples = std::make_shared<FakeSamplerState>();
    std::unique_ptr<PendrelApp> app;

    RealApp() {
        SystemSnapshot quiet;
        quiet.memTotalBytes = 32'000'000'000;
        quiet.memUsedBytes = 8'000'000'000;
        quiet.diskTotalBytes = 2'000'000'000'000;
        quiet.diskFreeBytes = 1'500'000'000'000;
        samples->set(quiet);
        app = std::make_unique<PendrelApp>(
            PendrelApp::Options{.useSystemTray = false,
                                .vitals = {.makeSampler = FakeSnapshotSampler::factory(samples),
                                           .intervalMs = 3'600'000}});
        window()->show();
    }
    MainWindow* window() const { return app->mainWindow(); }
    const Services& services() const { return app->services(); }

    // The visible widget of that type and name, or null.
    template <typename T> T* shown(const QString& name) const {
        for (T* w : window()->findChildren<T*>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    // Whether a visible label in the window reads this text.
    bool shows(const QString& text) const {
        for (QLabel* label : window()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == text)
                return true;
        }
        return false;
    }
};

// A file of `bytes` whose blocks are set aside on the disk without being written; false where
// the file system cannot do that.
bool reserve(const QString& path, qint64 bytes) {
    QDir().mkpath(QFileInfo(path).path());
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool reserved = ::posix_fallocate(fd, 0, bytes) == 0;
    ::close(fd);
    return reserved;
}

} // namespace

TEST(CardDestinations, ReviewFilesOpensBiggestFilesOnTheFilesTheCardCounted) {
    const QString movie = QDir::homePath() + "/Videos/holiday-4k.mov";
    if (!reserve(movie, HealthCheck::bigFileBytes))
        GTEST_SKIP() << "the sandbox's file system cannot set blocks aside for a big file";
    RealApp real;
    real.services().health->refreshBigFiles();
    // The home screen's card, as the health check's walk of the home made it.
    QPushButton* review = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] {
        QWidget* card = real.shown<QWidget>("recCard-big");
        review = card ? card->findChild<QPushButton*>("recAction") : nullptr;
        return review != nullptr;
    }));
    EXPECT_EQ(review->text(), "Review files");
    review->click();
    EXPECT_EQ(real.window()->contentView()->selectedSection(), "folders");
    EXPECT_EQ(real.services().screen->folderMode(), FoldersMode::Biggest);
    const LargeFilesScanner& largeFiles = *real.services().largeFiles;
    ASSERT_TRUE(testsupport::waitFor([&] {
        return largeFiles.state().phase == ScanPhase::Done && real.shown<QWidget>("biggestList");
    }));
    EXPECT_EQ(largeFiles.lastFolder(), QDir::homePath());
    ASSERT_FALSE(largeFiles.files().isEmpty());
    EXPECT_EQ(largeFiles.files().first().path(), movie);
    EXPECT_EQ(real.shown<QWidget>("biggestIdle"), nullptr) << "\"Pick a folder to scan\"";
}

TEST(CardDestinations, WhereDidItGoOpensMailInTheHubsMailMode) {
    const QString account =
        QDir::homePath() + "/.thunderbird/k3x.default-release/ImapMail/imap.example.org/";
    testsupport::write(account + "INBOX", QByteArray(40000, 'm'));
    testsupport::write(account + "INBOX.msf", QByteArray(4000, 's'));
    RealApp real;
    real.services().screen->setDiskMode(DiskMode::Growth);
    real.window()->contentView()->selectSection("disk");
    QPushButton* open = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] {
        open = real.shown<QPushButton>("open-mail");
        return open != nullptr;
    }));
    open->click();
    EXPECT_EQ(real.services().screen->diskMode(), DiskMode::Mail);
    EXPECT_EQ(real.window()->contentView()->selectedSection(), "disk");
    EXPECT_TRUE(testsupport::waitFor([&] { return real.shows(CleanerPaneText::mail().title); }));
}
