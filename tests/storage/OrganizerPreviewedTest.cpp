// An apply moves the files its preview listed and nothing else: a file or a whole folder that
// is another by the time of the apply stays, with its line; one folder under two names is planned
// once; and after an undo the same plan can be applied again.
#include "storage/FolderOrganizer.h"
#include "storage/OrganizerTestSupport.h"
#include "storage/OrganizerText.h"

#include <gtest/gtest.h>

using namespace organizertest;

namespace {

// The reasons of a run's refusals, by file name, sorted.
QStringList failuresOf(const FolderOrganizer& organizer) {
    QStringList failures =
        organizer.history().isEmpty() ? QStringList() : organizer.history().first().failures;
    failures.sort();
    return failures;
}

} // namespace

TEST(OrganizerPreviewed, DownloadsSwappedForALinkAfterThePreviewMovesNothing) {
    const auto [home, layout, dl] = freshHome("swapped-downloads");
    const QString other = home + "/other";
    for (const char* name : {"/a.png", "/b.png", "/c.pdf"}) {
        makeFile(dl + name, "shown");
        makeFile(other + name, "never shown");
    }
    FolderOrganizer organizer(layout);
    organizer.setIncludeDesktop(false);
    planNow(organizer);
    ASSERT_EQ(organizer.plan()->moves.size(), 3);
    ASSERT_TRUE(QDir().rename(dl, home + "/Downloads.was"));
    ASSERT_TRUE(QFile::link(other, dl));
    const auto before = snapshot(home);
    applyNow(organizer);
    const QString changed = ": " + OrganizerText::changedSincePreview();
    EXPECT_EQ(organizer.state(),
              FolderOrganizer::State::finished(0, 3, {"a.png" + changed, "b.png" + changed}));
    EXPECT_EQ(snapshot(home), before);
    EXPECT_EQ(failuresOf(organizer),
              QStringList({"a.png" + changed, "b.png" + changed, "c.pdf" + changed}));
}

TEST(OrganizerPreviewed, AFileReplacedAfterThePreviewStaysAndTheRestMoves) {
    const auto [home, layout, dl] = freshHome("replaced-file");
    makeFile(dl + "/a.png", "shown");
    makeFile(dl + "/b.pdf", "shown");
    FolderOrganizer organizer(layout);
    planNow(organizer);
    // Same name, same age, another file.
    makeFile(dl + "/a.png.new", "another");
    ASSERT_EQ(::rename(QFile::encodeName(dl + "/a.png.new").constData(),
                       QFile::encodeName(dl + "/a.png").constData()),
              0);
    makeFile(dl + "/late.txt"); // not in the preview
    applyNow(organizer);
    EXPECT_EQ(organizer.state(), FolderOrganizer::State::finished(
                                     1, 1, {"a.png: " + OrganizerText::changedSincePreview()}));
    EXPECT_EQ(readAll(dl + "/a.png"), "another");
    EXPECT_EQ(readAll(dl + "/Documents/b.pdf"), "shown");
    EXPECT_EQ(readAll(dl + "/late.txt"), "x");
    EXPECT_EQ(failuresOf(organizer), QStringList("a.png: " + OrganizerText::changedSincePreview()));
}

TEST(OrganizerPreviewed, OneFolderUnderTwoNamesIsPlannedOnce) {
    for (const bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "the Desktop a link to Downloads" : "both set to one folder");
        auto [home, layout, dl] = freshHome(asLink ? "one-folder-link" : "one-folder-same");
        for (int i = 0; i < 4; ++i)
            makeFile(dl + QStringLiteral("/f%1.pdf").arg(i));
        if (asLink)
            ASSERT_TRUE(QFile::link(dl, layout.desktopDir()));
        else
            layout.setDesktopDir(dl);
        FolderOrganizer organizer(layout);
        planNow(organizer);
        ASSERT_EQ(organizer.plan()->moves.size(), 4)
            << destinations(*organizer.plan()).join("\n").toStdString();
        applyNow(organizer);
        EXPECT_EQ(organizer.state(), FolderOrganizer::State::finished(4, 0));
    }
}

TEST(OrganizerPreviewed, AfterAnUndoThePlanCanBeAppliedAgain) {
    const auto [home, layout, dl] = freshHome("apply-again");
    makeFile(dl + "/a.png", "a");
    makeFile(dl + "/b.pdf", "b");
    const auto before = snapshot(home);
    FolderOrganizer organizer(layout);
    planNow(organizer);
    applyNow(organizer);
    EXPECT_FALSE(OrganizerText::applyEnabled(organizer.state(), organizer.plan()));
    undoNow(organizer);
    EXPECT_EQ(snapshot(home), before);
    EXPECT_EQ(OrganizerText::status(organizer.state(), organizer.plan()).text,
              "Moved back 2 items.");
    ASSERT_TRUE(OrganizerText::applyEnabled(organizer.state(), organizer.plan()));
    applyNow(organizer);
    EXPECT_EQ(organizer.state(), FolderOrganizer::State::finished(2, 0));
    EXPECT_EQ(readAll(dl + "/Images/a.png"), "a");
    EXPECT_FALSE(OrganizerText::applyEnabled(organizer.state(), organizer.plan()));
}
