// A keep moves nothing but what its scan showed: two names of one file (a hard link, or the file
// reached again through a bind mount) are never each other's copy or look-alike, and every move
// goes in through the folder searched as the scan found it, never through one put in its place.
#include "duplicates/DuplicateFinderTestSupport.h"
#include "platform/ItemActor.h"

#include <QSignalSpy>
#include <unistd.h>

using namespace duptest;

namespace {

// Every photo looks like every other.
std::optional<FeaturePrint> alike(const QString&) {
    return FeaturePrint({0.0f});
}

// `path` becomes a second name of the file at `file`.
void secondNameOf(const QString& file, const QString& path) {
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(path).constData()), 0);
}

// The folder searched is moved aside, and a new one of its name holds the same files again.
void folderPutInItsPlace(const QString& dir, std::initializer_list<const char*> names,
                         const QByteArray& content) {
    ASSERT_TRUE(QDir().rename(dir, dir + ".was"));
    writeCopies(dir, names, content);
}

SimilarPhotoScan::PhotoRecord photo(const QString& path, quint64 inode) {
    RegularFile::Stamp stamp;
    stamp.identity.device = 1;
    stamp.identity.inode = inode;
    stamp.identity.size = 4000;
    return {path, FeaturePrint({0.0f}), 0, stamp};
}

} // namespace

// One photo under two paths (~/PicsMirror bound onto ~/Pictures) never looks like itself; its
// one real look-alike still makes a set with the first of its names.
TEST(SimilarPhotoScan, OnePhotoUnderTwoNamesMakesNoSet) {
    EXPECT_TRUE(SimilarPhotoScan::group(
                    {photo("/h/PicsMirror/beach.jpg", 7), photo("/h/Pictures/beach.jpg", 7)})
                    .isEmpty());
    const QList<SimilarPhotoGroup> sets = SimilarPhotoScan::group(
        {photo("/h/Backup/beach.jpg", 8), photo("/h/PicsMirror/beach.jpg", 7),
         photo("/h/Pictures/beach.jpg", 7)});
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].files, QStringList({"/h/Backup/beach.jpg", "/h/PicsMirror/beach.jpg"}));
}

// A copy that is, when the keep comes, the very file kept under another name stays: moving it
// would leave no copy. Keeping one copy and keeping one of each check it alike.
TEST(DuplicateFinder, ACopyThatIsTheKeptFileUnderAnotherNameStays) {
    Finder f;
    const QString dir = testsupport::freshDir("same-file");
    writeCopies(dir, {"/a", "/b", "/c"}, bytes(3000, 1));
    writeCopies(dir, {"/p", "/q"}, bytes(2000, 2));
    ASSERT_TRUE(f.scanned(dir, 2));
    const DuplicateGroup abc = f.finder.groups()[0];
    ASSERT_EQ(abc.files, QStringList({dir + "/a", dir + "/b", dir + "/c"}));
    secondNameOf(dir + "/a", dir + "/b");
    secondNameOf(dir + "/p", dir + "/q");
    const DuplicateFinder::TrashResult one = f.finder.trash(abc, dir + "/a");
    EXPECT_EQ(one.errors,
              QStringList({"b: it is the copy kept, under another name, so it was not moved."}));
    // Looked at again, a and b are one file: no group of copies is left of them.
    ASSERT_EQ(f.finder.groups().size(), 1);
    EXPECT_EQ(f.finder.groups()[0].files, QStringList({dir + "/p", dir + "/q"}));
    const DuplicateFinder::TrashResult each = keptOneOfEach(f.finder);
    EXPECT_EQ(each.errors,
              QStringList({"q: it is the copy kept, under another name, so it was not moved."}));
    EXPECT_TRUE(f.finder.groups().isEmpty());
    EXPECT_EQ(f.trash->moved(), QStringList({dir + "/c"}));
    for (const char* name : {"/a", "/b", "/p", "/q"})
        EXPECT_TRUE(exists(dir + name)) << name;
}

TEST(SimilarPhotoFinder, APhotoThatIsTheKeptOneUnderAnotherNameStays) {
    const QString dir = testsupport::freshDir("same-photo");
    writeCopies(dir, {"/a.png", "/b.png", "/c.png"}, "x");
    Photos p(&alike);
    ASSERT_TRUE(p.scanned(dir, 1));
    const SimilarPhotoGroup set = p.finder.groups()[0];
    ASSERT_EQ(set.files.first(), dir + "/a.png");
    secondNameOf(dir + "/a.png", dir + "/b.png");
    EXPECT_EQ(p.finder.trash(set),
              QStringList({"b.png: it is the photo kept, under another name, so it was not "
                           "moved."}));
    EXPECT_EQ(p.trash->moved(), QStringList({dir + "/c.png"}));
    EXPECT_TRUE(exists(dir + "/b.png"));
    EXPECT_TRUE(p.finder.groups().isEmpty()); // one photo under two names is no set
}

// Looked at again, a set keeps one name of each photo; a photo that went leaves it too.
TEST(SimilarPhotoFinder, LookingAgainKeepsOneNameOfEachPhoto) {
    const QString dir = testsupport::freshDir("photos-again");
    writeCopies(dir, {"/a.png", "/b.png", "/c.png", "/d.png"}, "x");
    Photos p(&alike);
    ASSERT_TRUE(p.scanned(dir, 1));
    const QStringList files = p.finder.groups()[0].files;
    ASSERT_EQ(files.size(), 4);
    secondNameOf(files[0], files[1]);
    ASSERT_TRUE(QFile::remove(files[2]));
    QSignalSpy published(&p.finder, &SimilarPhotoFinder::groupsChanged);
    p.finder.recheck();
    ASSERT_TRUE(testsupport::waitFor([&] { return published.count() == 1; }));
    ASSERT_EQ(p.finder.groups().size(), 1);
    EXPECT_EQ(p.finder.groups()[0].files, QStringList({files[0], files[3]}));
    EXPECT_TRUE(p.trash->moved().isEmpty());
}

// The folder searched moved aside and another of its name put there with the same files: those
// were never shown, and nothing of them moves, whatever they hold.
TEST(DuplicateFinder, AFolderPutInThePlaceOfTheOneSearchedIsNeverEntered) {
    Finder f;
    const QString dir = testsupport::freshDir("swapped") + "/Pictures";
    writeCopies(dir, {"/a", "/b"}, bytes(3000, 3));
    ASSERT_TRUE(f.scanned(dir, 1));
    folderPutInItsPlace(dir, {"/a", "/b"}, bytes(3000, 3));
    EXPECT_EQ(keptOneOfEach(f.finder).errors, QStringList({"b: " + ActingText::folderChanged()}));
    EXPECT_TRUE(f.trash->moved().isEmpty());
    EXPECT_TRUE(f.finder.groups().isEmpty()); // what the names lead to now was never shown
    for (const QString& name : {dir + "/b", dir + ".was/b"})
        EXPECT_TRUE(exists(name)) << name.toStdString();
}

TEST(SimilarPhotoFinder, AFolderPutInThePlaceOfTheOneSearchedIsNeverEntered) {
    const QString dir = testsupport::freshDir("swapped-photos") + "/Pictures";
    writeCopies(dir, {"/a.png", "/b.png"}, "x");
    Photos p(&alike);
    ASSERT_TRUE(p.scanned(dir, 1));
    folderPutInItsPlace(dir, {"/a.png", "/b.png"}, "x");
    EXPECT_EQ(p.finder.trash(p.finder.groups()[0]),
              QStringList({"b.png: " + ActingText::folderChanged()}));
    EXPECT_TRUE(p.trash->moved().isEmpty());
}
