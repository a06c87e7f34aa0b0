#pragma once

#include "widgets/component_system/component_build_context.h"

#include <QPointer>
#include <QWidget>

namespace orv {

class ClockSource;
class IdleController;
class ProjectController;
class ScreensaverView;

// The layer above every route that shows the screensaver while the idle controller's
// screensaverVisible flag is up: a new ScreensaverView (from the first slide) each time
// the flag rises. Otherwise it is hidden and lets all input through. The press that ends
// the screensaver does not reach the page beneath: the layer stays, empty, over the
// window until that pointer is released.
class ScreensaverOverlay : public QWidget
{
    Q_OBJECT
public:
    // `projects` supplies the program settings (null: the built-in defaults) and its
    // changes; `context` loads the images; `clock` runs the slide timer.
    ScreensaverOverlay(IdleController &idle, ProjectController *projects,
                       ComponentBuildContext context, ClockSource &clock, QWidget *parent = nullptr);
    ~ScreensaverOverlay() override;

    // The screensaver shown now, or null.
    ScreensaverView *view() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow(bool visible);
    void removeView();
    // Hides the layer once no pointer is pressed any more.
    void settle();

    IdleController &m_idle;
    ProjectController *m_projects;
    ComponentBuildContext m_context;
    ClockSource &m_clock;
    QPointer<ScreensaverView> m_view;
    bool m_watchingRelease = false;
};

} // namespace orv
