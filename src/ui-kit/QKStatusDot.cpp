#include "ui-kit/QKStatusDot.h"

#include <QPainter>

QKStatusDot::QKStatusDot(QWidget* parent, int diameter, Scheme scheme)
    : QWidget(parent), m_scheme(scheme) {
    setFixedSize(diameter, diameter);
}

void QKStatusDot::setStyle(QKForeground::Style style) {
    if (!m_fixed && style == m_style)
        return;
    m_fixed.reset();
    m_style = style;
    update();
}

void QKStatusDot::setColor(const QColor& color) {
    if (m_fixed == color)
        return;
    m_fixed = color;
    update();
}

void QKStatusDot::setLevel(std::optional<int> level) {
    setStyle(levelStyle(level));
}

QKForeground::Style QKStatusDot::levelStyle(std::optional<int> level) {
    if (!level)
        return QKForeground::Secondary;
    if (*level <= 0)
        return QKForeground::Green;
    return *level == 1 ? QKForeground::Orange : QKForeground::Red;
}

QColor QKStatusDot::color() const {
    if (m_fixed)
        return *m_fixed;
    if (m_scheme == Scheme::Inherited)
        return QKForeground::color(m_style, palette());
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    return QKForeground::color(m_style, dark);
}

void QKStatusDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawEllipse(QRectF(rect()));
}
