#include "apps/views/TweakRow.h"

#include "apps/TweaksText.h"
#include "ui-kit/QKBuild.h"
#include "ui-kit/QKLayout.h"
#include "ui-kit/QKSpinner.h"
#include "ui-kit/ToggleSwitch.h"

#include <QLabel>

TweakRow::TweakRow(const Tweak& tweak, QWidget* parent) : QWidget(parent), m_tweak(tweak) {
    setObjectName(QStringLiteral("tweak-") + tweak.id);
    using namespace QKLayout;
    row({14, 8, 14, 8}, 12,
        {column(2, {part(m_name = QKBuild::label(tweak.name, TextStyle::Body, QKForeground::Primary,
                                                 this))
                        .name(QStringLiteral("tweakName")),
                    part(m_description = QKBuild::label(tweak.plainDescription, TextStyle::Caption,
                                                        QKForeground::Secondary, this))
                        .name(QStringLiteral("tweakDescription"))})
             .stretch(1),
         part(m_spinner = new QKSpinner(this))
             .name(QStringLiteral("tweakSaving"))
             .accessibleName(TweaksText::saving())
             .ink(QKForeground::Secondary)
             .with([](QKSpinner* s) { s->hide(); })
             .align(Qt::AlignTop),
         part(m_switch = new ToggleSwitch(QString(), this))
             .name(QStringLiteral("tweakSwitch"))
             .accessibleName(tweak.name)
             .with(
                 [](ToggleSwitch* s) { s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); })
             .align(Qt::AlignTop)})
        .on(this);
    connect(m_switch, &ToggleSwitch::clicked, this, [this](bool on) {
        if (m_pending) {
            m_switch->setChecked(!on); // the state asked for stays until the tool answers
            return;
        }
        emit switchTurned(m_tweak, on);
    });
}

void TweakRow::setState(bool on, bool pending) {
    m_switch->setChecked(on);
    if (pending == m_pending)
        return;
    m_pending = pending;
    m_spinner->setVisible(pending);
    m_switch->setAccessibleDescription(pending ? TweaksText::saving() : QString());
}
