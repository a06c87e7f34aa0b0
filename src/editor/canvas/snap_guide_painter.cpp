/*
 * Paints the current snap guides as scene items that take no input, each a line across the page.
 * setGuides marks for repaint only the strips of the lines that go and those that come.
 */
#include "editor/canvas/snap_guide_painter.h"

#include <QPainter>

namespace orv {

SnapGuidePainter::SnapGuidePainter(const QSizeF &pageSize, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_size(pageSize)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void SnapGuidePainter::setPageSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
}

void SnapGuidePainter::setGuides(const std::vector<SnapGuide> &guides)
{
    // An equal list causes no repaint.
    if (guides == m_guides)
        return;
    // Each old line's strip is invalidated before the list is replaced, so the lines that vanish
    // are erased. The new strips are invalidated after, so the new lines appear.
    for (const SnapGuide &guide : m_guides)
        update(lineRect(guide));
    m_guides = guides;
    for (const SnapGuide &guide : m_guides)
        update(lineRect(guide));
}

// For example, a vertical guide at 100 on a 1920×1080 page gives (99, -1, 2, 1082).
QRectF SnapGuidePainter::lineRect(const SnapGuide &guide) const
{
    // One unit on either side covers the pen and its antialiasing.
    return guide.vertical ? QRectF(guide.position - 1, -1, 2, m_size.height() + 2)
                          : QRectF(-1, guide.position - 1, m_size.width() + 2, 2);
}

QRectF SnapGuidePainter::boundingRect() const
{
    // The one-unit margin matches lineRect, so every guide's strip lies within the bounds.
    return QRectF(QPointF(), m_size).adjusted(-1, -1, 1, 1);
}

void SnapGuidePainter::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(kColor, 1));
    for (const SnapGuide &guide : m_guides) {
        if (guide.vertical)
            painter->drawLine(QLineF(guide.position, 0, guide.position, m_size.height()));
        else
            painter->drawLine(QLineF(0, guide.position, m_size.width(), guide.position));
    }
}

} // namespace orv
