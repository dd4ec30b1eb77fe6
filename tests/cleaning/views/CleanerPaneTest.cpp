// The cleaner pane driven as a user would: appearing, ticking, confirming with the typed code,
// the result line, and the states of its body.
#include "cleaning/views/CleanerPaneTestSupport.h"
#include "ui-kit/QKForeground.h"

using namespace cleanerpanetest;

TEST(CleanerPane, AppearingScansOnceTicksThePreselectionAndListsWhatWasFound) {
    Rig rig({row("caches", TamsoSafety::Safe, true), row("logs", TamsoSafety::CheckFirst, true),
             row("downloads", TamsoSafety::Risky, false),
             row("library", TamsoSafety::Keep, false, false)});
    rig.measure->setResult("caches", {2'000'000, 12, {}});
    rig.measure->setResult("downloads", {500'000, 3, {}});
    rig.measure->setResult("library", {9'000'000, 40, {}});
    {
        auto pane = rig.pane();
        EXPECT_TRUE(Find::showing(*pane, "cleanerReady"));
        EXPECT_EQ(Find::part<QKEmptyState>(*pane, "cleanerReady")->title(), "Ready to scan");
        pane->show();
        EXPECT_EQ(rig.scanner->state().phase, Kind::Running);
        EXPECT_TRUE(Find::showing(*pane, "cleanerMeasuring"));
        EXPECT_EQ(rig.screen.diskSelected(), QSet<QString>({"caches"}));
        ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
        EXPECT_TRUE(Find::showing(*pane, "cleanerList"));
        EXPECT_EQ(titles(rowsOf(*pane)), QStringList({"Row caches", "Row downloads"}));
        EXPECT_EQ(titles(Find::parts<TamsoExplainRow>(pane.get(), "cleanerKeptRow")),
                  QStringList({"Row library"}));

        TamsoExplainRow* caches = rowsOf(*pane)[0];
        EXPECT_EQ(caches->sizeText(), "2 MB");
        EXPECT_EQ(caches->detail(), "What caches is.");
        EXPECT_EQ(caches->meta(), "12 items");
        EXPECT_EQ(caches->selected(), true);
        EXPECT_EQ(rowsOf(*pane)[1]->selected(), false);
        EXPECT_EQ(cleanButton(*pane)->text(), "Clean selected · 2 MB");
        EXPECT_TRUE(cleanButton(*pane)->isEnabled());
        // Ticking goes to ScreenState and into the button.
        Find::part<QCheckBox>(rowsOf(*pane)[1], "explainRowCheck")->click();
        EXPECT_EQ(rig.screen.diskSelected(), QSet<QString>({"caches", "downloads"}));
        EXPECT_EQ(cleanButton(*pane)->text(), "Clean selected · 2.5 MB");
        // The locked row: kept grade, no checkbox, and its first place shown in the file manager.
        TamsoExplainRow* library = Find::parts<TamsoExplainRow>(pane.get(), "cleanerKeptRow")[0];
        EXPECT_TRUE(library->locked());
        EXPECT_EQ(library->safety(), TamsoSafety::Keep);
        EXPECT_FALSE(Find::part<QCheckBox>(library, "explainRowCheck")->isVisible());
        auto* reveal = Find::part<QPushButton>(library, "cleanerReveal");
        EXPECT_EQ(reveal->text(), "Show in File Manager");
        reveal->click();
        EXPECT_EQ(rig.revealer.revealed, QStringList({"/nowhere/library"}));
        EXPECT_EQ(QKTransientNote::shownIn(pane.get()), nullptr);
        rig.revealer.refuses = true;
        reveal->click();
        rig.revealer.refuses = false;
        ASSERT_TRUE(QKTransientNote::shownIn(pane.get()));
        EXPECT_EQ(QKTransientNote::shownIn(pane.get())->anchor(), reveal);
    }
    // Coming back: the measurement and the ticks are kept, nothing is measured again.
    const int measuredBefore = int(rig.measure->measured().size());
    auto again = rig.pane();
    again->show();
    EXPECT_EQ(int(rig.measure->measured().size()), measuredBefore);
    EXPECT_TRUE(Find::showing(*again, "cleanerList"));
    EXPECT_EQ(rowsOf(*again)[1]->selected(), true);
}

TEST(CleanerPane, CleanSelectedWaitsUntilTheMeasurementIsIn) {
    Rig rig({row("a", TamsoSafety::Safe, true), row("b", TamsoSafety::Safe, true)});
    rig.measure->setResult("a", {1000, 1, {}});
    std::binary_semaphore release(0);
    std::atomic_bool hold{true};
    rig.measure->setHook([&](const CleanCategory& c, const CancelToken&) {
        if (hold && c.id == "b")
            release.acquire();
    });
    auto pane = rig.pane();
    pane->show();
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.scanner->progressDone() == 1; }));
    // Ticks exist and a size shows, but the table is only half measured.
    EXPECT_FALSE(rig.screen.diskSelected().isEmpty());
    EXPECT_FALSE(cleanButton(*pane)->isEnabled());
    EXPECT_TRUE(Find::part<QPushButton>(pane.get(), "cleanerRescan")->isEnabled());
    release.release();
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    EXPECT_TRUE(cleanButton(*pane)->isEnabled());
    // A measurement that starts under an open confirmation withdraws it.
    cleanButton(*pane)->click();
    ASSERT_TRUE(Find::part<DeleteConfirm>(*pane, "cleanerConfirm")->isPresented());
    hold = false;
    rig.scanner->scan();
    EXPECT_FALSE(Find::part<DeleteConfirm>(*pane, "cleanerConfirm")->isPresented());
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    // Nothing ticked: nothing to clean.
    rig.screen.setDiskSelected({});
    EXPECT_FALSE(cleanButton(*pane)->isEnabled());
    EXPECT_EQ(cleanButton(*pane)->text(), "Clean selected · Zero KB");
}

