#pragma once

#include "models/page_model.h"
#include "widgets/component_system/component_renderer.h"

#include <QGraphicsScene>

class QGraphicsRectItem;

#include <chrono>
#include <functional>
#include <optional>
#include <unordered_map>

namespace orv {

class ClockSource;
class EntryHoldGesture;
class PageEffectOverlay;
class PageLayer;
class PresentationBackground;

// One page of the current program as visitors see it, as a scene at the design size (one
// scene unit is one design unit; show it through a DesignViewport): the background, the
// visible components in layer order in presentation mode, and the page's particle effect
// on top. It also watches the pointer, without taking it from the components, for the
// hidden editor entry: a hold of the corner of the top-right square.
//
// A new page value (setPage) updates the scene in place: components are keyed by id; a
// component whose value is the same shared pointer is left alone, a changed one gets the
// new value, a removed or hidden one is deleted. A pending hold survives it; destroying
// the view drops it, so a hold never fires after the page has gone.
class PresentationPageView : public QGraphicsScene
{
    Q_OBJECT
public:
    struct Options
    {
        // Receives the actions of tapped components (buttons and other clickable ones).
        ComponentActionCallback onAction;
        // Called once per completed corner hold.
        std::function<void()> onEnterEditor;
        std::chrono::milliseconds holdDuration{3000};
        // Side, in design units, of the top-right square that starts the hold.
        double cornerSize = 160;
        // Whether the page is the one shown (current and not covered): live views, looping
        // animations, media and the effect run only then.
        bool current = true;
        // Time of the hold and of the layer's pauses; null means the system clock.
        ClockSource *clock = nullptr;
        // Fixes the effect's particles (tests and benchmarks).
        std::optional<quint32> effectSeed;
    };

    // The renderer (and the registry it refers to) must outlive the view.
    PresentationPageView(ComponentRenderer renderer, PagePtr page, const QSizeF &designSize,
                         DesignOrientation orientation, Options options, QObject *parent = nullptr);
    ~PresentationPageView() override;

    // A republished page (normally the same id): updates what changed.
    void setPage(PagePtr page);
    // The design size and orientation in force (a window that turned): every component is
    // placed again with the geometry of the orientation.
    void setLayout(const QSizeF &designSize, DesignOrientation orientation);
    // Stops (false) or resumes (true) every live item of the page at once.
    void setCurrent(bool current);

    const PagePtr &page() const { return m_page; }
    QSizeF designSize() const { return m_designSize; }
    DesignOrientation orientation() const { return m_orientation; }
    bool isCurrent() const { return m_options.current; }

    // The item of a shown component, or null (hidden, removed or unknown).
    ComponentView *componentItem(const QString &componentId) const;
    std::size_t componentCount() const { return m_items.size(); }
    PresentationBackground *backgroundItem() const { return m_background; }
    // The whole page as one item (the content layer and the effect above it), for callers
    // that move, turn or fade the page as a whole; it has no contents of its own.
    QGraphicsItem *pageItem() const { return m_root; }
    // The parent of the background and the components.
    PageLayer *contentLayer() const { return m_layer; }
    // The particle overlay, or null while the page has no effect.
    PageEffectOverlay *effectOverlay() const { return m_overlay; }
    EntryHoldGesture &entryGesture() const { return *m_gesture; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    struct Item
    {
        ComponentPtr component;
        ComponentView *view = nullptr;
    };

    ComponentRenderContext renderContext() const;
    ComponentView *buildItem(const ComponentPtr &component);
    // Gives the item the component's value and the current render context: in place when
    // its view takes them, else by a new view.
    void refreshItem(Item &item, const ComponentPtr &component);
    void syncComponents();
    void syncEffect();
    void updateFlattening();
    void placeAll();

    ComponentRenderer m_renderer;
    PagePtr m_page;
    QSizeF m_designSize;
    DesignOrientation m_orientation;
    Options m_options;
    QGraphicsRectItem *m_root = nullptr;
    PageLayer *m_layer = nullptr;
    PresentationBackground *m_background = nullptr;
    PageEffectOverlay *m_overlay = nullptr;
    std::unordered_map<QString, Item> m_items;
    // Ids from bottom to top.
    std::vector<QString> m_stack;
    EntryHoldGesture *m_gesture = nullptr;
};

} // namespace orv
