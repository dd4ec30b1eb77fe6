#include "automation/AutomationSchedule.h"
#include "automation/AutomationTestSupport.h"

#include <QLocale>

using namespace automationtest;
using AutomationSchedule::dayKey;
using AutomationSchedule::weekday;

TEST(AutomationSchedule, DayStampsFollowTheLocalCalendarDayAcrossDaylightSavingChanges) {
    const QTimeZone zone = berlin();
    ASSERT_TRUE(zone.isValid());
    const struct {
        QDateTime moment;
        const char* key;
        int weekday;
    } cases[] = {
        // Just before and after midnight on an ordinary night.
        {inBerlin(2026, 3, 27, 23, 59), "2026-03-27", 6},
        {inBerlin(2026, 3, 28, 0, 1), "2026-03-28", 7},
        // The night the clocks go forward (02:00 → 03:00 on Sunday 29 March): 00:30 local is
        // still Saturday in UTC, yet it is Sunday here.
        {inBerlin(2026, 3, 29, 0, 30), "2026-03-29", 1},
        {inBerlin(2026, 3, 29, 3, 30), "2026-03-29", 1},
        {inBerlin(2026, 3, 29, 23, 59), "2026-03-29", 1},
        {inBerlin(2026, 3, 30, 0, 1), "2026-03-30", 2},
        // The night they go back (03:00 → 02:00 on Sunday 25 October).
        {inBerlin(2026, 10, 25, 23, 59), "2026-10-25", 1},
        {inBerlin(2026, 10, 26, 0, 1), "2026-10-26", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dayKey(c.moment, zone), c.key);
        EXPECT_EQ(weekday(c.moment, zone), c.weekday);
    }
    EXPECT_EQ(inBerlin(2026, 3, 29, 0, 30).date(), QDate(2026, 3, 28)) << "the UTC day differs";
}

TEST(AutomationSchedule, DayStampsIgnoreTheLanguageAndRegion) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString key = dayKey(inBerlin(2024, 3, 8, 12, 0), berlin());
    QLocale::setDefault(before);
    EXPECT_EQ(key, "2024-03-08");
}

TEST(AutomationSchedule, WeekdayTestsByKind) {
    using K = AutomationRule::Kind;
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(AutomationSchedule::isRuleDay(K::FridayDownloads, day), day == 6);
        EXPECT_EQ(AutomationSchedule::isRuleDay(K::FridayScreenshots, day), day == 6);
        EXPECT_EQ(AutomationSchedule::isRuleDay(K::SundayDevCaches, day), day == 1);
        EXPECT_EQ(AutomationSchedule::isRuleDay(K::WeeklyDocker, day), day == 2);
        EXPECT_TRUE(AutomationSchedule::isRuleDay(K::DiskAlert, day));
    }
}

TEST(AutomationSchedule, StorageAlertIsDueFromNinetyPercentFullByTheSharedFigure) {
    const qint64 gb = 1'000'000'000;
    const auto disk = [](qint64 free, qint64 total, std::optional<qint64> used = std::nullopt) {
        SystemSnapshot s;
        s.diskFreeBytes = free;
        s.diskTotalBytes = total;
        s.diskUsedBytes = used;
        return s;
    };
    EXPECT_TRUE(AutomationSchedule::storageAlertDue(disk(95 * gb, 1000 * gb)));
    EXPECT_TRUE(AutomationSchedule::storageAlertDue(disk(100 * gb, 1000 * gb))) << "exactly 90%";
    EXPECT_FALSE(AutomationSchedule::storageAlertDue(disk(110 * gb, 1000 * gb))) << "89%";
    EXPECT_FALSE(AutomationSchedule::storageAlertDue(disk(0, 0))) << "not measured yet";
    EXPECT_TRUE(AutomationSchedule::storageAlertDue(disk(0, 1)));
    // 50 GB reserved for root: used 855 of the 950 GB the user can reach is 90%, not 90.5%;
    // with 100 GB free, used 800 of 900 is 89% (88.9 rounded up, as df prints it), so no alert
    // although total − free would say 90%. Used 850 of 950 is 89.5%, which df and the alert
    // call 90%.
    EXPECT_TRUE(AutomationSchedule::storageAlertDue(disk(95 * gb, 1000 * gb, 855 * gb)));
    EXPECT_FALSE(AutomationSchedule::storageAlertDue(disk(100 * gb, 1000 * gb, 800 * gb)));
    EXPECT_TRUE(AutomationSchedule::storageAlertDue(disk(100 * gb, 1000 * gb, 850 * gb)));
}
