#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// A block of text wrapped at a width: the font, the line height as a multiple of the
// font's pixel size, at most maxLines lines (0: no limit), the last one cut with an
// ellipsis when more would follow. Shared by the board views' cards, dates and chips.
struct BoardText
{
    QString text;
    QFont font;
    double lineHeight = 1.2;
    int maxLines = 0;
    Qt::Alignment align = Qt::AlignLeft;

    // The height of the wrapped lines at the width (0 for an empty text).
    double height(double width) const;
    // The width of the longest wrapped line at the width.
    double naturalWidth(double width) const;
    // Draws the lines from the top of the box, aligned within its width.
    void paint(QPainter &painter, const QRectF &box, const QColor &color) const;
    // The lines as drawn (after cutting), for tests and hit areas.
    QStringList lines(double width) const;
};

} // namespace orv
