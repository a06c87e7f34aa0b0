/*
 * Shows a SignatureBoard and feeds mouse strokes to it. Finished strokes are drawn once into an
 * image cache at device resolution, adding only strokes that finished since the last paint. The
 * stroke still being drawn is painted live over the cache on every paint. The cache is dropped on
 * a size or background change, or when strokes are removed, and rebuilt when the device scale
 * changes. Press begins a stroke, move extends it, and release extends and ends it, with points
 * clamped to the item's box.
 */
#include "widgets/component_system/views/signature/signature_board_item.h"

#include "core/signature/signature_board.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace orv {

SignatureBoardItem::SignatureBoardItem(SignatureBoard *board, QColor background, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_board(board), m_background(background)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemClipsToShape);
    connect(board, &SignatureBoard::changed, this, &SignatureBoardItem::boardChanged);
    // Only the area the stroke grew into is repainted, not the whole board.
    connect(board, &SignatureBoard::strokeExtended, this, [this](const QRectF &area) { update(area); });
}

void SignatureBoardItem::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
    // The cache was drawn for the old size, so it is dropped and rebuilt on the next paint.
    m_cache = {};
}

void SignatureBoardItem::setBackground(const QColor &color)
{
    if (color == m_background)
        return;
    m_background = color;
    m_cache = {};
    update();
}

int SignatureBoardItem::finishedCount() const
{
    // During drawing the last visible stroke is unfinished and is left out; for example, 5 visible
    // strokes while drawing give 4.
    return m_board->visibleCount() - (m_board->isDrawing() ? 1 : 0);
}

void SignatureBoardItem::boardChanged()
{
    // Strokes that ended join the cache on the next paint; an undo or a clear takes away
    // strokes it holds, so it is drawn anew. Checked at every change, so no clear is missed.
    if (finishedCount() < m_cachedStrokes)
        m_cache = {};
    update();
}

void SignatureBoardItem::ensureCache(const QTransform &deviceTransform)
{
    // Only the scale parts are compared, so moving or scrolling the item reuses the cache, while a
    // zoom rebuilds it at the new pixel size.
    const bool sameDevice = !m_cache.isNull() && m_cacheTransform.m11() == deviceTransform.m11()
                            && m_cacheTransform.m22() == deviceTransform.m22();
    if (!sameDevice) {
        // The cache is the item's size in device pixels and at least 1x1; for example, 200x100 at
        // scale 2 gives 400x200.
        const QSize pixels = deviceTransform.mapRect(boundingRect()).size().toSize().expandedTo(QSize(1, 1));
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // The background is baked into the cache, which is why setBackground drops it.
        m_cache.fill(m_background);
        m_cacheTransform = deviceTransform;
        m_cachedStrokes = 0;
    }
    const int finished = finishedCount();
    if (finished <= m_cachedStrokes)
        return;
    QPainter painter(&m_cache);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps item coordinates to cache pixels; the max(…, 1) prevents division by zero for a zero
    // size.
    painter.scale(m_cache.width() / std::max(m_size.width(), 1.0), m_cache.height() / std::max(m_size.height(), 1.0));
    // Only strokes from m_cachedStrokes up to finished are drawn, so earlier ones are never
    // painted twice.
    m_board->paintStrokes(painter, m_cachedStrokes, finished);
    m_cachedStrokes = finished;
}

void SignatureBoardItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (!m_board || m_size.isEmpty())
        return;
    ensureCache(painter->deviceTransform());
    // An empty exposedRect means the whole item is to be painted.
    const QRectF exposed = option->exposedRect.isEmpty() ? boundingRect() : option->exposedRect;
    // The exposed item area maps to cache pixels by the same ratio; for example, with a 200-wide
    // item and a 400-pixel cache, x 50 becomes 100.
    const QRectF source(exposed.x() * m_cache.width() / m_size.width(), exposed.y() * m_cache.height() / m_size.height(),
                        exposed.width() * m_cache.width() / m_size.width(),
                        exposed.height() * m_cache.height() / m_size.height());
    painter->drawImage(exposed, m_cache, source);
    if (m_board->isDrawing()) {
        painter->save();
        painter->setClipRect(exposed);
        painter->setRenderHint(QPainter::Antialiasing);
        // The stroke in progress is drawn each paint rather than cached, since it still changes
        // until release.
        SignatureBoard::paintStroke(*painter, m_board->stroke(m_board->visibleCount() - 1));
        painter->restore();
    }
}

QPointF SignatureBoardItem::clamped(QPointF point) const
{
    // Clamping keeps stroke points on the board even when the pointer is dragged outside it.
    return {std::clamp(point.x(), 0.0, m_size.width()), std::clamp(point.y(), 0.0, m_size.height())};
}

void SignatureBoardItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_board)
        return event->ignore();
    m_board->beginStroke(clamped(event->pos()));
    event->accept();
}

void SignatureBoardItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_board)
        m_board->extendStroke(clamped(event->pos()));
}

void SignatureBoardItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_board)
        return;
    // The release point is added first, so the stroke ends exactly where the button went up.
    m_board->extendStroke(clamped(event->pos()));
    m_board->endStroke();
}

} // namespace orv
