// The user's switch: an entry moved off and on again, and what stands in its way.
#include "apps/StartupItems.h"
#include "apps/StartupItemsText.h"
#include "apps/StartupTestSupport.h"

#include <gtest/gtest.h>

using namespace startuptest;

TEST(StartupItems, SwitchingMovesTheFileOffAndOnAgain) {
    Machine m;
    write(m.user() + "/app.desktop", entry("App"));
    auto s = m.service();
    s->load();
    const QUuid before = find(*s, "App")->id;
    EXPECT_EQ(s->setEnabled(*find(*s, "App"), false), std::nullopt);
    EXPECT_FALSE(QFile::exists(m.user() + "/app.desktop"));
    EXPECT_TRUE(QFile::exists(m.disabled() + "/app.desktop"));
    const std::optional<StartupItem> off = find(*s, "App", true);
    ASSERT_TRUE(off);
    EXPECT_NE(off->id, before); // every read makes new records
    // The disabled folder may have gone since the last read: switching off makes it again.
    EXPECT_EQ(s->setEnabled(*off, true), std::nullopt);
    EXPECT_TRUE(QFile::exists(m.user() + "/app.desktop"));
    QDir(m.disabled()).removeRecursively();
    EXPECT_EQ(s->setEnabled(*find(*s, "App"), false), std::nullopt);
    EXPECT_TRUE(QFile::exists(m.disabled() + "/app.desktop"));
    EXPECT_TRUE(m.trash->moved().isEmpty());
}

// A file already where the item goes is moved to the Trash, never deleted.
TEST(StartupItems, AFileInTheWayGoesToTheTrash) {
    Machine m;
    write(m.user() + "/app.desktop", entry("App", "new"));
    write(m.disabled() + "/app.desktop", entry("App", "old"));
    auto s = m.service();
    s->load();
    EXPECT_EQ(s->setEnabled(*find(*s, "App", false), false), std::nullopt);
    EXPECT_EQ(m.trash->moved(), QStringList{m.disabled() + "/app.desktop"});
    EXPECT_TRUE(readFile(m.disabled() + "/app.desktop").contains("Exec=new"));
    const QStringList inTrash = QDir(m.trash->itemsFolder()).entryList(QDir::Files);
    ASSERT_EQ(inTrash.size(), 1);
    EXPECT_TRUE(readFile(m.trash->itemsFolder() + "/" + inTrash.first()).contains("Exec=old"));
    // When the Trash refuses, nothing moves, and the list is read again all the same.
    write(m.user() + "/app.desktop", entry("App", "newest"));
    s->load();
    m.trash->refuseAll(QStringLiteral("The Trash is not available."));
    const QList<StartupItem> before = s->items();
    EXPECT_EQ(s->setEnabled(*find(*s, "App", false), false),
              QStringLiteral("The Trash is not available."));
    EXPECT_TRUE(readFile(m.user() + "/app.desktop").contains("Exec=newest"));
    EXPECT_TRUE(readFile(m.disabled() + "/app.desktop").contains("Exec=new\n"));
    ASSERT_EQ(s->items().size(), 2);
    EXPECT_NE(s->items().first().id, before.first().id);
}

// An entry its program wrote again after the list was read stays as it is; the refusal says so
// of the list and reads it again, so the next switch acts on the entry as it is now.
TEST(StartupItems, ARefusalReadsTheListAgainSoTheNextSwitchWorks) {
    Machine m;
    write(m.user() + "/app.desktop", entry("App"));
    auto s = m.service();
    s->load();
    write(m.user() + "/app.desktop", entry("App", "rewritten"));
    EXPECT_EQ(s->setEnabled(*find(*s, "App"), false),
              QStringLiteral("Changed since the list was read, so it was left as it is."));
    EXPECT_TRUE(readFile(m.user() + "/app.desktop").contains("Exec=rewritten"));
    ASSERT_TRUE(find(*s, "App"));
    EXPECT_EQ(find(*s, "App")->program, QString("rewritten"));
    EXPECT_EQ(s->setEnabled(*find(*s, "App"), false), std::nullopt);
    EXPECT_TRUE(readFile(m.disabled() + "/app.desktop").contains("Exec=rewritten"));
    EXPECT_TRUE(m.trash->moved().isEmpty());
}

