// The one acting path: an item is acted on only as it was measured (its root opened the way it was
// reached, each folder below by name without a link, the object itself unchanged), the Trash's own
// folders are never a link, and freed counts only what leaves the disk.
#include "platform/ItemActor.h"
#include "platform/FreedesktopTrash.h"
#include "platform/MeasuredItem.h"
#include "platform/PlatformTestSupport.h"
#include "support/TrashActs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdio.h>
#include <sys/stat.h>

namespace {

using namespace platformtest;

void swapForLink(const QString& path, const QString& target) {
    ASSERT_EQ(::rename(native(path).constData(), native(path + ".old").constData()), 0);
    link(target, path);
}

// Exchanges two entries in place, as another program can at any moment.
void exchange(const QString& a, const QString& b) {
    ASSERT_EQ(::renameat2(AT_FDCWD, native(a).constData(), AT_FDCWD, native(b).constData(),
                          RENAME_EXCHANGE),
              0)
        << a.toStdString();
}

MeasuredItem measured(const MeasuredRoot& root, const QString& path) {
    struct stat st;
    EXPECT_EQ(::lstat(native(path).constData(), &st), 0) << path.toStdString();
    return MeasuredItem::below(root, path, ItemIdentity::of(st), qint64(st.st_blocks) * 512)
        .value_or(MeasuredItem());
}

struct Fixture {
    QString home;
    std::shared_ptr<FreedesktopTrash> trash;
    ItemActor actor;
    explicit Fixture(const char* name)
        : home(testsupport::freshDir(name)),
          trash(std::make_shared<FreedesktopTrash>(home + "/Trash")), actor(trash) {}
};

} // namespace

TEST(ItemActor, AnItemIsReachedOnlyAsItWasMeasuredAndOnlyWhileItIsThatItem) {
    Fixture f("act-reach");
    const QString mine = f.home + "/Documents";
    const QString cache = f.home + "/cache";
    for (const char* name : {"a.log", "b.log", "c.log", "d.log", "e.log"})
        writeFile(mine + "/" + QString::fromLatin1(name), "mine");
    writeFile(cache + "/app/x1/a.log");
    writeFile(cache + "/app/x2/b.log");
    writeFile(cache + "/top/c.log");
    writeFile(cache + "/top/d.log", "old");
    writeFile(cache + "/top/e.log");
    const MeasuredRoot root = *MeasuredRoot::at(cache);
    const QList<MeasuredItem> items = {
        measured(root, cache + "/app/x1/a.log"), measured(root, cache + "/app/x2/b.log"),
        measured(root, cache + "/top/c.log"), measured(root, cache + "/top/d.log"),
        measured(root, cache + "/top/e.log")};

    // Between the measure and the act: a folder on the way given to a link, one file replaced by
    // another of its name, one written again.
    swapForLink(cache + "/app/x2", mine);
    ASSERT_TRUE(QFile::remove(cache + "/top/c.log"));
    writeFile(cache + "/top/c.log", "another");
    writeFile(cache + "/top/d.log", "written again");
    ItemActor::Options options;
    qsizetype vetted = -1;
    options.vet = [&](qsizetype index, const struct stat& st) {
        vetted = index;
        return S_ISREG(st.st_mode) && index == 4 ? QStringLiteral("Kept") : QString();
    };
    const ItemActor::Result r = f.actor.moveToTrash(items, options);
    EXPECT_EQ(r.acted, QList<bool>({true, false, false, false, false}));
    EXPECT_EQ(r.reasons,
              QStringList({"", ActingText::folderChanged(), ActingText::changedSinceMeasured(),
                           ActingText::changedSinceMeasured(), "Kept"}));
    EXPECT_EQ(r.failures.first(), "b.log: " + ActingText::folderChanged());
    EXPECT_EQ(vetted, 4);
    for (const char* name : {"a.log", "b.log", "c.log", "d.log", "e.log"})
        EXPECT_EQ(readFile(mine + "/" + QString::fromLatin1(name)), "mine") << name;
    EXPECT_EQ(QDir(f.trash->itemsFolder()).entryList(QDir::Files), QStringList({"a.log"}));

    // The root given to a link to the user's folder: nothing below it goes.
    writeFile(cache + "/top/f.log");
    const MeasuredItem fresh = measured(root, cache + "/top/f.log");
    swapForLink(cache, mine);
    EXPECT_EQ(f.actor.moveToTrash({fresh}).reasons, QStringList({ActingText::folderChanged()}));
}

