#include "vault/SecureNotesJobs.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcRebuild, "pendrel.vault")
}

void SecureNotesStore::rebuild(QObject* context, RebuildDone done) {
    auto job = std::make_shared<Job>();
    job->kind = JobKind::Rebuild;
    job->context = context;
    job->rebuilt = std::move(done);
    enqueue(std::move(job), true);
}

void SecureNotesStore::applyRebuild(const Step& step) {
    if (step.outcome == Outcome::Refused) {
        qCWarning(lcRebuild) << "the keyring could not be searched:" << step.reason;
        return;
    }
    // The recovered secrets are in the keyring, so the next index write that works names them.
    for (const SecureNote& n : step.recovery.recovered)
        m_indexed.insert(n.id);
    QSet<QUuid> missing = step.recovery.missing;
    missing.removeIf([&](const QUuid& id) { return !note(id); });
    if (missing != m_missing) {
        m_missing = std::move(missing);
        emit missingChanged();
    }
    if (!step.recovery.recovered.isEmpty()) {
        m_notes.append(step.recovery.recovered);
        emit notesChanged();
    }
    setUnlisted(0);
    dismissSetAside();
}

void SecureNotesStore::dismissRebuild() {
    const bool offered = offersRebuild();
    m_rebuildDismissed = true;
    dismissSetAside();
    if (offered)
        emit rebuildOfferChanged();
}

void SecureNotesStore::setUnlisted(int count) {
    if (count == m_unlisted)
        return;
    m_unlisted = count;
    emit rebuildOfferChanged();
}

void SecureNotesStore::lookForUnlisted() {
    auto job = std::make_shared<Job>();
    job->kind = JobKind::Survey;
    enqueue(std::move(job), true);
}
