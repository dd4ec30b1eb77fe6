// The exact and look-alike finders' moves through the real freedesktop Trash in a sandboxed home:
// a folder between the folder searched and the copies, swapped for a link to the user's own
// files (of the same names and bytes) after the scan, carries nothing of those files to the Trash.
#include "duplicates/DuplicateFinder.h"
#include "duplicates/SimilarPhotoFinder.h"
#include "platform/FreedesktopTrash.h"
#include "platform/HomeLayout.h"
#include "platform/ItemActor.h"
#include "support/TestSupport.h"

#include <QImage>

namespace {

// Scans `searched` (its copies in trip/), swaps trip/ for a link to `mine`, acts, and checks that
// the act refused with its one line and moved nothing, the user's `names` all in place.
template <class Finder>
void expectNothingMovedThroughTheLink(const char* home, const QStringList& names,
                                      const std::function<void(const QString&)>& writeCopies,
                                      const std::function<QStringList(Finder&)>& act) {
    const HomeLayout layout = HomeLayout::forHome(testsupport::freshDir(home));
    const QString searched = layout.home() + "/Pictures";
    const QString mine = layout.documentsDir() + "/kept";
    writeCopies(searched + "/trip");
    writeCopies(mine);
    Finder finder(std::make_shared<FreedesktopTrash>(layout.trashDir()));
    finder.scan(searched);
    ASSERT_TRUE(testsupport::waitFor([&] { return finder.state().phase == ScanPhase::Done; }));
    ASSERT_EQ(finder.groups().size(), 1);

    ASSERT_TRUE(QDir().rename(searched + "/trip", searched + "/trip.was"));
    ASSERT_TRUE(QFile::link(mine, searched + "/trip"));
    const QStringList errors = act(finder);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(ActingText::folderChanged()))
        << errors.first().toStdString();
    for (const QString& name : names)
        EXPECT_TRUE(QFileInfo::exists(mine + "/" + name)) << name.toStdString();
    EXPECT_TRUE(QDir(layout.trashDir() + "/files").isEmpty());
}

} // namespace

TEST(DuplicateMovesE2E, KeepingOneOfEachMovesNothingThroughAFolderSwappedForALink) {
    expectNothingMovedThroughTheLink<DuplicateFinder>(
        "e2e-dup-swap", {"a.bin", "b.bin"},
        [](const QString& folder) {
            for (const char* name : {"/a.bin", "/b.bin"})
                testsupport::write(folder + name, QByteArray(4096, 'p'));
        },
        [](DuplicateFinder& finder) {
            std::optional<DuplicateFinder::TrashResult> ended;
            QObject::connect(&finder, &DuplicateFinder::keptOneOfEach,
                             [&](const DuplicateFinder::TrashResult& r) { ended = r; });
            finder.keepOneOfEach();
            EXPECT_TRUE(testsupport::waitFor([&] { return ended.has_value(); }));
            EXPECT_EQ(ended.value_or(DuplicateFinder::TrashResult()).freedBytes, 0);
            return ended ? ended->errors : QStringList();
        });
}

TEST(DuplicateMovesE2E, KeepingTheBestPhotoMovesNothingThroughAFolderSwappedForALink) {
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, (y * 2) % 256, ((x + y) / 4) % 256));
    expectNothingMovedThroughTheLink<SimilarPhotoFinder>(
        "e2e-photo-swap", {"a.png", "b.png"},
        [&](const QString& folder) {
            QDir().mkpath(folder);
            ASSERT_TRUE(photo.save(folder + "/a.png"));
            ASSERT_TRUE(photo.scaled(320, 240).save(folder + "/b.png"));
        },
        [](SimilarPhotoFinder& finder) { return finder.trash(finder.groups().first()); });
}
