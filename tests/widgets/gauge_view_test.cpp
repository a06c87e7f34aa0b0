/*
 * Tests the gauge: GaugePainter's geometry and its drawing of the progress arc, GaugeBody's
 * formatting, fraction and threshold colour, and GaugeView's animation under a fake clock. Views
 * are placed in a shown scene so that their grow animation starts. Tests then advance the clock
 * and read shownValue, fraction and the running state, or render the scene and count pixel
 * colours.
 */
#include "render_support.h"

#include "support/fake_clock.h"
#include "models/components/gauge_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/data/gauge_body.h"
#include "widgets/component_system/views/data/gauge_painter.h"
#include "widgets/component_system/views/data/gauge_view.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orv;

namespace {

std::shared_ptr<const GaugeComponent> gauge(Json own)
{
    return GaugeComponent::fromJson(own);
}

// Compares only red, green and blue, each within the tolerance, because antialiased arc edges
// blend colours.
bool near(QRgb a, QColor b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
           && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// The black fill makes any ink the painter draws stand out.
QImage paintDial(const GaugePainter &painter, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    painter.paint(p, QRectF(QPointF(), QSizeF(size)));
    return image;
}

class GaugeViewTest : public ::testing::Test
{
protected:
    GaugeView *place(const Json &own, QSizeF box = QSizeF(300, 240))
    {
        auto *v = new GaugeView(gauge(own), clock);
        v->setSize(box);
        page.scene.addItem(v);
        return v;
    }

    FakeClock clock;
    test::ShownScene page{QSizeF(400, 300)};
};

} // namespace

TEST(GaugePainter, DialGeometryOfTheThreeCircularStyles)
{
    struct Case
    {
        GaugeStyle style;
        QPointF centre;
        double radius;
        bool needle;
    };
    // In a 300x200 box every style gets a stroke of 16. Arc and ring share a radius of 76 but
    // centre at different heights, while the semicircle sits lower with a larger radius of 84.
    // Only the ring has no needle.
    for (const Case &c : {Case{GaugeStyle::arc, {150, 124}, 76, true}, Case{GaugeStyle::semicircle, {150, 140}, 84, true},
                          Case{GaugeStyle::ring, {150, 100}, 76, false}}) {
        const GaugePainter p = GaugePainter::forStyle(c.style);
        const GaugeArcGeometry g = p.geometry(QSizeF(300, 200));
        EXPECT_EQ(g.centre, c.centre) << enumName(c.style).toStdString();
        EXPECT_DOUBLE_EQ(g.stroke, 16);
        EXPECT_DOUBLE_EQ(g.radius, c.radius);
        EXPECT_EQ(p.needle, c.needle);
    }
    // Strokes stay within 8..20.
    EXPECT_DOUBLE_EQ(GaugePainter::forStyle(GaugeStyle::arc).geometry(QSizeF(60, 60)).stroke, 8);
    EXPECT_DOUBLE_EQ(GaugePainter::forStyle(GaugeStyle::arc).geometry(QSizeF(900, 900)).stroke, 20);
}

TEST(GaugePainter, ProgressCoversItsShareOfTheSweepAndNothingAtZero)
{
    GaugePainter p = GaugePainter::forStyle(GaugeStyle::arc);
    p.trackColor = Qt::blue;
    p.progressColor = Qt::red;
    p.textColor = Qt::white;
    p.ticks = false;
    p.labels = false;
    p.needle = false;
    const GaugeArcGeometry g = p.geometry(QSizeF(300, 200));
    // Samples the pixel on the centre line of the arc at the given share of the sweep, taking
    // angles in radians from startAngle across sweepAngle.
    auto onArc = [&](const QImage &image, double share) {
        const double angle = p.startAngle + p.sweepAngle * share;
        return image.pixel((g.centre + QPointF(g.radius * std::cos(angle), g.radius * std::sin(angle))).toPoint());
    };

    p.fraction = 0.5;
    QImage half = paintDial(p, QSize(300, 200));
    // At fraction 0.5 the first half of the sweep is drawn in the progress colour and the second
    // half in the track colour.
    EXPECT_TRUE(near(onArc(half, 0.25), Qt::red));
    EXPECT_TRUE(near(onArc(half, 0.75), Qt::blue));

    p.fraction = 0;
    QImage none = paintDial(p, QSize(300, 200));
    // At 0 no progress is drawn, even right at the start; at 1 it covers the sweep right to its
    // end.
    for (double share : {0.02, 0.5, 0.98})
        EXPECT_TRUE(near(onArc(none, share), Qt::blue)) << share;

    p.fraction = 1;
    QImage full = paintDial(p, QSize(300, 200));
    for (double share : {0.02, 0.5, 0.98})
        EXPECT_TRUE(near(onArc(full, share), Qt::red)) << share;
}

TEST(GaugePainter, ABodyTooNarrowForARadiusShowsOnlyTheValue)
{
    GaugePainter p = GaugePainter::forStyle(GaugeStyle::arc);
    p.trackColor = p.progressColor = p.textColor = Qt::white;
    p.fraction = 1;
    // A body 30 wide leaves no positive radius, so the painter draws nothing at all, even with
    // every colour set to white.
    EXPECT_LE(p.geometry(QSizeF(30, 200)).radius, 0);
    const QImage dial = paintDial(p, QSize(30, 200));
    EXPECT_EQ(test::inkShare(dial, dial.rect(), Qt::black), 0);

    // The whole card: a body 30 wide (54 minus the padding) still shows its number.
    GaugeView view(gauge({{"title", ""}, {"value", 50}, {"backgroundColor", 0xFF000000}}), ClockSource::system());
    const QImage card = test::renderView(view, QSizeF(54, 200));
    // The card still paints its value inside its padding: the 30-wide area starting at x 12 holds
    // more than 2% ink.
    EXPECT_GT(test::inkShare(card, QRect(12, 80, 30, 40), Qt::black), 0.02);
}

TEST(GaugeBody, FormatFractionAndColour)
{
    // Halves round away from zero (2.5 gives 3), and -0.2 shows as "0" with no sign.
    EXPECT_EQ(GaugeBody::format(41.6, 0), "42");
    EXPECT_EQ(GaugeBody::format(42, 2), "42.00");
    EXPECT_EQ(GaugeBody::format(2.5, 0), "3");
    EXPECT_EQ(GaugeBody::format(-0.2, 0), "0");
    EXPECT_EQ(GaugeBody::format(3.14159, 3), "3.142");

    // An empty scale shows half whatever the value.
    auto flat = gauge({{"minValue", 50}, {"maxValue", 50}, {"value", 50}});
    EXPECT_DOUBLE_EQ(GaugeBody(*flat, 0).fraction(), 0.5);
    EXPECT_DOUBLE_EQ(GaugeBody(*flat, 80).fraction(), 0.5);

    struct Case
    {
        double value, warning, danger;
        bool thresholds;
        Argb expected;
    };
    const Argb progress = 0xFF00D68F, warning = 0xFFFFB74D, danger = 0xFFFF5B6A;
    // A value that reaches dangerValue takes the danger colour, and one that reaches warningValue
    // takes the warning colour. With warning at 80 above danger at 60, a value of 65 still counts
    // as danger. Without useThresholdColors the progress colour stays.
    for (const Case &c : {Case{90, 70, 90, true, danger}, Case{75, 70, 90, true, warning}, Case{50, 70, 90, true, progress},
                          Case{65, 80, 60, true, danger}, Case{95, 70, 90, false, progress}}) {
        auto g = gauge({{"value", c.value}, {"warningValue", c.warning}, {"dangerValue", c.danger},
                        {"useThresholdColors", c.thresholds}});
        EXPECT_EQ(GaugeBody::resolveColor(*g), c.expected) << c.value;
    }
}

TEST_F(GaugeViewTest, GrowsFromZeroOnFirstShowAndStopsAfter600Ms)
{
    GaugeView *v = place({{"minValue", 20}, {"maxValue", 100}, {"value", 60}});
    // Placing the view in a shown scene starts the grow animation from 0.
    ASSERT_TRUE(v->isRunning());
    EXPECT_EQ(v->shownValue(), 0);
    EXPECT_EQ(v->fraction(), 0);
    double previous = 0;
    // On a 20 to 100 scale the fraction stays 0 until the shown value passes the minimum of 20,
    // while the value itself rises on every frame.
    while (v->shownValue() <= 20) {
        EXPECT_EQ(v->fraction(), 0) << v->shownValue();
        clock.advance(GaugeView::kFrameMs);
        EXPECT_GT(v->shownValue(), previous);
        previous = v->shownValue();
    }
    EXPECT_GT(v->fraction(), 0);
    // After 600 ms the animation ends at exactly 60, which is (60-20)/(100-20) = 0.5 of the scale,
    // and no timer is left running.
    clock.advance(600);
    EXPECT_DOUBLE_EQ(v->shownValue(), 60);
    EXPECT_DOUBLE_EQ(v->fraction(), 0.5);
    EXPECT_FALSE(v->isRunning());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(GaugeViewTest, ANewValueAnimatesFromTheShownOne)
{
    GaugeView *v = place({{"value", 80}});
    clock.advance(150);
    const double shown = v->shownValue();
    // After 150 of the 600 ms, an ease-out curve is already past half of 80.
    EXPECT_GT(shown, 40); // ease-out: fast at first
    EXPECT_LT(shown, 80);

    // The new value animates from the value in flight, not from 0 or 80, and arrives at 20 after a
    // further 600 ms.
    EXPECT_TRUE(v->updateComponent(gauge({{"value", 20}}), ComponentRenderContext::editor()));
    EXPECT_DOUBLE_EQ(v->shownValue(), shown);
    clock.advance(300);
    EXPECT_LT(v->shownValue(), shown);
    EXPECT_GT(v->shownValue(), 20);
    clock.advance(300);
    EXPECT_DOUBLE_EQ(v->shownValue(), 20);

    // Another setting shows at once; the value stays.
    EXPECT_TRUE(v->updateComponent(gauge({{"value", 20}, {"style", "digital"}}), ComponentRenderContext::editor()));
    EXPECT_FALSE(v->isRunning());
    EXPECT_DOUBLE_EQ(v->shownValue(), 20);
}

TEST_F(GaugeViewTest, WaitsWhileNotShown)
{
    page.view.hide();
    // The view is hidden before the gauge is placed, so no animation starts and no timer stays
    // active.
    GaugeView *v = place({{"value", 80}});
    clock.advance(1000);
    EXPECT_FALSE(v->isRunning());
    EXPECT_EQ(v->shownValue(), 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(GaugeViewTest, EveryStyleDrawsItsCardInTheTargetColour)
{
    for (const char *style : {"arc", "semicircle", "ring", "linear", "digital"}) {
        // With value 95, each style must draw some dangerColor red and no progressColor green at
        // all.
        GaugeView *v = place({{"style", style}, {"value", 95}, {"dangerColor", 0xFFFF0000}, {"progressColor", 0xFF00FF00},
                              {"trackColor", 0xFF0000FF}, {"backgroundColor", 0xFF000000}});
        // 700 ms is past the 600 ms animation, so the final value is what gets drawn.
        clock.advance(700);
        const QImage shot = test::renderScene(page.scene, QRectF(0, 0, 300, 240));
        int red = 0, green = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb px = shot.pixel(x, y);
                red += qRed(px) > 200 && qGreen(px) < 60 && qBlue(px) < 60;
                green += qGreen(px) > 200 && qRed(px) < 60 && qBlue(px) < 60;
            }
        EXPECT_GT(red, 40) << style;
        EXPECT_EQ(green, 0) << style;
        // Each view is deleted before the next style is placed, so styles never overlap in the
        // render.
        delete v;
    }
}
