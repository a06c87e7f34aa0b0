/*
 * Paints the editor's still preview of a signature pad: the background fill, then four fixed
 * polylines stretched to the given size.
 */
#include "widgets/component_system/views/signature/signature_preview_painter.h"

#include <QPainter>
#include <QPolygonF>

#include <array>

namespace orv {

namespace {

// Points as fractions of the area's width and height.
const std::array<QPolygonF, 4> &sampleStrokes()
{
    // Width and height are scaled separately, so the strokes stretch with the area's aspect ratio:
    // the point (0.16, 0.62) in a 200 by 100 area lands at (32, 62).
    static const std::array<QPolygonF, 4> strokes{
        QPolygonF{{0.16, 0.62}, {0.24, 0.52}, {0.33, 0.45}, {0.42, 0.55}, {0.30, 0.68}},
        QPolygonF{{0.38, 0.60}, {0.48, 0.50}, {0.57, 0.58}, {0.47, 0.68}},
        QPolygonF{{0.58, 0.56}, {0.68, 0.42}, {0.78, 0.52}, {0.70, 0.66}},
        QPolygonF{{0.64, 0.62}, {0.74, 0.62}, {0.84, 0.58}},
    };
    return strokes;
}

} // namespace

void SignaturePreviewPainter::paint(QPainter &painter, const QSizeF &size) const
{
    // save and restore leave the caller's pen and render hints as they were.
    painter.save();
    painter.fillRect(QRectF(QPointF(), size), m_background);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = m_penColor;
    // The pen's own alpha is multiplied, so a half-transparent pen is drawn at 0.175.
    ink.setAlphaF(ink.alphaF() * kStrokeOpacity);
    painter.setPen(QPen(ink, m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QTransform scale = QTransform::fromScale(size.width(), size.height());
    for (const QPolygonF &stroke : sampleStrokes())
        painter.drawPolyline(scale.map(stroke));
    painter.restore();
}

} // namespace orv
