#include "widgets/page/page_background.h"

#include "core/ui/argb_color.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QPainter>

namespace orv {

PageBackground::PageBackground(const ComponentBuildContext &context,
                                               const PageBackgroundModel &background)
    : m_context(context), m_background(background)
{
    rebuildForKind();
}

PageBackground::Kind PageBackground::kindOf(const PageBackgroundModel &background)
{
    switch (background.type) {
    case PageBackgroundType::gradient:
        return Kind::gradient;
    case PageBackgroundType::image:
        // A blank source would put the "choose a picture" placeholder in front of visitors.
        return background.source.trimmed().isEmpty() ? Kind::color : Kind::image;
    case PageBackgroundType::color:
    case PageBackgroundType::video:
        break;
    }
    return Kind::color;
}

void PageBackground::setBackground(const PageBackgroundModel &background)
{
    if (background == m_background)
        return;
    const bool contentChanged = kindOf(background) != kindOf(m_background)
                              || background.source != m_background.source || background.fit != m_background.fit;
    m_background = background;
    if (contentChanged)
        rebuildForKind();
    update();
}

void PageBackground::rebuildForKind()
{
    delete m_image;
    m_image = nullptr;
    if (kind() == Kind::image) {
        m_image = addFillingChild(buildConfiguredImage(m_context, 0, m_background.fit, m_background.source));
        m_image->setCacheMode(DeviceCoordinateCache);
    }
    // A page-sized gradient or fitted picture is costly to draw again for every repaint of
    // the effect above; a plain fill is cheaper than copying a cached one.
    setCacheMode(kind() == Kind::gradient ? DeviceCoordinateCache : NoCache);
}

void PageBackground::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (kind() == Kind::image)
        return; // the image view paints
    if (kind() == Kind::gradient)
        painter->fillRect(boxRect(), alignedLinearGradient(m_background.gradient, boxRect()));
    else
        painter->fillRect(boxRect(), argbColor(m_background.color));
}

} // namespace orv