TEST(ItemActor, ARootThatWasALinkIsFollowedOnlyToTheFolderMeasured) {
    Fixture f("act-link-root");
    writeFile(f.home + "/disk/cache/a.bin");
    writeFile(f.home + "/disk/cache/b.bin");
    writeFile(f.home + "/elsewhere/b.bin");
    // A cache folder kept on another disk through a link works as it did.
    link(f.home + "/disk/cache", f.home + "/cache");
    const MeasuredRoot root = *MeasuredRoot::at(f.home + "/cache");
    EXPECT_TRUE(root.viaLink);
    const MeasuredItem a = measured(root, f.home + "/cache/a.bin");
    const MeasuredItem b = measured(root, f.home + "/cache/b.bin");
    const ItemActor::Result moved = f.actor.moveToTrash({a});
    EXPECT_EQ(moved.actedCount, 1) << moved.failures.join("; ").toStdString();
    // Pointed elsewhere since, even at a folder holding a file of the same name: refused.
    ASSERT_TRUE(QFile::remove(f.home + "/cache"));
    link(f.home + "/elsewhere", f.home + "/cache");
    EXPECT_EQ(f.actor.moveToTrash({b}).reasons, QStringList({ActingText::folderChanged()}));
    EXPECT_TRUE(QFileInfo::exists(f.home + "/elsewhere/b.bin"));
}

TEST(ItemActor, TheTrashsOwnFoldersAreNeverALinkAndOnlyItsItemsAreErased) {
    Fixture f("act-trash");
    const QString canary = f.home + "/thesis";
    writeFile(canary + "/ch3.tex", "chapter");
    writeFile(f.home + "/old.txt");
    writeFile(f.home + "/later.txt");
    ASSERT_TRUE(testsupport::trashPath(*f.trash, f.home + "/old.txt"));
    const MeasuredRoot files = *MeasuredRoot::at(f.trash->itemsFolder());
    const MeasuredItem old = measured(files, f.trash->itemsFolder() + "/old.txt");

    // An item measured outside the Trash is not the Trash's to erase.
    writeFile(f.home + "/mine.txt");
    const MeasuredItem mine = *MeasuredItem::measure(f.home + "/mine.txt");
    EXPECT_EQ(f.actor.erase({mine}).reasons, QStringList({Trash::notTheTrashText()}));
    EXPECT_TRUE(QFileInfo::exists(f.home + "/mine.txt"));

    // The Trash's files/ folder given to a link to the user's folder: nothing is erased behind it,
    // nothing is moved into it, and nothing of the user's is touched.
    swapForLink(f.trash->itemsFolder(), canary);
    writeFile(canary + "/old.txt", "not trash");
    EXPECT_EQ(f.actor.erase({old}).actedCount, 0);
    QString error;
    EXPECT_FALSE(testsupport::trashPath(*f.trash, f.home + "/later.txt", &error));
    EXPECT_EQ(error, Trash::trashNotAFolderText());
    EXPECT_EQ(QDir(canary).entryList(QDir::Files), QStringList({"ch3.tex", "old.txt"}));
    EXPECT_TRUE(QFileInfo::exists(f.home + "/later.txt"));
    EXPECT_TRUE(QFileInfo::exists(f.trash->itemsFolder() + ".old/old.txt"));
}

TEST(ItemActor, FreedCountsOnlyWhatLeavesTheDiskEachObjectOnce) {
    Fixture f("act-freed");
    const QString cache = f.home + "/cache";
    writeFile(cache + "/f/.hidden", QByteArray(5000, 'h'));
    writeFile(cache + "/f/App.app/Contents/bin", QByteArray(5000, 'b'));
    link("/", cache + "/f/root");
    writeFile(cache + "/lone.bin", QByteArray(9000, 'l'));
    // A cache file that is another name of the user's document frees nothing.
    writeFile(f.home + "/Documents/report.pdf", QByteArray(20000, 'r'));
    hardLink(f.home + "/Documents/report.pdf", cache + "/report-link");
    // Two names of one file, both moved: once.
    writeFile(cache + "/g/data", QByteArray(7000, 'd'));
    hardLink(cache + "/g/data", cache + "/data-again");
    const MeasuredRoot root = *MeasuredRoot::at(cache);
    qint64 folderF = 0;
    for (const char* part : {"/f", "/f/.hidden", "/f/App.app", "/f/App.app/Contents",
                             "/f/App.app/Contents/bin", "/f/root"})
        folderF += blocksOf(cache + QString::fromLatin1(part));
    const qint64 expected = folderF + blocksOf(cache + "/lone.bin") + blocksOf(cache + "/g") +
                            blocksOf(cache + "/g/data");
    const QList<MeasuredItem> items = {
        measured(root, cache + "/f"),           measured(root, cache + "/lone.bin"),
        measured(root, cache + "/report-link"), measured(root, cache + "/g"),
        measured(root, cache + "/data-again"),  measured(root, cache + "/g/data")};
    const ItemActor::Result r = f.actor.moveToTrash(items);
    // g/data went with g: passed over, no line.
    EXPECT_EQ(r.acted, QList<bool>({true, true, true, true, true, false}));
    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join("; ").toStdString();
    EXPECT_EQ(r.freedBytes, expected);
    EXPECT_TRUE(QFileInfo::exists(f.home + "/Documents/report.pdf"));
}

