#pragma once

#include "widgets/component_system/live_component_view.h"

#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;
struct GaugeComponent;

// A gauge card in one of five styles. The shown value grows to the component's value over
// 600 ms (ease-out cubic) from the first time the view is shown, and from the value shown
// at that moment whenever a new component brings another value. The frames come from a
// ClockSource timer that runs only while the view is shown and the value is moving.
class GaugeView : public LiveComponentView
{
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 600;
    static constexpr int kFrameMs = 16;

    GaugeView(std::shared_ptr<const GaugeComponent> component, ClockSource &clock);
    ~GaugeView() override;

    const GaugeComponent &component() const { return *m_component; }
    // The value drawn now.
    double shownValue() const;
    // The progress fraction drawn now.
    double fraction() const;
    bool animating() const;

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void runningChanged(bool running) override;
    bool hasWork() const override;

private:
    void frame();

    std::shared_ptr<const GaugeComponent> m_component;
    ClockSource &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_started = false; // first shown
    double m_from = 0;
    double m_to = 0;
    qint64 m_startMs = 0;
};

} // namespace orv
