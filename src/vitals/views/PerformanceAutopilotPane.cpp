#include "vitals/views/PerformanceAutopilotPane.h"

#include "ui-kit/QKBuild.h"
#include "ui-kit/QKCardSurface.h"
#include "ui-kit/QKLayout.h"
#include "ui-kit/QKProminentButton.h"
#include "ui-kit/ToggleSwitch.h"
#include "vitals/PerformanceAutopilot.h"
#include "vitals/PerformanceText.h"
#include "vitals/views/PerformanceWidgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace PerformanceWidgets;
using namespace QKBuild;

PerformanceAutopilotPane::PerformanceAutopilotPane(PerformanceAutopilot* autopilot, QWidget* parent)
    : PerformanceGroupBox(PerformanceText::autopilotTitle(), 10, parent), m_autopilot(autopilot) {
    QWidget* body = card();
    namespace L = QKLayout; // unqualified, column() is the group box's own
    using L::part;
    L::items(
        {
            part(m_enabled = new ToggleSwitch(PerformanceText::autopilotSuggestSwitch(), body))
                .name(QStringLiteral("autopilotEnabled")),
            part(m_autoQuit = new ToggleSwitch(PerformanceText::autopilotAutoQuitSwitch(), body))
                .name(QStringLiteral("autopilotAutoQuit")),
            part(m_saveError = label(QString(), TextStyle::Caption, QKForeground::Orange, body))
                .name(QStringLiteral("autopilotSaveError")),
            label(PerformanceText::autopilotProtectedNote(), TextStyle::Caption,
                  QKForeground::Secondary, body),
            part(m_lastAction = label(QString(), TextStyle::Caption, QKForeground::Green, body))
                .name(QStringLiteral("autopilotLastAction")),
            part(m_quitNotice = label(QString(), TextStyle::Caption, QKForeground::Orange, body))
                .name(QStringLiteral("autopilotQuitNotice")),
            part(m_nothing = label(PerformanceText::autopilotNothing(), TextStyle::Caption,
                                   QKForeground::Secondary, body))
                .name(QStringLiteral("autopilotNothing")),
            part(m_rowsHost = new QWidget(body))
                .name(QStringLiteral("autopilotRows"))
                .holding(L::column({0, 0, 0, 0}, 4, {})),
            part(m_unchecked = label(PerformanceText::autopilotUncheckedWindows(),
                                     TextStyle::Caption, QKForeground::Secondary, body))
                .name(QStringLiteral("autopilotUnchecked")),
        })
        .fill(column());
    if (autopilot) {
        connect(m_enabled, &ToggleSwitch::toggled, autopilot, [this](bool on) {
            if (m_autopilot && m_autopilot->enabled() != on)
                m_autopilot->setEnabled(on);
        });
        connect(m_autoQuit, &ToggleSwitch::toggled, autopilot, [this](bool on) {
            if (m_autopilot && m_autopilot->autoQuit() != on)
                m_autopilot->setAutoQuit(on);
        });
        connect(autopilot, &PerformanceAutopilot::enabledChanged, this, [this] {
            showSwitches();
            showCandidates();
        });
        connect(autopilot, &PerformanceAutopilot::autoQuitChanged, this,
                &PerformanceAutopilotPane::showSwitches);
        connect(autopilot, &PerformanceAutopilot::saveErrorChanged, this,
                &PerformanceAutopilotPane::showSaveError);
        connect(autopilot, &PerformanceAutopilot::lastActionChanged, this,
                &PerformanceAutopilotPane::showLastAction);
        connect(autopilot, &PerformanceAutopilot::candidatesChanged, this,
                &PerformanceAutopilotPane::showCandidates);
        connect(autopilot, &PerformanceAutopilot::uncheckedWindowsChanged, this,
                &PerformanceAutopilotPane::showCandidates);
    }
    showSwitches();
    showSaveError();
    showLastAction();
    showCandidates();
}

void PerformanceAutopilotPane::showSaveError() {
    const QString error = m_autopilot ? m_autopilot->saveError() : QString();
    m_saveError->setText(error);
    m_saveError->setVisible(!error.isEmpty());
}

void PerformanceAutopilotPane::showSwitches() {
    const bool enabled = m_autopilot && m_autopilot->enabled();
    m_enabled->setChecked(enabled);
    m_autoQuit->setChecked(m_autopilot && m_autopilot->autoQuit());
    m_autoQuit->setEnabled(enabled);
    m_enabled->setEnabled(m_autopilot != nullptr);
}