TEST(ItemActor, WhatTakesAnItemsPlaceAfterItsCheckIsPutBackNotMovedOrErased) {
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase" : "move");
        const QString home = testsupport::freshDir(erase ? "act-swap-erase" : "act-swap-move");
        const QString thesis = home + "/Documents/thesis";
        writeFile(thesis + "/ch1.tex", "chapter one");
        FreedesktopTrash::Deps deps;
        QString place;
        // Between the actor's check and the Trash's rename, the user's folder takes the item's
        // place; the item stands where the user's folder was.
        deps.beforeMove = [&](const QString& path) {
            if (path == place)
                exchange(path, thesis);
        };
        const auto trash = std::make_shared<FreedesktopTrash>(home + "/Trash", deps);
        const ItemActor actor(trash);
        writeFile(home + "/cache/junk/a.bin", QByteArray(6000, 'j'));
        if (erase) {
            ASSERT_TRUE(testsupport::trashPath(*trash, home + "/cache/junk"));
        }
        place = erase ? trash->itemsFolder() + "/junk" : home + "/cache/junk";
        const MeasuredItem junk = *MeasuredItem::measure(place);
        const ItemActor::Result r = erase ? actor.erase({junk}) : actor.moveToTrash({junk});
        EXPECT_EQ(r.reasons, QStringList({ActingText::changedSinceMeasured()}));
        EXPECT_EQ(r.freedBytes, 0);
        // The user's folder is back where the exchange left it, whole; the Trash holds no record
        // of it and nothing of ours is left beside files/ and info/.
        EXPECT_EQ(readFile(place + "/ch1.tex"), "chapter one");
        EXPECT_TRUE(QFileInfo::exists(thesis + "/a.bin"));
        EXPECT_EQ(QDir(home + "/Trash/info").entryList(QDir::Files),
                  erase ? QStringList({"junk.trashinfo"}) : QStringList());
        EXPECT_EQ(
            QDir(home + "/Trash").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"files", "info"}));
    }
}

// A name inside the Trash exchanged with the user's folder once the item is taken: only the item
// goes in, and the user's folder stays where it is, whole.
TEST(ItemActor, ANameInTheTrashExchangedAsTheItemGoesInTakesNothingElse) {
    const QString home = testsupport::freshDir("act-swap-inside");
    const QString thesis = home + "/Documents/thesis";
    writeFile(thesis + "/ch1.tex", "chapter one");
    writeFile(home + "/cache/junk/a.bin", QByteArray(6000, 'j'));
    FreedesktopTrash::Deps deps;
    deps.taken = [&](const QString&) {
        ::renameat2(AT_FDCWD, native(home + "/Trash/files/junk").constData(), AT_FDCWD,
                    native(thesis).constData(), RENAME_EXCHANGE);
    };
    const ItemActor actor(std::make_shared<FreedesktopTrash>(home + "/Trash", deps));
    const ItemActor::Result r = actor.moveToTrash({*MeasuredItem::measure(home + "/cache/junk")});
    EXPECT_EQ(r.actedCount, 1);
    EXPECT_EQ(readFile(thesis + "/ch1.tex"), "chapter one");
    EXPECT_TRUE(QFileInfo::exists(home + "/Trash/files/junk/a.bin"));
    EXPECT_EQ(entries(home + "/cache"), QStringList());
}

