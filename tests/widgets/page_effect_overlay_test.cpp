/*
 * Exercises a graphics item that draws particle effects over a page and runs its own frame clock.
 * The fixture builds a black page scene in a view, and `place` adds an overlay whose clock reads
 * the fixture's `now`, so `tick` advances time in exact steps. `render` paints the scene onto
 * black, and `litPixels` counts every non-black pixel. The tests cover when the clock runs or
 * stops (active, visible, in a scene, seen by a shown view), that hidden time is skipped, when
 * particles are regenerated, and that clicks pass through.
 */
#include "render_support.h"

#include "widgets/effects/effect_painter.h"
#include "widgets/effects/page_effect_overlay.h"

#include <gtest/gtest.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <chrono>

using namespace orv;
using namespace std::chrono_literals;

namespace {

const QSizeF kPage(400, 300);

// Collects each particle's x seed in order, as a fingerprint that changes whenever the particles
// are regenerated.
std::vector<double> xSeeds(const PageEffectOverlay &overlay)
{
    std::vector<double> seeds;
    for (const Particle &p : overlay.painter().particles())
        seeds.push_back(p.xSeed);
    return seeds;
}

// A page scene with a black background, shown in a view, and an overlay on a fake clock.
class PageEffectOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene.setSceneRect(QRectF(QPointF(), kPage));
        scene.addRect(scene.sceneRect(), Qt::NoPen, Qt::black);
        view.setScene(&scene);
        view.resize(kPage.toSize());
    }

    PageEffectOverlay *place(PageEffectType effect, int intensity, bool active)
    {
        auto *overlay = new PageEffectOverlay(effect, intensity, active, nullptr, 77);
        // The clock reads only `now`, so time moves only when a test advances `now` and ticks.
        overlay->clock().setTimeSource([this] { return now; });
        overlay->setSize(kPage);
        // Keeps the overlay above the black background rectangle, which sits at the default z of
        // 0.
        overlay->setZValue(100);
        scene.addItem(overlay);
        return overlay;
    }

    // One frame tick after `step` of time.
    void tick(PageEffectOverlay *overlay, std::chrono::nanoseconds step = 16ms)
    {
        // `now` is advanced before the tick so the tick reads the new time.
        now += step;
        overlay->clock().tick();
    }

    QImage render()
    {
        QImage image(kPage.toSize(), QImage::Format_ARGB32_Premultiplied);
        // The image is filled with the background colour, so only overlay ink counts as lit.
        image.fill(Qt::black);
        QPainter p(&image);
        scene.render(&p);
        return image;
    }

    static int litPixels(const QImage &image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        return n;
    }

    std::chrono::nanoseconds now{1s};
    QGraphicsScene scene;
    QGraphicsView view;
};

TEST_F(PageEffectOverlayTest, NoneHasNoParticlesShowsNothingAndNeverRuns)
{
    view.show();
    auto *overlay = place(PageEffectType::none, 5, true);
    EXPECT_TRUE(overlay->painter().particles().empty());
    EXPECT_FALSE(overlay->shouldRun());
    EXPECT_TRUE(overlay->boundingRect().isEmpty());
    EXPECT_FALSE(overlay->clock().isRunning());
    EXPECT_EQ(litPixels(render()), 0);
}

TEST_F(PageEffectOverlayTest, TimerRunsOnlyWhileActiveVisibleAndInAShownScene)
{
    view.show();
    // Built without `place`, so its clock keeps its own time source; only whether it runs is
    // checked.
    auto *overlay = new PageEffectOverlay(PageEffectType::snow, 10, true);
    overlay->setSize(kPage);
    EXPECT_FALSE(overlay->clock().isRunning()) << "not in a scene";
    scene.addItem(overlay);
    EXPECT_TRUE(overlay->clock().isRunning());

    overlay->setVisible(false);
    EXPECT_FALSE(overlay->clock().isRunning()) << "hidden";
    overlay->setVisible(true);
    EXPECT_TRUE(overlay->clock().isRunning());

    auto *page = scene.addRect(QRectF(QPointF(), kPage));
    overlay->setParentItem(page);
    page->hide();
    EXPECT_FALSE(overlay->clock().isRunning()) << "parent hidden";
    page->show();
    EXPECT_TRUE(overlay->clock().isRunning());

    overlay->setPageActive(false);
    EXPECT_FALSE(overlay->clock().isRunning()) << "inactive";
    EXPECT_TRUE(overlay->boundingRect().isEmpty());
    overlay->setPageActive(true);
    EXPECT_TRUE(overlay->clock().isRunning());
    EXPECT_EQ(overlay->boundingRect(), QRectF(QPointF(), kPage));

    // Removing the parent takes its child overlay out of the scene as well.
    scene.removeItem(page);
    EXPECT_FALSE(overlay->clock().isRunning()) << "removed from the scene";
    delete page;
}

