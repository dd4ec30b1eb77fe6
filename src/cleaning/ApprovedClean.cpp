#include "cleaning/ApprovedClean.h"

#include "cleaning/CleanerPaneText.h"
#include "cleaning/CleanupScanner.h"
#include "shell/ScreenState.h"

#include <QPointer>
#include <utility>

namespace ApprovedClean {

QSet<QString> approved(const QList<CleanCategory>& table, const QSet<QString>& ticked) {
    QSet<QString> out;
    for (const CleanCategory& c : table) {
        const bool found = c.sizeBytes > 0 || c.fileCount > 0;
        if (ticked.contains(c.id) && c.removable && found && !c.refusal)
            out.insert(c.id);
    }
    return out;
}

QSet<QString> ticksAfter(const QList<CleanCategory>& table, const QSet<QString>& ticked) {
    QSet<QString> out;
    for (const CleanCategory& c : table) {
        if (ticked.contains(c.id) && c.safety == TamsoSafety::Safe && !c.refusal)
            out.insert(c.id);
    }
    return out;
}

void start(CleanupScanner& scanner, ScreenState& screen, const CleanerStateFields& fields,
           const QSet<QString>& ticked, QObject* asker, std::function<void()> finished) {
    const QPointer<CleanupScanner> guard(&scanner);
    const QPointer<ScreenState> state(&screen);
    const QPointer<QObject> self(asker);
    auto done = [guard, state, fields, self, finished = std::move(finished)](const CleanResult& r) {
        if (self && finished)
            finished();
        if (state) {
            const QList<CleanCategory> table = guard ? guard->categories() : QList<CleanCategory>();
            (state->*fields.setResult)(CleanerPaneText::resultLine(r));
            (state->*fields.setSelected)(ticksAfter(table, (state->*fields.selected)()));
        }
        if (guard)
            guard->scan();
    };
    scanner.clean(approved(scanner.categories(), ticked), std::move(done));
}

} // namespace ApprovedClean
