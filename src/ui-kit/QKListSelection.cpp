#include "ui-kit/QKListSelection.h"

#include "ui-kit/QKPaint.h"

#include <cmath>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace QKListSelection {

namespace {

constexpr float kTint = 0.22f;

} // namespace

void paint(QPainter* painter, const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Selected))
        return;
    QColor tint = option.palette.color(QPalette::Highlight);
    tint.setAlphaF(kTint);
    QKPaint::fillRounded(*painter, frame(option.rect), 6, tint);
}

QColor shown(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Selected))
        return {};
    const QColor tint = option.palette.color(QPalette::Highlight);
    const QColor base = under(option);
    const auto mix = [](float a, float b) { return int(std::lround(a * kTint + b * (1 - kTint))); };
    return QColor(mix(tint.red(), base.red()), mix(tint.green(), base.green()),
                  mix(tint.blue(), base.blue()));
}

QColor under(const QStyleOptionViewItem& option) {
    // Where the viewport paints nothing, what shows through it is the window's colour, the one
    // the ring of a current row is set apart from outside.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool seeThrough = view && !view->viewport()->autoFillBackground();
    return option.palette.color(seeThrough ? QPalette::Window : QPalette::Base);
}

QRectF frame(const QRect& row) {
    return QRectF(row).adjusted(4, 1, -4, -1);
}

} // namespace QKListSelection
