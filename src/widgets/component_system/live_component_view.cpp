#include "widgets/component_system/live_component_view.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>

namespace orv {

LiveComponentView::LiveComponentView(QGraphicsItem *parent) : ComponentView(parent) {}

bool LiveComponentView::sceneIsShown() const
{
    const QGraphicsScene *s = scene();
    if (!s)
        return false;
    const auto views = s->views();
    return std::any_of(views.begin(), views.end(), [](const QGraphicsView *v) { return v->isVisible(); });
}

void LiveComponentView::updateRunning()
{
    const bool run = hasWork() && isVisible() && scene() && !m_waitingForShow;
    if (run == m_running)
        return;
    m_running = run;
    runningChanged(run);
}

bool LiveComponentView::stillShown()
{
    if (sceneIsShown())
        return true;
    m_waitingForShow = true;
    // Marks the view dirty, so that a cached rendering cannot stand in for the paint
    // that resumes it.
    update();
    updateRunning();
    return false;
}

void LiveComponentView::painting()
{
    if (!m_waitingForShow)
        return;
    m_waitingForShow = false;
    updateRunning();
}

QVariant LiveComponentView::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemVisibleHasChanged || change == ItemSceneHasChanged) {
        // Added to a scene that no view shows yet (a page being built): wait for the
        // first paint instead of running for nobody.
        m_waitingForShow = isVisible() && scene() && !sceneIsShown();
        if (m_waitingForShow)
            update();
        updateRunning();
    }
    return ComponentView::itemChange(change, value);
}

} // namespace orv
