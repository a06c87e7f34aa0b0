/*
 * Builds the scene for one page. A root rect holds a PageLayer, and the layer holds the background
 * and one view for each visible component. A particle effect overlay sits on the root above the
 * layer. syncComponents matches component views by id against the page's stack order, reusing,
 * updating or rebuilding views and deleting those no longer shown; syncEffect creates, updates or
 * removes the overlay. The layer is flattened only while an overlay exists and reports that it
 * should run.
 */
#include "widgets/page/page_scene.h"

#include "core/utils/screen_adapter.h"
#include "widgets/component_system/component_placement.h"
#include "widgets/component_system/live_item_gate.h"
#include "widgets/effects/page_effect_overlay.h"
#include "widgets/page/page_background.h"
#include "widgets/page/page_layer.h"

#include <QGraphicsRectItem>

#include <limits>

namespace orv {

namespace {

// Component views take their stack index, from 0 upward, as z, so the background lies under all of
// them and the overlay above any index.
constexpr double kBackgroundZ = -1;
constexpr double kOverlayZ = std::numeric_limits<int>::max();

// Each component item paints from its own cache, so the effect's frame, which repaints
// the whole page, costs a copy per component instead of its drawing.
void cacheSubtree(QGraphicsItem *item)
{
    // The recursion stops here, so an item marked uncached and all its children keep their own
    // cache mode.
    if (item->data(kUncachedItemKey).toBool())
        return;
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    for (QGraphicsItem *child : item->childItems())
        cacheSubtree(child);
}

// True when the two values differ at most in where and how opaquely they are placed,
// which the view does not draw itself.
bool onlyPlacementDiffers(const BaseComponent &before, const BaseComponent &after)
{
    if (before.type() != after.type())
        return false;
    // The common fields of `before` are written onto `after`; if the result equals `before`, the
    // two differ only in these fields.
    CommonChanges placement{.geometry = before.geometry,
                            .opacity = before.opacity,
                            .locked = before.locked,
                            .zIndex = before.zIndex};
    // A portrait geometry that `after` adds where `before` had none counts as a real difference.
    if (before.portraitGeometry)
        placement.portraitGeometry = before.portraitGeometry;
    else if (after.portraitGeometry)
        return false;
    return after.copyWithCommon(placement)->equals(before);
}

const PageBackgroundModel &backgroundOf(const PagePtr &page)
{
    // A static empty model gives a null page a reference that stays valid.
    static const PageBackgroundModel empty;
    return page ? page->background : empty;
}

} // namespace

PageScene::PageScene(ComponentRenderer renderer, PagePtr page, const QSizeF &designSize,
                     DesignOrientation orientation, Options options, QObject *parent)
    : QGraphicsScene(parent),
      m_renderer(std::move(renderer)),
      m_page(std::move(page)),
      m_designSize(ScreenAdapter::usableDesignSize(designSize)),
      m_orientation(orientation),
      m_options(std::move(options))
{
    // Items are added and removed as pages change; an index would be rebuilt each time.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    setSceneRect(QRectF(QPointF(), m_designSize));

    LiveItemGate::setSceneShown(*this, m_options.current);
    m_root = new QGraphicsRectItem(QRectF(QPointF(), m_designSize));
    m_root->setPen(Qt::NoPen);
    m_root->setFlag(QGraphicsItem::ItemHasNoContents);
    m_root->setAcceptedMouseButtons(Qt::NoButton);
    addItem(m_root);

    // For a 1920 x 1080 design this is 1920*1080*4/1024 = 8100 KB per layer, so the cache limit is
    // raised to at least 32400 KB.
    PageLayer::reserveCacheRoom(m_designSize.toSize());
    m_layer = new PageLayer(m_options.clock, m_root);
    m_layer->setSize(m_designSize);
    m_background = new PageBackground(m_renderer.context(), backgroundOf(m_page));
    m_background->setZValue(kBackgroundZ);
    m_background->setSize(m_designSize);
    m_background->setParentItem(m_layer);

    syncComponents();
    syncEffect();
}

PageScene::~PageScene() = default;

void PageScene::announceAllPlaced()
{
    // Reports every shown view again in stack order, bottom first, with its index.
    for (int index = 0; index < int(m_stack.size()); ++index) {
        const Item &item = m_items.at(m_stack[index]);
        componentPlaced(item.component, *item.view, index);
    }
}

ComponentRenderContext PageScene::renderContext() const
{
    if (m_options.mode == ComponentRenderMode::editor)
        return ComponentRenderContext::editor();
    return ComponentRenderContext::presentation(m_options.onAction, m_options.current);
}

ComponentView *PageScene::componentItem(const QString &componentId) const
{
    const auto it = m_items.find(componentId);
    return it == m_items.end() ? nullptr : it->second.view;
}

ComponentPtr PageScene::shownComponent(const QString &componentId) const
{
    const auto it = m_items.find(componentId);
    return it == m_items.end() ? nullptr : it->second.component;
}

void PageScene::setPage(PagePtr page)
{
    // Pages are compared by pointer, so a page object changed in place is not picked up here.
    if (!page || page == m_page)
        return;
    m_page = std::move(page);
    m_background->setBackground(backgroundOf(m_page));
    syncComponents();
    syncEffect();
}

void PageScene::setLayout(const QSizeF &stored, DesignOrientation orientation)
{
    const QSizeF designSize = ScreenAdapter::usableDesignSize(stored);
    // The comparison uses the usable size, so two stored sizes that map to the same usable size
    // cause no relayout.
    if (designSize == m_designSize && orientation == m_orientation)
        return;
    m_designSize = designSize;
    m_orientation = orientation;
    setSceneRect(QRectF(QPointF(), m_designSize));
    m_root->setRect(QRectF(QPointF(), m_designSize));
    m_layer->setSize(m_designSize);
    m_background->setSize(m_designSize);
    if (m_overlay)
        m_overlay->setSize(m_designSize);
    placeAll();
    layoutChanged();
}

void PageScene::setCurrent(bool current)
{
    if (current == m_options.current)
        return;
    m_options.current = current;
    // Live items (timers, loops, the effect) stop or resume at once; views that play media
    // learn it from their render context.
    LiveItemGate::setSceneShown(*this, current);
    // Each view gets the new render context, because a presentation context carries `current`; a
    // view the renderer cannot update is rebuilt.
    for (auto &[id, item] : m_items)
        refreshItem(item, item.component);
    placeAll();
    if (m_overlay)
        m_overlay->setPageActive(current);
    updateFlattening();
}

ComponentView *PageScene::buildItem(const ComponentPtr &component)
{
    // The view leaves the unique_ptr and is owned by the layer as a child item; refreshItem and
    // syncComponents delete it explicitly when it is replaced or removed.
    ComponentView *raw = m_renderer.build(component, renderContext()).release();
    cacheSubtree(raw);
    raw->setParentItem(m_layer);
    return raw;
}

void PageScene::refreshItem(Item &item, const ComponentPtr &component)
{
    item.component = component;
    // A false return means the view could not be reused, so it is replaced; the caller places the
    // new view.
    if (m_renderer.update(*item.view, component, renderContext())) {
        cacheSubtree(item.view); // parts it may have built anew
        return;
    }
    delete item.view;
    item.view = buildItem(component);
}

void PageScene::place(const Item &item, int stackIndex)
{
    placeComponentView(*item.view, *item.component, m_orientation, stackIndex);
    componentPlaced(item.component, *item.view, stackIndex);
}

void PageScene::syncComponents()
{
    std::vector<ComponentPtr> shown;
    if (m_page) {
        for (const ComponentPtr &component : componentStackOrder(m_page->components)) {
            if (component->visible)
                shown.push_back(component);
        }
    }

    // Views that are reused or new move into `kept`; whatever remains in m_items after the loop is
    // no longer shown. For example, with views {a, b} and a page showing [b, c], b is reused, c is
    // built, and a is deleted.
    std::unordered_map<QString, Item> kept;
    std::vector<QString> stack;
    stack.reserve(shown.size());
    for (int index = 0; index < int(shown.size()); ++index) {
        const ComponentPtr &component = shown[index];
        if (kept.contains(component->id))
            continue; // a duplicate id: the lower one is shown
        auto node = m_items.extract(component->id);
        Item item;
        if (node.empty()) {
            item = {component, buildItem(component)};
            place(item, index);
        } else {
            item = std::move(node.mapped());
            if (item.component != component) {
                // A change that only moves or fades the component keeps the view and swaps the
                // stored component; place applies the new geometry.
                if (onlyPlacementDiffers(*item.component, *component))
                    item.component = component;
                else
                    refreshItem(item, component);
                place(item, index);
            } else if (item.view->zValue() != index) {
                place(item, index);
            }
        }
        stack.push_back(component->id);
        kept.emplace(component->id, item);
    }
    // These views belong to components that were removed or hidden, and each removal is announced
    // before its view is deleted.
    for (auto &[id, item] : m_items) {
        componentRemoved(id);
        delete item.view;
    }
    m_items = std::move(kept);
    m_stack = std::move(stack);
}

void PageScene::placeAll()
{
    for (int index = 0; index < int(m_stack.size()); ++index)
        place(m_items.at(m_stack[index]), index);
}

void PageScene::syncEffect()
{
    const PageEffectType effect = m_page ? m_page->effect : PageEffectType::none;
    if (effect == PageEffectType::none) {
        delete m_overlay;
        m_overlay = nullptr;
    } else if (m_overlay) {
        m_overlay->setEffect(effect, m_page->effectIntensity);
    } else {
        // Parented to the root rather than the layer, the overlay never becomes part of the
        // flattened pixmap.
        m_overlay = new PageEffectOverlay(effect, m_page->effectIntensity, m_options.current, nullptr,
                                          m_options.effectSeed);
        m_overlay->setZValue(kOverlayZ);
        m_overlay->setSize(m_designSize);
        m_overlay->setAcceptedMouseButtons(Qt::NoButton);
        m_overlay->setParentItem(m_root);
    }
    updateFlattening();
}

void PageScene::updateFlattening()
{
    // shouldRun is read only at these calls: construction, setPage and setCurrent.
    m_layer->setFlattened(m_overlay && m_overlay->shouldRun());
}

} // namespace orv
