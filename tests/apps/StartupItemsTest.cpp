#include "apps/StartupItems.h"
#include "apps/StartupItemsText.h"
#include "apps/StartupTestSupport.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

using namespace startuptest;

namespace {

QStringList labels(const StartupItems& s) {
    QStringList out;
    for (const StartupItem& i : s.items())
        out << i.label;
    return out;
}

} // namespace

TEST(StartupItems, AFreshAccountListsNothingAndMakesTheDisabledFolder) {
    Machine m;
    auto s = m.service();
    QSignalSpy items(s.get(), &StartupItems::itemsChanged);
    QSignalSpy loaded(s.get(), &StartupItems::loadedChanged);
    EXPECT_FALSE(s->loaded());
    s->load();
    EXPECT_TRUE(s->loaded());
    EXPECT_TRUE(s->items().isEmpty());
    EXPECT_TRUE(QFileInfo(m.disabled()).isDir());
    EXPECT_EQ(items.count(), 1);
    EXPECT_EQ(loaded.count(), 1);
}

TEST(StartupItems, ReadsEntriesByTheirExactExtensionAndNamesThemLikeTheSession) {
    Machine m;
    write(m.user() + "/named.desktop", entry("Named", "\"/opt/App Dir/run\" --x"));
    write(m.user() + "/nameless.desktop", "[Desktop Entry]\nExec=tool\n");
    write(m.user() + "/empty-name.desktop", entry("", ""));
    write(m.user() + "/garbage.desktop", "\x01\x02 not an entry");
    write(m.user() + "/translated.desktop",
          "[Desktop Entry]\nName=Files\nName[de]=Dateien\nExec=files\n");
    write(m.user() + "/CAPS.DESKTOP", entry("Caps"));
    write(m.user() + "/backup.desktop.bak", entry("Backup"));
    write(m.user() + "/noextension", entry("Bare"));
    write(m.user() + "/.hidden.desktop", entry("Hidden file"));
    QDir().mkpath(m.user() + "/folder.desktop"); // a folder of that name is listed by name
    auto s = m.service("de_DE.UTF-8");
    s->load();
    EXPECT_EQ(labels(*s), QStringList({"", "Dateien", "folder", "garbage", "Named", "nameless"}));
    const std::optional<StartupItem> named = find(*s, "Named");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->program, QString("/opt/App Dir/run"));
    EXPECT_EQ(named->scope, QString("Your login"));
    EXPECT_TRUE(named->userWritable);
    EXPECT_FALSE(named->disabled);
    EXPECT_EQ(named->plistURL, QUrl::fromLocalFile(m.user() + "/named.desktop"));
    EXPECT_EQ(find(*s, "nameless")->program, QString("tool"));
    EXPECT_EQ(find(*s, "garbage")->program, QString());
    // The row shows the file name when there is no program.
    EXPECT_EQ(StartupItemsText::detailLine(*find(*s, "garbage")), QString("garbage.desktop"));
}

TEST(StartupItems, ScopesLockedItemsAndWhatWillNotStart) {
    Machine m;
    write(m.user() + "/mine.desktop", entry("Mine"));
    write(m.user() + "/off-in-file.desktop", entry("Off in file", "x", "Hidden=true\n"));
    write(m.user() + "/org.gnome.Software.desktop",
          entry("Software", "gnome-software", "X-GNOME-Autostart-enabled=false\n"));
    write(m.system() + "/org.gnome.Software.desktop", entry("Software", "gnome-software"));
    write(m.system() + "/applet.desktop", entry("Applet", "applet"));
    write(m.disabled() + "/parked.desktop", entry("Parked"));
    auto s = m.service();
    s->load();
    const std::optional<StartupItem> applet = find(*s, "Applet");
    ASSERT_TRUE(applet);
    EXPECT_EQ(applet->scope, QString("All users"));
    EXPECT_FALSE(applet->userWritable);
    EXPECT_TRUE(applet->startsAutomatically());
    EXPECT_EQ(StartupItemsText::scopeLine(*applet), QString("All users"));
    const std::optional<StartupItem> parked = find(*s, "Parked", true);
    ASSERT_TRUE(parked);
    EXPECT_TRUE(parked->userWritable);
    EXPECT_EQ(StartupItemsText::scopeLine(*parked), QString("Your login · off"));
    EXPECT_TRUE(find(*s, "Off in file")->inactive);
    // The user's copy takes the place of the all-users entry of the same name.
    int software = 0;
    for (const StartupItem& i : s->items()) {
        if (i.label == QLatin1String("Software")) {
            ++software;
            EXPECT_FALSE(i.startsAutomatically()) << i.scope.toStdString();
        }
    }
    EXPECT_EQ(software, 2);
    EXPECT_TRUE(find(*s, "Mine")->startsAutomatically());
}

