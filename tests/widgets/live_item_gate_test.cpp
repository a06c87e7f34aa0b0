/*
 * Checks that LiveItemGate stops every live item in a scene as soon as the scene is marked not
 * shown, holds items added meanwhile, and restarts all of them the moment it is marked shown
 * again, without waiting for a paint. It also checks that a looping animation pauses when its item
 * is hidden, when the only view of its scene is hidden, or when it is removed from the scene. The
 * fixture puts a fake-clock time display, a looping pulse animation and a snow page effect on one
 * shown 600×400 scene.
 */
#include "render_support.h"

#include "support/fake_clock.h"
#include "models/components/time_component.h"
#include "widgets/component_system/component_animation_view.h"
#include "widgets/component_system/live_item_gate.h"
#include "widgets/component_system/views/info/live_time_view.h"
#include "widgets/effects/page_effect_overlay.h"

#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// 09:05:03.250, so the display first reads "09:05:03", and 5 s later "09:05:08".
const QDateTime kStart(QDate(2026, 3, 7), QTime(9, 5, 3, 250));

// A clock, a looping animation and a particle effect on one page shown in a view.
class LiveItemGateTest : public ::testing::Test
{
protected:
    LiveItemGateTest()
    {
        time = new LiveTimeView(TimeComponent::fromJson({{"format", "HH:mm:ss"}}), clock);
        time->setSize(QSizeF(300, 80));
        page.scene.addItem(time);
        animation = new ComponentAnimationView(ComponentAnimationEffect::pulse, 1,
                                               std::make_unique<ComponentView>());
        animation->setSize(QSizeF(200, 80));
        page.scene.addItem(animation);
        effect = new PageEffectOverlay(PageEffectType::snow, 5, true, nullptr, 7);
        effect->setSize(QSizeF(600, 400));
        page.scene.addItem(effect);
    }

    // Any active timer on the fake clock also counts as running, which covers timers left by any
    // item.
    bool anyRunning() const
    {
        return time->isRunning() || clock.activeTimerCount() > 0
               || animation->controller()->state() == QAbstractAnimation::Running
               || effect->clock().isRunning();
    }
    bool allRunning() const
    {
        return time->isRunning() && animation->controller()->state() == QAbstractAnimation::Running
               && effect->clock().isRunning();
    }

    // The clock is declared before the page, so it exists when the time view is built and is still
    // alive while the scene deletes its items.
    FakeClock clock{kStart};
    test::ShownScene page{QSizeF(600, 400)};
    LiveTimeView *time = nullptr;
    ComponentAnimationView *animation = nullptr;
    PageEffectOverlay *effect = nullptr;
};

} // namespace

TEST_F(LiveItemGateTest, EveryLiveItemStopsWhileItsSceneIsNotShownAndResumesAtOnce)
{
    // A scene that was never marked counts as shown.
    EXPECT_TRUE(LiveItemGate::isSceneMarkedShown(&page.scene)) << "a scene never marked is shown";
    ASSERT_TRUE(test::waitUntil([&] { return allRunning(); }));
    EXPECT_EQ(time->text(), "09:05:03");

    LiveItemGate::setSceneShown(page.scene, false);
    EXPECT_FALSE(anyRunning()) << "stopped at once, the view still visible";
    const int loopTime = animation->controller()->currentTime();
    // While stopped, five seconds pass without the display changing.
    clock.advance(5000);
    EXPECT_EQ(time->text(), "09:05:03");

    // An item added meanwhile waits as well.
    auto *later = new ComponentAnimationView(ComponentAnimationEffect::fade, 1, std::make_unique<ComponentView>());
    page.scene.addItem(later);
    EXPECT_NE(later->controller()->state(), QAbstractAnimation::Running);

    LiveItemGate::setSceneShown(page.scene, true);
    EXPECT_TRUE(allRunning()) << "no paint needed";
    EXPECT_EQ(later->controller()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(time->text(), "09:05:08") << "the clock shows the time now, not the time it stopped";
    // The loop resumes within 100 ms of where it stopped, rather than from its start.
    EXPECT_LT(animation->controller()->currentTime() - loopTime, 100) << "the loop goes on from where it stopped";
    clock.advance(1000);
    EXPECT_EQ(time->text(), "09:05:09");
}

TEST_F(LiveItemGateTest, LoopingAnimationRunsOnlyWhileAVisibleViewShowsIt)
{
    ASSERT_TRUE(test::waitUntil([&] { return allRunning(); }));
    // Hiding the item pauses its animation, and showing it resumes it.
    animation->hide();
    EXPECT_EQ(animation->controller()->state(), QAbstractAnimation::Paused);
    animation->show();
    EXPECT_EQ(animation->controller()->state(), QAbstractAnimation::Running);

    // Nobody watching: the next frame stops it until the scene is painted again.
    page.view.hide();
    ASSERT_TRUE(test::waitUntil([&] { return animation->controller()->state() != QAbstractAnimation::Running; }));
    page.view.show();
    ASSERT_TRUE(test::waitUntil([&] { return animation->controller()->state() == QAbstractAnimation::Running; }));

    // Removing the item from the scene stops it. The scene then no longer owns it, so the test
    // deletes it.
    page.scene.removeItem(animation);
    EXPECT_NE(animation->controller()->state(), QAbstractAnimation::Running);
    delete animation;
}
