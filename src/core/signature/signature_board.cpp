/*
 * Keeps signature strokes in one history list, with m_position counting how many are visible.
 * Strokes before it are drawn; strokes from it onward are undone but kept for redo. Begin, extend
 * and end calls build the last stroke. changed() reports structural changes and strokeExtended()
 * the area to repaint, while painting and PNG export read only the visible range.
 */
#include "core/signature/signature_board.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orv {

QRectF SignatureStroke::bounds() const
{
    if (points.isEmpty())
        return {};
    double left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Half the pen width reaches past each point, plus one pixel of margin; for width 3 the box
    // grows by 2.5 on every side.
    const double pad = width / 2 + 1;
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-pad, -pad, pad, pad);
}

SignatureBoard::SignatureBoard(QColor penColor, double penWidth, QObject *parent)
    : QObject(parent), m_penColor(penColor), m_penWidth(penWidth)
{
}

void SignatureBoard::setPenColor(const QColor &color)
{
    if (color == m_penColor)
        return;
    m_penColor = color;
    emit changed();
}

void SignatureBoard::setPenWidth(double width)
{
    // Non-finite, zero, negative or unchanged widths are ignored and emit no signal.
    if (!std::isfinite(width) || width <= 0 || width == m_penWidth)
        return;
    m_penWidth = width;
    emit changed();
}

void SignatureBoard::beginStroke(QPointF point)
{
    // An open stroke is closed first, so this path emits changed() twice.
    if (m_drawing)
        endStroke();
    // Truncating to the visible count drops the undone strokes, so they can no longer be redone.
    m_history.resize(m_position);
    m_history.append(SignatureStroke{m_penColor, m_penWidth, {point}});
    m_position = int(m_history.size());
    m_drawing = true;
    emit changed();
    emit strokeExtended(m_history.last().bounds());
}

void SignatureBoard::extendStroke(QPointF point)
{
    if (!m_drawing)
        return;
    SignatureStroke &current = m_history.last();
    const QPointF last = current.points.last();
    // A repeated point adds nothing and reports no repaint area.
    if (last == point)
        return;
    current.points.append(point);
    const double pad = current.width / 2 + 1;
    // Only the new segment is reported, padded like bounds(); changed() is not emitted while the
    // stroke grows.
    emit strokeExtended(QRectF(last, point).normalized().adjusted(-pad, -pad, pad, pad));
}

void SignatureBoard::endStroke()
{
    if (!m_drawing)
        return;
    m_drawing = false;
    emit changed();
}

void SignatureBoard::undo()
{
    // canUndo() and canRedo() are false while a stroke is open, so the history never moves under
    // the stroke being drawn.
    if (!canUndo())
        return;
    --m_position;
    emit changed();
}

void SignatureBoard::redo()
{
    if (!canRedo())
        return;
    ++m_position;
    emit changed();
}

void SignatureBoard::clear()
{
    m_drawing = false;
    m_history.clear();
    m_position = 0;
    emit changed();
}

void SignatureBoard::paintStroke(QPainter &painter, const SignatureStroke &stroke)
{
    if (stroke.points.isEmpty())
        return;
    painter.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // A one-point polyline draws nothing, so a tap is drawn as a point, which the round cap turns
    // into a dot of the pen width.
    if (stroke.points.size() == 1) {
        painter.drawPoint(stroke.points.first());
        return;
    }
    painter.drawPolyline(stroke.points.constData(), int(stroke.points.size()));
}

void SignatureBoard::paintStrokes(QPainter &painter, int from, int to) const
{
    // Clamped to [0, visible count), so undone strokes are never painted, whatever range the
    // caller passes.
    to = std::min(to, m_position);
    for (int i = std::max(from, 0); i < to; ++i)
        paintStroke(painter, m_history.at(i));
}

QByteArray SignatureBoard::toPng(const QSizeF &size, const QColor &background) const
{
    // toSize() rounds each side; a size that rounds to zero gives empty bytes.
    const QSize pixels = size.toSize();
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(background);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(QRect(QPoint(), pixels));
        paintStrokes(painter, 0, m_position);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace orv
