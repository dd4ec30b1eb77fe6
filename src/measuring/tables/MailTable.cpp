#include "measuring/MailPlaces.h"
#include "measuring/tables/TableRow.h"

namespace {

// A mail row: measured by a full walk of its places and cleaned place by place, graded safe, with
// no consequence line; the stores themselves are shown for their size only.
MailPlaces::Row mailRow(const HomeLayout& l, const char* id, const char* name,
                        const char* plainDescription, const QStringList& places, bool onByDefault,
                        bool removable) {
    CleanCategory c = TableRow::make(l, id, name, plainDescription, {}, onByDefault, false,
                                     TamsoSafety::Safe, "");
    c.locations = places;
    c.removable = removable;
    return {c};
}

QStringList inEach(const QStringList& profiles, const char* child) {
    QStringList out;
    for (const QString& profile : profiles)
        out.append(profile + QLatin1Char('/') + QString::fromUtf8(child));
    return out;
}

} // namespace

QList<MailPlaces::Row> MailPlaces::rows(const HomeLayout& l) {
    const QStringList profiles = thunderbirdProfiles(l);
    const auto home = [&](const QStringList& homeRelative) {
        return CleanCategories::mapLocations(l, homeRelative);
    };
    QList<Row> t;
    t << mailRow(l, "mail-apple-downloads", "Apple Mail attachment copies",
                 "Copies Mail made of attachments you opened. The originals are still in the "
                 "messages themselves, so these are duplicates taking up room.",
                 home({"Library/Mail Downloads",
                       "Library/Containers/com.apple.mail/Data/Library/Mail Downloads"}),
                 true, true);
    t << mailRow(l, "mail-apple-caches", "Apple Mail caches",
                 "Working files Mail rebuilds by itself the next time it needs them.",
                 home({"Library/Containers/com.apple.mail/Data/Library/Caches",
                       "Library/Caches/com.apple.mail"}),
                 true, true);
    t << mailRow(l, "mail-apple-store", "Apple Mail, all your mail",
                 "Every message Mail holds on this Mac. Shown so you can see the size. Pendrel "
                 "will not touch it: to reclaim space here, delete old mail inside Mail itself so "
                 "the change reaches your account properly.",
                 home({"Library/Mail"}), false, false);
    // An account's folder also keeps the user's message filters (msgFilterRules.dat), which
    // no server holds: the row takes the downloaded messages and their summaries only.
    t << mailRow(l, "mail-tb-imap", "Thunderbird downloaded IMAP mail",
                 "A local copy of mail that also lives on your mail server. Thunderbird downloads "
                 "it again when you next open those folders. Your message filters and the "
                 "account's other files stay.",
                 inEach(profiles, "ImapMail"), true, true);
    t.last().takes = Takes::MessageStores;
    t << mailRow(l, "mail-tb-index", "Thunderbird search index",
                 "Thunderbird's index of your mail so it can search quickly. It rebuilds itself, "
                 "which takes a while but costs nothing.",
                 inEach(profiles, "global-messages-db.sqlite"), false, true);
    t << mailRow(l, "mail-tb-caches", "Thunderbird caches",
                 "Temporary working files. Rebuilt automatically.",
                 home({"Library/Caches/Thunderbird", "Library/Caches/org.mozilla.thunderbird"}),
                 true, true);
    t << mailRow(l, "mail-tb-local", "Thunderbird local and POP mail",
                 "Mail held only on this Mac, including Local Folders and any POP account. There "
                 "is no copy of this on a server. Shown for size only, never removed.",
                 inEach(profiles, "Mail"), false, false);
    t << mailRow(l, "mail-outlook-caches", "Outlook caches",
                 "Temporary files Outlook rebuilds on its own.",
                 home({"Library/Caches/com.microsoft.Outlook",
                       "Library/Group Containers/UBF8T346G9.Office/Outlook/Outlook 15 Profiles/"
                       "Main Profile/Data/Cache"}),
                 true, true);
    t << mailRow(l, "mail-outlook-store", "Outlook, all your mail",
                 "Outlook's own database of your mail and calendars. Shown so you can see the "
                 "size. Removing any of it by hand corrupts the profile, so Pendrel will not: use "
                 "Outlook's own account settings to reduce what it keeps offline.",
                 home({"Library/Group Containers/UBF8T346G9.Office/Outlook"}), false, false);
    return t;
}
