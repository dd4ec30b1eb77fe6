#pragma once

#include "apps/Tweak.h"

#include <QWidget>

class QKSpinner;
class QLabel;
class ToggleSwitch;

// One row of the tweaks list: the tweak's name, its plain description and the switch. No row
// speaks of restarting a program: switching restarts nothing here.
//
// While its switch is pending (the tool has not answered yet) the row shows the state asked for
// with a turning indicator beside it, and the switch says "Saving…" to assistive technology; it
// keeps the focus and ignores turns until its state is shown again.
class TweakRow : public QWidget {
    Q_OBJECT
public:
    explicit TweakRow(const Tweak& tweak, QWidget* parent = nullptr);

    const Tweak& tweak() const { return m_tweak; }

    // Shows a state, or the state asked for while it is pending, without it counting as the
    // user's turn.
    void setState(bool on, bool pending);
    bool isPending() const { return m_pending; }

signals:
    void switchTurned(const Tweak& tweak, bool on);

private:
    Tweak m_tweak;
    QLabel* m_name;
    QLabel* m_description;
    QKSpinner* m_spinner;
    ToggleSwitch* m_switch;
    bool m_pending = false;
};
