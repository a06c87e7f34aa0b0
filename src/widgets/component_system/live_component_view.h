#pragma once

#include "widgets/component_system/component_view.h"
#include "widgets/component_system/live_item_gate.h"

class QAbstractAnimation;

namespace orv {

// A component view with periodic work (a timer, a frame-driven motion) that runs only
// while its LiveItemGate lets it: visible, in a scene marked shown, and that scene shown
// in a visible graphics view. A page that nobody sees costs no time.
//
// Subclasses start and stop their work in runningChanged(), check stillShown() on each
// tick and, when they paint themselves, call painting() first thing in paint(): a tick
// that finds no visible view stops the work, and the next paint of the view, which comes
// when its scene is shown again, resumes it.
class LiveComponentView : public ComponentView
{
    Q_OBJECT
public:
    explicit LiveComponentView(QGraphicsItem *parent = nullptr);

    bool isRunning() const { return m_gate.isRunning(); }
    // Whether the view's scene is marked shown and a visible graphics view shows it.
    bool sceneIsShown() const;

    // Paints nothing; resumes work stopped while the scene was not shown.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

protected:
    // The work starts (true) or stops (false).
    virtual void runningChanged(bool running) = 0;
    // Whether there is work at all (a marquee without text has none).
    virtual bool hasWork() const { return true; }

    // Re-evaluates whether the work should run, after hasWork() may have changed.
    void updateRunning() { m_gate.update(); }
    // For ticks: false, with the work stopped until the view is shown again, when the
    // scene is no longer shown.
    bool stillShown() { return m_gate.stillShown(); }
    // For paint(): resumes work stopped because the scene was not shown.
    void painting() { m_gate.painting(); }

    // Runs or pauses a looping controller, keeping its place in the loop.
    static void runController(QAbstractAnimation &controller, bool running);

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    LiveItemGate m_gate;
};

} // namespace orv