// The 30 seconds spent inactive are not counted: 1 s before, plus 0.5 s after, reads 1.5. The
// particles are also kept unchanged.
TEST_F(PageEffectOverlayTest, InactivePageResumesWhereItStoppedWithTheSameParticles)
{
    view.show();
    auto *overlay = place(PageEffectType::confetti, 4, true);
    const auto particles = xSeeds(*overlay);
    tick(overlay, 1s);
    EXPECT_DOUBLE_EQ(overlay->clock().seconds(), 1.0);

    overlay->setPageActive(false);
    now += 30s; // another page is shown meanwhile
    overlay->clock().tick();
    overlay->setPageActive(true);
    tick(overlay, 500ms);
    EXPECT_DOUBLE_EQ(overlay->clock().seconds(), 1.5);
    EXPECT_EQ(xSeeds(*overlay), particles);
}

// Stopping on the first unwatched frame keeps the clock from running while nothing can see the
// overlay.
TEST_F(PageEffectOverlayTest, StopsWhileNoViewShowsTheSceneAndResumesOnPaint)
{
    auto *overlay = place(PageEffectType::rain, 10, true);
    // In a scene without a shown view the first frame finds nobody watching.
    tick(overlay);
    EXPECT_FALSE(overlay->clock().isRunning());

    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->clock().isRunning(); }));
    const double before = overlay->clock().seconds();

    view.hide();
    tick(overlay);
    EXPECT_FALSE(overlay->clock().isRunning());
    const double atHide = overlay->clock().seconds();
    // The frame ticked while hiding still counts its 16 ms before the clock stops.
    EXPECT_NEAR(atHide - before, 0.016, 1e-9);
    now += 10s;

    // Shown again: the view's next paint of the overlay resumes the motion.
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->clock().isRunning(); }));
    tick(overlay);
    // The hidden time is not counted.
    EXPECT_NEAR(overlay->clock().seconds() - atHide, 0.016, 1e-9);
}

// For snow, intensity 1 gives 22 particles and intensity 10 gives 76; star at 10 gives 40.
// Toggling activity, or setting the same effect and intensity again, keeps the particles.
TEST_F(PageEffectOverlayTest, NewIntensityRegeneratesAtOnceActiveFlagAloneNever)
{
    view.show();
    auto *overlay = place(PageEffectType::snow, 1, true);
    ASSERT_EQ(overlay->painter().particles().size(), 22u);
    const auto first = xSeeds(*overlay);

    overlay->setPageActive(false);
    overlay->setPageActive(true);
    overlay->setEffect(PageEffectType::snow, 1);
    EXPECT_EQ(xSeeds(*overlay), first);

    overlay->setEffect(PageEffectType::snow, 10);
    ASSERT_EQ(overlay->painter().particles().size(), 76u);
    EXPECT_NE(overlay->painter().particles().front().xSeed, first.front());

    overlay->setEffect(PageEffectType::star, 10);
    EXPECT_EQ(overlay->painter().particles().size(), 40u);
    EXPECT_EQ(overlay->painter().particles().front().kind, ParticleKind::star);

    overlay->setEffect(PageEffectType::none, 10);
    EXPECT_TRUE(overlay->painter().particles().empty());
    EXPECT_FALSE(overlay->clock().isRunning());
}

TEST_F(PageEffectOverlayTest, RenderedFrameShowsParticlesOnlyWhenActive)
{
    // Two seconds on, snow must light over 300 pixels, and each particle centre inside the image
    // must be lit.
    auto *overlay = place(PageEffectType::snow, 10, true);
    tick(overlay, 2s);
    const QImage image = render();
    EXPECT_GT(litPixels(image), 300);
    // The flakes stand where the painter places them at the clock's time.
    int inside = 0, found = 0;
    for (const Particle &p : overlay->painter().particles()) {
        const QPoint c =
            EffectPainter::placementOf(p, overlay->clock().seconds(), kPage).centre.toPoint();
        if (!image.valid(c))
            continue;
        ++inside;
        found += (image.pixel(c) & 0xFFFFFF) != 0 ? 1 : 0;
    }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(found, inside);

    overlay->setPageActive(false);
    EXPECT_EQ(litPixels(render()), 0);
}

TEST_F(PageEffectOverlayTest, ZeroSizedOverlayDrawsNothing)
{
    auto *overlay = place(PageEffectType::confetti, 10, true);
    // An empty size gives an empty bounding rectangle, so nothing is painted.
    overlay->setSize(QSizeF());
    EXPECT_TRUE(overlay->boundingRect().isEmpty());
    EXPECT_EQ(litPixels(render()), 0);
}

using test::PressRecorder;

TEST_F(PageEffectOverlayTest, TouchesReachTheComponentsBelow)
{
    // The click point (140, 120) is the centre of this 80 x 40 button at (100, 100).
    auto *button = new PressRecorder(QRectF(100, 100, 80, 40));
    scene.addItem(button);
    auto *overlay = place(PageEffectType::redPacket, 10, true);
    // Accepting no mouse buttons lets the click pass through the overlay, which lies above, to the
    // button below.
    EXPECT_EQ(overlay->acceptedMouseButtons(), Qt::NoButton);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(140, 120)));
    EXPECT_EQ(button->presses, 1);
}

} // namespace
