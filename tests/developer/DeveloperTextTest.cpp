// The Developer Centre's and the compare's wording and small rules.
#include "developer/DeveloperText.h"
#include "developer/FileCompareText.h"
#include "support/TestSupport.h"
#include "vitals/PerformanceMode.h"

#include <gtest/gtest.h>

using namespace DeveloperText;
using namespace FileCompareText;

namespace {

CleanCategory row(const QString& id, qint64 bytes, int files, bool onByDefault = true) {
    CleanCategory c;
    c.id = id;
    c.name = id;
    c.sizeBytes = bytes;
    c.fileCount = files;
    c.onByDefault = onByDefault;
    return c;
}

QStringList ids(const QList<CleanCategory>& rows) {
    return testsupport::strings(rows, &CleanCategory::id);
}

} // namespace

TEST(DeveloperText, OnlyAnExactRawValueOpensAPane) {
    const struct {
        QString payload;
        std::optional<DevPane> pane;
    } cases[] = {
        {"models", DevPane::Models},   {"awake", DevPane::Awake}, {"hub", DevPane::Hub},
        {"cleanup", DevPane::Cleanup}, {"Models", std::nullopt},  {"", std::nullopt},
        {"AI models", std::nullopt},   {" models", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paneFromPayload(c.payload), c.pane) << c.payload.toStdString();
}

TEST(DeveloperText, HubFiguresLeaveOutEmptyRowsAndModelsFromTheSafeTotal) {
    const QList<CleanCategory> table = {
        row("dev-derived", 300, 3),
        row("dev-docker", 900, 1, false),
        row("dev-ollama", 5000, 2, true), // large and on by default, still not "safe recovery"
        row("dev-npm", 0, 4),             // files without bytes: visible
        row("dev-yarn", 0, 0),            // nothing: hidden
        row("dev-lmstudio", 300, 1, false),
        row("dev-cargo", 300, 1),
    };
    EXPECT_EQ(ids(visibleCategories(table)), QStringList({"dev-derived", "dev-docker", "dev-ollama",
                                                          "dev-npm", "dev-lmstudio", "dev-cargo"}));
    EXPECT_EQ(ids(hubCategories(table)),
              QStringList({"dev-derived", "dev-docker", "dev-npm", "dev-cargo"}));
    EXPECT_EQ(safeTotal(table), 600);
    // Five largest, equal sizes in table order, models included.
    EXPECT_EQ(ids(largest(table)), QStringList({"dev-ollama", "dev-docker", "dev-derived",
                                                "dev-lmstudio", "dev-cargo"}));
    EXPECT_EQ(ids(largest(table.mid(0, 3))),
              QStringList({"dev-ollama", "dev-docker", "dev-derived"}));
    EXPECT_EQ(ids(paneRows(table, true)), QStringList({"dev-ollama", "dev-lmstudio"}));
    EXPECT_EQ(ids(paneRows(table, false)).size(), 6);
    const QList<CleanCategory> empty = {row("dev-derived", 0, 0), row("dev-ollama", 0, 0)};
    EXPECT_EQ(safeTotal(empty), 0);
    EXPECT_TRUE(largest(empty).isEmpty());
    EXPECT_EQ(safeRecoveryLine(0), "Safe recovery available · Zero KB");
}

TEST(DeveloperText, SelectionCountsHiddenRowsAndRescanKeepsOrDefaults) {
    const QList<CleanCategory> table = {row("dev-derived", 300, 3), row("dev-yarn", 0, 0),
                                        row("dev-docker", 900, 1, false),
                                        row("dev-ollama", 50, 1, false)};
    EXPECT_EQ(selectedBytes(table, {"dev-docker", "dev-yarn", "gone"}), 900);
    EXPECT_EQ(rescanSelection(table, {}), QSet<QString>({"dev-derived", "dev-yarn"}));
    EXPECT_EQ(rescanSelection(table, {"dev-ollama", "gone"}), QSet<QString>({"dev-ollama"}));
    EXPECT_EQ(confirmTitle(0), "Clean Zero KB of developer data?");
}

TEST(DeveloperText, MeasuringAndKeepAwakeWording) {
    EXPECT_EQ(measuringLine(0, 0), "Measuring…");
    EXPECT_EQ(measuringLine(3, 23), "Measuring 3 of 23…");
    EXPECT_EQ(measuringDetail(""), "Starting");
    EXPECT_EQ(measuringDetail("npm cache"), "npm cache");
    EXPECT_EQ(placeholderNow(""), "This can take a minute the first time.");
    EXPECT_EQ(placeholderNow("npm cache"), "Now: npm cache");
    EXPECT_EQ(placeholderCount(2, 0), "");
    EXPECT_EQ(placeholderCount(2, 23), "2 of 23");
    EXPECT_EQ(nothingMessage(true), "No Ollama or LM Studio models found on this Mac.");
    // The card's button and the pane's title follow the switch in DevCleanView's keep-awake tests.
    EXPECT_EQ(keepAwakeCardText(true, "On — live"), "On — live");
    EXPECT_EQ(keepAwakeCardText(false, "On — live"),
              "Stop idle sleep for Open Claw-style agents, builds and long downloads.");
    const QString refused = "The display could not be kept awake on this desktop.";
    EXPECT_EQ(awakeNote("", false), "");
    EXPECT_EQ(awakeNote("Mac woke", false), "Mac woke");
    EXPECT_EQ(awakeNote("", true), refused);
    EXPECT_EQ(awakeNote("Mac woke", true), refused + "\nMac woke");
    // The advice holds on a machine without fans too, and the prompt names what is measured.
    EXPECT_FALSE(awakeLimits().at(2).contains(title(PerformanceMode::Fans)));
    // Nothing from a toolchain this system does not have, and no tool named twice.
    EXPECT_FALSE(hubIntro().contains("Xcode"));
    for (const Card& card : cards())
        EXPECT_FALSE(card.text.contains("Xcode")) << card.text.toStdString();
    EXPECT_FALSE(nothingMessage(false).contains("Xcode"));
    QStringList labels;
    for (KeepAwakeManager::Duration d : KeepAwakeManager::allDurations())
        labels << durationLabel(d);
    EXPECT_EQ(labels, QStringList({"Until I turn it off", "1 hour", "2 hours", "4 hours"}));
}

TEST(FileCompareText, TheVerdictFollowsModeBusyCountsAndBytes) {
    const DiffSummary zero, some{2, 0, 1};
    struct Case {
        CompareMode mode;
        bool busy;
        DiffSummary summary;
        std::optional<bool> bytes;
        Verdict expected;
    } cases[] = {
        {CompareMode::None, true, zero, std::nullopt, Verdict::Hidden}, // first run: no spinner
        {CompareMode::None, false, some, true, Verdict::Hidden},
        {CompareMode::Text, true, some, std::nullopt, Verdict::Busy},
        {CompareMode::Text, false, zero, std::nullopt, Verdict::Identical},
        {CompareMode::Text, false, some, false, Verdict::Counts}, // lines, not bytes
        {CompareMode::Image, false, some, true, Verdict::Identical},
        {CompareMode::Binary, false, zero, false, Verdict::Different},
        {CompareMode::TooBig, false, zero, std::nullopt, Verdict::Nothing},
        {CompareMode::Binary, true, zero, true, Verdict::Busy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verdict(c.mode, c.busy, c.summary, c.bytes), c.expected) << int(c.mode);
    EXPECT_TRUE(offersExplanation(CompareMode::Text, some));
    EXPECT_FALSE(offersExplanation(CompareMode::Text, zero));
    EXPECT_FALSE(offersExplanation(CompareMode::Binary, some));
}

// An empty zone and a file's are
// FileCompareView.StartsByInvitingTwoFilesAndFillsAZoneWhenOneIsPicked's.
TEST(FileCompareText, ZonesNameTheFileAndItsFolder) {
    EXPECT_EQ(zoneName(QUrl::fromLocalFile("/home/ada/Notes.rtfd/"), false),
              QStringLiteral("Notes.rtfd"));
    EXPECT_EQ(zoneDetail(QUrl::fromLocalFile("/top.txt")), QStringLiteral("/"));
}

TEST(FileCompareText, ADiffRowReadsAsItsChangeAndBothNumberedLines) {
    DiffRow row{.kind = DiffRow::Kind::Changed,
                .leftNumber = 7,
                .leftText = QStringLiteral("a = 1"),
                .rightNumber = 9,
                .rightText = QStringLiteral("  \t")};
    EXPECT_EQ(diffCellText(row, 0), QStringLiteral("Changed"));
    EXPECT_EQ(diffCellText(row, 1), QStringLiteral("Line 7: a = 1"));
    EXPECT_EQ(diffCellText(row, 2), QStringLiteral("Line 9 is blank"));
    EXPECT_EQ(diffCellText(row, 3), QString());
    row.kind = DiffRow::Kind::Added;
    row.leftNumber.reset();
    row.leftText.reset();
    row.rightNumber = 3;
    row.rightText = QString();
    EXPECT_EQ(diffCellText(row, 0), QStringLiteral("Added"));
    EXPECT_EQ(diffCellText(row, 1), QString());
    EXPECT_EQ(diffCellText(row, 2), QStringLiteral("Line 3 is blank"));
    EXPECT_EQ(diffColumnTitle(0), QStringLiteral("Change"));
    EXPECT_EQ(diffColumnTitle(2), QStringLiteral("Second file"));
}

TEST(FileCompareText, FactsReadAsSizeAndDate) {
    EXPECT_EQ(sizeLine(std::nullopt), QStringLiteral("Size: Zero KB"));
    EXPECT_EQ(sizeLine(1'500'000), QStringLiteral("Size: 1.5 MB"));
    const QDateTime when(QDate(2025, 3, 12), QTime(14, 5));
    const QString us = modifiedLine(when, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(us.startsWith(QStringLiteral("Modified: Mar 12, 2025 at 2:05")))
        << us.toStdString();
    EXPECT_TRUE(us.endsWith(QStringLiteral("PM"))) << us.toStdString();
    // A locale whose short time has seconds still gets hours and minutes only.
    const QString c = modifiedLine(when, QLocale::c());
    EXPECT_EQ(c, QStringLiteral("Modified: Mar 12, 2025 at 14:05")) << c.toStdString();
}
