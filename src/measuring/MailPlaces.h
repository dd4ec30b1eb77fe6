#pragma once

#include "measuring/CleanCategory.h"
#include "platform/HomeLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where the mail clients keep their data in a home, and what the mail cleaner offers of it: the
// one table both the mail cleaner and the storage buckets read. Here that is Thunderbird's
// profiles (its downloaded IMAP mail, local and POP mail, search index) and its caches; the other
// platform's Apple Mail and Outlook places stay literal under the home, as the layout maps what
// has no counterpart, so they are normally absent.
//
// Reads the disk only to list the Thunderbird profiles and, for the IMAP row, the message stores
// inside its places; every place is absolute, and may be missing.
namespace MailPlaces {

// What a clean of a row takes from the places it lists.
enum class Takes {
    // Each place as the cleaner treats a location: a folder's contents, a file itself.
    Places,
    // Only the message stores inside each place (messageStores()): an account folder also
    // holds what the server does not give back, such as the user's message filters.
    MessageStores,
};

// One row of the mail table: its fields as the cleaner shows them, with every candidate place as
// its locations (present or not), and what a clean takes of those places.
struct Row {
    CleanCategory category;
    Takes takes = Takes::Places;
};

// The nine rows, in the mail cleaner's order (tables/MailTable.cpp).
QList<Row> rows(const HomeLayout& layout);

// Every candidate place of every row, in that order, each once: all the mail this home can hold,
// the account folders whole.
QStringList all(const HomeLayout& layout);

// The Thunderbird profile folders: the visible direct subfolders of the profiles folder, sorted
// (symlinks and plain files are not profiles). Empty when it cannot be listed.
QStringList thunderbirdProfiles(const HomeLayout& layout);

// The message stores of a folder of Thunderbird mail folders (an IMAP account, or ImapMail with
// one folder per account) and of its subfolder trees, sorted by path: every summary file
// ("Inbox.msf") and every file or maildir folder beside it of the same name without ".msf" (the
// messages themselves). Nothing else is a store: the account's filters (msgFilterRules.dat),
// logs and any file without a summary beside it are left out. Symlinks and hidden entries are
// passed over and never followed. Empty when the folder cannot be listed.
QStringList messageStores(const QString& folder);

} // namespace MailPlaces