TEST(CleanerPane, CleanPressedFromTheKeyboardKeepsTheFocusWhileItCleansAndMeasures) {
    Rig rig({cacheWithAFile("pane-focus")});
    rig.measure->setResult("cache", cacheFile(rig.scanner->categories().first()));
    auto pane = rig.pane();
    pane->show();
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get(), testsupport::kHangMs));
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    EXPECT_EQ(pane->accessibleName(), "Free up space safely");
    auto* clean = cleanButton(*pane);
    clean->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clean, Qt::Key_Space);
    DeleteCodeSheet* sheet = Find::part<DeleteConfirm>(*pane, "cleanerConfirm")->sheet();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->entryField(), "0042");
    sheet->confirmButton()->click();
    // Both buttons go off while it cleans: the pane's focus waits on the pane, not on the next
    // control, and comes back once the measurement after the clean is done too.
    ASSERT_TRUE(pane->isCleaning());
    EXPECT_EQ(pane->focusWidget(), pane.get());
    ASSERT_TRUE(testsupport::waitFor([&] { return !pane->isCleaning() && rig.done(); }));
    ASSERT_TRUE(clean->isEnabled());
    EXPECT_EQ(pane->focusWidget(), clean);
}

TEST(CleanerPane, AConfirmedCleanWritesTheResultLineAndMeasuresAgain) {
    const QString dir = testsupport::freshDir("pane-clean");
    writeFile(dir + "/cache/a.bin", 8192);
    writeFile(dir + "/cache/b.bin", 4096);
    Rig rig({inFolder(row("cache", TamsoSafety::Safe, true), dir + "/cache")});
    rig.measure->setResult("cache", FakeCategoryMeasure::holding(
                                        {dir + "/cache/a.bin", dir + "/cache/b.bin"}, 12'288, 2));
    rig.trash->failFor(dir + "/cache/b.bin", "Permission denied");
    auto pane = rig.shown();
    const int measuredBefore = int(rig.measure->measured().size());
    // Cancelling the confirmation runs nothing.
    cleanButton(*pane)->click();
    Find::part<QPushButton>(Find::part<DeleteConfirm>(*pane, "cleanerConfirm")->sheet(),
                            "deleteCodeCancel")
        ->click();
    EXPECT_FALSE(Find::part<DeleteConfirm>(*pane, "cleanerConfirm")->isPresented());
    EXPECT_TRUE(rig.trash->moved().isEmpty());

    confirmWithCode(*pane);
    EXPECT_TRUE(pane->isCleaning());
    EXPECT_FALSE(Find::part<QPushButton>(pane.get(), "cleanerRescan")->isEnabled());
    EXPECT_FALSE(cleanButton(*pane)->isEnabled());
    ASSERT_TRUE(testsupport::waitFor([&] { return !pane->isCleaning(); }));
    const QString expected = "Freed " +
                             formatBytes(allocated(rig.trash->trashedAs(dir + "/cache/a.bin"))) +
                             " · 1 item skipped · b.bin: Permission denied";
    EXPECT_EQ(rig.screen.diskResult(), expected);
    auto* result = Find::part<QLabel>(*pane, "cleanerResult");
    EXPECT_EQ(result->text(), expected);
    EXPECT_TRUE(result->isVisible());
    // Not all of it went: not in the colour of success.
    EXPECT_EQ(result->palette().color(QPalette::WindowText),
              QKForeground::color(QKForeground::Orange, result->parentWidget()->palette()));
    // Measured again, the ticks unchanged, the result still shown.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return rig.done() && int(rig.measure->measured().size()) > measuredBefore; }));
    EXPECT_EQ(rig.screen.diskSelected(), QSet<QString>({"cache"}));
    EXPECT_EQ(rig.screen.diskResult(), expected);
    // "Rescan" clears the result and ticks the preselection again.
    rig.screen.setDiskSelected({});
    Find::part<QPushButton>(pane.get(), "cleanerRescan")->click();
    EXPECT_FALSE(rig.screen.diskResult());
    EXPECT_FALSE(Find::part<QLabel>(*pane, "cleanerResult")->isVisible());
    EXPECT_EQ(rig.screen.diskSelected(), QSet<QString>({"cache"}));
}

TEST(CleanerPane, TheResultOfACleanLandsEvenWhenThePaneIsGone) {
    Rig rig({cacheWithAFile("pane-gone")});
    rig.measure->setResult("cache", cacheFile(rig.scanner->categories().first()));
    auto pane = rig.shown();
    pane->cleanNow();
    pane.reset();
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.screen.diskResult().has_value(); }));
    EXPECT_TRUE(rig.screen.diskResult()->startsWith("Freed "));
}

