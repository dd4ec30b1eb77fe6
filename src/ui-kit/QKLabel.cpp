#include "ui-kit/QKLabel.h"

#include <QHash>

namespace {

QHash<QString, int>& heights() {
    static QHash<QString, int> kept;
    return kept;
}

} // namespace

int QKLabel::heightForWidth(int width) const {
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    const QString key =
        QString::number(width) + QLatin1Char(' ') + QString::number(margin()) + QLatin1Char(' ') +
        QString::number(indent()) + QLatin1Char(' ') + QString::number(m.left() + m.right()) +
        QLatin1Char(',') + QString::number(m.top() + m.bottom()) + QLatin1Char(' ') +
        QString::number(int(textFormat())) + QLatin1Char(' ') + QString::number(logicalDpiY()) +
        QLatin1Char(' ') + font().key() + QLatin1Char('\n') + text();
    QHash<QString, int>& kept = heights();
    if (const auto it = kept.constFind(key); it != kept.cend())
        return it.value();
    const int height = QLabel::heightForWidth(width);
    if (kept.size() >= kKept)
        kept.clear();
    kept.insert(key, height);
    return height;
}
