// The storage screens' words: the hub's numbers (the full-disk prediction at its boundaries, the
// fullness it shares with the Performance screen, the growth pane's shares, truncated, never
// rounded), the organizer's status line and buttons, and counts that read right for one and for
// many: never "1 items".
#include "storage/DiskMapText.h"
#include "storage/FolderBrowserText.h"
#include "storage/OrganizerText.h"
#include "storage/StorageHubText.h"
#include "vitals/PerformanceText.h"
#include "vitals/SystemSnapshot.h"

#include <gtest/gtest.h>
#include <limits>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

using namespace StorageHubText;
using State = FolderOrganizer::State;
using Look = OrganizerText::Status::Look;

namespace {

constexpr qint64 perDay = 28'800'000'000;

SystemSnapshot disk(qint64 total, qint64 free, std::optional<qint64> used = std::nullopt) {
    SystemSnapshot s;
    s.diskTotalBytes = total;
    s.diskFreeBytes = free;
    s.diskUsedBytes = used;
    return s;
}

OrganizerPlan planOf(std::initializer_list<std::pair<qint64, bool>> moves) {
    OrganizerPlan plan;
    int i = 0;
    for (const auto& [size, on] : moves) {
        const QString path = QStringLiteral("/h/Downloads/f%1").arg(i++);
        plan.moves.append({path, path, path + "x", "f", size, "r", on, {}});
    }
    return plan;
}

} // namespace

TEST(StorageHubPrediction, BoundariesOfTheEstimate) {
    struct Row {
        qint64 free;
        const char* estimate;
    };
    const Row rows[] = {
        {365 * perDay, "About 365 days at current growth"},
        {366 * perDay - 1, "About 365 days at current growth"},
        {366 * perDay, "Over a year at current growth"},
        {perDay, "About 1 day at current growth"},
        {perDay - 1, "Less than a day at current growth"}, // never "About 0 days"
        {1, "Less than a day at current growth"},
        {0, "Already full"}, // a full disk that still grows
    };
    for (const Row& row : rows) {
        const Prediction p = predict(disk(400 * perDay, row.free), perDay);
        EXPECT_EQ(p.estimate, QString::fromUtf8(row.estimate)) << row.free;
        EXPECT_EQ(p.growth, "28.8 GB/day");
    }
}

// No word of a trend without one; a flat or shrinking trend is one, and never fills the disk.
TEST(StorageHubPrediction, NoEstimateWithoutAGrowingTrend) {
    const Prediction none = predict(disk(1000, 400), std::nullopt);
    EXPECT_EQ(none.usage, "60%");
    EXPECT_EQ(none.growth, "Not known yet");
    EXPECT_EQ(none.estimate, "Not enough trend data yet");
    for (const qint64 growth : {qint64(0), qint64(-5)}) {
        const Prediction p = predict(disk(1000, 400), growth);
        EXPECT_EQ(p.usage, "60%");
        EXPECT_EQ(p.growth, "Stable");
        EXPECT_EQ(p.estimate, "Not at current growth");
    }
}

TEST(StorageHubPrediction, UsageIsTheShareTheUserCanFillAsPerformanceShowsIt) {
    // ext4 keeps blocks for root: 100 GB disk, 40 GB used, 54 GB available, 6 GB reserved.
    const SystemSnapshot reserved = disk(100'000, 54'000, 40'000);
    // 40 of 94 is 42.55 %: df prints 43 %, and so do both screens.
    EXPECT_EQ(predict(reserved, std::nullopt).usage, "43%");
    EXPECT_EQ(PerformanceText::storageValue(reserved), "43% full");
    EXPECT_EQ(predict(disk(0, 398, 602), std::nullopt).usage, "61%");
    EXPECT_EQ(PerformanceText::storageValue(disk(0, 398, 602)), "61% full");
    const Prediction none = predict(disk(0, 0), std::nullopt);
    EXPECT_EQ(none.usage, "0%");
    EXPECT_EQ(none.growth, "Not known yet");
    EXPECT_EQ(none.estimate, "Not enough trend data yet");
    // 29 of 100 bytes used is 29%, not the 28% floating point gives.
    EXPECT_EQ(predict(disk(100, 71), std::nullopt).usage, "29%");
    EXPECT_EQ(predict(disk(0, 71, 29), std::nullopt).usage, "29%");
    EXPECT_EQ(PerformanceText::storageValue(disk(0, 71, 29)), "29% full");
    EXPECT_EQ(predict(disk(1000, 1), std::nullopt).usage, "100%"); // 99.9 %, as df rounds it
    EXPECT_EQ(predict(disk(1000, 2000), std::nullopt).usage, "0%");
    EXPECT_EQ(predict(disk(std::numeric_limits<qint64>::max(), 0), std::nullopt).usage, "100%");
}

TEST(StorageHubGrowth, SharesAreTruncatedAndEmptyBucketsHidden) {
    EXPECT_EQ(bucketMeta(5, 1000), "0% of measured total");
    EXPECT_EQ(bucketMeta(999, 1000), "99% of measured total");
    EXPECT_EQ(bucketMeta(29, 100), "29% of measured total");
    EXPECT_EQ(bucketMeta(1000, 1000), "100% of measured total");
    EXPECT_EQ(bucketMeta(0, 0), std::nullopt);
    const auto bucket = [](const char* id, qint64 bytes) {
        StorageGrowthScanner::Bucket b;
        b.id = QString::fromUtf8(id);
        b.bytes = bytes;
        return b;
    };
    const QList<StorageGrowthScanner::Bucket> shown =
        shownBuckets({bucket("mail", 0), bucket("photos", 7), bucket("cloud", 0),
                      bucket("downloads", 1), bucket("caches", -3)});
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].id, "photos");
    EXPECT_EQ(shown[1].id, "downloads");
}

