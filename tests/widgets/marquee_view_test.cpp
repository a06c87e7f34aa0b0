/*
 * Checks the marquee view: its period is the travel over the speed, and its offsets run from just
 * beyond one edge to just beyond the other. It waits for the first drawn frame before running,
 * restarts only when the period changes while keeping its progress, measures heights when
 * vertical, never runs with empty text, pauses when hidden, and draws clipped to its box.
 * marquee() fills in default colours so the background is known for pixel checks, and place() adds
 * a view, 500×80 unless given, to a shown 800×200 scene.
 */
#include "render_support.h"

#include "models/components/marquee_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/info/marquee_view.h"

#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace orv;
using Direction = MarqueeDirection;

namespace {

// The same colour as the default background 0xFF203040.
const QColor kBackground(0x20, 0x30, 0x40);

std::shared_ptr<const MarqueeComponent> marquee(Json own)
{
    if (!own.contains("backgroundColor"))
        own["backgroundColor"] = 0xFF203040;
    if (!own.contains("textColor"))
        own["textColor"] = 0xFFFFFFFF;
    return MarqueeComponent::fromJson(own);
}

class MarqueeViewTest : public ::testing::Test
{
protected:
    MarqueeView *place(const Json &own, QSizeF box = QSizeF(500, 80))
    {
        auto *v = new MarqueeView(marquee(own));
        v->setSize(box);
        scene.addItem(v);
        return v;
    }

    // Runs the restart scheduled after the frame.
    static void settle() { QCoreApplication::processEvents(); }

    test::ShownScene page{QSizeF(800, 200)};
    QGraphicsScene &scene = page.scene;
    QGraphicsView &view = page.view;
};

} // namespace

TEST(MarqueePeriod, TravelOverSpeedInWholeMilliseconds)
{
    // The travel is extent plus available. (300+500)/80 = 10 s gives 10000 ms, 800/1000 gives 800
    // ms, 100/3 gives 33333 ms, and 1/1000 gives 1 ms.
    EXPECT_EQ(MarqueeView::periodFor(300, 500, 80), 10000);
    EXPECT_EQ(MarqueeView::periodFor(300, 500, 1000), 800);
    EXPECT_EQ(MarqueeView::periodFor(40, 60, 3), 33333);
    EXPECT_EQ(MarqueeView::periodFor(0.5, 0.5, 1000), 1);
}

TEST(MarqueePeriod, OffsetsRunFromJustBeyondOneEdgeToJustBeyondTheOther)
{
    const double e = 300, a = 500;
    // Moving left, the text starts at the available width (500) and ends at minus the extent
    // (-300). Up at halfway is midway between those: 100. Right starts at -300 and down ends at
    // 500.
    EXPECT_DOUBLE_EQ(MarqueeView::offsetAt(Direction::left, e, a, 0), 500);
    EXPECT_DOUBLE_EQ(MarqueeView::offsetAt(Direction::left, e, a, 1), -300);
    EXPECT_DOUBLE_EQ(MarqueeView::offsetAt(Direction::up, e, a, 0.5), 100);
    EXPECT_DOUBLE_EQ(MarqueeView::offsetAt(Direction::right, e, a, 0), -300);
    EXPECT_DOUBLE_EQ(MarqueeView::offsetAt(Direction::down, e, a, 1), 500);
}

TEST_F(MarqueeViewTest, WaitsAtItsEntryUntilTheFirstFrameIsDrawn)
{
    MarqueeView *v = place({{"text", "欢迎光临本展厅"}, {"speed", 80}, {"fontSize", 32}});
    ASSERT_GT(v->extent(), 0);
    EXPECT_EQ(v->extent(), v->textSize().width());
    EXPECT_EQ(v->available(), 500);
    const int expected = MarqueeView::periodFor(v->extent(), 500, 80);
    EXPECT_EQ(v->period(), expected);
    // Before any frame is drawn, no period has been applied and nothing runs, so the text sits at
    // its entry point.
    EXPECT_EQ(v->appliedPeriod(), 0);
    EXPECT_FALSE(v->isRunning());
    // Beyond the right edge, vertically centred.
    EXPECT_DOUBLE_EQ(v->textPosition().x(), 500);
    // Vertically centred: (80 − text height)/2.
    EXPECT_DOUBLE_EQ(v->textPosition().y(), (80 - v->textSize().height()) / 2);

    // Once the scene is painted, the animation runs with the computed period as its duration.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    EXPECT_EQ(v->appliedPeriod(), expected);
    EXPECT_EQ(v->controller()->duration(), expected);
    EXPECT_EQ(v->controller()->state(), QAbstractAnimation::Running);
}

