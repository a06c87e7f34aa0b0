#include "editor/canvas/snap_guide_painter.h"

#include <QPainter>

namespace orv {

SnapGuidePainter::SnapGuidePainter(const QSizeF &pageSize, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_size(pageSize)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setVisible(false);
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
    if (guides == m_guides)
        return;
    m_guides = guides;
    setVisible(!m_guides.empty());
    update();
}

QRectF SnapGuidePainter::boundingRect() const
{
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
