#include "apps/StartupItemsText.h"

#include "apps/StartupItem.h"
#include "platform/TextConstant.h"

#include <QFileInfo>

namespace StartupItemsText {

PENDREL_TEXT(yourLogin, "Your login")
PENDREL_TEXT(allUsers, "All users")
PENDREL_TEXT(system, "System")
PENDREL_TEXT(title, "Startup")
PENDREL_TEXT(headline, "What starts with your Mac")
PENDREL_TEXT(explanation, "Turn off things you don't need at login to speed up boot. Changes "
                          "apply next time you log in. System items are shown for information.")
PENDREL_TEXT(reading, "Reading startup items…")
PENDREL_TEXT(emptyTitle, "Nothing starts automatically")
PENDREL_TEXT(emptyMessage, "No autostart entries or boot services found.")
PENDREL_TEXT(reveal, "Reveal")
PENDREL_TEXT(locked, "locked")
PENDREL_TEXT(alertTitle, "Couldn't change that item")
PENDREL_TEXT(notChangeable, "This item belongs to the system or all users and can't be changed "
                            "here.")
PENDREL_TEXT(offInItsOwnFile, "This item is switched off inside its own file, so moving it won't "
                              "turn it on.")
PENDREL_TEXT(linkEntry, "This item is a link entry, not a program that starts, so moving it won't "
                        "turn it on.")
PENDREL_TEXT(notAProgram, "This item is not a program that starts, so moving it won't turn it on.")
PENDREL_TEXT(programMissing, "The program this item names is not installed, so moving it won't "
                             "turn it on.")
PENDREL_TEXT(trashFailed, "The file already there couldn't be moved to the Trash.")
PENDREL_TEXT(liveEntryInTheWay, "Its program has written a new entry of the same name, which "
                                "starts at login instead. Both are listed now.")
PENDREL_TEXT(newEntryInTheWay, "Another entry of the same name was written where it goes since the "
                               "list was read, so nothing was moved. Both are listed now.")
PENDREL_TEXT(changedSinceRead, "Changed since the list was read, so it was left as it is.")

QString whyItStaysOff(const StartupItem& item) {
    if (!item.inactive)
        return offInItsOwnFile();
    switch (item.stop) {
    case StartupItem::Stop::LinkEntry:
        return linkEntry();
    case StartupItem::Stop::NotAProgram:
        return notAProgram();
    case StartupItem::Stop::ProgramMissing:
        return programMissing();
    case StartupItem::Stop::SwitchedOff:
        break;
    }
    return offInItsOwnFile();
}

QString revealNamed(const QString& label) {
    return reveal() + QLatin1Char(' ') + label;
}

QString detailLine(const StartupItem& item) {
    if (!item.program.isEmpty())
        return item.program;
    return QFileInfo(item.plistURL.toLocalFile()).fileName();
}

namespace {

// "A", "A and B", "A, B and C".
QString listed(const QStringList& names) {
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.constLast();
}

} // namespace

PENDREL_TEXT(noDesktop, "no desktop")
PENDREL_TEXT(onThisDesktop, "on this desktop")
PENDREL_TEXT(notOnThisDesktop, "not on this desktop")

QString desktopsNote(const StartupItem& item) {
    if (item.onlyShowIn) {
        return item.onlyShowIn->isEmpty() ? noDesktop()
                                          : listed(*item.onlyShowIn) + QStringLiteral(" only");
    }
    if (!item.notShowIn.isEmpty())
        return QStringLiteral("all but ") + listed(item.notShowIn);
    return {};
}

QString thisDesktopNote(const StartupItem& item) {
    if (!item.onThisDesktop || desktopsNote(item).isEmpty())
        return {};
    return *item.onThisDesktop ? onThisDesktop() : notOnThisDesktop();
}

QString scopeLine(const StartupItem& item) {
    QStringList parts{item.scope, desktopsNote(item), thisDesktopNote(item)};
    if (item.switchedOff())
        parts << QStringLiteral("off");
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

} // namespace StartupItemsText
