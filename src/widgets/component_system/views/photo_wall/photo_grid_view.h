#pragma once

#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_layout.h"

#include <QHash>

#include <functional>

namespace orv {

class AutoScrollState;

// A scrolling grid of square cells whose views exist only while they are within the box
// (plus a margin of one cell): the factory makes the view of cell i when it comes into
// view, and it is deleted when it leaves. The scroll position is the given state's; the
// user may drag it when allowed, and taps reach the cell under them.
class PhotoGridView : public ComponentView
{
    Q_OBJECT
public:
    using CellFactory = std::function<ComponentViewPtr(int index)>;

    PhotoGridView(AutoScrollState &scroll, CellFactory factory);

    void setLayout(int count, int columns, double spacing, bool horizontal);
    const PhotoGridLayout &layout() const { return m_layout; }
    // Whether the user may drag the grid, and what a tap on cell i does (none: nothing).
    void setInput(bool userScroll, std::function<void(int index)> onTap);
    bool userScroll() const { return m_userScroll; }
    // Drops every cell view; they are made again from the factory.
    void rebuildCells();

    // The views that exist now, by index.
    const QHash<int, ComponentView *> &cells() const { return m_cells; }

    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

protected:
    void resized() override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void relayout();
    void placeCells();

    AutoScrollState &m_scroll;
    CellFactory m_factory;
    PhotoGridLayout m_layout;
    QHash<int, ComponentView *> m_cells;
    bool m_userScroll = false;
    std::function<void(int)> m_onTap;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
};

} // namespace orv
