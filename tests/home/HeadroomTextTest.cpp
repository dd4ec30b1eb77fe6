// The headroom of one sample: where each cut falls, the lines in check order, the titles and the
// summary line.
#include "home/HeadroomText.h"
#include "home/HomeTestSupport.h"

#include <gtest/gtest.h>

using namespace hometest;
using P = ThermalSnapshot::Pressure;

namespace {

SystemSnapshot emptySnapshot() {
    SystemSnapshot s;
    s.memTotalBytes = 0;
    s.memUsedBytes = 0;
    return s;
}

const QString kRoom = "Storage has room", kCalm = "Memory comfortable",
              kCool = "Thermals comfortable", kUnread = "Thermal status unavailable";

TEST(Headroom, ScoreAndFindingLinesAtEachCut) {
    const struct {
        const char* name;
        SystemSnapshot snapshot;
        int score;
        QStringList findings;
        qint64 junk = 0;
    } rows[] = {
        {"empty", emptySnapshot(), 100, {kRoom, kCalm, kUnread}},
        {"free 0.08 is tight", sample(0.5, 0.08), 82, {"Storage getting tight", kCalm, kCool}},
        {"free below 0.08", sample(0.5, 0.079), 70, {"Storage critically low", kCalm, kCool}},
        {"free 0.15 watching", sample(0.5, 0.15), 92, {"Storage worth watching", kCalm, kCool}},
        {"free 0.25 room", sample(0.5, 0.25), 100, {kRoom, kCalm, kCool}},
        {"memory 0.9", sample(0.9), 85, {kRoom, "Memory elevated", kCool}},
        {"memory above 0.9", sample(0.901), 75, {kRoom, "Memory under heavy pressure", kCool}},
        {"memory 0.8", sample(0.8), 94, {kRoom, "Memory filling up", kCool}},
        {"memory 0.7", sample(0.7), 100, {kRoom, kCalm, kCool}},
        {"cpu 85", sample(0.5, 0.5, 85.0), 93, {kRoom, kCalm, "CPU elevated", kCool}},
        {"cpu above 85", sample(0.5, 0.5, 85.1), 85, {kRoom, kCalm, "CPU very busy", kCool}},
        {"cpu 60 no line", sample(0.5, 0.5, 60.0), 100, {kRoom, kCalm, kCool}},
        {"fair", sample(0.5, 0.5, 10, P::Fair), 94, {kRoom, kCalm, "Mac warming up"}},
        {"serious", sample(0.5, 0.5, 10, P::Serious), 86, {kRoom, kCalm, "Mac running hot"}},
        // No reading is not a comfortable one: the line says what the temperature tile says.
        {"unknown", sample(0.5, 0.5, 10, P::Unknown), 100, {kRoom, kCalm, kUnread}},
        {"junk five billion", sample(), 100, {kRoom, kCalm, kCool}, 5'000'000'000},
        {"junk above last",
         sample(),
         95,
         {kRoom, kCalm, kCool, "5 GB could be cleared"},
         5'000'000'001},
        {"lowest",
         sample(0.95, 0.05, 90, P::Critical),
         5,
         {"Storage critically low", "Memory under heavy pressure", "CPU very busy",
          "Thermal pressure critical", "6 GB could be cleared"},
         6'000'000'000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const HeadroomText::Headroom h = HeadroomText::headroom(row.snapshot, row.junk);
        EXPECT_EQ(h.score, row.score);
        EXPECT_EQ(h.findings, row.findings);
    }
}

TEST(Headroom, TitlesTakeTheScoresRowWithinWhatTheLiveLevelAllows) {
    const auto title = [](const SystemSnapshot& s, qint64 junk = 0) {
        return HeadroomText::headroom(s, junk).title;
    };
    // Calm: 100; storage worth watching and CPU elevated, both short of the live cuts, = 85; and
    // with junk = 80.
    EXPECT_EQ(title(sample()), "Excellent headroom");
    EXPECT_EQ(title(sample(0.5, 0.2, 65)), "Excellent headroom");
    EXPECT_EQ(title(sample(0.5, 0.2, 65), 6'000'000'000), "Good headroom");
    // Memory past its live cut scores 85, warm 94: Fair at best; memory above 0.9, CPU above
    // 85, storage worth watching and warm = 46.
    EXPECT_EQ(title(sample(0.85)), "Fair headroom");
    EXPECT_EQ(title(sample(0.5, 0.5, 10, P::Fair)), "Fair headroom");
    EXPECT_EQ(title(sample(0.95, 0.2, 90, P::Fair)), "Limited headroom");
    // Storage below a tenth free alone scores 70: Limited at best; with everything = 5.
    EXPECT_EQ(title(sample(0.5, 0.05)), "Limited headroom");
    EXPECT_EQ(title(sample(0.5, 0.05, 10, P::Critical)), "Limited headroom");
    EXPECT_EQ(title(sample(0.95, 0.05, 90, P::Critical)), "Needs attention");
}

TEST(Headroom, DetailNamesScoreFreeSpaceAndTruncatedMemory) {
    SystemSnapshot s = sample(0.8567);
    s.diskTotalBytes = 500'000'000'000;
    s.diskFreeBytes = 150'000'000'000;
    EXPECT_EQ(HeadroomText::headroom(s, 0).detail,
              QString::fromUtf8("85 headroom points · 150 GB free · memory 85%"));
    EXPECT_TRUE(HeadroomText::headroom(emptySnapshot(), 0).detail.endsWith("memory 0%"));
}

} // namespace
