// The ring of a list's current row, and a list that is a Tab stop only while it has rows: the
// parts of the focus ring that serve item views.
#include "ui-kit/QKFocusRing.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace QKFocusRing {

void paintCurrentRow(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& frame,
                     qreal radius, const QColor& under) {
    paintCurrentRow(painter, option, frame, radius,
                    under.isValid() ? QList<QColor>{under} : QList<QColor>{});
}

void paintCurrentRow(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& frame,
                     qreal radius, const QList<QColor>& under) {
    if (!(option.state & QStyle::State_HasFocus) || !shows(option.widget))
        return;
    paint(painter, frame, radius, option.palette, under);
}

void tabStopWhileFilled(QAbstractItemView* view) {
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return;
    const Qt::FocusPolicy own = view->focusPolicy();
    const auto follow = [view, model, own] {
        const bool rows = model->rowCount(view->rootIndex()) > 0;
        const Qt::FocusPolicy clicks = (own & Qt::ClickFocus) ? Qt::ClickFocus : Qt::NoFocus;
        view->setFocusPolicy(rows ? own : clicks);
    };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(model, signal, view, follow);
    QObject::connect(model, &QAbstractItemModel::modelReset, view, follow);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, view, follow);
    follow();
}

} // namespace QKFocusRing
