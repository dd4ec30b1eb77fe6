// The menu-bar panel's rows and wording: the battery row only with a battery, the heat row, the
// header dot agreeing with the headline, and the memory texts.
#include "vitals/views/MenuBarPanelTestSupport.h"

using namespace panelviewtest;

TEST_F(PanelTest, BatteryRowAppearsOnlyWithABattery) {
    SystemSnapshot s = base();
    publish(s);
    EXPECT_FALSE(shown("batteryRow"));
    s.batteryPercent = 82;
    s.batteryCharging = true;
    publish(s);
    ASSERT_TRUE(shown("batteryRow"));
    EXPECT_EQ(text("batteryRowText"), "Battery 82%, on power");
    EXPECT_EQ(child<QWidget>("batteryRow")->findChild<QKSymbol*>()->symbol(), "battery.100.bolt");
    s.batteryPercent = 7;
    s.batteryCharging = false;
    publish(s);
    EXPECT_EQ(text("batteryRowText"), "Battery 7%");
    EXPECT_EQ(child<QWidget>("batteryRow")->findChild<QKSymbol*>()->symbol(), "battery.50");
    s.batteryPercent.reset();
    publish(s);
    EXPECT_FALSE(shown("batteryRow"));
}

TEST_F(PanelTest, HeatRowNamesTemperatureAndPressure) {
    using P = ThermalSnapshot::Pressure;
    auto* symbol = child<QWidget>("heatRow")->findChild<QKSymbol*>();
    const struct {
        P pressure;
        std::optional<double> cpu;
        const char* text;
        const char* symbol;
        std::optional<QKForeground::Style> ink;
    } rows[] = {
        // No reading at all: one "Unknown", calm.
        {P::Unknown, {}, "Heat Unknown", "thermometer.medium", QKForeground::Secondary},
        {P::Unknown, 48, "Heat 48°C · Unknown", "thermometer.medium", {}},
        {P::Nominal, 52.6, "Heat 53°C · Cool", "thermometer.medium", {}},
        {P::Fair, 71.4, "Heat 71°C · Warm", "thermometer.high", QKForeground::Orange},
        {P::Critical, {}, "Heat Critical · Critical", "thermometer.high", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        SystemSnapshot s = base();
        s.thermal.pressure = row.pressure;
        s.thermal.cpuCelsius = row.cpu;
        publish(s);
        EXPECT_EQ(text("heatRowText"), row.text);
        EXPECT_EQ(symbol->symbol(), row.symbol);
        if (row.ink) {
            EXPECT_EQ(colorOf(symbol), tone(*row.ink));
        }
    }
}

TEST_F(PanelTest, TheHeaderDotSaysWhatTheHeadlineSays) {
    auto* dot = child<QKStatusDot>("statusDot");
    const auto ink = [dot](QKForeground::Style style) {
        return QKForeground::color(style, dot->palette());
    };
    // No verdict before the first figure: the panel says it is reading, beside a neutral dot,
    // and shows no figure of the empty stand-in (its zeros are not this machine's).
    EXPECT_EQ(text("headline"), "Reading your Mac's vitals…");
    EXPECT_EQ(dot->color(), ink(QKForeground::Secondary));
    auto* memory = child<MenuBarMetricRow>("memoryMetric");
    auto* disk = child<MenuBarMetricRow>("diskMetric");
    EXPECT_EQ(memory->value(), "—");
    EXPECT_EQ(memory->subtitle(), "");
    EXPECT_EQ(disk->value(), "—");
    // The rows that hold only figures are out of sight, so a screen reader meets no empty label
    // and no "Unknown" heat.
    EXPECT_FALSE(shown("heatRow"));
    EXPECT_FALSE(shown("batteryRow"));
    EXPECT_EQ(silentLabels(), QStringList());
    SystemSnapshot s = base();
    publish(s);
    EXPECT_TRUE(shown("heatRow"));
    EXPECT_EQ(silentLabels(), QStringList());
    EXPECT_EQ(text("headline"), "Your Mac is healthy.");
    EXPECT_EQ(dot->color(), ink(QKForeground::Green));
    EXPECT_EQ(memory->value(), formatBytesClamped(MenuBarText::availableMemoryBytes(s)));
    EXPECT_EQ(memory->subtitle(), "of " + formatBytesClamped(s.memTotalBytes));
    EXPECT_EQ(disk->value(), formatBytes(s.diskFreeBytes));
    s.thermal.pressure = ThermalSnapshot::Pressure::Serious;
    publish(s);
    EXPECT_EQ(text("headline"), "Your Mac is running hot right now.");
    EXPECT_EQ(dot->color(), ink(QKForeground::Red));
    s.thermal.pressure = ThermalSnapshot::Pressure::Nominal;
    s.cpuPercent = 95; // plenty of memory, but the CPU is working hard
    publish(s);
    EXPECT_EQ(text("headline"), "Something is working your Mac hard right now.");
    EXPECT_EQ(dot->color(), ink(QKForeground::Orange));
    s.cpuPercent = 5;
    publish(s);
    EXPECT_EQ(text("headline"), "Your Mac is healthy.");
    EXPECT_EQ(dot->color(), ink(QKForeground::Green));
}

TEST(PanelWording, AvailableMemorySaturates) {
    SystemSnapshot s;
    s.memCachedBytes = std::numeric_limits<quint64>::max();
    s.memFreeBytes = 2;
    EXPECT_EQ(MenuBarText::availableMemoryBytes(s), std::numeric_limits<quint64>::max());
}

TEST(PanelWording, FreedText) {
    EXPECT_EQ(MenuBarText::freedText(0), "Already tidy — little to recover");
    EXPECT_EQ(MenuBarText::freedText(-5), "Already tidy — little to recover");
    EXPECT_EQ(MenuBarText::freedText(1), "Recovered " + formatBytes(1));
    EXPECT_EQ(MenuBarText::freedText(std::numeric_limits<qint64>::max()),
              "Recovered " + formatBytes(std::numeric_limits<qint64>::max()));
}
