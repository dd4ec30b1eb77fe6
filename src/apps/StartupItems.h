#pragma once

#include "apps/StartupItem.h"
#include "platform/HomeLayout.h"

#include <memory>
#include <optional>
#include <QList>
#include <QObject>
#include <QStringList>

class Trash;

// What starts on its own for this user: the autostart entries of the user's own folder and of
// all users, and the system services enabled at boot. Only the user's own entries can be
// switched: off moves the file into a hidden folder inside the user's autostart folder, where
// sessions no longer look; on moves it back. Nothing is run, nothing else is written, and the
// change takes effect at the next login.
//
// One instance for the whole run; main thread only. Reading is synchronous and quick (a few
// small files), done each time the screen is shown and again after each switch.
class StartupItems : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<StartupItem> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    // The folders read besides the user's own.
    struct Deps {
        // Autostart folders of all users, most important first (a name found in an earlier
        // folder hides the same name in a later one).
        QStringList systemAutostartDirs;
        // The administrator's unit folder, whose *.wants and *.requires folders hold the units
        // enabled at boot, and where a unit linked to /dev/null is masked.
        QString systemdConfigDir;
        // Where a unit's file is looked for when its link does not lead to it, in order.
        QStringList systemdUnitDirs;
        // The desktops the running session names itself by (XDG_CURRENT_DESKTOP), most specific
        // first. Empty: not known, and no entry is said to start or not start on it.
        QStringList currentDesktops;
        // The folders a TryExec= without a folder of its own is looked for in (PATH), in order.
        // Empty: such a program is found nowhere, and its entry does not start.
        QStringList searchPath;

        // This machine's folders: /etc/xdg/autostart (or the folders of the given
        // XDG_CONFIG_DIRS), /etc/systemd/system and the unit folders under /run, /usr and /lib;
        // the desktops of the given XDG_CURRENT_DESKTOP (a ':'-separated list); the absolute
        // folders of the given PATH.
        static Deps system(const QByteArray& xdgConfigDirs = {},
                           const QByteArray& xdgCurrentDesktop = {}, const QByteArray& path = {});
    };

    // Whether a session of these desktops starts an entry with these lists, as the session
    // managers decide: the first of the session's desktops that either list names decides (in
    // OnlyShowIn, it starts; in NotShowIn, it does not); when none is named, it starts unless
    // OnlyShowIn is there. Names compare exactly. None when the session's desktops are not known
    // (empty) and the entry names a desktop; an entry that names none starts everywhere.
    static std::optional<bool> startsOn(const std::optional<QStringList>& onlyShowIn,
                                        const QStringList& notShowIn,
                                        const QStringList& currentDesktops);

    // locale: the POSIX messages locale that entry names are shown in ("de_DE.UTF-8").
    StartupItems(HomeLayout layout, Deps deps, std::shared_ptr<Trash> trash, QString locale,
                 QObject* parent = nullptr);

    QList<StartupItem> items() const { return m_items; }
    // False until the first load; never false again.
    bool loaded() const { return m_loaded; }

    // Reads every folder afresh (every item gets a new id) and publishes the list sorted by
    // label, case-insensitively in the user's language; equal labels keep the reading order:
    // the user's folder, all users, services, the disabled folder. Folders that are missing or
    // unreadable contribute nothing; files that cannot be read are listed by their file name.
    void load();

    // Switches one of the user's own items. None on success; otherwise a sentence for the user,
    // and the item has not moved. Either way the list has been read again, so what a refusal
    // found changed is listed as it is now and the next switch acts on that. Only the file the
    // last read listed moves: one changed or written in its place since stays ("changed since
    // the list was read"). Switching off where a parked entry of the same name lies moves that
    // parked entry, as the last read listed it, to the Trash first (never deleted; one written
    // since stays, and so does the item). Switching on where a live entry of the same name lies
    // (its program wrote it again) never touches the live one: the item stays parked, both are
    // listed, and the sentence says why. Items of all users and services are refused whatever
    // the caller passes, as is a file outside the user's two folders. Switching an item to where
    // it already lies changes nothing; asking to switch on an item that will not start where it
    // lies says why (StartupItemsText::whyItStaysOff).
    std::optional<QString> setEnabled(const StartupItem& item, bool enabled);

    // The hidden folder inside the user's autostart folder that holds switched-off items;
    // created (with its parents) on every call, a failure to create it ignored.
    QString disabledFolder() const;
    // The user's autostart folder.
    QString userFolder() const;

signals:
    void itemsChanged();
    void loadedChanged();

private:
    // setEnabled's move, without the read that follows it.
    std::optional<QString> moveItem(const StartupItem& item, bool enabled);

    HomeLayout m_layout;
    Deps m_deps;
    std::shared_ptr<Trash> m_trash;
    QString m_locale;
    QList<StartupItem> m_items;
    bool m_loaded = false;
};
