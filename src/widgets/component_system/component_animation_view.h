#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/live_component_view.h"

#include <QTransform>

class QVariantAnimation;

namespace orv {

// Loops a component's animation effect over its view: one value v runs from 0 to 1 and
// back, linearly, over the animation duration each way, and the effect for v is applied
// to the child (opacity, shift, scale or rotation about the centre). Like every live view
// it loops only while it is shown, and continues from where it stopped.
class ComponentAnimationView : public LiveComponentView
{
    Q_OBJECT
public:
    struct Frame
    {
        double opacity = 1;
        QTransform transform;
    };

    ComponentAnimationView(ComponentAnimationEffect effect, double durationSeconds,
                           ComponentViewPtr child);
    ~ComponentAnimationView() override;

    // A rebuilt component: nothing happens when both are unchanged; otherwise the loop
    // continues from its current value with the new period and effect.
    void setAnimation(ComponentAnimationEffect effect, double durationSeconds);

    ComponentAnimationEffect effect() const { return m_effect; }
    ComponentView *child() const { return m_child; }
    // Puts a new view in place of the child (deleted); the loop goes on undisturbed.
    void replaceChild(ComponentViewPtr child);
    // Milliseconds of one run from 0 to 1.
    int period() const;
    double value() const;
    // The loop's clock, for pausing and stepping in tests.
    QVariantAnimation *controller() const { return m_controller; }

    // What the effect does to a box of the given size at v (0..1).
    static Frame frameAt(ComponentAnimationEffect effect, double v, const QSizeF &size);
    // The period of a duration in seconds: whole milliseconds, halves away from zero.
    static int periodFor(double durationSeconds);

protected:
    void resized() override;
    void runningChanged(bool running) override;

private:
    void apply();

    ComponentAnimationEffect m_effect;
    double m_duration;
    ComponentView *m_child = nullptr;
    QVariantAnimation *m_controller = nullptr;
};

} // namespace orv