// Entries for some desktops only, read in a session of another desktop: each says which
// desktops it is for and that this is not one, and only those of this desktop will start.
TEST(StartupItems, EntriesForSomeDesktopsSayWhetherThisDesktopStartsThem) {
    Machine m;
    m.roots.currentDesktops = {"XFCE"};
    QFile::copy(testsupport::fixture("startup/desktop/only-show-in.desktop"),
                (QDir().mkpath(m.user()), m.user() + "/notes-sync.desktop"));
    write(m.user() + "/gnome.desktop", entry("Gnome Only", "g", "OnlyShowIn=GNOME;\n"));
    write(m.user() + "/xfce.desktop", entry("Xfce Too", "x", "OnlyShowIn=GNOME;XFCE;\n"));
    write(m.user() + "/not-kde.desktop", entry("Not KDE", "k", "NotShowIn=KDE;\n"));
    write(m.user() + "/not-xfce.desktop", entry("Not Xfce", "n", "NotShowIn=XFCE\n"));
    write(m.user() + "/nowhere.desktop", entry("Nowhere", "w", "OnlyShowIn=\n"));
    write(m.system() + "/everywhere.desktop", entry("Everywhere", "e"));
    write(m.disabled() + "/parked.desktop", entry("Parked", "p", "OnlyShowIn=GNOME;\n"));
    auto s = m.service();
    s->load();

    const std::optional<StartupItem> sync = find(*s, "Notes Sync");
    ASSERT_TRUE(sync);
    // A later header of the same group goes on with it.
    EXPECT_EQ(sync->onlyShowIn, QStringList({"GNOME", "Unity"}));
    EXPECT_EQ(sync->notShowIn, QStringList({"KDE", "X-Cinnamon"}));
    EXPECT_EQ(sync->onThisDesktop, false);
    EXPECT_FALSE(sync->startsAutomatically());
    EXPECT_FALSE(sync->switchedOff());

    struct Line {
        const char* label;
        const char* scope;
        bool starts;
    };
    const Line lines[] = {
        {"Notes Sync", "Your login · GNOME and Unity only · not on this desktop", false},
        {"Gnome Only", "Your login · GNOME only · not on this desktop", false},
        {"Xfce Too", "Your login · GNOME and XFCE only · on this desktop", true},
        {"Not KDE", "Your login · all but KDE · on this desktop", true},
        {"Not Xfce", "Your login · all but XFCE · not on this desktop", false},
        {"Nowhere", "Your login · no desktop · not on this desktop", false},
        {"Everywhere", "All users", true},
    };
    for (const Line& l : lines) {
        const std::optional<StartupItem> item = find(*s, l.label);
        ASSERT_TRUE(item) << l.label;
        EXPECT_EQ(StartupItemsText::scopeLine(*item), QString::fromUtf8(l.scope)) << l.label;
        EXPECT_EQ(item->startsAutomatically(), l.starts) << l.label;
    }
    EXPECT_EQ(StartupItemsText::scopeLine(*find(*s, "Parked", true)),
              QString("Your login · GNOME only · not on this desktop · off"));
    // Where the running desktop is not known, the entries say only which desktops they are for.
    m.roots.currentDesktops.clear();
    auto unknown = m.service();
    unknown->load();
    EXPECT_EQ(find(*unknown, "Gnome Only")->onThisDesktop, std::nullopt);
    EXPECT_TRUE(find(*unknown, "Gnome Only")->startsAutomatically());
    EXPECT_EQ(StartupItemsText::scopeLine(*find(*unknown, "Gnome Only")),
              QString("Your login · GNOME only"));
}

