#include "support/ProcessRows.h"
#include "vitals/SystemSnapshot.h"
#include "vitals/VerdictText.h"

#include <gtest/gtest.h>

using Pressure = ThermalSnapshot::Pressure;

namespace {

SystemSnapshot snapshot(Pressure pressure, double cpu = 0) {
    SystemSnapshot s;
    s.memTotalBytes = 16'000'000'000;
    s.memUsedBytes = 4'000'000'000;
    s.cpuPercent = cpu;
    s.thermal.pressure = pressure;
    return s;
}

SystemSnapshot juggling() {
    SystemSnapshot s = snapshot(Pressure::Nominal);
    s.memUsedBytes = 13'700'000'000;
    return s;
}

using testsupport::cpuRow;
using testsupport::memoryRow;

} // namespace

// The status line beside a dot: no verdict, and no level for the dot, before the first sample;
// the sample's own headline, and a level that says what the headline says, after it.
TEST(SnapshotWording, TheVerdictLineWaitsForTheFirstSampleThenSaysTheHeadlineAndItsLevel) {
    const struct {
        std::optional<SystemSnapshot> snapshot;
        VerdictText::Line line;
    } rows[] = {
        {std::nullopt, {"Reading your Mac's vitals…", std::nullopt}},
        {SystemSnapshot(), {"Your Mac is healthy.", 0}},
        {snapshot(Pressure::Nominal, 10), {"Your Mac is healthy.", 0}},
        {snapshot(Pressure::Unknown, 10), {"Your Mac is healthy.", 0}},
        // Working hard, whatever the memory.
        {snapshot(Pressure::Nominal, 95), {"Something is working your Mac hard right now.", 1}},
        {juggling(), {"Your Mac is juggling too much at once.", 1}},
        {snapshot(Pressure::Fair), {"Your Mac is warm; the system is managing the heat.", 1}},
        {snapshot(Pressure::Serious, 99), {"Your Mac is running hot right now.", 2}},
        {snapshot(Pressure::Critical), {"Your Mac is critically hot — ease the load.", 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line.text.toStdString());
        EXPECT_EQ(VerdictText::line(row.snapshot), row.line);
    }
}

TEST(SnapshotWording, MemoryBreakdownOrderAndSums) {
    SystemSnapshot s;
    s.memActiveBytes = 5;
    s.memCompressedBytes = 7;
    s.memWiredBytes = 11;
    s.memCachedBytes = 13;
    s.memBuffCacheBytes = 19;
    s.memFreeBytes = 17;
    QList<std::pair<QString, quint64>> parts;
    for (const auto& part : s.memoryBreakdown())
        parts.append({part.label, part.bytes});
    EXPECT_EQ(parts, (QList<std::pair<QString, quint64>>{{"Available", 30},
                                                         {"App memory", 5},
                                                         {"Compressed", 7},
                                                         {"Wired", 11},
                                                         {"Cache", 19},
                                                         {"Free", 17}}));
}

TEST(SnapshotWording, BusiestAppAndWarmHeadline) {
    SystemSnapshot s = snapshot(Pressure::Fair, 40);
    s.topProcesses = {memoryRow("Safari", 2'000'000'000)};
    s.topCPUProcesses = {cpuRow("ffmpeg", 8.0)};
    EXPECT_EQ(s.busiestAppName(), "ffmpeg");
    EXPECT_EQ(s.headline(), "Your Mac is warm — ffmpeg is working hard.");
    s.topCPUProcesses = {cpuRow("ffmpeg", 7.9)};
    EXPECT_FALSE(s.busiestAppName());
    EXPECT_EQ(s.headline(), "Your Mac is warm; the system is managing the heat.");
    s.cpuPercent = 40.1;
    EXPECT_EQ(s.busiestAppName(), "Safari");
    EXPECT_EQ(s.headline(), "Your Mac is warm — Safari is working hard.");
    s.topProcesses.clear();
    EXPECT_FALSE(s.busiestAppName());
}

TEST(SnapshotWording, HeadlineOrder) {
    SystemSnapshot s = snapshot(Pressure::Nominal, 90);
    EXPECT_EQ(s.headline(), "Something is working your Mac hard right now.");
    s.memUsedBytes = 11'300'000'000; // 0.706 of total
    EXPECT_EQ(s.headline(), "Your Mac is juggling too much at once.");
    s.memUsedBytes = 11'200'000'000; // exactly 0.7 is not above
    EXPECT_EQ(s.headline(), "Something is working your Mac hard right now.");
    s.memTotalBytes = 0; // no total: the memory rule is skipped
    s.memUsedBytes = 1;
    s.cpuPercent = 70; // exactly on the cut is calm
    EXPECT_EQ(s.headline(), "Your Mac is healthy.");
    // The volume: filling up after everything else, nearly full before warmth.
    s.diskTotalBytes = 1000;
    s.diskFreeBytes = 190;
    s.diskUsedBytes = 810;
    EXPECT_EQ(s.headline(), "Storage is getting tight.");
    EXPECT_EQ(s.headlineLevel(), 1);
    s.cpuPercent = 71;
    EXPECT_EQ(s.headline(), "Something is working your Mac hard right now.");
    s.diskFreeBytes = 90;
    s.diskUsedBytes = 910;
    s.thermal.pressure = Pressure::Fair;
    EXPECT_EQ(s.headline(), "Storage is critically low.");
    EXPECT_EQ(s.headlineLevel(), 2);
    s.thermal.pressure = Pressure::Serious;
    EXPECT_EQ(s.headline(), "Your Mac is running hot right now.");
}

TEST(SnapshotWording, ThermalExplanationSentences) {
    SystemSnapshot s = snapshot(Pressure::Nominal, 30);
    EXPECT_EQ(s.thermalExplanation(),
              "The system reports no thermal pressure. No fans reported (normal on fanless "
              "models). Nothing looks like it is forcing the Mac to overheat.");
    s.thermal.pressure = Pressure::Serious;
    s.thermal.cpuCelsius = 88.5;
    s.thermal.gpuCelsius = 70.4;
    s.thermal.fanRPMs = {3100, 5400};
    EXPECT_EQ(s.thermalExplanation(),
              "Your Mac is under real thermal pressure. Performance may be limited until it "
              "cools. CPU around 88°C. GPU around 70°C. Fans at 5400 RPM.");
    s.topCPUProcesses = {cpuRow("clang", 312.9)};
    EXPECT_TRUE(
        s.thermalExplanation().endsWith("Fans at 5400 RPM. clang is using about 312% CPU."));
    // A busy app under no pressure and moderate load is not blamed.
    s.thermal.pressure = Pressure::Unknown;
    EXPECT_EQ(s.thermalExplanation(),
              "Thermal pressure could not be read. CPU around 88°C. GPU around 70°C. Fans at "
              "5400 RPM. Nothing looks like it is forcing the Mac to overheat.");
    // Named from the memory list when no CPU row is there.
    s.topCPUProcesses.clear();
    s.topProcesses = {memoryRow("Xcode", 1)};
    s.cpuPercent = 60;
    EXPECT_TRUE(s.thermalExplanation().endsWith("Xcode is among the busiest apps."));
}

TEST(SnapshotWording, TheBusiestAppIsGivenItsOwnCpuFigure) {
    // The busiest app comes from the memory list (the first CPU row is under 8 %): another
    // process's CPU figure must not be put beside its name.
    SystemSnapshot s = snapshot(Pressure::Fair, 45);
    s.topProcesses = {memoryRow("firefox-esr", 3'000'000'000, 100), memoryRow("code", 1, 200)};
    s.topCPUProcesses = {cpuRow("Xorg-helper", 5.9, 300), cpuRow("code", 3.2, 200)};
    EXPECT_EQ(s.busiestAppName(), "firefox-esr");
    EXPECT_TRUE(s.thermalExplanation().endsWith("firefox-esr is among the busiest apps."))
        << s.thermalExplanation().toStdString();
    // Its own CPU row, found by pid (a row of the same name but another pid is not its own).
    s.topCPUProcesses = {cpuRow("firefox-esr", 7.4, 101), cpuRow("firefox-esr", 6.8, 100)};
    EXPECT_TRUE(s.thermalExplanation().endsWith("firefox-esr is using about 6% CPU."))
        << s.thermalExplanation().toStdString();
    // Rows that cannot be tied together say nothing about each other.
    s.topProcesses = {memoryRow("firefox-esr", 3'000'000'000)};
    s.topCPUProcesses = {cpuRow("firefox-esr", 7.4)};
    EXPECT_TRUE(s.thermalExplanation().endsWith("firefox-esr is among the busiest apps."));
}

TEST(SnapshotWording, DiskFullnessCountsAsDfDoes) {
    SystemSnapshot s;
    EXPECT_EQ(s.diskFreeFraction(), 1.0); // no size: nothing used
    s.diskTotalBytes = 1000;
    s.diskFreeBytes = 250;
    EXPECT_DOUBLE_EQ(s.diskFreeFraction(), 0.25); // no used figure: free ÷ total
    s.diskUsedBytes = 700;                        // 50 bytes reserved for root count as neither
    EXPECT_DOUBLE_EQ(s.diskFreeFraction(), 250.0 / 950.0);
    s.diskFreeBytes = 0;
    EXPECT_DOUBLE_EQ(s.diskFreeFraction(), 0.0); // full for the user, reserve or not
}
