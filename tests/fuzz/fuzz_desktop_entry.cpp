// libFuzzer target: the desktop-entry reader and everything the startup list asks of an entry,
// the desktops it starts in among them.
#include "apps/StartupItems.h"
#include "platform/DesktopEntry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const DesktopEntry entry = DesktopEntry::parse(bytes);
    const QString main = QLatin1String(DesktopEntry::MainGroup);
    (void)entry.isValid();
    (void)entry.autostarts();
    (void)entry.program();
    for (const char* locale : {"C", "de_DE.UTF-8", "sr_RS@latin", "pt_BR", ""})
        (void)entry.localeString(main, QStringLiteral("Name"), QString::fromLatin1(locale));
    for (const QString& group : entry.groups()) {
        (void)entry.stringList(group, QStringLiteral("Categories"));
        const std::optional<QStringList> only =
            entry.stringList(group, QStringLiteral("OnlyShowIn"));
        const QStringList notIn =
            entry.stringList(group, QStringLiteral("NotShowIn")).value_or(QStringList());
        for (const QStringList& session :
             {QStringList(), QStringList{QStringLiteral("GNOME")},
              QStringList{QStringLiteral("ubuntu"), QStringLiteral("KDE")}})
            (void)StartupItems::startsOn(only, notIn, session);
        (void)entry.boolean(group, QStringLiteral("Hidden"));
        if (const auto exec = entry.rawValue(group, QStringLiteral("Exec"))) {
            (void)DesktopEntry::splitExec(*exec);
            (void)DesktopEntry::splitExec(DesktopEntry::unescape(*exec, true));
        }
    }
    return 0;
}
