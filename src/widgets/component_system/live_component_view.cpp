/*
 * Ties a component view to its LiveItemGate: the gate is built with lambdas calling the virtual
 * hasWork() and runningChanged(), receives every item change, and hears of each paint.
 */
#include "widgets/component_system/live_component_view.h"

#include <QAbstractAnimation>

namespace orv {

LiveComponentView::LiveComponentView(QGraphicsItem *parent)
    : ComponentView(parent),
      m_gate(*this, [this] { return hasWork(); }, [this](bool running) { runningChanged(running); })
{
}

bool LiveComponentView::sceneIsShown() const
{
    return LiveItemGate::isSceneShown(scene());
}

void LiveComponentView::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
    painting();
}

// Pauses only a running controller. A paused one resumes in place, and a stopped one is started
// and set back to the time it held, since start() would rewind it.
void LiveComponentView::runController(QAbstractAnimation &controller, bool running)
{
    if (!running) {
        if (controller.state() == QAbstractAnimation::Running)
            controller.pause();
        return;
    }
    if (controller.state() == QAbstractAnimation::Paused) {
        controller.resume();
        return;
    }
    // Starting from stopped goes back to the loop's start: keep the place.
    const int time = controller.currentTime();
    controller.start();
    controller.setCurrentTime(time);
}

QVariant LiveComponentView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    m_gate.itemChanged(change);
    return ComponentView::itemChange(change, value);
}

} // namespace orv