void PerformanceAutopilotPane::showLastAction() {
    const QString action = m_autopilot ? m_autopilot->lastAction() : QString();
    m_lastAction->setText(action);
    m_lastAction->setVisible(!action.isEmpty());
}

PerformanceAutopilotPane::Row PerformanceAutopilotPane::makeRow(const AutopilotCandidate& c) {
    const QString name = c.name;
    const ProcessPin process = c.pin();
    Row row;
    row.process = process;
    row.widget = new QWidget(m_rowsHost);
    QKProminentButton* quit = nullptr;
    namespace L = QKLayout; // `row` is the row being made
    L::row({0, 2, 0, 2},
           {L::column(2, {L::part(row.name = label(name, TextStyle::Body, QKForeground::Primary,
                                                   row.widget, std::nullopt, false)),
                          L::part(row.reason =
                                      label(QString(), TextStyle::Caption, QKForeground::Secondary,
                                            row.widget, std::nullopt, false))})
                .stretch(1),
            L::part(row.protect = button(PerformanceText::protectButton(), true, row.widget))
                .align(Qt::AlignVCenter),
            L::part(quit = new QKProminentButton(PerformanceText::quitButton(), row.widget))
                .with([](QKProminentButton* small) { small->setSmall(true); })
                .align(Qt::AlignVCenter)})
        .on(row.widget);
    row.quit = quit;
    // Read out of their row, the two buttons say which application they act on.
    row.protect->setAccessibleName(PerformanceText::protectButtonName(name));
    row.quit->setAccessibleName(PerformanceText::quitButtonName(name));

    // The autopilot may drop this row's candidate from inside these handlers; rows are only ever
    // deleted later (deleteLater), so the button outlives its own click.
    connect(row.protect, &QPushButton::clicked, this, [this, name] {
        if (m_autopilot)
            m_autopilot->protect(name);
    });
    connect(row.quit, &QPushButton::clicked, this,
            [this, process, name] { quitRow(process, name); });
    return row;
}

void PerformanceAutopilotPane::quitRow(const ProcessPin& process, const QString& name) {
    if (!m_autopilot)
        return;
    QString notice;
    switch (m_autopilot->quit(process, name, false)) {
    case PerformanceAutopilot::QuitResult::Asked:
        break;
    case PerformanceAutopilot::QuitResult::NotRunning:
        notice = PerformanceText::autopilotNotRunning(name);
        break;
    case PerformanceAutopilot::QuitResult::NotDelivered:
        notice = PerformanceText::autopilotNotDelivered(name);
        break;
    case PerformanceAutopilot::QuitResult::Refused:
        notice = PerformanceText::autopilotRefused(name);
        break;
    }
    m_quitNotice->setText(notice);
    showCandidates();
}

void PerformanceAutopilotPane::showCandidates() {
    const bool enabled = m_autopilot && m_autopilot->enabled();
    const QList<AutopilotCandidate> candidates =
        m_autopilot ? m_autopilot->candidates() : QList<AutopilotCandidate>();

    bool sameApps = candidates.size() == m_rows.size();
    for (int i = 0; sameApps && i < candidates.size(); ++i)
        sameApps = m_rows.at(i).process == candidates.at(i).pin() &&
                   m_rows.at(i).name->text() == candidates.at(i).name;
    if (!sameApps) {
        for (const Row& row : std::as_const(m_rows)) {
            row.widget->hide();
            row.widget->deleteLater();
        }
        m_rows.clear();
        for (const AutopilotCandidate& c : candidates) {
            Row row = makeRow(c);
            m_rowsHost->layout()->addWidget(row.widget);
            row.widget->show(); // at once, not when the layout's queued show gets to run
            m_rows.append(row);
        }
        // Rows made after the rest of the page would come last in the Tab order: they come right
        // after the switches above them, each row's buttons in reading order.
        QWidget* before = m_autoQuit;
        for (const Row& row : std::as_const(m_rows)) {
            setTabOrder(before, row.protect);
            setTabOrder(row.protect, row.quit);
            before = row.quit;
        }
    }
    for (int i = 0; i < candidates.size(); ++i) {
        const Row& row = m_rows.at(i);
        row.reason->setText(candidates.at(i).reason);
        row.protect->setAccessibleDescription(candidates.at(i).reason);
        row.quit->setAccessibleDescription(candidates.at(i).reason);
    }

    m_nothing->setVisible(enabled && candidates.isEmpty());
    m_quitNotice->setVisible(enabled && !m_quitNotice->text().isEmpty());
    m_rowsHost->setVisible(enabled && !candidates.isEmpty());
    m_unchecked->setVisible(enabled && m_autopilot->uncheckedWindows());
}
