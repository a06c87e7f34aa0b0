/*
 * Tests ComponentAnimationView. The static frameAt maps an effect and a progress value in 0..1 to
 * an opacity and transform for a box, and periodFor turns seconds into a millisecond period. A
 * view owning a child runs a QVariantAnimation controller back and forth and applies the current
 * frame to the child. setAnimation keeps the current value when the effect or duration changes,
 * and does nothing when neither changes.
 */
#include "widgets/component_system/component_animation_view.h"

#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace orv;
using Effect = ComponentAnimationEffect;

namespace {

QPointF mapped(const ComponentAnimationView::Frame &f, QPointF p)
{
    return f.transform.map(p);
}

} // namespace

TEST(ComponentAnimation, EffectsAtTheirEnds)
{
    const QSizeF box(200, 100);
    const QPointF centre(100, 50), origin(0, 0);
    using V = ComponentAnimationView;

    // fade runs from 0.35 at 0 to 1 at 1; blink is 1 at 0.49 and 0.12 at 0.6.
    EXPECT_DOUBLE_EQ(V::frameAt(Effect::fade, 0, box).opacity, 0.35);
    EXPECT_DOUBLE_EQ(V::frameAt(Effect::fade, 1, box).opacity, 1.0);
    EXPECT_DOUBLE_EQ(V::frameAt(Effect::blink, 0.49, box).opacity, 1.0);
    EXPECT_DOUBLE_EQ(V::frameAt(Effect::blink, 0.6, box).opacity, 0.12);

    // Pulse and rotate keep the centre in place.
    EXPECT_EQ(mapped(V::frameAt(Effect::pulse, 1, box), centre), centre);
    // pulse at 1 scales about the centre (100,50). The origin lands at 100 - 100s = -8, so the
    // scale is 1.08.
    EXPECT_NEAR(mapped(V::frameAt(Effect::pulse, 1, box), origin).x(), -8, 1e-9);
    EXPECT_NEAR(mapped(V::frameAt(Effect::rotate, 1, box), centre).x(), 100, 1e-9);
    // Even at 0, rotate turns by 0.05 radians, checked in degrees.
    EXPECT_NEAR(V::frameAt(Effect::rotate, 0, box).transform.map(QLineF(0, 0, 1, 0)).angle(),
                0.05 * 180 / M_PI, 1e-6);

    // Bounce and shake are symmetric about the resting place; slides end there.
    EXPECT_EQ(mapped(V::frameAt(Effect::bounce, 0, box), origin), QPointF(0, 10));
    EXPECT_EQ(mapped(V::frameAt(Effect::bounce, 1, box), origin), QPointF(0, -10));
    EXPECT_EQ(mapped(V::frameAt(Effect::shake, 0, box), origin), QPointF(-6, 0));
    EXPECT_EQ(mapped(V::frameAt(Effect::shake, 1, box), origin), QPointF(6, 0));
    EXPECT_EQ(mapped(V::frameAt(Effect::slideUp, 0, box), origin), QPointF(0, 24));
    EXPECT_EQ(mapped(V::frameAt(Effect::slideUp, 1, box), origin), QPointF(0, 0));
    EXPECT_EQ(mapped(V::frameAt(Effect::slideDown, 0, box), origin), QPointF(0, -24));
    EXPECT_EQ(mapped(V::frameAt(Effect::slideDown, 1, box), origin), QPointF(0, 0));

    const auto none = V::frameAt(Effect::none, 0.3, box);
    EXPECT_EQ(none.opacity, 1.0);
    EXPECT_TRUE(none.transform.isIdentity());
}

TEST(ComponentAnimation, PeriodIsTheDurationInWholeMilliseconds)
{
    EXPECT_EQ(ComponentAnimationView::periodFor(0.2), 200);
    EXPECT_EQ(ComponentAnimationView::periodFor(2.5), 2500);
    // Fractions of a millisecond round: 0.5 ms gives 1 and 1001.5 ms gives 1002.
    EXPECT_EQ(ComponentAnimationView::periodFor(0.0005), 1);
    EXPECT_EQ(ComponentAnimationView::periodFor(1.0015), 1002);
}

TEST(ComponentAnimation, LoopsForwardAndBackAndAppliesToTheChild)
{
    ComponentAnimationView view(Effect::fade, 0.2, std::make_unique<ComponentView>());
    view.setSize(QSizeF(100, 100));
    EXPECT_EQ(view.period(), 200);
    QVariantAnimation *clock = view.controller();
    // Outside a scene the controller is not running, so the test drives it with setCurrentTime.
    EXPECT_NE(clock->state(), QAbstractAnimation::Running) << "outside a scene nobody sees it";

    // With a 200 ms period, the value rises from 0 to 1 over the first 200 ms and falls back over
    // the next 200 ms, so 300 ms gives 0.5. The child's opacity is 0.35 + 0.65v.
    const std::pair<int, double> steps[] = {{0, 0}, {100, 0.5}, {200, 1}, {300, 0.5}, {400, 0}, {500, 0.5}};
    for (const auto &[ms, v] : steps) {
        clock->setCurrentTime(ms);
        EXPECT_NEAR(view.value(), v, 1e-9) << ms;
        EXPECT_NEAR(view.child()->opacity(), 0.35 + 0.65 * v, 1e-9) << ms;
    }
}

TEST(ComponentAnimation, NewDurationOrEffectContinuesFromTheCurrentValue)
{
    ComponentAnimationView view(Effect::fade, 2, std::make_unique<ComponentView>());
    view.setSize(QSizeF(100, 100));
    QVariantAnimation *clock = view.controller();
    clock->setCurrentTime(2500); // on the way back: v = 0.75
    ASSERT_NEAR(view.value(), 0.75, 1e-9);

    // The new 4000 ms period keeps v at 0.75 and the backward direction. So 1000 ms more lowers v
    // by 0.25, to 0.5.
    view.setAnimation(Effect::fade, 4);
    EXPECT_EQ(view.period(), 4000);
    EXPECT_NEAR(view.value(), 0.75, 1e-9);
    clock->setCurrentTime(clock->currentTime() + 1000); // still going back, now slower
    EXPECT_NEAR(view.value(), 0.5, 1e-9);

    view.setAnimation(Effect::pulse, 4);
    EXPECT_NEAR(view.value(), 0.5, 1e-9);
    // Changing to pulse resets opacity to 1 and gives a scale of 1 + 0.08 × 0.5 = 1.04.
    EXPECT_EQ(view.child()->opacity(), 1.0);
    EXPECT_NEAR(view.child()->transform().m11(), 1.04, 1e-9);

    const int before = clock->currentTime();
    view.setAnimation(Effect::pulse, 4); // unchanged: nothing happens
    EXPECT_EQ(clock->currentTime(), before);
}
