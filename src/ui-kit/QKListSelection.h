#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QStyleOptionViewItem;

// The selection mark of a painted list row: a rounded tint of the accent colour, inset from the
// row's edges, drawn only when the row is selected. Delegates call it first, under their content.
namespace QKListSelection {

void paint(QPainter* painter, const QStyleOptionViewItem& option);
// What a selected row shows where the mark lies (the tint over the list's base, or over the
// window's colour where the list's viewport fills nothing), opaque; an
// invalid colour for a row that is not selected. The ring of a current row is set apart from it.
QColor shown(const QStyleOptionViewItem& option);
// What a row of the list lies on: the list's base, or, where its viewport fills nothing, the
// window's colour that shows through it. Opaque.
QColor under(const QStyleOptionViewItem& option);
// Where the mark lies in a row's rectangle.
QRectF frame(const QRect& row);

} // namespace QKListSelection