// The session managers' rule: the first of the session's desktops that a list names decides.
TEST(StartupItems, TheSessionsFirstNamedDesktopDecides) {
    using Only = std::optional<QStringList>;
    struct Case {
        Only only;
        QStringList notIn;
        QStringList session;
        std::optional<bool> starts;
    };
    const QList<Case> table = {
        {std::nullopt, {}, {"GNOME"}, true},
        {std::nullopt, {}, {}, true},
        {QStringList{"GNOME"}, {}, {"GNOME"}, true},
        {QStringList{"GNOME"}, {}, {"ubuntu", "GNOME"}, true},
        {QStringList{"GNOME"}, {}, {"KDE"}, false},
        {QStringList{"GNOME"}, {}, {"gnome"}, false}, // names compare exactly
        {QStringList{"GNOME"}, {}, {}, std::nullopt},
        {QStringList{}, {}, {"GNOME"}, false},
        {std::nullopt, {"KDE"}, {"KDE"}, false},
        {std::nullopt, {"KDE"}, {"GNOME"}, true},
        {std::nullopt, {"KDE"}, {}, std::nullopt},
        // Both lists: the session's first desktop that either names decides.
        {QStringList{"GNOME"}, {"KDE"}, {"KDE", "GNOME"}, false},
        {QStringList{"GNOME"}, {"KDE"}, {"GNOME", "KDE"}, true},
        {QStringList{"GNOME"}, {"KDE"}, {"XFCE"}, false},
    };
    for (const Case& c : table)
        EXPECT_EQ(StartupItems::startsOn(c.only, c.notIn, c.session), c.starts)
            << c.session.join(':').toStdString() << " only "
            << c.only.value_or(QStringList{"-"}).join(';').toStdString() << " not "
            << c.notIn.join(';').toStdString();
}

TEST(StartupItems, EqualLabelsKeepTheReadingOrder) {
    Machine m;
    write(m.user() + "/a.desktop", entry("sync"));
    write(m.system() + "/b.desktop", entry("SYNC"));
    write(m.disabled() + "/c.desktop", entry("Sync"));
    write(m.user() + "/z.desktop", entry("Syncthing"));
    write(m.user() + "/y.desktop", entry("alpha"));
    auto s = m.service();
    s->load();
    EXPECT_EQ(labels(*s), QStringList({"alpha", "sync", "SYNC", "Sync", "Syncthing"}));
}

