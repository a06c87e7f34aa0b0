#pragma once

#include <QGraphicsObject>

#include <memory>

namespace orv {

class BaseComponent;
struct ComponentRenderContext;

// Base of every component view: a graphics object that occupies the box (0, 0, width,
// height) in its own coordinates. The caller sets the size (and position, rotation,
// opacity, z order); children added with addFillingChild follow the size.
class ComponentView : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit ComponentView(QGraphicsItem *parent = nullptr);

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);
    QRectF boxRect() const { return QRectF(QPointF(), m_size); }

    // Takes ownership of a child view laid over the whole box; returns it.
    ComponentView *addFillingChild(std::unique_ptr<ComponentView> child);

    // A new value of the component this view shows (same id), from a page rebuild. A view
    // that keeps state (timers, motion, players) takes it and returns true; the default
    // returns false, and the caller builds the view afresh.
    virtual bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                 const ComponentRenderContext &renderContext);

    QRectF boundingRect() const override { return boxRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

protected:
    // Called after the size changed and the filling children have followed.
    virtual void resized() {}

private:
    QSizeF m_size;
};

using ComponentViewPtr = std::unique_ptr<ComponentView>;

// Item data key marking an item that repaints all the time (video frames): item caches
// would only add a copy per frame, so page views leave it uncached.
inline constexpr int kUncachedItemKey = 0x6f72;

} // namespace orv