TEST_F(MarqueeViewTest, EqualPeriodKeepsTheMotionANewOneContinuesFromTheValue)
{
    MarqueeView *v = place({{"text", "滚动字幕"}, {"speed", 80}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    // Pausing at a quarter of the period puts the progress value at 0.25.
    v->controller()->pause();
    v->controller()->setCurrentTime(v->appliedPeriod() / 4);
    const int period = v->appliedPeriod();

    // A new colour: same period, nothing restarts.
    EXPECT_TRUE(v->updateComponent(marquee({{"text", "滚动字幕"}, {"speed", 80}, {"textColor", 0xFFFF0000}}),
                                   ComponentRenderContext::editor()));
    settle();
    EXPECT_EQ(v->appliedPeriod(), period);
    EXPECT_EQ(v->controller()->state(), QAbstractAnimation::Paused);
    EXPECT_NEAR(v->value(), 0.25, 1e-3);

    // Twice the speed: half the period, from the same value.
    EXPECT_TRUE(v->updateComponent(marquee({{"text", "滚动字幕"}, {"speed", 160}}), ComponentRenderContext::editor()));
    // The new period is applied only after the frame, so it still reads the old one until settle()
    // runs the restart.
    EXPECT_EQ(v->appliedPeriod(), period); // applied only after the frame
    settle();
    // Doubling the speed halves the period, within 1 ms of rounding. The animation then runs from
    // the same value of 0.25.
    EXPECT_NEAR(v->appliedPeriod(), period / 2.0, 1);
    EXPECT_EQ(v->controller()->state(), QAbstractAnimation::Running);
    EXPECT_NEAR(v->value(), 0.25, 0.01);
}

TEST_F(MarqueeViewTest, VerticalDirectionsMeasureHeights)
{
    MarqueeView *v = place({{"text", "通知"}, {"direction", "left"}, {"fontSize", 40}}, QSizeF(300, 200));
    const double width = v->extent();
    v->updateComponent(marquee({{"text", "通知"}, {"direction", "up"}, {"fontSize", 40}}), ComponentRenderContext::editor());
    // Vertical travel uses the box height (200) and the text height, so the extent differs from
    // the horizontal one.
    EXPECT_EQ(v->available(), 200);
    EXPECT_EQ(v->extent(), v->textSize().height());
    EXPECT_NE(v->extent(), width);
    EXPECT_EQ(v->period(), MarqueeView::periodFor(v->textSize().height(), 200, 80));
    // At the top centre, below the box at first.
    EXPECT_DOUBLE_EQ(v->textPosition().x(), (300 - v->textSize().width()) / 2);
    EXPECT_DOUBLE_EQ(v->textPosition().y(), 200);

    v->updateComponent(marquee({{"text", "通知"}, {"direction", "down"}, {"fontSize", 40}}), ComponentRenderContext::editor());
    EXPECT_DOUBLE_EQ(v->textPosition().y(), -v->textSize().height());
}

TEST_F(MarqueeViewTest, EmptyTextShowsOnlyTheBackgroundAndNeverRuns)
{
    MarqueeView *v = place({{"text", ""}});
    settle();
    // Empty text gives a zero period, never runs, and the box renders as background only.
    EXPECT_EQ(v->period(), 0);
    EXPECT_FALSE(v->isRunning());
    const QImage shot = test::renderScene(scene, QRectF(0, 0, 500, 80));
    EXPECT_EQ(test::inkShare(shot, QRect(0, 0, 500, 80), kBackground), 0);
}

TEST_F(MarqueeViewTest, PausesWhileHiddenAndGoesOnFromThere)
{
    MarqueeView *v = place({{"text", "滚动字幕"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    v->hide();
    // Hiding pauses the animation, and showing it again continues within 100 ms of the paused
    // time.
    EXPECT_EQ(v->controller()->state(), QAbstractAnimation::Paused);
    const int time = v->controller()->currentTime();
    v->show();
    EXPECT_EQ(v->controller()->state(), QAbstractAnimation::Running);
    EXPECT_LT(v->controller()->currentTime() - time, 100);

    // Nobody watching: the next frame stops it until the scene is painted again.
    view.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->isRunning(); }));
    EXPECT_EQ(v->controller()->state(), QAbstractAnimation::Paused);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
}

TEST_F(MarqueeViewTest, TextIsDrawnAtItsOffsetAndClippedToTheBox)
{
    MarqueeView *v = place({{"text", "ORVANTA MARQUEE"}, {"fontSize", 40}, {"speed", 100}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    v->controller()->pause();
    // The text's left edge at x = 100.
    const double travel = v->extent() + 500;
    // Moving left, position = 500 − progress·travel, so the left edge reaches x = 100 at progress
    // (500−100)/travel. That progress is turned into a time within the applied period.
    v->controller()->setCurrentTime(int(std::lround((500 - 100) / travel * v->appliedPeriod())));
    EXPECT_NEAR(v->textPosition().x(), 100, 1);

    const QImage shot = test::renderScene(scene, QRectF(0, 0, 800, 80));
    // No text left of x = 95, some text in the box from x = 100, and nothing drawn in the strip
    // from 500 to 800, outside the box.
    EXPECT_EQ(test::inkShare(shot, QRect(0, 0, 95, 80), kBackground), 0);
    EXPECT_GT(test::inkShare(shot, QRect(100, 0, 400, 80), kBackground), 0.03);
    // Nothing beyond the box.
    EXPECT_EQ(test::inkShare(shot, QRect(500, 0, 300, 80), Qt::black), 0);
}
