#pragma once

#include <QGraphicsItem>
#include <QObject>

#include <functional>

class QGraphicsScene;

namespace orv {

// Decides for a live item (a view with a timer or a frame-driven motion, a page's particle
// effect) whether its work runs: only while the item has work, is visible, sits in a scene
// that is marked shown (setSceneShown; a scene never marked counts as shown) and a visible
// graphics view shows that scene. A page that nobody sees costs no time.
//
// The item owns its gate (a member, so the gate is one of its QObject children) and hands
// it what it learns: itemChanged() from itemChange(), painting() first thing in paint(),
// stillShown() on every tick. A tick that finds no visible view stops the work and marks
// the item dirty; the next paint of the item, which comes when its scene is shown again,
// resumes it. A scene marked shown again resumes its items at once.
class LiveItemGate : public QObject
{
    Q_OBJECT
public:
    using HasWork = std::function<bool()>;
    using RunningChanged = std::function<void(bool running)>;

    // `hasWork` tells whether there is work at all (a marquee without text has none);
    // `runningChanged` starts (true) or stops (false) the work.
    LiveItemGate(QGraphicsObject &item, HasWork hasWork, RunningChanged runningChanged);

    bool isRunning() const { return m_running; }

    // Re-evaluates whether the work should run, after hasWork may have changed.
    void update();
    // Re-evaluates from scratch: an item that no visible view shows waits for its next
    // paint instead of running for nobody.
    void recheck();
    // For ticks: false, with the work stopped until the item is shown again, when it is
    // no longer shown.
    bool stillShown();
    // For paint(): resumes work stopped because no visible view showed the scene.
    void painting();
    // For itemChange(): visibility and scene changes re-evaluate.
    void itemChanged(QGraphicsItem::GraphicsItemChange change);

    // Marks whether the scene's page is the one shown (current and not covered); the live
    // items in it stop or resume at once.
    static void setSceneShown(QGraphicsScene &scene, bool shown);
    // The mark; true for a scene never marked and for none.
    static bool isSceneMarkedShown(const QGraphicsScene *scene);
    // Marked shown and shown by a visible graphics view.
    static bool isSceneShown(const QGraphicsScene *scene);

private:
    QGraphicsObject &m_item;
    HasWork m_hasWork;
    RunningChanged m_runningChanged;
    bool m_running = false;
    // Stopped because no visible view showed the scene; the next paint clears it.
    bool m_waitingForShow = false;
};

} // namespace orv
