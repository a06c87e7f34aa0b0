/*
 * fit() computes the scale and the centred page box for a design size in an area. relayout()
 * applies that fit by setting the scene rect and transform so that the design's origin lands on
 * the page box. relayout runs on construction, on each design size change and on each resize.
 * scale() and pageRect() recompute the same fit from the current viewport size, and drawForeground
 * paints the background colour over everything outside the design rectangle.
 */
#include "widgets/common/design_viewport.h"

#include "core/utils/screen_adapter.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace orv {

DesignViewport::DesignViewport(QWidget *parent) : QGraphicsView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without anchors Qt does not shift the scene on resize or on transform changes; relayout
    // places it itself.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setBackgroundBrush(m_background);
    relayout();
}

DesignViewport::DesignViewport(QGraphicsScene *scene, const QSizeF &designSize, QWidget *parent)
    : DesignViewport(parent)
{
    setScene(scene);
    setDesignSize(designSize);
}

void DesignViewport::setDesignSize(const QSizeF &designSize)
{
    m_designSize = designSize;
    relayout();
}

void DesignViewport::setBackgroundColor(const QColor &color)
{
    m_background = color;
    setBackgroundBrush(color);
    viewport()->update();
}

DesignViewport::Fit DesignViewport::fit(const QSizeF &stored, const QSizeF &area)
{
    Fit f;
    // A zero or negative width or height returns scale 1 and an empty page box.
    if (stored.width() <= 0 || stored.height() <= 0)
        return f;
    // The scale and the box come from the size ScreenAdapter derives, not from the stored size
    // directly.
    const QSizeF designSize = ScreenAdapter::usableDesignSize(stored);
    f.scale = ScreenAdapter::fittedScale(designSize, area);
    const QSizeF box = designSize * f.scale;
    // Centred in both directions: for example, a 1600×900 box in a 1600×1000 area sits at (0, 50).
    f.page = QRectF((area.width() - box.width()) / 2, (area.height() - box.height()) / 2,
                    box.width(), box.height());
    return f;
}

double DesignViewport::scale() const
{
    return fit(m_designSize, viewport()->size()).scale;
}

QRectF DesignViewport::pageRect() const
{
    return fit(m_designSize, viewport()->size()).page;
}

void DesignViewport::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    relayout();
}

void DesignViewport::relayout()
{
    const Fit f = fit(m_designSize, viewport()->size());
    // The visible scene area is the whole widget in design units, with the design at
    // the centred page box; the scroll position then needs no alignment rounding.
    const QSizeF area = QSizeF(viewport()->size()) / f.scale;
    // The scene rect starts at minus the page offset in design units, so scene point (0, 0)
    // appears at the page box's top-left; for example, a page left of 40 at scale 0.5 gives a
    // scene x of -80.
    setSceneRect(QRectF(-f.page.left() / f.scale, -f.page.top() / f.scale, area.width(), area.height()));
    setTransform(QTransform::fromScale(f.scale, f.scale));
    centerOn(sceneRect().center());
}

void DesignViewport::drawForeground(QPainter *painter, const QRectF &rect)
{
    QPainterPath bars;
    bars.addRect(rect);
    QPainterPath page;
    // The page is the stored design size at the scene origin, and the bars are the exposed
    // rectangle minus it.
    page.addRect(QRectF(QPointF(), m_designSize));
    painter->fillPath(bars.subtracted(page), m_background);
}

} // namespace orv
