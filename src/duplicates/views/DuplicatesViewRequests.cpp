// What the duplicates screen asks of the user: the typed-code confirmations of its moves to the
// Trash, the side-by-side sheet, and the alert of the copies that could not be moved.
#include "duplicates/views/DuplicatesView.h"

#include "duplicates/DuplicateFinder.h"
#include "duplicates/DuplicatesText.h"
#include "duplicates/SimilarPhotoFinder.h"
#include "duplicates/views/ComparisonSheet.h"
#include "shell/ScreenState.h"
#include "ui-kit/DeleteCodeSheet.h"
#include "ui-kit/DeleteConfirmItem.h"
#include "ui-kit/QKAlert.h"

#include <QMessageBox>

void DuplicatesView::requestCleanAll() {
    const DuplicatesMode mode = m_screen.duplicateMode();
    const int count = currentRemovable();
    m_confirm->setPending(PendingDelete::make(
        DuplicatesText::cleanAllTitle(mode, count), DuplicatesText::cleanAllMessage(),
        DuplicatesText::confirmVerb(), [self = QPointer<DuplicatesView>(this)] {
            if (!self)
                return;
            // The mode is read again when the action runs. The moves run off this thread; the
            // finder's end signal brings the errors.
            if (self->m_screen.duplicateMode() == DuplicatesMode::Exact)
                self->m_finder.keepOneOfEach();
            else
                self->m_similarFinder.keepBestOfEach();
        }));
}

void DuplicatesView::requestKeepChosen(const DuplicateGroup& group, const QString& keep) {
    const int count = int(group.files.size()) - 1;
    m_confirm->setPending(PendingDelete::make(
        DuplicatesText::keepChosenTitle(count), DuplicatesText::keepChosenMessage(count),
        DuplicatesText::confirmVerb(), [self = QPointer<DuplicatesView>(this), group, keep] {
            if (self)
                self->setErrors(self->m_finder.trash(group, keep).errors);
        }));
}

void DuplicatesView::requestKeepBest(const SimilarPhotoGroup& set) {
    const int count = int(set.files.size()) - 1;
    m_confirm->setPending(PendingDelete::make(
        DuplicatesText::keepBestTitle(count), DuplicatesText::keepBestMessage(count),
        DuplicatesText::confirmVerb(), [self = QPointer<DuplicatesView>(this), set] {
            if (self)
                self->setErrors(self->m_similarFinder.trash(set));
        }));
}

void DuplicatesView::openComparison(const QStringList& files, const QString& clicked) {
    m_comparing = ComparePair::forClick(files, clicked);
    if (m_sheet)
        m_sheet->deleteLater();
    auto* sheet = new ComparisonSheet(*m_comparing, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    const QUuid id = m_comparing->id;
    connect(sheet, &QDialog::finished, this, [this, id] {
        if (m_comparing && m_comparing->id == id)
            m_comparing.reset();
    });
    sheet->open();
}

void DuplicatesView::setErrors(const QStringList& errors) {
    m_errors = errors;
    if (m_errors.isEmpty()) {
        if (m_alert)
            m_alert->close();
        return;
    }
    const QString message = m_errors.join(QLatin1Char('\n'));
    if (m_alert) {
        QKAlert::setMessage(m_alert, message);
        return;
    }
    m_alert = QKAlert::open(DuplicatesText::failureAlertTitle(), message, this);
    m_alert->setObjectName(QStringLiteral("trashFailures"));
    connect(m_alert, &QMessageBox::finished, this, [this] { m_errors.clear(); });
}
