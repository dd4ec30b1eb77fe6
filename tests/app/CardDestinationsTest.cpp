// Ways from one screen into another, followed through the real app (its services, the
// open-section message and the screens its table builds) in the test's sandboxed home: each
// lands on what it offered, not on an empty or unrelated screen.
#include "app/MainWindow.h"
#include "app/PendrelApp.h"
#include "cleaning/CleanerPaneText.h"
#include "fakes/FakeSnapshotSampler.h"
#include "shell/ScreenState.h"
#include "shell/views/ContentView.h"
#include "storage/StorageGrowthScanner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QPushButton>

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

} // namespace

TEST(CardDestinations, WhereDidItGoOpensMailInTheHubsMailMode) {
    const QString account =
        QDir::homePath() + "/.thunderbird/k3x.default-release/ImapMail/imap.example.org/";
    testsupport::write(account + "INBOX", QByteArray(40000, 'm'));
    testsupport::write(account + "INBOX.msf", QByteArray(4000, 's'));
    RealApp real;
    real.services().screen->setDiskMode(DiskMode::Growth);
    real.window()->contentView()->selectSection("disk");

    QPushButton* open = nullptr;
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            open = real.shown<QPushButton>("open-mail");
            return open != nullptr;
        },
        30000));
    open->click();

    EXPECT_EQ(real.services().screen->diskMode(), DiskMode::Mail);
    EXPECT_EQ(real.window()->contentView()->selectedSection(), "disk");
    EXPECT_TRUE(testsupport::waitFor([&] { return real.shows(CleanerPaneText::mail().title); }));
}
