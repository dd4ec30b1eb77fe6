// The timeline screen's wording, and its list model over a real store.
#include "assistant/TimelineListModel.h"
#include "assistant/AssistantTestSupport.h"
#include "assistant/TimelineText.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace assistanttest;
using Kind = TimelineEntry::Kind;

namespace {

QString titleAt(const TimelineListModel& model, int row) {
    return model.index(row).data().toString();
}

} // namespace

// A new search replaces the rows in one reset; a pin keeps them and changes one row in place, so
// a view's current row stays; an id that a file repeats shows once.
TEST(TimelineListModel, FollowsTheStoreInResetsAndInPlaceChanges) {
    TimelineEntry twice;
    twice.id = QUuid::createUuid();
    twice.date = 700'000'000;
    twice.title = "disk twice";
    TimelineEntry other = twice;
    other.date -= 60;
    QJsonArray file{twice.toJson(), other.toJson()};
    Timeline timeline("list-model", QJsonDocument(file).toJson());
    PendrelTimelineStore& store = *timeline.store;
    timeline.clock->advance(60);
    store.record(Kind::AskAnswer, "mac hot", "CPU at 91%");
    timeline.clock->advance(60);
    store.record(Kind::Automation, "disk cleanup", "");
    TimelineListModel model(store);
    ASSERT_EQ(model.rowCount(), 3) << "the repeated id shows once";
    EXPECT_EQ(titleAt(model, 0), "disk cleanup") << "newest first";
    EXPECT_EQ(titleAt(model, 2), "disk twice");
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    store.setSearchText("disk");
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 2);
    QPersistentModelIndex second(model.index(1));
    store.togglePin(model.rows().at(1).id);
    EXPECT_EQ(resets.count(), 1) << "a pin is no new list";
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(second.row(), 1);
    EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    store.setSearchText("disk"); // the same text: nothing
    store.setSearchText("DISK ");
    EXPECT_EQ(resets.count(), 1) << "the same matches in the same order are no new list";
}

// Moving now on reports only the rows whose "… ago" changed, with the roles that say it.
TEST(TimelineListModel, MovingNowOnRepaintsOnlyTheAgesThatChanged) {
    Timeline timeline("list-model-now");
    PendrelTimelineStore& store = *timeline.store;
    store.record(Kind::AskAnswer, "older", "");
    timeline.clock->advance(2 * 86400);
    store.record(Kind::AskAnswer, "newer", "");
    TimelineListModel model(store);
    const QDateTime recorded = timeline.clock->now();
    model.setNow(recorded.addSecs(10));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setNow(recorded.addSecs(20)); // "2 days ago" stays, "10 seconds ago" moves on
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changes.first().at(1).toModelIndex().row(), 0);
    EXPECT_TRUE(changes.first().at(2).value<QList<int>>().contains(TimelineListModel::MetaRole));
    EXPECT_TRUE(
        model.index(0).data(TimelineListModel::MetaRole).toString().endsWith("20 seconds ago"));
    model.setNow(recorded.addSecs(20));
    EXPECT_EQ(changes.count(), 1);
}

TEST(TimelineText, RelativeDatesInAtMostTwoUnits) {
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const struct {
        qint64 secondsAgo;
        const char* text;
    } cases[] = {
        {0, "just now"},
        {1, "1 second ago"},
        {59, "59 seconds ago"},
        {60, "1 minute ago"},
        {3599, "59 minutes ago"},
        {3600, "1 hour ago"},
        {2 * 3600 + 5 * 60 + 30, "2 hours, 5 minutes ago"},
        {86400 + 3600, "1 day, 1 hour ago"},
        {15 * 86400, "2 weeks, 1 day ago"},
        {130 * 86400, "4 months, 1 week ago"},
        {400 * 86400, "1 year, 1 month ago"},
        {-300, "in 5 minutes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimelineText::relativeDate(now.addSecs(-c.secondsAgo), now), c.text)
            << c.secondsAgo;
}

TEST(TimelineText, EmptyStateFollowsTheSearchAsTyped) {
    EXPECT_EQ(TimelineText::emptyTitle(""), "Nothing here yet");
    EXPECT_EQ(TimelineText::emptyTitle(" "), "No matches") << "blanks count";
    EXPECT_EQ(TimelineText::entryCount(5), "5 entries on this Mac");
    EXPECT_EQ(TimelineText::entryCount(1), "1 entry on this Mac");
    EXPECT_EQ(TimelineText::entryCount(0), "0 entries on this Mac");
}
