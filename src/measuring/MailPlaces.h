#pragma once

#include "platform/HomeLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where the mail clients keep their data in a home, the one answer both the mail cleaner and the
// storage buckets read. Here that is Thunderbird's profiles (its downloaded IMAP mail, local and
// POP mail, search index) and its caches; the other platform's Apple Mail and Outlook places
// stay literal under the home, as the layout maps what has no counterpart, so they are
// normally absent.
//
// Reads the disk only to list the Thunderbird profiles; every place is absolute, and may be
// missing.
namespace MailPlaces {

// One kind of mail data and the places it may be in, in order. The ids are the mail cleaner's
// row ids ("mail-tb-local", …).
struct Kind {
    const char* id;
    QStringList places;
};

// The nine kinds, in the mail cleaner's row order, with every candidate place.
QList<Kind> kinds(const HomeLayout& layout);

// Every candidate place of every kind, in that order, each once: all the mail this home can hold.
QStringList all(const HomeLayout& layout);

// The Thunderbird profile folders: the visible direct subfolders of the profiles folder, sorted
// (symlinks and plain files are not profiles). Empty when it cannot be listed.
QStringList thunderbirdProfiles(const HomeLayout& layout);

} // namespace MailPlaces
