#pragma once

#include "widgets/component_system/component_view.h"

namespace orv {

// A component view with periodic work (a timer, a frame-driven motion) that runs only
// while the view is shown: visible, in a scene, and that scene shown in a visible
// graphics view. A page that nobody sees costs no time.
//
// Subclasses start and stop their work in runningChanged(), check stillShown() on each
// tick and call painting() first thing in paint(): a tick that finds no visible view
// stops the work, and the next paint of the view, which comes when its scene is shown
// again, resumes it.
class LiveComponentView : public ComponentView
{
    Q_OBJECT
public:
    explicit LiveComponentView(QGraphicsItem *parent = nullptr);

    bool isRunning() const { return m_running; }
    // Whether a visible graphics view shows the view's scene.
    bool sceneIsShown() const;

protected:
    // The work starts (true) or stops (false).
    virtual void runningChanged(bool running) = 0;
    // Whether there is work at all (a marquee without text has none).
    virtual bool hasWork() const { return true; }

    // Re-evaluates whether the work should run, after hasWork() may have changed.
    void updateRunning();
    // For ticks: false, with the work stopped until the next paint, when the scene is no
    // longer shown.
    bool stillShown();
    // For paint(): resumes work stopped because the scene was not shown.
    void painting();

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    bool m_running = false;
    // Stopped because no visible view showed the scene; the next paint clears it.
    bool m_waitingForShow = false;
};

} // namespace orv
