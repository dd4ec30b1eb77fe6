#pragma once

#include "platform/MeasuredItem.h"

#include <optional>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

// One program that starts on its own: an autostart entry of the user or of all users, or a
// system service enabled at boot. A value read from its file; every read makes a new id.
struct StartupItem {
    QUuid id;
    // The entry's name in the user's language (an empty Name= stays empty), the unit's
    // description, or else the file name without its extension.
    QString label;
    // The program it runs (the first word of Exec= past an env prefix, or of ExecStart=), or
    // empty.
    QString program;
    // File URL of the file it was read from (the name is the one the item had where it began,
    // as a property list): inside the disabled folder for a switched-off item, the unit file
    // itself for a service.
    QUrl plistURL;
    // "Your login", "All users" or "System", shown as it is.
    QString scope;
    // True for items of the user's own autostart folder and of the disabled folder, the only
    // ones that may be switched.
    bool userWritable = false;
    // True for items found in the disabled folder.
    bool disabled = false;
    // True when the item stays put but still will not start: its entry switches itself off
    // (Hidden=true, X-GNOME-Autostart-enabled=false), is no application (Type= other than
    // Application, as a Link), names in TryExec= a program that is not there to run, an entry of
    // the same name in the user's folder takes an all-users entry's place, or the service is
    // masked.
    bool inactive = false;
    // Why an autostart entry that is inactive for its own file's reasons does not start: the
    // entry is a link or not an application at all, switches itself off, or names in TryExec= a
    // program that is not installed. SwitchedOff for every other item.
    enum class Stop { SwitchedOff, LinkEntry, NotAProgram, ProgramMissing };
    Stop stop = Stop::SwitchedOff;
    // The desktops an autostart entry is for (OnlyShowIn=) and not for (NotShowIn=), as written.
    // None for an entry that does not say, and for services; an entry that says OnlyShowIn=
    // with no desktop is for none.
    std::optional<QStringList> onlyShowIn;
    QStringList notShowIn;
    // Whether the running session's desktop starts it by those lists (StartupItems::startsOn);
    // none when the entry names no desktop or the running desktop is not known.
    std::optional<bool> onThisDesktop;
    // The entry's file as the read found it, for the user's own entries: a switch moves, and
    // moves to the Trash, only the file that was listed, never one written in its place since.
    std::optional<MeasuredItem> measured;

    // Whether it is switched off: in the disabled folder, or off inside its own file or place.
    bool switchedOff() const { return disabled || inactive; }
    // Whether it will start at the next login or boot (of this desktop, where the entry says):
    // what a row's switch shows.
    bool startsAutomatically() const { return !switchedOff() && onThisDesktop != false; }
    // Whether it stays where it is and still will not start for a reason inside its own file (or
    // its desktop lists), so moving it cannot turn it on.
    bool offInItsOwnFile() const { return !disabled && !startsAutomatically(); }
};

Q_DECLARE_METATYPE(StartupItem)
