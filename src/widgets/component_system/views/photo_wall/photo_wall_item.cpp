/*
 * A grid tile that clips its photo to a rounded box and zooms it slowly. The zoom is a triangle
 * wave over the milliseconds accumulated by advance(). applyZoom turns that wave into a scale
 * about the box centre whenever time passes or the box is resized.
 */
#include "widgets/component_system/views/photo_wall/photo_wall_item.h"

#include "widgets/component_system/rendering_helpers.h"

#include <QPainterPath>

namespace orv {

PhotoWallItem::PhotoWallItem(const ComponentBuildContext &context, const QString &source, ComponentFit fit,
                             bool animated, int index)
    : m_index(index)
{
    setFlag(ItemClipsChildrenToShape);
    m_photo = addFillingChild(buildConfiguredImage(context, 0, fit, source));
    setAnimated(animated);
}

double PhotoWallItem::zoomValue() const
{
    if (!m_hasZoom)
        return 0;
    const qint64 period = periodMs(m_index);
    // Triangle wave over two periods; for example, index 1 has a period of 8000 ms, so m_zoomMs
    // 10000 gives t = 10000, value 2 - 1.25 = 0.75, and scale 1.12.
    const qint64 t = m_zoomMs % (2 * period);
    return t < period ? double(t) / period : 2 - double(t) / period;
}

void PhotoWallItem::setAnimated(bool animated)
{
    // m_hasZoom stays set once turned on; turning animation off keeps m_zoomMs, so the photo holds
    // its current scale.
    if (animated)
        m_hasZoom = true;
    m_zoomRunning = animated;
}

void PhotoWallItem::advance(qint64 ms)
{
    if (!m_zoomRunning || ms <= 0)
        return;
    m_zoomMs += ms;
    applyZoom();
}

void PhotoWallItem::resized()
{
    // A resize moves the box centre, so the transform is rebuilt around the new centre.
    applyZoom();
}

void PhotoWallItem::applyZoom()
{
    const double s = scale();
    const QPointF c = boxRect().center();
    // Moves the centre to the origin, scales, and moves it back, so the photo grows about its
    // centre rather than its top-left corner.
    m_photo->setTransform(QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(s, s)
                          * QTransform::fromTranslate(c.x(), c.y()));
}

QPainterPath PhotoWallItem::shape() const
{
    QPainterPath path;
    path.addRoundedRect(boxRect(), kRadius, kRadius);
    return path;
}

} // namespace orv
