// One sample, one verdict: every screen that judges the live figures (Home's tiles, banner and
// headroom title, the sidebar's and the menu-bar panel's line and dot, the health report's score
// colour, Performance row and recommendations, the assistant's explanation) says the same of each
// row of one table, from calm through just past each cut point to busy.
#include "home/DashboardText.h"
#include "home/GlanceText.h"
#include "home/HeadroomText.h"
#include "home/HealthReportText.h"
#include "shell/FeatureReplies.h"
#include "vitals/LiveVerdict.h"
#include "vitals/VerdictText.h"

#include <gtest/gtest.h>

namespace {

using L = LiveVerdict::Level;
using P = ThermalSnapshot::Pressure;

struct Figures {
    const char* name;
    double cpu = 10;
    double memoryUsed = 0.4; // share of 16 GB
    double diskFree = 0.5;   // share of 500 GB
    P pressure = P::Nominal;
    L expected = L::Calm;
};

SystemSnapshot sample(const Figures& f) {
    SystemSnapshot s;
    s.memTotalBytes = 16'000'000'000;
    s.memUsedBytes = quint64(f.memoryUsed * 16'000'000'000.0);
    s.memFreeBytes = s.memTotalBytes - s.memUsedBytes;
    s.cpuPercent = f.cpu;
    s.diskTotalBytes = 500'000'000'000;
    s.diskFreeBytes = qint64(f.diskFree * 500'000'000'000.0);
    s.diskUsedBytes = s.diskTotalBytes - s.diskFreeBytes;
    s.thermal.pressure = f.pressure;
    s.topProcesses = {{QUuid::createUuid(), "Firefox", 2'000'000'000, 0}};
    s.topCPUProcesses = {{QUuid::createUuid(), "Firefox", 30, 0}};
    return s;
}

L fromTone(HomeTone tone) {
    switch (tone) {
    case HomeTone::Red:
        return L::Alert;
    case HomeTone::Orange:
    case HomeTone::Yellow:
        return L::Attention;
    default:
        return L::Calm;
    }
}

TEST(LiveVerdictAgreement, EveryScreenReadsOneSampleTheSameWay) {
    const QList<Figures> table = {
        {"calm"},
        {"on every cut point", 70, 0.7, 0.2, P::Nominal, L::Calm},
        {"CPU just over", 71, 0.4, 0.5, P::Nominal, L::Attention},
        {"memory just over", 10, 0.71, 0.5, P::Nominal, L::Attention},
        {"disk just under a fifth free", 10, 0.4, 0.19, P::Nominal, L::Attention},
        {"disk just under a tenth free", 10, 0.4, 0.09, P::Nominal, L::Alert},
        {"warm", 10, 0.4, 0.5, P::Fair, L::Attention},
        {"hot", 10, 0.4, 0.5, P::Serious, L::Alert},
        {"CPU at 79", 79, 0.4, 0.5, P::Nominal, L::Attention},
        {"busy", 95, 0.9, 0.5, P::Fair, L::Attention},
        {"busy and full", 95, 0.9, 0.05, P::Critical, L::Alert},
    };
    for (const Figures& f : table) {
        SCOPED_TRACE(f.name);
        const SystemSnapshot s = sample(f);
        const L want = f.expected;
        EXPECT_EQ(LiveVerdict::level(s), want);
        // Home's tiles: the worst of them.
        L tiles = L::Calm;
        for (const GlanceText::Tile& tile : GlanceText::tiles(s))
            tiles = std::max(tiles, fromTone(tile.tone));
        EXPECT_EQ(tiles, want);
        // Home's banner, with a perfect headroom score, so only the live figures speak.
        const int banner = DashboardText::status(100, DashboardText::liveLevel(s)).level;
        EXPECT_EQ(banner, want == L::Calm ? 0 : want == L::Attention ? 2 : 3);
        // Home's headroom title, which the assistant's answer to Home's question leads with:
        // a good word only for a calm machine, whatever the score.
        const QString headroom = HeadroomText::headroom(s, 0).title;
        EXPECT_EQ(headroom == "Excellent headroom" || headroom == "Good headroom", want == L::Calm)
            << headroom.toStdString();
        // The sidebar's and the menu-bar panel's line and dot.
        const VerdictText::Line line = VerdictText::line(s);
        EXPECT_EQ(line.level, int(want));
        EXPECT_EQ(line.text == "Your Mac is healthy.", want == L::Calm) << line.text.toStdString();
        // The health report: the score's colour, the Performance row, the recommendations.
        const HomeTone score = HealthReportText::scoreTone(HealthReportText::healthScore(s), s);
        EXPECT_EQ(fromTone(score), want);
        EXPECT_EQ(HealthReportText::performanceVerdict(s) == "Good", want == L::Calm);
        const QList<HealthReportText::Recommendation> recs =
            HealthReportText::recommendations(s, 0);
        ASSERT_FALSE(recs.isEmpty());
        EXPECT_EQ(recs.back().text.startsWith("Nothing urgent"), want == L::Calm);
        // The assistant: its explanation leads with the same line, and only a calm machine is
        // said to have nothing slowing it down.
        const QString explain = FeatureReplies::explain(s);
        EXPECT_TRUE(explain.startsWith(line.text)) << explain.toStdString();
        EXPECT_TRUE(want == L::Calm || !explain.contains("Nothing here is slowing it down"));
    }
    EXPECT_TRUE(FeatureReplies::explain(sample({"calm"}))
                    .contains("Nothing here is slowing it down right now."));
}

} // namespace
