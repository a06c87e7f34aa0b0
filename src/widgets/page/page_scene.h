#pragma once

#include "models/page_model.h"
#include "widgets/component_system/component_renderer.h"

#include <QGraphicsScene>

#include <optional>
#include <unordered_map>
#include <vector>

class QGraphicsRectItem;

namespace orv {

class ClockSource;
class PageBackground;
class PageEffectOverlay;
class PageLayer;

// One page as a scene at the design size (one scene unit is one design unit): the
// background, the visible components in layer order and the page's particle effect on top.
// Presentation and the editor's canvas draw pages through it; the render mode decides how
// the components are built (interactive and playing, or as content in the editor).
//
// A new page value (setPage) updates the scene in place: components are keyed by id; a
// component whose value is the same shared pointer is left alone, one whose value differs
// only in placement is placed again, another changed one gets the new value, a removed or
// hidden one is deleted.
class PageScene : public QGraphicsScene
{
    Q_OBJECT
public:
    struct Options
    {
        ComponentRenderMode mode = ComponentRenderMode::presentation;
        // Receives the actions of tapped components (presentation only).
        ComponentActionCallback onAction;
        // Whether the page is the one shown (current and not covered): live views, looping
        // animations, media and the effect run only then.
        bool current = true;
        // Time of the layer's pauses; null means the system clock.
        ClockSource *clock = nullptr;
        // Fixes the effect's particles (tests and benchmarks).
        std::optional<quint32> effectSeed;
    };

    // The renderer (and the registry it refers to) must outlive the scene. A null page
    // shows the background colour of an empty page and no components; setPage ignores
    // null.
    PageScene(ComponentRenderer renderer, PagePtr page, const QSizeF &designSize,
              DesignOrientation orientation, Options options, QObject *parent = nullptr);
    ~PageScene() override;

    // A republished page (normally the same id): updates what changed.
    void setPage(PagePtr page);
    // The design size and orientation in force: every component is placed again with the
    // geometry of the orientation.
    void setLayout(const QSizeF &designSize, DesignOrientation orientation);
    // Stops (false) or resumes (true) every live item of the page at once.
    void setCurrent(bool current);

    const PagePtr &page() const { return m_page; }
    QSizeF designSize() const { return m_designSize; }
    DesignOrientation orientation() const { return m_orientation; }
    bool isCurrent() const { return m_options.current; }
    ComponentRenderMode mode() const { return m_options.mode; }

    // The item of a shown component, or null (hidden, removed or unknown).
    ComponentView *componentItem(const QString &componentId) const;
    // The component value that item shows, or null.
    ComponentPtr shownComponent(const QString &componentId) const;
    std::size_t componentCount() const { return m_items.size(); }
    PageBackground *backgroundItem() const { return m_background; }
    // The whole page as one item (the content layer and the effect above it), for callers
    // that move, turn or fade the page as a whole; it has no contents of its own.
    QGraphicsItem *pageItem() const { return m_root; }
    // The parent of the background and the components.
    PageLayer *contentLayer() const { return m_layer; }
    // The particle overlay, or null while the page has no effect.
    PageEffectOverlay *effectOverlay() const { return m_overlay; }

protected:
    // Told after a component's item was built, given a new value or placed again (its
    // place from the bottom in `stackIndex`), and before an item is deleted: a scene that
    // draws more per component follows here.
    virtual void componentPlaced(const ComponentPtr &, ComponentView &, int /*stackIndex*/) {}
    virtual void componentRemoved(const QString & /*componentId*/) {}
    // Told when the design size or orientation changed.
    virtual void layoutChanged() {}
    // Calls componentPlaced for every shown item, bottom first: a derived scene's
    // constructor catches up with the items the base built before it existed.
    void announceAllPlaced();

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
    void place(const Item &item, int stackIndex);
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
    PageBackground *m_background = nullptr;
    PageEffectOverlay *m_overlay = nullptr;
    std::unordered_map<QString, Item> m_items;
    // Ids from bottom to top.
    std::vector<QString> m_stack;
};

} // namespace orv
