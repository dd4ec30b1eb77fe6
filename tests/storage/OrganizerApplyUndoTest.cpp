// An apply moves the files its preview listed and nothing else: a file or a whole folder that
// is another by the time of the apply stays, with its line; one folder under two names is planned
// once; and after an undo the same plan can be applied again. Undo moves back the files its run
// placed, and only them: reached through the folder the run tidied, never through a link put in
// its place, and each checked to be the file placed.
#include "storage/FolderOrganizer.h"
#include "storage/OrganizerJournals.h"
#include "storage/OrganizerTestSupport.h"
#include "storage/OrganizerText.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>

using namespace organizertest;
using State = FolderOrganizer::State;

namespace {

// The reasons of a run's refusals, by file name, sorted.
QStringList failuresOf(const FolderOrganizer& organizer) {
    QStringList failures =
        organizer.history().isEmpty() ? QStringList() : organizer.history().first().failures;
    failures.sort();
    return failures;
}

QString changedLine(const QString& name) {
    return name + ": " + OrganizerText::changedSinceOrganized();
}

// Applies the preview of the home's folders whole and waits for the run's end.
void applyAll(FolderOrganizer& organizer) {
    planNow(organizer);
    ASSERT_TRUE(organizer.plan().has_value());
    applyNow(organizer);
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

// After the run, Downloads is swapped for a link to a photo library that holds the same names in
// its own Images: undo reaches none of it, and names every file it left.
TEST(OrganizerUndo, DownloadsSwappedForALinkMovesNothingOfWhatItLeadsTo) {
    const auto [home, layout, dl] = freshHome("undo-swapped");
    for (const char* name : {"a.jpg", "b.jpg", "c.png"})
        makeFile(dl + "/" + name, name);
    makeFile(dl + "/d.pdf", "d");
    FolderOrganizer organizer(layout);
    applyAll(organizer);
    ASSERT_EQ(organizer.state(), State::finished(4, 0));
    const QString library = home + "/Pictures/Library";
    for (const char* name : {"a.jpg", "b.jpg", "c.png"})
        makeFile(library + "/Images/" + name, QByteArray("photo ") + name);
    makeFile(library + "/Documents/d.pdf", "the library's own");
    ASSERT_TRUE(QFile::rename(dl, home + "/Downloads.old"));
    ASSERT_TRUE(QFile::link(library, dl));
    const auto before = snapshot(home);
    undoNow(organizer);
    EXPECT_EQ(snapshot(home), before);
    const State state = organizer.state();
    EXPECT_EQ(state.moved, 0);
    EXPECT_EQ(state.failed, 4);
    const QStringList failures = organizer.history().first().failures;
    for (const char* name : {"a.jpg", "b.jpg", "c.png", "d.pdf"})
        EXPECT_TRUE(failures.contains(changedLine(name))) << name;
    EXPECT_EQ(OrganizerText::status(state, organizer.plan()).text,
              "Moved back 0 of 4 items. 4 could not be moved back — " +
                  changedLine("d.pdf").chopped(1) + "; " + changedLine("c.png").chopped(1) +
                  "; and 2 more.");
}

// A file saved under a placed name after the run, or a placed file changed since, is the user's:
// it stays, while the files still as the run placed them go back.
TEST(OrganizerUndo, AFileSavedAtADestinationAfterTheRunStays) {
    const auto [home, layout, dl] = freshHome("undo-new-file");
    makeFile(dl + "/a.jpg", "a");
    makeFile(dl + "/b.jpg", "b");
    makeFile(dl + "/c.pdf", "c");
    makeFile(dl + "/e.pdf", "e");
    FolderOrganizer organizer(layout);
    applyAll(organizer);
    ASSERT_EQ(organizer.state(), State::finished(4, 0));
    // a: moved away and another file saved under its name; c: written to in place.
    ASSERT_TRUE(QFile::rename(dl + "/Images/a.jpg", home + "/a-kept.jpg"));
    makeFile(dl + "/Images/a.jpg", "saved later", QDateTime::currentDateTimeUtc());
    makeFile(dl + "/Documents/c.pdf", "c, edited");
    undoNow(organizer);
    EXPECT_EQ(organizer.state().moved, 2);
    EXPECT_EQ(organizer.state().failed, 2);
    EXPECT_EQ(readAll(dl + "/Images/a.jpg"), "saved later");
    EXPECT_EQ(readAll(dl + "/Documents/c.pdf"), "c, edited");
    EXPECT_FALSE(OrganizerFiles::exists(dl + "/a.jpg"));
    EXPECT_FALSE(OrganizerFiles::exists(dl + "/c.pdf"));
    EXPECT_EQ(readAll(dl + "/b.jpg"), "b");
    EXPECT_EQ(readAll(dl + "/e.pdf"), "e");
    EXPECT_EQ(readAll(home + "/a-kept.jpg"), "a");
    EXPECT_EQ(organizer.history().first().failures,
              QStringList({changedLine("c.pdf"), changedLine("a.jpg")}));
}

// A run that left a file names it and why, and the plan keeps a tick only on the row of the
// file still in place; undoing the run gives the rows of the files back their ticks.
TEST(OrganizerUndo, AnApplyNamesWhatItLeftAndUnticksWhatWent) {
    const auto [home, layout, dl] = freshHome("apply-names");
    makeFile(dl + "/a.jpg", "a");
    makeFile(dl + "/b.pdf", "b");
    FolderOrganizer organizer(layout);
    planNow(organizer);
    makeFile(dl + "/b.pdf", "b, edited after the preview");
    applyNow(organizer);
    const QString left = "b.pdf: " + OrganizerText::changedSincePreview();
    EXPECT_EQ(organizer.state(), State::finished(1, 1, {left}));
    EXPECT_EQ(OrganizerText::status(organizer.state(), organizer.plan()).text,
              "Moved 1. 1 needed attention — " + left);
    const auto ticks = [&organizer] {
        QMap<QString, bool> out;
        for (const OrganizerMove& move : organizer.plan()->moves)
            out.insert(move.displayName, move.isEnabled);
        return out;
    };
    EXPECT_EQ(ticks(), (QMap<QString, bool>{{"a.jpg", false}, {"b.pdf", true}}));
    undoNow(organizer);
    EXPECT_EQ(organizer.state(), State::undone(1, 0));
    EXPECT_EQ(ticks(), (QMap<QString, bool>{{"a.jpg", true}, {"b.pdf", true}}));
}

// A record written before runs kept what they placed still loads, and undo moves none of its
// files: it cannot tell them from files put there since.
TEST(OrganizerUndo, AnEarlierRecordLoadsAndMovesNothingItCannotCheck) {
    const auto [home, layout, dl] = freshHome("undo-old-record");
    makeFile(dl + "/Images/a.png", "a");
    const QString id = JsonFields::uuidText(QUuid::createUuid());
    const double started = secondsSinceReferenceDate(QDateTime::currentDateTimeUtc());
    const QByteArray json =
        QStringLiteral(R"({"id":"%1","startedAt":%2,"homePath":"%3","planned":[],)"
                       R"("completed":[{"sourcePath":"%4/a.png","destinationPath":)"
                       R"("%4/Images/a.png","createdDirectories":["%4/Images"]}],)"
                       R"("finishedAt":%2,"failures":[]})")
            .arg(id)
            .arg(started, 0, 'f', 3)
            .arg(home, dl)
            .toUtf8();
    writeJournal(layout, id + ".json", json);
    const auto before = snapshot(home);

    FolderOrganizer organizer(layout);
    readHistory(organizer);
    ASSERT_EQ(organizer.history().size(), 1);
    EXPECT_FALSE(organizer.history().first().completed.first().placed.has_value());
    undoNow(organizer);
    EXPECT_EQ(organizer.state(), State::undone(0, 1, {changedLine("a.png")}));
    EXPECT_EQ(snapshot(home), before);
    // A record with its placements saves and loads back whole, numbers beyond a double's exact
    // range included.
    OrganizerJournal journal = journalFor(home, started);
    OrganizerCompletedMove move{dl + "/b.png", dl + "/Images/b.png", {}};
    move.placed = OrganizerPlacement{
        ~quint64(0), 1ull << 60, true,
        ItemIdentity{(1ull << 53) + 1, 42, S_IFREG, 7, 1'700'000'000'123'456'789, {}}};
    journal.completed = {move};
    EXPECT_EQ(OrganizerJournals::decode(OrganizerJournals::encode(journal), journal.id), journal);
    QJsonObject broken = journal.toJson();
    QJsonArray completed = broken.value("completed").toArray();
    QJsonObject first = completed.first().toObject();
    QJsonObject placed = first.value("placed").toObject();
    placed.insert("inode", "-3");
    first.insert("placed", placed);
    completed.replace(0, first);
    broken.insert("completed", completed);
    EXPECT_FALSE(OrganizerJournal::fromJson(broken).has_value());
}
