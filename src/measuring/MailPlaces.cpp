#include "measuring/MailPlaces.h"

#include "measuring/CleanCategory.h"
#include "platform/DirectoryWalker.h"

#include <algorithm>

namespace {

QStringList under(const QStringList& folders, const char* child) {
    QStringList out;
    for (const QString& f : folders)
        out.append(f + QLatin1Char('/') + QString::fromUtf8(child));
    return out;
}

} // namespace

namespace MailPlaces {

QStringList thunderbirdProfiles(const HomeLayout& layout) {
    const QString folder = layout.map(QStringLiteral("Library/Thunderbird/Profiles"));
    QStringList profiles;
    DirectoryWalker().walk(folder, [&](const DirectoryWalker::Entry& e) {
        if (e.depth == 0)
            return DirectoryWalker::Action::Continue;
        if (e.isDirectory() && !e.isHidden())
            profiles.append(e.path());
        return DirectoryWalker::Action::SkipChildren;
    });
    std::sort(profiles.begin(), profiles.end());
    return profiles;
}

QList<Kind> kinds(const HomeLayout& layout) {
    auto fixed = [&](std::initializer_list<const char*> relative) {
        QStringList paths;
        for (const char* r : relative)
            paths.append(QString::fromUtf8(r));
        return CleanCategories::mapLocations(layout, paths);
    };
    const QStringList profiles = thunderbirdProfiles(layout);
    return {
        {"mail-apple-downloads",
         fixed({"Library/Mail Downloads",
                "Library/Containers/com.apple.mail/Data/Library/Mail Downloads"})},
        {"mail-apple-caches", fixed({"Library/Containers/com.apple.mail/Data/Library/Caches",
                                     "Library/Caches/com.apple.mail"})},
        {"mail-apple-store", fixed({"Library/Mail"})},
        {"mail-tb-imap", under(profiles, "ImapMail")},
        {"mail-tb-index", under(profiles, "global-messages-db.sqlite")},
        {"mail-tb-caches",
         fixed({"Library/Caches/Thunderbird", "Library/Caches/org.mozilla.thunderbird"})},
        {"mail-tb-local", under(profiles, "Mail")},
        {"mail-outlook-caches",
         fixed({"Library/Caches/com.microsoft.Outlook",
                "Library/Group Containers/UBF8T346G9.Office/Outlook/Outlook 15 Profiles/Main "
                "Profile/Data/Cache"})},
        {"mail-outlook-store", fixed({"Library/Group Containers/UBF8T346G9.Office/Outlook"})},
    };
}

QStringList all(const HomeLayout& layout) {
    QStringList places;
    for (const Kind& kind : kinds(layout))
        places += kind.places;
    places.removeDuplicates();
    return places;
}

} // namespace MailPlaces
