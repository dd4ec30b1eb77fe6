#pragma once

#include "ui-kit/QKForeground.h"

#include <optional>
#include <QWidget>

// A status dot, 8 points across. Its colour is either a foreground style, resolved at paint time
// against the inherited palette (so it follows the appearance without a rebuild) or, on a part
// always drawn dark, against the dark scheme; or a fixed colour, which wins while it is set.
class QKStatusDot : public QWidget {
    Q_OBJECT
public:
    enum class Scheme { Inherited, Dark };

    explicit QKStatusDot(QWidget* parent = nullptr, int diameter = 8,
                         Scheme scheme = Scheme::Inherited);

    void setStyle(QKForeground::Style style);
    void setColor(const QColor& color);
    // A verdict's dot, the one colouring of levels every verdict line beside a dot uses: 0 calm
    // (green), 1 strained (orange), 2 and above hot (red); none while the verdict is still being
    // read (neutral, the secondary style).
    void setLevel(std::optional<int> level);
    static QKForeground::Style levelStyle(std::optional<int> level);
    // The colour painted now.
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Scheme m_scheme;
    QKForeground::Style m_style = QKForeground::Green;
    std::optional<QColor> m_fixed;
};