TEST(ItemActor, AFolderThatGainedOrLostAnythingSinceItsMeasureStaysWhole) {
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erase" : "move");
        Fixture f(erase ? "act-grown-erase" : "act-grown-move");
        const QString base = f.home + "/cache";
        for (const char* name : {"grew", "shrank", "rewritten", "same"})
            writeFile(base + "/" + name + "/deep/a.bin", QByteArray(5000, 'a'));
        QString at = base;
        if (erase) {
            for (const char* name : {"grew", "shrank", "rewritten", "same"}) {
                ASSERT_TRUE(testsupport::trashPath(*f.trash, base + "/" + name));
            }
            at = f.trash->itemsFolder();
        }
        const MeasuredRoot root = *MeasuredRoot::at(at);
        QList<MeasuredItem> items;
        for (const char* name : {"grew", "shrank", "rewritten", "same"})
            items.append(measured(root, at + "/" + name));
        const qint64 same = items.last().identity.contents->blocks;
        writeFile(at + "/grew/deep/later.txt", "written after the measure");
        ASSERT_TRUE(QFile::remove(at + "/shrank/deep/a.bin"));
        struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, native(at + "/rewritten/deep/a.bin").constData(), later, 0),
                  0);
        const ItemActor::Result r = erase ? f.actor.erase(items) : f.actor.moveToTrash(items);
        EXPECT_EQ(r.acted, QList<bool>({false, false, false, true}));
        EXPECT_EQ(r.failures.first(), "grew: " + ActingText::changedSinceMeasured());
        EXPECT_EQ(r.freedBytes, same);
        EXPECT_EQ(readFile(at + "/grew/deep/later.txt"), "written after the measure");
        EXPECT_TRUE(QFileInfo::exists(at + "/rewritten/deep/a.bin"));
    }
}

// A move within the home (the startup switch's parking move) while another program exchanges
// names: the item moves only as itself, nothing of the other program's goes where the item was
// bound, what the move took by mistake goes back under its name, or, where that name was taken
// meanwhile, stays beside it and the sentence says where.
TEST(ItemActor, AMoveWithinMovesOnlyTheItemAndPutsBackOnlyWhatItTook) {
    Fixture f("act-within");
    const QString item = f.home + "/live/app.desktop";
    const QString canary = f.home + "/race/app.desktop";
    const QString parked = f.home + "/parked/app.desktop";
    writeFile(item, "[Desktop Entry]\nExec=app\n");
    writeFile(canary, "the user's own");
    QDir().mkpath(f.home + "/parked");
    const MeasuredItem measured = *MeasuredItem::measure(item);
    const FolderAt::Fd to(::open(native(f.home + "/parked").constData(), O_RDONLY | O_DIRECTORY));
    const auto move = [&](const std::function<void()>& taken) {
        return ItemActor::moveWithin(ItemActor::reach(measured), measured, to.get(), "app.desktop",
                                     taken);
    };
    const auto leftovers = [&] {
        return QDir(f.home + "/live")
            .entryList({".pendrel-moving-*"}, QDir::AllEntries | QDir::Hidden);
    };

    // The destination's name exchanged with the canary's as the item is taken: only the item
    // arrives, and the canary stays where it is.
    const QString noSwapBack = move([&] {
        ::renameat2(AT_FDCWD, native(parked).constData(), AT_FDCWD, native(canary).constData(),
                    RENAME_EXCHANGE);
    });
    EXPECT_EQ(noSwapBack, QString());
    EXPECT_EQ(readFile(parked), "[Desktop Entry]\nExec=app\n");
    EXPECT_EQ(readFile(canary), "the user's own");
    EXPECT_FALSE(QFileInfo::exists(item));
    EXPECT_EQ(leftovers(), QStringList());

    // The canary exchanged in once the item was reached: it is taken, found not to be the item,
    // and goes back under the name it was taken from.
    ASSERT_EQ(::rename(native(parked).constData(), native(item).constData()), 0);
    const MeasuredItem again = *MeasuredItem::measure(item);
    const ItemActor::Reached reached = ItemActor::reach(again);
    exchange(item, canary);
    EXPECT_EQ(ItemActor::moveWithin(reached, again, to.get(), "app.desktop"),
              ActingText::changedSinceMeasured());
    EXPECT_EQ(readFile(item), "the user's own");
    EXPECT_FALSE(QFileInfo::exists(parked));

    // Its name taken meanwhile, what was taken stays beside it, at the place the sentence names.
    exchange(item, canary);
    const ItemActor::Reached third = ItemActor::reach(again);
    exchange(item, canary);
    const QString left = ItemActor::moveWithin(third, again, to.get(), "app.desktop",
                                               [&] { writeFile(item, "arrived meanwhile"); });
    const QString said = "; it could not be put back, so it is in ";
    ASSERT_TRUE(left.startsWith(ActingText::changedSinceMeasured() + said + f.home + "/live/"))
        << left.toStdString();
    EXPECT_EQ(readFile(left.mid(left.indexOf(said) + said.size())), "the user's own");
    EXPECT_EQ(readFile(item), "arrived meanwhile");
    EXPECT_FALSE(QFileInfo::exists(parked));
}
