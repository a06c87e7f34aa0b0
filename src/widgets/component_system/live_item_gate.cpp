/*
 * Implements the run decision for live items. update() combines visibility, the scene's shown
 * mark, m_waitingForShow and hasWork, and calls runningChanged only when the result flips. The
 * mark is a dynamic property on the scene, and setSceneShown() finds each item's gate as a direct
 * QObject child and rechecks it.
 */
#include "widgets/component_system/live_item_gate.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>

namespace orv {

namespace {

// The scene's mark, a dynamic property so that any scene can carry it.
constexpr const char *kShownProperty = "orvLiveItemsShown";

bool anyVisibleView(const QGraphicsScene &scene)
{
    const auto views = scene.views();
    return std::any_of(views.begin(), views.end(), [](const QGraphicsView *v) { return v->isVisible(); });
}

} // namespace

// Parenting the gate to the item is what lets setSceneShown() find it with findChild.
LiveItemGate::LiveItemGate(QGraphicsObject &item, HasWork hasWork, RunningChanged runningChanged)
    : QObject(&item), m_item(item), m_hasWork(std::move(hasWork)), m_runningChanged(std::move(runningChanged))
{
}

void LiveItemGate::setSceneShown(QGraphicsScene &scene, bool shown)
{
    // An unchanged mark returns at once, so repeated calls do not recheck every item.
    if (isSceneMarkedShown(&scene) == shown)
        return;
    scene.setProperty(kShownProperty, shown);
    for (QGraphicsItem *item : scene.items()) {
        if (QGraphicsObject *object = item->toGraphicsObject()) {
            if (auto *gate = object->findChild<LiveItemGate *>(QString(), Qt::FindDirectChildrenOnly))
                gate->recheck();
        }
    }
}

bool LiveItemGate::isSceneMarkedShown(const QGraphicsScene *scene)
{
    if (!scene)
        return true;
    const QVariant mark = scene->property(kShownProperty);
    // A scene without the property counts as shown, so scenes never marked keep their items
    // running.
    return !mark.isValid() || mark.toBool();
}

bool LiveItemGate::isSceneShown(const QGraphicsScene *scene)
{
    return scene && isSceneMarkedShown(scene) && anyVisibleView(*scene);
}

void LiveItemGate::update()
{
    const QGraphicsScene *scene = m_item.scene();
    const bool run = m_item.isVisible() && scene && isSceneMarkedShown(scene) && !m_waitingForShow
                     && (!m_hasWork || m_hasWork());
    if (run == m_running)
        return;
    m_running = run;
    if (m_runningChanged)
        m_runningChanged(run);
}

void LiveItemGate::recheck()
{
    const QGraphicsScene *scene = m_item.scene();
    // Waits only when the item would otherwise run for nobody: visible, in a scene, with no
    // visible view.
    m_waitingForShow = m_item.isVisible() && scene && !anyVisibleView(*scene);
    // Marks the item dirty, so that a cached rendering cannot stand in for the paint that
    // resumes it.
    if (m_waitingForShow)
        m_item.update();
    update();
}

bool LiveItemGate::stillShown()
{
    if (isSceneShown(m_item.scene()))
        return true;
    // Waits for a paint only while the scene is still marked shown. An unmarked scene is resumed
    // by setSceneShown() instead, so the flag stays clear.
    m_waitingForShow = isSceneMarkedShown(m_item.scene());
    if (m_waitingForShow)
        m_item.update();
    update();
    return false;
}

void LiveItemGate::painting()
{
    if (!m_waitingForShow)
        return;
    m_waitingForShow = false;
    update();
}

void LiveItemGate::itemChanged(QGraphicsItem::GraphicsItemChange change)
{
    if (change == QGraphicsItem::ItemVisibleHasChanged || change == QGraphicsItem::ItemSceneHasChanged)
        recheck();
}

} // namespace orv
