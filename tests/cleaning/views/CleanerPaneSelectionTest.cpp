// The cleaner pane's ticks across a clean: which rows stay ticked, and that a clean takes only
// the ticked rows on screen.
#include "cleaning/views/CleanerPaneTestSupport.h"

using namespace cleanerpanetest;

// A row a clean emptied, hidden by the measure after it, is no longer ticked: a clean of the rows
// on screen never takes what it holds by then.
TEST(CleanerPane, ARowHiddenByTheMeasureAfterACleanIsNotCleanedWithTheNextSelection) {
    const QString dir = testsupport::freshDir("pane-hidden");
    writeFile(dir + "/cache/old.bin", 4096);
    writeFile(dir + "/logs/a.log", 4096);
    Rig rig({inFolder(row("cache", TamsoSafety::Safe, true), dir + "/cache"),
             inFolder(row("logs", TamsoSafety::Safe, true), dir + "/logs")});
    rig.measure->setResult("cache",
                           FakeCategoryMeasure::holding({dir + "/cache/old.bin"}, 4096, 1));
    rig.measure->setResult("logs", FakeCategoryMeasure::holding({dir + "/logs/a.log"}, 4096, 1));
    auto pane = rig.shown();
    ASSERT_EQ(rig.screen.diskSelected(), QSet<QString>({"cache", "logs"}));
    // After the clean the caches measure empty; a new log is found.
    rig.measure->setResult("cache", {});
    writeFile(dir + "/logs/b.log", 4096);
    rig.measure->setResult("logs", FakeCategoryMeasure::holding({dir + "/logs/b.log"}, 4096, 1));
    confirmWithCode(*pane);
    ASSERT_TRUE(testsupport::waitFor([&] { return !pane->isCleaning(); }));
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    EXPECT_EQ(titles(rowsOf(*pane)), QStringList({"Row logs"}));
    EXPECT_EQ(rig.screen.diskSelected(), QSet<QString>({"logs"}));
    // Something writes into the cache; the next clean takes the log only.
    writeFile(dir + "/cache/newapp/state.db", 4096);
    confirmWithCode(*pane);
    ASSERT_TRUE(testsupport::waitFor([&] { return !pane->isCleaning(); }));
    EXPECT_EQ(rig.trash->moved(),
              QStringList({dir + "/cache/old.bin", dir + "/logs/a.log", dir + "/logs/b.log"}));
    EXPECT_TRUE(QFileInfo::exists(dir + "/cache/newapp/state.db"));
}

TEST(CleanerPane, AfterACleanOnlyRowsGradedSafeStayTickedSoTheTrashIsNeverEmptiedUnasked) {
    const QString dir = testsupport::freshDir("pane-after");
    writeFile(dir + "/cache/a.bin", 4096);
    writeFile(dir + "/backups/db.bak", 4096);
    const CleanCategory cache = inFolder(row("cache", TamsoSafety::Safe, true), dir + "/cache");
    const CleanCategory backups =
        inFolder(row("backups", TamsoSafety::CheckFirst, false), dir + "/backups");
    // The Trash row's place is known once the rig's Trash is.
    Rig rig(QList<CleanCategory>{});
    const CleanCategory trash =
        inFolder(row("trash", TamsoSafety::Risky, true), rig.trash->itemsFolder());
    writeFile(rig.trash->itemsFolder() + "/thrown-away.txt", 4096);
    rig.scanner =
        std::make_unique<CleanupScanner>(QList<CleanCategory>{cache, trash, backups},
                                         CleanupScanner::Deps{rig.measure, rig.trash, {}});
    rig.measure->setResult("cache", FakeCategoryMeasure::holding({dir + "/cache/a.bin"}, 4096, 1));
    rig.measure->setResult("trash", FakeCategoryMeasure::holding(
                                        {rig.trash->itemsFolder() + "/thrown-away.txt"}, 4096, 1));
    rig.measure->setResult("backups",
                           FakeCategoryMeasure::holding({dir + "/backups/db.bak"}, 4096, 1));
    auto pane = rig.shown();
    rig.screen.setDiskSelected({"cache", "trash", "backups"});
    confirmWithCode(*pane);
    ASSERT_TRUE(testsupport::waitFor([&] { return !pane->isCleaning() && rig.done(); }));
    EXPECT_EQ(rig.trash->erased(), QStringList({rig.trash->itemsFolder() + "/thrown-away.txt"}));
    EXPECT_EQ(rig.trash->moved().size(), 2);
    // The Trash row now holds what this clean moved: it is no longer ticked, nor is the row that
    // asked to be checked first.
    EXPECT_EQ(rig.screen.diskSelected(), QSet<QString>({"cache"}));
    EXPECT_EQ(rowsOf(*pane)[1]->selected(), false);
}
