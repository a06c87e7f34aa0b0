#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/live_component_view.h"

#include <memory>

namespace orv {

class ClockTimer;
struct PhotoWallComponent;

// Base of the card effects of a photo wall: the component and whether it is interactive,
// the 3 s cycle (interactive, at least two photos; n is the count when it started) and a
// frame timer for the cards' short animations, both on the build context's clock and only
// while the wall is shown.
class PhotoWallEffectView : public LiveComponentView
{
    Q_OBJECT
public:
    static constexpr int kCycleMs = 3000;
    static constexpr int kFrameMs = 16;

    PhotoWallEffectView(const ComponentBuildContext &context, std::shared_ptr<const PhotoWallComponent> component,
                        bool interactive, bool cycles);
    ~PhotoWallEffectView() override;

    // A rebuild with a new value: the cycle restarts when `interactive` or the photo count
    // changed.
    void setComponent(std::shared_ptr<const PhotoWallComponent> component, bool interactive);

    const PhotoWallComponent &component() const { return *m_component; }
    bool interactive() const { return m_interactive; }
    bool cycleActive() const;

protected:
    void startAutoCycle();
    // One cycle step over n photos.
    virtual void cycleStep(int) {}
    // The new component is in place; `countChanged` tells whether the photo count differs.
    virtual void componentChanged(bool) {}
    // One animation frame at the clock's time; returns whether more frames are wanted.
    virtual bool frameStep(qint64) { return false; }
    void startFrames();
    qint64 nowMs() const;

    void runningChanged(bool running) override;

    ComponentBuildContext m_context;
    std::shared_ptr<const PhotoWallComponent> m_component;
    bool m_interactive;

private:
    bool m_cycles;
    int m_cycleCount = 0;
    bool m_cycleWanted = false;
    std::unique_ptr<ClockTimer> m_cycle;
    std::unique_ptr<ClockTimer> m_frame;
};

} // namespace orv