TEST(StartupItems, ListsServicesEnabledAtBootOnceEach) {
    Machine m;
    m.enableUnit("ssh.service", "[Unit]\nDescription=OpenBSD Secure Shell server\n"
                                "[Service]\nExecStart=/usr/sbin/sshd -D\n");
    QDir().mkpath(m.etc() + "/graphical.target.wants"); // the same unit enabled twice
    QFile::link(m.lib() + "/ssh.service", m.etc() + "/graphical.target.wants/ssh.service");
    m.enableUnit("apt-daily.timer", "[Unit]\nDescription=Daily apt download activities\n",
                 "timers.target.wants");
    // An instance of a template, linked to the template's file.
    m.enableUnit("getty@.service", "[Unit]\nDescription=Getty on %I\n"
                                   "[Service]\nExecStart=-/sbin/agetty - $TERM\n");
    QFile::rename(m.etc() + "/multi-user.target.wants/getty@.service",
                  m.etc() + "/multi-user.target.wants/getty@tty1.service");
    // A broken link is still listed, by its name; a masked unit will not start.
    QFile::link(m.base + "/nowhere.service", m.etc() + "/multi-user.target.wants/gone.service");
    m.enableUnit("cups.service", "[Unit]\nDescription=CUPS Scheduler\n");
    QFile::link("/dev/null", m.etc() + "/cups.service");
    write(m.etc() + "/multi-user.target.wants/README", "not a unit");
    auto s = m.service();
    s->load();
    EXPECT_EQ(labels(*s), QStringList({"CUPS Scheduler", "Daily apt download activities",
                                       "Getty on tty1", "gone", "OpenBSD Secure Shell server"}));
    for (const StartupItem& i : s->items()) {
        EXPECT_EQ(i.scope, QString("System"));
        EXPECT_FALSE(i.userWritable);
    }
    EXPECT_EQ(find(*s, "OpenBSD Secure Shell server")->program, QString("/usr/sbin/sshd"));
    EXPECT_EQ(find(*s, "OpenBSD Secure Shell server")->plistURL,
              QUrl::fromLocalFile(m.lib() + "/ssh.service"));
    EXPECT_EQ(find(*s, "Getty on tty1")->program, QString("/sbin/agetty"));
    EXPECT_EQ(StartupItemsText::detailLine(*find(*s, "Daily apt download activities")),
              QString("apt-daily.timer"));
    EXPECT_TRUE(find(*s, "CUPS Scheduler")->inactive);
    EXPECT_FALSE(find(*s, "gone")->inactive);
}

// As the desktop-entry and autostart rules have it: a link starts nothing, nor does an entry
// whose TryExec= program is not there; a line run through env names the program after it.
TEST(StartupItems, WhatCannotStartAndTheProgramBehindEnv) {
    Machine m;
    write(m.user() + "/site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://x.org\n");
    write(m.user() + "/gone.desktop", entry("Gone", "gone", "TryExec=/nowhere/gone\n"));
    write(m.user() + "/bare.desktop", entry("Bare", "bare", "TryExec=bare-tool\n"));
    write(m.user() + "/unlisted.desktop", entry("Unlisted", "x", "TryExec=not-in-path\n"));
    write(m.user() + "/loc.desktop", entry("Loc", "env FOO=1 /usr/bin/locapp"));
    const QString bin = m.base + "/bin";
    write(bin + "/bare-tool", "#!/bin/sh\n");
    QFile::setPermissions(bin + "/bare-tool", QFile::ReadOwner | QFile::ExeOwner);
    m.roots.searchPath = {bin};
    auto s = m.service();
    s->load();
    EXPECT_FALSE(find(*s, "Site")->startsAutomatically());
    EXPECT_FALSE(find(*s, "Gone")->startsAutomatically());
    EXPECT_FALSE(find(*s, "Unlisted")->startsAutomatically());
    EXPECT_TRUE(find(*s, "Bare")->startsAutomatically());
    EXPECT_TRUE(find(*s, "Loc")->startsAutomatically());
    EXPECT_EQ(find(*s, "Loc")->program, QString("/usr/bin/locapp"));
    EXPECT_EQ(StartupItems::Deps::system({}, {}, "/usr/bin:rel:/bin").searchPath,
              QStringList({"/usr/bin", "/bin"}));
}

TEST(StartupItemsRoots, SystemFoldersComeFromTheConfigurationDirs) {
    EXPECT_EQ(StartupItems::Deps::system().systemAutostartDirs, QStringList{"/etc/xdg/autostart"});
    EXPECT_EQ(StartupItems::Deps::system("/usr/share/desk:relative:/etc/xdg").systemAutostartDirs,
              QStringList({"/usr/share/desk/autostart", "/etc/xdg/autostart"}));
    EXPECT_EQ(StartupItems::Deps::system().currentDesktops, QStringList());
    EXPECT_EQ(StartupItems::Deps::system({}, "ubuntu:GNOME").currentDesktops,
              QStringList({"ubuntu", "GNOME"}));
    EXPECT_EQ(StartupItems::Deps::system({}, ":XFCE:").currentDesktops, QStringList({"XFCE"}));
}
