// The Trash emptying folders whose modes would stop anyone but root, through their descriptors.
#include "platform/FreedesktopTrash.h"
#include "platform/PlatformTestSupport.h"
#include "platform/TreeRemoval.h"
#include "support/TrashActs.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace platformtest;

QByteArray recordOf(const FreedesktopTrash& trash, const QString& item) {
    return readFile(trash.infoFolder() + "/" + item + ".trashinfo");
}

// What the system lets anyone but root do with a folder: list and empty it only with read, write
// and search permission of their own (the owner's bits for its owner, the others' bits else).
bool asAnyoneButRoot(const struct stat& st) {
    const mode_t need = st.st_uid == ::geteuid() ? S_IRWXU : S_IRWXO;
    return (st.st_mode & need) == need;
}

} // namespace

TEST(FreedesktopTrash, EmptyingGivesTheUsersOwnFoldersTheirPermissionsBackAndNamesWhatStayed) {
    const QString home = testsupport::freshDir("trash-modes");
    FreedesktopTrash::Deps deps;
    deps.mayEmpty = asAnyoneButRoot;
    FreedesktopTrash trash(home + "/Trash", deps);
    const QString items = trash.itemsFolder();
    writeFile(home + "/proj/locked/inner/deeper/f.txt");
    writeFile(home + "/proj/read-only/g.txt");
    writeFile(home + "/proj/theirs/h.txt");
    writeFile(home + "/proj/loose.txt");
    writeFile(home + "/outside/kept.txt");
    link(home + "/outside", home + "/proj/link-out");
    writeFile(home + "/sealed/s.txt");
    ASSERT_TRUE(testsupport::trashPath(trash, home + "/proj", nullptr));
    ASSERT_TRUE(testsupport::trashPath(trash, home + "/sealed", nullptr));
    for (const char* folder : {"/proj/locked/inner/deeper", "/proj/locked/inner", "/proj/locked"})
        ASSERT_EQ(::chmod(native(items + folder).constData(), 0), 0);
    ASSERT_EQ(::chmod(native(items + "/proj/read-only").constData(), 0500), 0);
    ASSERT_EQ(::chmod(native(items + "/sealed").constData(), 0), 0);
    // A link's target is never the erase's business, whatever its mode.
    ASSERT_EQ(::chmod(native(home + "/outside").constData(), 0), 0);

    QString error;
    EXPECT_TRUE(testsupport::erasePath(trash, items + "/sealed", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(items + "/sealed"));
    EXPECT_TRUE(recordOf(trash, "sealed").isEmpty());

    // A folder of someone else's keeps its mode, and the erase says by name that it stayed.
    const bool chowned = ::chown(native(items + "/proj/theirs").constData(), 65534, 65534) == 0;
    if (chowned) {
        ASSERT_EQ(::chmod(native(items + "/proj/theirs").constData(), 0), 0);
        EXPECT_FALSE(testsupport::erasePath(trash, items + "/proj", &error));
        EXPECT_EQ(error, "theirs could not be removed (Permission denied)");
        EXPECT_EQ(modeOf(items + "/proj/theirs"), mode_t(0));
        EXPECT_EQ(QDir(items + "/proj").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({"theirs"}));
        EXPECT_FALSE(recordOf(trash, "proj").isEmpty());
        ASSERT_EQ(::chown(native(items + "/proj/theirs").constData(), ::geteuid(), ::getegid()), 0);
    }
    EXPECT_TRUE(testsupport::erasePath(trash, items + "/proj", &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(items + "/proj"));
    EXPECT_TRUE(recordOf(trash, "proj").isEmpty());
    EXPECT_EQ(modeOf(home + "/outside"), mode_t(0));
    ASSERT_EQ(::chmod(native(home + "/outside").constData(), 0700), 0);
    EXPECT_TRUE(QFileInfo::exists(home + "/outside/kept.txt"));
    if (!chowned)
        GTEST_SKIP() << "cannot give a folder to another user here: " << std::strerror(errno);
}

TEST(TrashThroughOpenFolders, ARecordLeftWithoutItsItemByAMoveCutShortIsSweptOnlyWhenOld) {
    const QString home = testsupport::freshDir("trash-orphans");
    FreedesktopTrash trash(home + "/Trash");
    testsupport::write(home + "/Trash/info/cut-short.bin.trashinfo", "[Trash Info]\nPath=/x\n");
    testsupport::write(home + "/Trash/info/under-way.bin.trashinfo", "[Trash Info]\nPath=/y\n");
    testsupport::write(home + "/Trash/info/kept.bin.trashinfo", "[Trash Info]\nPath=/z\n");
    testsupport::write(home + "/Trash/files/kept.bin", "k");
    const struct timespec old[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
    for (const char* name : {"cut-short.bin", "kept.bin"})
        ASSERT_EQ(
            ::utimensat(AT_FDCWD, native(home + "/Trash/info/" + name + ".trashinfo"), old, 0), 0);
    testsupport::write(home + "/a.txt", "a");
    ASSERT_TRUE(testsupport::trashPath(trash, home + "/a.txt"));
    EXPECT_EQ(QDir(home + "/Trash/info").entryList(QDir::Files),
              QStringList({"a.txt.trashinfo", "kept.bin.trashinfo", "under-way.bin.trashinfo"}));
}

// The removal of an entry checked before: whatever else holds its name by the time the removal
// reaches it (a folder of the user's swapped in, a file in the place of a folder) stays whole.
TEST(TrashThroughOpenFolders, ARemovalTakesOnlyTheObjectItWasHandedWhateverHoldsItsName) {
    const QString home = testsupport::freshDir("removal-expected");
    testsupport::write(home + "/held/item/junk.bin", "junk");
    testsupport::write(home + "/mine/thesis.tex", "chapter");
    testsupport::write(home + "/held/file.bin", "junk");
    struct stat item;
    struct stat file;
    ASSERT_EQ(::lstat(native(home + "/held/item").constData(), &item), 0);
    ASSERT_EQ(::lstat(native(home + "/held/file.bin").constData(), &file), 0);
    // The user's folder takes both names: the folder's and the file's.
    ASSERT_EQ(::renameat2(AT_FDCWD, native(home + "/held/item").constData(), AT_FDCWD,
                          native(home + "/mine").constData(), RENAME_EXCHANGE),
              0);
    const int held = ::open(native(home + "/held").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const TreeRemoval removal({}, {});
    const TreeRemoval::Outcome asFolder =
        removal.remove(held, "item", native(home + "/held"), quint64(item.st_dev), &item);
    EXPECT_TRUE(asFolder.itemStays);
    EXPECT_FALSE(asFolder.complete());
    EXPECT_TRUE(QFileInfo::exists(home + "/held/item/thesis.tex"));
    ASSERT_EQ(::renameat(held, "item", held, "file.bin.mine"), 0);
    ASSERT_EQ(::renameat2(held, "file.bin", held, "file.bin.mine", RENAME_EXCHANGE), 0);
    const TreeRemoval::Outcome asFile =
        removal.remove(held, "file.bin", native(home + "/held"), quint64(file.st_dev), &file);
    EXPECT_TRUE(asFile.itemStays);
    EXPECT_TRUE(QFileInfo::exists(home + "/held/file.bin/thesis.tex"));
    // The object handed in, wherever it stands, goes.
    const TreeRemoval::Outcome own =
        removal.remove(held, "file.bin.mine", native(home + "/held"), quint64(file.st_dev), &file);
    EXPECT_TRUE(own.complete());
    EXPECT_FALSE(QFileInfo::exists(home + "/held/file.bin.mine"));
    ::close(held);
}
