/*
 * Hosts a photo wall's effect and the state that outlives it. buildEffect creates one child view
 * for the component's effect; the grid shares this view's AutoScrollState and builds PhotoWallItem
 * tiles on demand. updateComponent chooses between rebuilding the effect, adjusting grid tiles in
 * place, and handing the new component to the existing effect. Auto-scroll runs only for a grid
 * with positive speed. A 16 ms zoom timer advances the tiles only while running with a grid and
 * `animated` set, and runningChanged pauses and resumes both.
 */
#include "widgets/component_system/views/photo_wall/photo_wall_view.h"

#include "core/debug_print.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "models/components/photo_wall_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/book/page_flip_view.h"
#include "widgets/component_system/views/photo_wall/photo_grid_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_3d_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_accordion_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_flip_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_item.h"

namespace orv {

namespace {

PageFlipConfig bookOf(const PhotoWallComponent &wall, bool interactive)
{
    // intervalSeconds below 1 gives 0; otherwise it becomes milliseconds, so 5 s gives 5000.
    return PageFlipConfig{wall.images, wall.fit, false, interactive,
                          wall.intervalSeconds >= 1 ? wall.intervalSeconds * 1000 : 0};
}

} // namespace

PhotoWallView::PhotoWallView(const ComponentBuildContext &context,
                             std::shared_ptr<const PhotoWallComponent> component, bool interactive)
    : m_context(context), m_component(std::move(component)), m_interactive(interactive),
      m_scroll(context.clockSource(), [this] { return stillShown(); }),
      m_zoomFrame(context.clockSource().createTimer())
{
    setFlag(ItemClipsChildrenToShape);
    m_zoomFrame->setInterval(kZoomFrameMs);
    connect(m_zoomFrame.get(), &ClockTimer::timeout, this, [this] { runGuarded("photo wall zoom", [this] { zoomFrame(); }); });
    buildEffect();
    startAutoScroll();
}

PhotoWallView::~PhotoWallView() = default;

void PhotoWallView::buildEffect()
{
    // The old effect is deleted first, and m_grid is cleared because it pointed into that effect.
    delete m_effect;
    m_effect = nullptr;
    m_grid = nullptr;
    const PhotoWallComponent &wall = *m_component;
    switch (wall.effect) {
    case PhotoWallEffect::grid: {
        auto grid = std::make_unique<PhotoGridView>(m_scroll, [this](int i) {
            const PhotoWallComponent &c = *m_component;
            // Tiles read m_component when built, so tiles created later reflect the latest
            // component.
            return ComponentViewPtr(std::make_unique<PhotoWallItem>(m_context, c.images.value(i), c.fit, c.animated, i));
        });
        m_grid = grid.get();
        m_effect = addFillingChild(std::move(grid));
        // The other effects receive the component in their constructors; the grid gets its input
        // and layout here.
        updateEffect();
        break;
    }
    case PhotoWallEffect::threeD:
        m_effect = addFillingChild(std::make_unique<PhotoWall3DView>(m_context, m_component, m_interactive));
        break;
    case PhotoWallEffect::accordion:
        m_effect = addFillingChild(std::make_unique<PhotoWallAccordionView>(m_context, m_component, m_interactive));
        break;
    case PhotoWallEffect::flip:
        m_effect = addFillingChild(std::make_unique<PhotoWallFlipView>(m_context, m_component, m_interactive));
        break;
    case PhotoWallEffect::book:
        m_effect = addFillingChild(std::make_unique<PageFlipView>(m_context, bookOf(wall, m_interactive)));
        break;
    }
    if (!m_grid)
        m_scroll.setMaxOffset(-1); // no grid laid out: the scroll has no position
    updateZoomFrames();
}

bool PhotoWallView::zoomFramesRunning() const
{
    return m_zoomFrame->isActive();
}

void PhotoWallView::updateZoomFrames()
{
    // Only a grid's tiles zoom, and only while `animated` is set.
    if (isRunning() && m_grid && m_component->animated) {
        if (!m_zoomFrame->isActive()) {
            // The zoom clock restarts at now, so the first step does not include time spent
            // stopped and the tiles do not jump.
            m_lastZoomMs = m_context.clockSource().elapsedMs();
            m_zoomFrame->start();
        }
    } else {
        m_zoomFrame->stop();
    }
}

void PhotoWallView::updateEffect()
{
    const PhotoWallComponent &wall = *m_component;
    if (m_grid) {
        // Dragging is offered only when interactive and not auto-scrolling; !(speed > 0) also
        // treats NaN as no speed.
        m_grid->setInput(m_interactive && !(wall.scrollSpeed > 0), nullptr);
        m_grid->setLayout(int(wall.images.size()), wall.columns, wall.spacing, wall.horizontal);
    } else if (auto *book = qobject_cast<PageFlipView *>(m_effect)) {
        book->setConfig(bookOf(wall, m_interactive));
    } else if (auto *effect = qobject_cast<PhotoWallEffectView *>(m_effect)) {
        effect->setComponent(m_component, m_interactive);
    }
}

bool PhotoWallView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    auto wall = std::dynamic_pointer_cast<const PhotoWallComponent>(component);
    // A component that is not a photo wall, or one with no images, is refused, and the view is
    // left as it was.
    if (!wall || wall->images.isEmpty())
        return false;
    // The previous component is kept to compare fields against the new one.
    const std::shared_ptr<const PhotoWallComponent> old = m_component;
    m_component = wall;
    m_interactive = renderContext.interactive();
    if (wall->effect != old->effect) {
        buildEffect();
    } else if (m_grid && wall->images == old->images && wall->fit == old->fit && wall->columns == old->columns
               && wall->spacing == old->spacing && wall->horizontal == old->horizontal) {
        // Only the zoom or the speed changed: the tiles stay.
        m_grid->setInput(m_interactive && !(wall->scrollSpeed > 0), nullptr);
        // The cast holds because grid cells come only from the PhotoWallItem factory in
        // buildEffect.
        for (ComponentView *cell : m_grid->cells())
            static_cast<PhotoWallItem *>(cell)->setAnimated(wall->animated);
    } else {
        updateEffect();
    }
    if (wall->scrollSpeed != old->scrollSpeed || wall->horizontal != old->horizontal)
        startAutoScroll();
    updateZoomFrames();
    return true;
}

void PhotoWallView::startAutoScroll()
{
    m_scroll.stopAutoScroll();
    // Auto-scroll applies only to the grid effect.
    m_scrollWanted = m_component->scrollSpeed > 0 && m_component->effect == PhotoWallEffect::grid;
    if (m_scrollWanted && isRunning())
        m_scroll.startAutoScroll(m_component->scrollSpeed);
}

void PhotoWallView::runningChanged(bool running)
{
    if (!running) {
        m_scroll.stopAutoScroll();
        m_zoomFrame->stop();
        return;
    }
    // A scroll that was wanted resumes when the wall runs again.
    if (m_scrollWanted)
        m_scroll.startAutoScroll(m_component->scrollSpeed);
    updateZoomFrames();
}

void PhotoWallView::zoomFrame()
{
    if (!stillShown())
        return;
    const qint64 now = m_context.clockSource().elapsedMs();
    // Steps use the real time elapsed between ticks, so a late tick advances the zoom by more.
    const qint64 step = now - m_lastZoomMs;
    m_lastZoomMs = now;
    if (!m_grid)
        return;
    for (ComponentView *cell : m_grid->cells())
        static_cast<PhotoWallItem *>(cell)->advance(step);
}

} // namespace orv