TEST(StorageHubTiles, EightTilesEachLeadingToAModeOrAnotherSection) {
    const QList<Tile> all = tiles();
    ASSERT_EQ(all.size(), 8);
    QList<DiskMode> modes;
    QStringList sections;
    for (const Tile& t : all) {
        EXPECT_NE(t.mode.has_value(), !t.section.isEmpty()) << t.title.toStdString();
        if (t.mode)
            modes << *t.mode;
        else
            sections << t.section;
    }
    EXPECT_EQ(modes, QList<DiskMode>({DiskMode::System, DiskMode::Screenshots, DiskMode::DiskMap,
                                      DiskMode::Organizer, DiskMode::Mail, DiskMode::Growth}));
    EXPECT_EQ(sections, QStringList({"folders", "duplicates"}));
    // The mail tile names the client whose mail is read here.
    EXPECT_EQ(all.at(4).text, "See what Thunderbird and other mail apps keep on this Mac.");
}

TEST(OrganizerText, StatusLineByState) {
    const std::optional<OrganizerPlan> plan = planOf({{2000, true}, {500, false}, {1000, true}});
    struct Row {
        State state;
        std::optional<OrganizerPlan> plan;
        OrganizerText::Status expected;
    };
    const QList<Row> rows = {
        {State(), plan, {}},
        {State::of(State::Kind::Planning), plan, {}},
        {State::of(State::Kind::Ready), plan, {Look::Plain, "2 moves · 3 KB"}},
        {State::of(State::Kind::Ready), std::nullopt, {}},
        {State::running(3, 9), plan, {Look::Progress, "Moving 3 of 9…"}},
        {State::undoing(0, 4), plan, {Look::Progress, "Undoing 0 of 4…"}},
        {State::finished(5, 0), plan, {Look::Green, "Done. Moved 5 items."}},
        {State::finished(5, 2), plan, {Look::Orange, "Moved 5. 2 needed attention."}},
        {State::finished(1, 1, {"b.pdf: Changed since the preview, so it was left in place."}),
         plan,
         {Look::Orange, "Moved 1. 1 needed attention — b.pdf: Changed since the preview, so it "
                        "was left in place."}},
        {State::finished(0, 5, {"a: Permission denied", "b: Already gone.", "c: File exists"}),
         plan,
         {Look::Orange,
          "Moved 0. 5 needed attention — a: Permission denied; b: Already gone; and 3 more."}},
        {State::undone(5000, 0), plan, {Look::Green, "Moved back 5000 items."}},
        {State::undone(1, 0), plan, {Look::Green, "Moved back 1 item."}},
        {State::undone(21, 2),
         plan,
         {Look::Orange, "Moved back 21 of 23 items. 2 could not be moved back."}},
        {State::undone(0, 2,
                       {"a.jpg: Changed since it was organized, so it was left in place.",
                        "b.jpg: Changed since it was organized, so it was left in place."}),
         plan,
         {Look::Orange, "Moved back 0 of 2 items. 2 could not be moved back — a.jpg: Changed "
                        "since it was organized, so it was left in place; b.jpg: Changed since "
                        "it was organized, so it was left in place."}},
        {State::failure("Nothing matched the current rules."),
         plan,
         {Look::Orange, "Nothing matched the current rules."}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(OrganizerText::status(r.state, r.plan), r.expected)
            << r.expected.text.toStdString();
}

TEST(OrganizerText, ButtonsByState) {
    const std::optional<OrganizerPlan> ticked = planOf({{1, true}});
    const std::optional<OrganizerPlan> unticked = planOf({{1, false}});
    for (const State& busy : {State::running(0, 1), State::undoing(0, 1)}) {
        EXPECT_FALSE(OrganizerText::previewEnabled(busy));
        EXPECT_FALSE(OrganizerText::applyEnabled(busy, ticked));
        EXPECT_FALSE(OrganizerText::undoEnabled(busy));
    }
    const State planning = State::of(State::Kind::Planning);
    EXPECT_FALSE(OrganizerText::previewEnabled(planning));
    EXPECT_FALSE(OrganizerText::applyEnabled(planning, ticked)); // a new plan is on its way
    EXPECT_TRUE(OrganizerText::undoEnabled(planning));
    for (const State& calm :
         {State(), State::of(State::Kind::Ready), State::finished(1, 0), State::failure("x")}) {
        EXPECT_TRUE(OrganizerText::previewEnabled(calm));
        EXPECT_TRUE(OrganizerText::applyEnabled(calm, ticked));
        EXPECT_FALSE(OrganizerText::applyEnabled(calm, unticked));
        EXPECT_FALSE(OrganizerText::applyEnabled(calm, std::nullopt));
        std::optional<OrganizerPlan> spent = ticked;
        spent->spent = true;
        EXPECT_FALSE(OrganizerText::applyEnabled(calm, spent));
    }
}

TEST(OrganizerText, RunsAndCounts) {
    OrganizerJournal done, empty, undone;
    done.id = "a";
    done.completed = {OrganizerCompletedMove{"/h/a", "/h/b", {}}};
    empty.id = "b";
    undone = done;
    undone.id = "c";
    undone.undoneAt = 1.0;
    const QList<OrganizerJournal> runs = OrganizerText::undoableRuns({done, empty, undone});
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().id, "a");
    EXPECT_EQ(OrganizerText::selectedCount(0), "0 selected");
    EXPECT_EQ(OrganizerText::leftAlone(2), "2 left alone");
    EXPECT_EQ(OrganizerText::nameFrom("report.pdf", "Desktop"), "report.pdf · from Desktop");
    EXPECT_EQ(OrganizerText::rowDescription("Move into Images/ by file type.", "a 2.png", 4096),
              "Move into Images/ by file type. New name: a 2.png. 4 KB.");
}

TEST(CountWording, OneAndManyOfEveryCount) {
    const QDateTime at(QDate(2026, 3, 8), QTime(15, 45), QTimeZone::utc());
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    struct Row {
        QString shown;
        const char* expected;
    };
    const Row rows[] = {
        {FolderBrowserText::itemCount(0), "0 items"},
        {FolderBrowserText::itemCount(1), "1 item"},
        {FolderBrowserText::itemCount(2), "2 items"},
        {FolderBrowserText::measuringCount(1), "Measuring 1 folder…"},
        {FolderBrowserText::measuringCount(4), "Measuring 4 folders…"},
        {FolderBrowserText::filesInside(1), "1 file inside"},
        {FolderBrowserText::filesInside(0), "0 files inside"},
        {OrganizerText::stepperLabel(1), "Leave files changed in the last 1 day"},
        {OrganizerText::stepperLabel(7), "Leave files changed in the last 7 days"},
        {OrganizerText::status(FolderOrganizer::State::finished(1, 0), {}).text,
         "Done. Moved 1 item."},
        {OrganizerText::status(FolderOrganizer::State::finished(3, 0), {}).text,
         "Done. Moved 3 items."},
        {OrganizerText::runLine(1, at, us, QTimeZone::utc()), "1 move · Mar 8, 2026 at 3:45 PM"},
        {OrganizerText::runLine(2, at, us, QTimeZone::utc()), "2 moves · Mar 8, 2026 at 3:45 PM"},
        {OrganizerText::applyStopped(1, "disk full"),
         "Stopped after moving 1 item: the undo record could not be saved (disk full). "
         "Everything moved so far can be undone."},
        {OrganizerText::applyStopped(4, "disk full"),
         "Stopped after moving 4 items: the undo record could not be saved (disk full). "
         "Everything moved so far can be undone."},
        {OrganizerText::undoShortfall(0, 1), "Moved back 0 of 1 item. 1 could not be moved back."},
        {OrganizerText::undoShortfall(21, 2),
         "Moved back 21 of 23 items. 2 could not be moved back."},
        {OrganizerText::undoStopped(0, 1, "disk full"),
         "Stopped after moving back 0 of 1 item: the undo record could not be saved (disk full). "
         "The rest can be undone later."},
        {OrganizerText::undoStopped(1, 4, "disk full"),
         "Stopped after moving back 1 of 4 items: the undo record could not be saved (disk "
         "full). The rest can be undone later."},
        {DiskMapText::measuredLine(4096, 1, 0, 1, QString()),
         "Measured 4 KB across 1 file · 0 of 1 folder done"},
        {DiskMapText::measuredLine(8192, 2, 1, 3, "Music"),
         "Measured 8 KB across 2 files · 1 of 3 folders done · now in Music"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.shown, QString::fromUtf8(row.expected)) << row.expected;
}
