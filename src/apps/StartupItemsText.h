#pragma once

#include <QString>

struct StartupItem;

// The words of the startup items service and screen.
namespace StartupItemsText {

// Scopes, shown as they are.
QString yourLogin();
QString allUsers();
QString system();

QString title();
QString headline();
QString explanation();
QString reading();
QString emptyTitle();
QString emptyMessage();
QString reveal();
QString locked();
QString alertTitle();

// The service's answers to a switch it will not or cannot make.
QString notChangeable();
QString offInItsOwnFile();
QString linkEntry();
QString notAProgram();
QString programMissing();
// Why a switch cannot turn on an item that will not start where it lies: one of the four above,
// by what stops it (an entry that starts, but not on this desktop, is off by its own file's
// desktop lists).
QString whyItStaysOff(const StartupItem& item);
QString trashFailed();
// An entry that is not the one the list read, or no longer where the list found it.
QString changedSinceRead();
// Switching on a parked entry whose program has written a live one of the same name since.
QString liveEntryInTheWay();
// Switching off where a parked entry of the same name was written since the list was read.
QString newEntryInTheWay();

// What assistive technology calls a row's "Reveal" button: the verb and the item's label.
QString revealNamed(const QString& label);

// The second line of a row: the program, or the file's name (extension included) when the item
// names none.
QString detailLine(const StartupItem& item);
// The pieces of the notes below.
QString noDesktop();
QString onThisDesktop();
QString notOnThisDesktop();

// Which desktops an autostart entry starts in, when it says: "GNOME only", "GNOME and KDE
// only", "all but KDE", or "no desktop" for an OnlyShowIn= that names none; empty for an entry
// of every desktop. An entry with both lists starts nowhere but in its OnlyShowIn= desktops, so
// that list speaks.
QString desktopsNote(const StartupItem& item);
// Whether it starts in the running desktop, for an entry that names desktops: "on this desktop"
// or "not on this desktop"; empty when that is not known.
QString thisDesktopNote(const StartupItem& item);
// The third line: the scope, the two notes above where they say something, and " · off" when
// the item is switched off ("Your login · GNOME only · not on this desktop · off").
QString scopeLine(const StartupItem& item);

} // namespace StartupItemsText
