// Every file the app sets aside reaches the screen that owns it: the same line, naming where the
// unreadable copy was kept, until the user dismisses it (and then not again).
#include "apps/AppsTestSupport.h"
#include "apps/views/UninstallerView.h"
#include "assistant/views/PendrelTimelineView.h"
#include "automation/AutomationTestSupport.h"
#include "automation/views/AutomationView.h"
#include "fakes/FakeDiskUsage.h"
#include "fakes/FakeSnapshotSampler.h"
#include "platform/SetAsideText.h"
#include "shell/ScreenState.h"
#include "shell/views/SettingsView.h"
#include "storage/DiskMapScanner.h"
#include "storage/DiskTrend.h"
#include "storage/FolderOrganizer.h"
#include "storage/StorageGrowthScanner.h"
#include "storage/views/DiskView.h"
#include "storage/views/OrganizerPane.h"
#include "support/TestSupport.h"
#include "ui-kit/QKAlert.h"
#include "vitals/AppState.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QMessageBox>

namespace {

using testsupport::write;

QMessageBox* setAsideAlert(const QWidget& screen) {
    QCoreApplication::processEvents();
    return screen.findChild<QMessageBox*>(QStringLiteral("setAsideAlert"));
}

// The screen's alert says the store's line, which names the copy kept at a path starting with
// `kept`; dismissing it makes the store forget it.
template <typename Store>
void expectLineUntilDismissed(const QWidget& screen, Store& store, const QString& kept) {
    QMessageBox* alert = setAsideAlert(screen);
    ASSERT_NE(alert, nullptr) << "no line on " << screen.objectName().toStdString();
    ASSERT_TRUE(store.setAside().has_value());
    EXPECT_TRUE(store.setAside()->keptAs.startsWith(kept))
        << store.setAside()->keptAs.toStdString();
    EXPECT_TRUE(QFile::exists(store.setAside()->keptAs));
    EXPECT_EQ(QKAlert::message(alert), SetAsideText::line(*store.setAside()));
    EXPECT_TRUE(QKAlert::message(alert).contains(store.setAside()->keptAs));
    alert->accept();
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.setAside().has_value());
}

} // namespace

TEST(SetAsideScreens, TheTimelineTheSettingsAndTheAutomationRulesSayWhatTheyKeptAside) {
    const QString root = testsupport::freshDir(QStringLiteral("set-aside-screens"));
    {
        write(root + "/data/timeline.v1.json", "[{\"id\":");
        PendrelTimelineStore timeline(CacheFolder(AppSupportFolder(root + "/data")),
                                      std::make_shared<FakeClock>());
        PendrelTimelineView view(timeline);
        view.show();
        expectLineUntilDismissed(view, timeline, root + "/data/timeline.v1.json.unreadable-");
        PendrelTimelineView again(timeline);
        EXPECT_EQ(setAsideAlert(again), nullptr) << "said once";
    }
    {
        write(root + "/config/defaults.json", "{\"run.mode\":");
        UserDefaults defaults(root + "/config/defaults.json");
        SettingsView view(nullptr, nullptr, defaults);
        view.show();
        expectLineUntilDismissed(view, defaults, root + "/config/defaults.json.corrupt-");
    }
    {
        automationtest::World w;
        ASSERT_TRUE(w.defaults.setValue(QStringLiteral("automation.ruleStates.v1"),
                                        QJsonValue(QStringLiteral("not rules"))));
        AutomationStore store(w.environment());
        AutomationView view(store, nullptr);
        view.show();
        const QString folder = QFileInfo(w.defaults.filePath()).absolutePath();
        ASSERT_TRUE(store.setAside());
        QFile kept(store.setAside()->keptAs);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll().contains("not rules")) << "what the rules held is kept";
        expectLineUntilDismissed(view, store, folder + "/automation-rules.unreadable-");
    }
}

TEST(SetAsideScreens, TheAppsListAndTheDiskHistorySayWhatTheyKeptAside) {
    {
        appstest::Machine m;
        write(m.layout.appSupportDir() + "/apps.json", "[1,2");
        std::unique_ptr<AppUninstaller> service = m.service();
        ScreenState screen;
        UninstallerView view(screen, *service);
        view.show();
        service->loadApps();
        expectLineUntilDismissed(view, *service,
                                 m.layout.appSupportDir() + "/apps.json.unreadable-");
        testsupport::waitFor([&] { return service->state().phase == ScanPhase::Done; });
    }
    {
        const HomeLayout layout = HomeLayout::forHome(testsupport::freshDir("set-aside-disk"));
        const QString data = layout.home() + "/data";
        write(data + "/disk-trend.json", "{}");
        auto samples = std::make_shared<FakeSamplerState>();
        AppState appState(FakeSnapshotSampler::appStateOptions(samples));
        DiskTrend trend(appState, CacheFolder(AppSupportFolder(data)),
                        std::make_shared<FakeClock>());
        StorageGrowthScanner::Deps growthDeps;
        growthDeps.measure = [](const QString&, const CancelToken&) -> qint64 { return 0; };
        StorageGrowthScanner growth(layout, growthDeps);
        DiskMapScanner::Request request;
        request.home = layout.home();
        request.measure.diskUsage = std::make_shared<FakeDiskUsage>();
        DiskMapScanner diskMap(request);
        FolderOrganizer organizer(layout);
        ScreenState screen;
        DiskView view(screen, appState, &trend, growth, diskMap, organizer, nullptr,
                      [](DiskMode, QWidget* parent) { return new QWidget(parent); });
        view.show();
        expectLineUntilDismissed(view, trend, data + "/disk-trend.json.unreadable-");
    }
}

TEST(SetAsideScreens, AnOrganizerJournalPassedOverIsSaidWhereItWasLeft) {
    const HomeLayout layout = HomeLayout::forHome(testsupport::freshDir("set-aside-organizer"));
    FolderOrganizer organizer(layout);
    const QString journal =
        organizer.journalDirectory() + "/11111111-2222-4333-8444-555555555555.json";
    write(journal, "{\"id\":");
    OrganizerPane pane(organizer);
    pane.show();
    organizer.loadHistory();
    organizer.waitForWork();
    ASSERT_TRUE(testsupport::waitFor([&] { return organizer.setAside().has_value(); }));
    expectLineUntilDismissed(pane, organizer, journal);
    EXPECT_TRUE(QFile::exists(journal)) << "left as it is";
}
