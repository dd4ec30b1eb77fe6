#include "ui-kit/QKModal.h"

#include <algorithm>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

// How many windows stand between `w` and `window` along the parent chain; -1 when it is not
// one of `window`'s.
int depthUnder(const QWidget* w, const QWidget* window) {
    int depth = 0;
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
        if (up->isWindow())
            ++depth;
        if (up == window)
            return depth;
    }
    return -1;
}

bool standsOver(const QWidget& w) {
    switch (w.windowType()) {
    case Qt::Popup:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return w.isModal();
    }
}

} // namespace

namespace QKModal {

int closeOver(QWidget* window) {
    if (!window)
        return 0;
    struct Over {
        QPointer<QWidget> widget;
        int depth;
        bool popup;
    };
    QList<Over> over;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || !standsOver(*w))
            continue;
        if (const int depth = depthUnder(w, window); depth > 0)
            over.append({w, depth, w->windowType() == Qt::Popup});
    }
    // Popups first (a completion list over its dialog), then the deepest: each closes while
    // what it stands on is still there.
    std::stable_sort(over.begin(), over.end(), [](const Over& a, const Over& b) {
        return a.popup != b.popup ? a.popup : a.depth > b.depth;
    });
    int closed = 0;
    for (const Over& o : over) {
        // Closing one may take others with it (a dialog's own list, a sheet's screen).
        if (!o.widget || !o.widget->isVisible())
            continue;
        // A message box without an escape button refuses to close; it is rejected all the same.
        if (!o.widget->close()) {
            if (auto* dialog = qobject_cast<QDialog*>(o.widget.data()))
                dialog->reject();
            else
                o.widget->hide();
        }
        ++closed;
    }
    return closed;
}

} // namespace QKModal
