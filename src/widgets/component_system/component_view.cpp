#include "widgets/component_system/component_view.h"

namespace orv {

namespace {
// Marks the children that follow their parent's size.
constexpr int kFillsParentKey = 0x4f52;
} // namespace

ComponentView::ComponentView(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    // Views are transparent to input unless they take it (tap areas, buttons), so that
    // taps fall through to what lies beneath, e.g. the editor's canvas.
    setAcceptedMouseButtons(Qt::NoButton);
}

void ComponentView::setSize(const QSizeF &size)
{
    const QSizeF bounded(std::max(0.0, size.width()), std::max(0.0, size.height()));
    if (bounded == m_size)
        return;
    prepareGeometryChange();
    m_size = bounded;
    for (QGraphicsItem *child : childItems()) {
        if (child->data(kFillsParentKey).toBool())
            static_cast<ComponentView *>(child)->setSize(bounded);
    }
    resized();
    update();
}

ComponentView *ComponentView::addFillingChild(std::unique_ptr<ComponentView> child)
{
    ComponentView *raw = child.release();
    raw->setParentItem(this);
    raw->setData(kFillsParentKey, true);
    raw->setPos(0, 0);
    raw->setSize(m_size);
    return raw;
}

bool ComponentView::updateComponent(const std::shared_ptr<const BaseComponent> &,
                                    const ComponentRenderContext &)
{
    return false;
}

void ComponentView::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

} // namespace orv