TEST(CleanerPane, NothingFoundWhenOnlyALockedRowHasFilesWithoutBytes) {
    Rig rig({row("a", TamsoSafety::Safe, true), row("kept", TamsoSafety::Keep, false, false)});
    rig.measure->setResult("kept", {0, 1, {}});
    auto pane = rig.shown();
    EXPECT_TRUE(Find::showing(*pane, "cleanerNothing"));
    EXPECT_EQ(Find::part<QKEmptyState>(*pane, "cleanerNothing")->title(), "Nothing found");
    EXPECT_EQ(Find::part<QKEmptyState>(*pane, "cleanerNothing")->message(),
              "Pendrel could not find any of these on this Mac. Nothing to do.");
}

TEST(CleanerPane, AScannerAlreadyMeasuredElsewhereIsShownAsItIsWithoutTicks) {
    Rig rig({row("shots", TamsoSafety::Safe, true)});
    rig.measure->setResult("shots", {5000, 2, {}});
    rig.scanner->scan();
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    auto pane = rig.pane();
    pane->show();
    EXPECT_EQ(rig.measure->measured().size(), 1);
    EXPECT_TRUE(rig.screen.diskSelected().isEmpty());
    EXPECT_TRUE(Find::showing(*pane, "cleanerList"));
    EXPECT_EQ(rowsOf(*pane)[0]->selected(), false);
    EXPECT_FALSE(cleanButton(*pane)->isEnabled());
}

TEST(CleanerPane, ARowWhoseLocationMayNotBeEmptiedIsListedLockedWithTheReason) {
    Rig rig({row("caches", TamsoSafety::Safe, true), row("logs", TamsoSafety::Safe, true)});
    Measurement refused;
    refused.refusal = ContentsRefusal{ContentsRefusal::Kind::Home, "/home/ada", "/home/ada", true};
    rig.measure->setResult("caches", refused);
    rig.measure->setResult("logs", {2000, 1, {}});
    auto pane = rig.pane();
    pane->show();
    EXPECT_EQ(rig.screen.diskSelected(), QSet<QString>({"caches", "logs"}));
    ASSERT_TRUE(testsupport::waitFor([&] { return rig.done(); }));
    EXPECT_EQ(titles(rowsOf(*pane)), QStringList({"Row caches", "Row logs"}));
    TamsoExplainRow* caches = rowsOf(*pane)[0];
    EXPECT_TRUE(caches->locked());
    EXPECT_EQ(caches->meta(),
              "Left alone: /home/ada is your home folder, so Pendrel will not empty it.");
    EXPECT_EQ(rig.screen.diskSelected(), QSet<QString>({"logs"}));
    EXPECT_EQ(cleanButton(*pane)->text(), "Clean selected · 2 KB");
}
