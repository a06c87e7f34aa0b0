#pragma once

#include "models/base_component.h"
#include "widgets/component_system/auto_scroll_state.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/live_component_view.h"

namespace orv {

class ClockTimer;
class PhotoGridView;
struct PhotoWallComponent;

// The photos of a photo wall in its effect: a grid of slowly zooming tiles that scrolls by
// itself at `scrollSpeed` (users drag it at speed 0), tilted cards (threeD), an accordion,
// turning cards (flip) or a book that turns every `intervalSeconds`. The scroll keeps
// running when the effect changes; it restarts when the speed or the direction changes.
class PhotoWallView : public LiveComponentView
{
    Q_OBJECT
public:
    static constexpr int kZoomFrameMs = 16;

    PhotoWallView(const ComponentBuildContext &context, std::shared_ptr<const PhotoWallComponent> component,
                  bool interactive);
    ~PhotoWallView() override;

    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    const PhotoWallComponent &component() const { return *m_component; }
    AutoScrollState &scroll() { return m_scroll; }
    // The view of the effect shown (the grid for grid).
    ComponentView *effectView() const { return m_effect; }
    PhotoGridView *grid() const { return m_grid; }
    bool zoomFramesRunning() const;

protected:
    void runningChanged(bool running) override;
    bool hasWork() const override { return true; }

private:
    void buildEffect();
    void updateEffect();
    void startAutoScroll();
    void zoomFrame();
    void updateZoomFrames();

    ComponentBuildContext m_context;
    std::shared_ptr<const PhotoWallComponent> m_component;
    bool m_interactive;
    AutoScrollState m_scroll;
    bool m_scrollWanted = false;
    std::unique_ptr<ClockTimer> m_zoomFrame;
    qint64 m_lastZoomMs = 0;
    ComponentView *m_effect = nullptr;
    PhotoGridView *m_grid = nullptr;
};

} // namespace orv
