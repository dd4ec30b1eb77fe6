#include "platform/SetAsideText.h"

#include "platform/TextConstant.h"

namespace SetAsideText {

PENDREL_TEXT(title, "A saved file could not be read")

namespace {

QString heldText(SetAside::What what) {
    switch (what) {
    case SetAside::What::VaultIndex:
        return QStringLiteral("The list of secure notes");
    case SetAside::What::Timeline:
        return QStringLiteral("The activity timeline");
    case SetAside::What::Apps:
        return QStringLiteral("The saved list of applications");
    case SetAside::What::Settings:
        return QStringLiteral("The settings file");
    case SetAside::What::OrganizerJournal:
        return QStringLiteral("An organizer undo record");
    case SetAside::What::AutomationRules:
        return QStringLiteral("The automation rules' settings");
    case SetAside::What::DiskTrend:
        return QStringLiteral("The disk usage history");
    }
    return {};
}

} // namespace

QString line(const SetAside& aside) {
    if (aside.what == SetAside::What::OrganizerJournal)
        return QStringLiteral("%1 could not be read, so it is not offered for undo. It was left "
                              "as it is at %2.")
            .arg(heldText(aside.what), aside.keptAs);
    return QStringLiteral("%1 could not be read, so it starts afresh. The unreadable copy was "
                          "kept as %2.")
        .arg(heldText(aside.what), aside.keptAs);
}

} // namespace SetAsideText
