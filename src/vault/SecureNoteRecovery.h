#pragma once

#include "platform/Keychain.h"
#include "vault/SecureNote.h"

#include <QList>
#include <QSet>
#include <QUuid>

// Finding the vault's notes again from the keyring, when the index that named them was lost.
// The keyring's items carry the service and the note's account and nothing else of the note (their
// label is one fixed text, and no title is ever put in an attribute, which a locked keyring still
// shows), so a recovered note gets a numbered title and its item's date.
namespace SecureNoteRecovery {

struct Result {
    // One note per item whose account is a note id the list does not name, newest first,
    // titled "Recovered note <n>" with n counting from the oldest, dated when its secret last
    // changed (else when the item was made, else `now`).
    QList<SecureNote> recovered;
    // The listed notes whose item the keyring does not hold.
    QSet<QUuid> missing;
};

// listed: the notes the vault lists now; items: every item of the vault's service; now: seconds
// since the reference date. Items whose account is not an upper-case note id are left out.
Result recover(const QList<SecureNote>& listed, const QList<Keychain::Item>& items, double now);

} // namespace SecureNoteRecovery
