#include "presentation/presentation_page_view.h"

#include "core/time/clock_source.h"
#include "core/utils/screen_adapter.h"
#include "presentation/entry_hold_gesture.h"
#include "presentation/page_layer.h"
#include "presentation/presentation_background.h"
#include "widgets/component_system/component_placement.h"
#include "widgets/component_system/live_item_gate.h"
#include "widgets/effects/page_effect_overlay.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>

#include <limits>

namespace orv {

namespace {

// Mouse events carry one pointer: the mouse, or the primary touch point they come from.
constexpr int kPrimaryPointer = 0;
constexpr double kBackgroundZ = -1;
constexpr double kOverlayZ = std::numeric_limits<int>::max();

// Each component item paints from its own cache, so the effect's frame, which repaints
// the whole page, costs a copy per component instead of its drawing.
void cacheSubtree(QGraphicsItem *item)
{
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
    CommonChanges placement{.geometry = before.geometry,
                            .opacity = before.opacity,
                            .locked = before.locked,
                            .zIndex = before.zIndex};
    if (before.portraitGeometry)
        placement.portraitGeometry = before.portraitGeometry;
    else if (after.portraitGeometry)
        return false;
    return after.copyWithCommon(placement)->equals(before);
}

} // namespace

PresentationPageView::PresentationPageView(ComponentRenderer renderer, PagePtr page,
                                           const QSizeF &designSize, DesignOrientation orientation,
                                           Options options, QObject *parent)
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

    m_gesture = new EntryHoldGesture(m_options.clock ? *m_options.clock : ClockSource::system(), m_options.holdDuration, m_options.cornerSize, this);
    m_gesture->setPageSize(m_designSize);
    connect(m_gesture, &EntryHoldGesture::completed, this, [this] {
        if (m_options.onEnterEditor)
            m_options.onEnterEditor();
    });

    LiveItemGate::setSceneShown(*this, m_options.current);
    m_root = new QGraphicsRectItem(QRectF(QPointF(), m_designSize));
    m_root->setPen(Qt::NoPen);
    m_root->setFlag(QGraphicsItem::ItemHasNoContents);
    m_root->setAcceptedMouseButtons(Qt::NoButton);
    addItem(m_root);

    PageLayer::reserveCacheRoom(m_designSize.toSize());
    m_layer = new PageLayer(m_options.clock, m_root);
    m_layer->setSize(m_designSize);
    m_background = new PresentationBackground(m_renderer.context(), m_page->background);
    m_background->setZValue(kBackgroundZ);
    m_background->setSize(m_designSize);
    m_background->setParentItem(m_layer);

    syncComponents();
    syncEffect();
}

PresentationPageView::~PresentationPageView()
{
    // A pending hold never fires once the page has gone.
    m_gesture->clear();
}

ComponentRenderContext PresentationPageView::renderContext() const
{
    return ComponentRenderContext::presentation(m_options.onAction, m_options.current);
}

ComponentView *PresentationPageView::componentItem(const QString &componentId) const
{
    const auto it = m_items.find(componentId);
    return it == m_items.end() ? nullptr : it->second.view;
}

void PresentationPageView::setPage(PagePtr page)
{
    if (!page || page == m_page)
        return;
    m_page = std::move(page);
    m_background->setBackground(m_page->background);
    syncComponents();
    syncEffect();
}

void PresentationPageView::setLayout(const QSizeF &stored, DesignOrientation orientation)
{
    const QSizeF designSize = ScreenAdapter::usableDesignSize(stored);
    if (designSize == m_designSize && orientation == m_orientation)
        return;
    m_designSize = designSize;
    m_orientation = orientation;
    setSceneRect(QRectF(QPointF(), m_designSize));
    m_gesture->setPageSize(m_designSize);
    m_root->setRect(QRectF(QPointF(), m_designSize));
    m_layer->setSize(m_designSize);
    m_background->setSize(m_designSize);
    if (m_overlay)
        m_overlay->setSize(m_designSize);
    placeAll();
}

void PresentationPageView::setCurrent(bool current)
{
    if (current == m_options.current)
        return;
    m_options.current = current;
    // Live items (timers, loops, the effect) stop or resume at once; views that play media
    // learn it from their render context.
    LiveItemGate::setSceneShown(*this, current);
    for (auto &[id, item] : m_items)
        refreshItem(item, item.component);
    placeAll();
    if (m_overlay)
        m_overlay->setPageActive(current);
    updateFlattening();
}

ComponentView *PresentationPageView::buildItem(const ComponentPtr &component)
{
    ComponentView *raw = m_renderer.build(component, renderContext()).release();
    cacheSubtree(raw);
    raw->setParentItem(m_layer);
    return raw;
}

void PresentationPageView::refreshItem(Item &item, const ComponentPtr &component)
{
    item.component = component;
    if (m_renderer.update(*item.view, component, renderContext())) {
        cacheSubtree(item.view); // parts it may have built anew
        return;
    }
    delete item.view;
    item.view = buildItem(component);
}

void PresentationPageView::syncComponents()
{
    std::vector<ComponentPtr> shown;
    for (const ComponentPtr &component : componentStackOrder(m_page->components)) {
        if (component->visible)
            shown.push_back(component);
    }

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
            placeComponentView(*item.view, *component, m_orientation, index);
        } else {
            item = std::move(node.mapped());
            if (item.component != component) {
                if (onlyPlacementDiffers(*item.component, *component))
                    item.component = component;
                else
                    refreshItem(item, component);
                placeComponentView(*item.view, *component, m_orientation, index);
            } else {
                item.view->setZValue(index);
            }
        }
        stack.push_back(component->id);
        kept.emplace(component->id, item);
    }
    for (auto &[id, item] : m_items)
        delete item.view;
    m_items = std::move(kept);
    m_stack = std::move(stack);
}

void PresentationPageView::placeAll()
{
    for (int index = 0; index < int(m_stack.size()); ++index) {
        const Item &item = m_items.at(m_stack[index]);
        placeComponentView(*item.view, *item.component, m_orientation, index);
    }
}

void PresentationPageView::syncEffect()
{
    if (m_page->effect == PageEffectType::none) {
        delete m_overlay;
        m_overlay = nullptr;
    } else if (m_overlay) {
        m_overlay->setEffect(m_page->effect, m_page->effectIntensity);
    } else {
        m_overlay = new PageEffectOverlay(m_page->effect, m_page->effectIntensity, m_options.current,
                                          nullptr, m_options.effectSeed);
        m_overlay->setZValue(kOverlayZ);
        m_overlay->setSize(m_designSize);
        m_overlay->setParentItem(m_root);
    }
    updateFlattening();
}

void PresentationPageView::updateFlattening()
{
    m_layer->setFlattened(m_overlay && m_overlay->shouldRun());
}

void PresentationPageView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mousePressEvent(event);
    const bool taken = event->isAccepted();
    m_gesture->pointerDown(kPrimaryPointer, event->scenePos(), event->screenPos(), event->buttons());
    // With nothing beneath to take the press, accept it so the moves and the release of
    // the hold still arrive here.
    if (!taken && m_gesture->isHolding())
        event->accept();
}

void PresentationPageView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    m_gesture->pointerMove(kPrimaryPointer, event->screenPos());
    QGraphicsScene::mouseMoveEvent(event);
}

void PresentationPageView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The pointer ends with its last button; releasing one of several is not an end.
    if (event->buttons() == Qt::NoButton)
        m_gesture->pointerEnd(kPrimaryPointer);
    QGraphicsScene::mouseReleaseEvent(event);
}

} // namespace orv