// A parked entry its program wrote again: both are listed and only the live one starts; switching
// the parked one on never touches the live one, and switching the live one off trashes the parked
// one only as the list read it.
TEST(StartupItems, AnEntryWrittenAgainWhileParkedKeepsTheLiveOne) {
    Machine m;
    write(m.disabled() + "/foosync.desktop", entry("Foosync", "old"));
    write(m.user() + "/foosync.desktop", entry("Foosync", "live"));
    auto s = m.service();
    s->load();
    ASSERT_EQ(s->items().size(), 2);
    EXPECT_TRUE(find(*s, "Foosync")->startsAutomatically());
    EXPECT_FALSE(find(*s, "Foosync", true)->startsAutomatically());
    EXPECT_EQ(s->setEnabled(*find(*s, "Foosync", true), true),
              StartupItemsText::liveEntryInTheWay());
    EXPECT_TRUE(readFile(m.user() + "/foosync.desktop").contains("Exec=live"));
    EXPECT_TRUE(readFile(m.disabled() + "/foosync.desktop").contains("Exec=old"));
    EXPECT_TRUE(m.trash->moved().isEmpty());
    ASSERT_EQ(s->items().size(), 2);
    // The parked entry written again after the read: it is not the one listed, so it stays, and
    // so does the live one.
    write(m.disabled() + "/foosync.desktop", entry("Foosync", "rewritten"));
    EXPECT_TRUE(s->setEnabled(*find(*s, "Foosync"), false));
    EXPECT_TRUE(readFile(m.disabled() + "/foosync.desktop").contains("Exec=rewritten"));
    EXPECT_TRUE(readFile(m.user() + "/foosync.desktop").contains("Exec=live"));
    EXPECT_TRUE(m.trash->moved().isEmpty());
    // Nor is a parked entry that appeared after the read: it is listed now, and nothing moved.
    write(m.user() + "/late.desktop", entry("Late"));
    s->load();
    write(m.disabled() + "/late.desktop", entry("Late", "parked-since"));
    EXPECT_EQ(s->setEnabled(*find(*s, "Late"), false), StartupItemsText::newEntryInTheWay());
    EXPECT_TRUE(find(*s, "Late", true));
    EXPECT_TRUE(QFile::exists(m.user() + "/late.desktop"));
    EXPECT_TRUE(m.trash->moved().isEmpty());
}

// A switch that cannot act moves nothing and says why: an entry not the user's own (whatever the
// caller passes), one already as asked, and one that would stay off wherever it is, whose row
// names what stops it as the refusal does.
TEST(StartupItems, ASwitchThatCannotActMovesNothingAndSaysWhy) {
    Machine m;
    write(m.system() + "/applet.desktop", entry("Applet"));
    m.enableUnit("ssh.service", "[Unit]\nDescription=SSH\n");
    write(m.user() + "/on.desktop", entry("On"));
    write(m.disabled() + "/parked.desktop", entry("Parked"));
    write(m.user() + "/site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x.org\n");
    write(m.user() + "/dir.desktop", "[Desktop Entry]\nType=Directory\nName=Dir\n");
    write(m.user() + "/gone.desktop", entry("Gone", "gone", "TryExec=/nowhere/gone\n"));
    write(m.user() + "/hidden.desktop", entry("Hidden", "x", "Hidden=true\n"));
    // A link that is also hidden is still a link; a switched-off entry's program is not asked for.
    write(m.user() + "/both.desktop",
          "[Desktop Entry]\nType=Link\nName=Both\nHidden=true\nURL=https://x.org\n");
    write(m.user() + "/offgone.desktop",
          entry("OffGone", "x", "X-GNOME-Autostart-enabled=false\nTryExec=/nowhere/x\n"));
    auto s = m.service();
    s->load();
    const QString link = QStringLiteral(
        "This item is a link entry, not a program that starts, so moving it won't turn it on.");
    const QString inFile = QStringLiteral(
        "This item is switched off inside its own file, so moving it won't turn it on.");
    const struct {
        const char* label;
        bool disabled;
        bool on;
        std::optional<QString> said;
    } rows[] = {
        {"Applet", false, false, StartupItemsText::notChangeable()},
        {"SSH", false, false, StartupItemsText::notChangeable()},
        {"On", false, true, std::nullopt},
        {"Parked", true, false, std::nullopt},
        {"Site", false, true, link},
        {"Both", false, true, link},
        {"Dir", false, true,
         "This item is not a program that starts, so moving it won't turn it on."},
        {"Gone", false, true,
         "The program this item names is not installed, so moving it won't turn it on."},
        {"Hidden", false, true, inFile},
        {"OffGone", false, true, inFile},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        std::optional<StartupItem> item = find(*s, r.label, r.disabled);
        ASSERT_TRUE(item);
        if (r.on && r.said) {
            EXPECT_EQ(StartupItemsText::whyItStaysOff(*item), *r.said);
        }
        EXPECT_EQ(s->setEnabled(*item, r.on), r.said);
        if (!item->userWritable) {
            item->userWritable = true;
            EXPECT_EQ(s->setEnabled(*item, r.on), r.said);
        }
    }
    EXPECT_TRUE(QFile::exists(m.system() + "/applet.desktop"));
    EXPECT_TRUE(QFile::exists(m.user() + "/on.desktop"));
    EXPECT_EQ(QDir(m.disabled()).entryList(QDir::Files), QStringList{"parked.desktop"});
    EXPECT_TRUE(m.trash->moved().isEmpty());
}

TEST(StartupItems, AFailedMoveReportsTheSystemsSentence) {
    Machine m;
    write(m.user() + "/app.desktop", entry("App"));
    auto s = m.service();
    s->load();
    QFile::remove(m.user() + "/app.desktop"); // gone behind the list's back
    const auto message = s->setEnabled(*find(*s, "App"), false);
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isEmpty());
    EXPECT_FALSE(find(*s, "App")); // read again: it is gone from the list too
}
