#include "vault/SecureNoteRecovery.h"

#include "platform/AppSupportFolder.h"
#include "vault/SecureNotesText.h"

#include <algorithm>

namespace SecureNoteRecovery {

Result recover(const QList<SecureNote>& listed, const QList<Keychain::Item>& items, double now) {
    QSet<QString> held;
    QList<SecureNote> found;
    QSet<QUuid> known;
    for (const SecureNote& n : listed)
        known.insert(n.id);
    for (const Keychain::Item& item : items) {
        held.insert(item.account);
        const QUuid id = QUuid::fromString(item.account);
        // The account is exactly the id's upper-case text: anything else is no note of ours.
        if (id.isNull() || SecureNote{id, {}, 0}.account() != item.account || known.contains(id))
            continue;
        known.insert(id);
        const QDateTime when = item.modified.isValid() ? item.modified : item.created;
        found.append(SecureNote{id, {}, when.isValid() ? secondsSinceReferenceDate(when) : now});
    }
    // Numbered oldest first, so the numbers follow the order the secrets were made in.
    std::stable_sort(found.begin(), found.end(), [](const SecureNote& a, const SecureNote& b) {
        return a.updated < b.updated;
    });
    for (int i = 0; i < found.size(); ++i)
        found[i].title = SecureNotesText::recoveredTitle(i + 1);
    std::reverse(found.begin(), found.end());

    Result result;
    result.recovered = std::move(found);
    for (const SecureNote& n : listed)
        if (!held.contains(n.account()))
            result.missing.insert(n.id);
    return result;
}

} // namespace SecureNoteRecovery
