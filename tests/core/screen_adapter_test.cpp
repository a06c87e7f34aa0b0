/*
 * Tests the pure arithmetic that fits a program's design canvas into a viewport. It covers design
 * size per orientation, orientation from a screen size, fit scale with a margin, holding stored
 * sizes within 1 to 16384, keeping component geometry inside the canvas, and the first canvas
 * transform.
 */
#include "core/utils/screen_adapter.h"
#include "models/project_model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;

namespace {

TEST(ScreenAdapter, DesignSizeAndOrientation)
{
    ProjectModel program;
    EXPECT_EQ(ScreenAdapter::designSize(program, DesignOrientation::landscape), QSizeF(1920, 1080));
    EXPECT_EQ(ScreenAdapter::designSize(program, DesignOrientation::portrait), QSizeF(1080, 1920));
    // A square screen counts as landscape; only a width smaller than the height gives portrait.
    EXPECT_EQ(ScreenAdapter::orientationFor({1000, 1000}), DesignOrientation::landscape);
    EXPECT_EQ(ScreenAdapter::orientationFor({999, 1000}), DesignOrientation::portrait);
}

TEST(ScreenAdapter, FittedScale)
{
    // A 1080 by 1920 design in a 1920 by 1080 viewport is limited by height: 1080 / 1920 = 0.5625.
    EXPECT_DOUBLE_EQ(ScreenAdapter::fittedScale({1080, 1920}, {1920, 1080}), 0.5625);
    // In a 1920 by 1200 viewport the width is the limit, giving exactly 1.0.
    EXPECT_DOUBLE_EQ(ScreenAdapter::fittedScale({1920, 1080}, {1920, 1200}), 1.0);
    EXPECT_DOUBLE_EQ(ScreenAdapter::fittedScale({1920, 1080}, {3840, 2160}), 2.0);
    // A margin beyond half the viewport leaves an available side of 1.
    EXPECT_DOUBLE_EQ(ScreenAdapter::fittedScale({100, 100}, {1000, 50}, 30), 0.01);
}

// Zero, negative or NaN sides become 1, and huge sides become 16384. The scale and the transform
// stay finite and positive for every case.
TEST(ScreenAdapter, StoredSizesOutsideAnyScreenAreCountedWithinOneTo16384)
{
    const struct
    {
        QSizeF stored;
        QSizeF usable;
    } cases[] = {
        {{0, 0}, {1, 1}},
        {{-5, 1080}, {1, 1080}},
        {{1e12, 1e12}, {16384, 16384}},
        {{std::nan(""), 1e300}, {1, 16384}},
        {{1920, 1080}, {1920, 1080}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ScreenAdapter::usableDesignSize(c.stored), c.usable)
            << c.stored.width() << "x" << c.stored.height();
        const double scale = ScreenAdapter::fittedScale(c.stored, {1920, 1080});
        EXPECT_TRUE(std::isfinite(scale) && scale > 0) << scale;
        const QTransform t = ScreenAdapter::initialCanvasTransform(c.stored, {1920, 1080});
        EXPECT_TRUE(std::isfinite(t.dx()) && std::isfinite(t.dy()));
    }
    // The program keeps what it stores; only the size it is shown at is held in range.
    const Json stored = {{"width", 0.0}, {"height", 1e12}};
    // The stored 0 and 1e12 survive the JSON round trip unchanged, while designSize clamps them.
    Json json = ProjectModel().toJson();
    json["landscapeResolution"] = stored;
    const ProjectPtr program = ProjectModel::fromJson(json);
    EXPECT_EQ(ScreenAdapter::designSize(*program, DesignOrientation::landscape), QSizeF(1, 16384));
    EXPECT_EQ(program->toJson()["landscapeResolution"], stored);
}

TEST(ScreenAdapter, ConstrainGeometry)
{
    const QSizeF canvas(1920, 1080);
    const struct
    {
        ComponentGeometry in;
        ComponentGeometry out;
    } cases[] = {
        {{{}, 10, 10, 5, 5, 0.3}, {{}, 10, 10, 24, 24, 0.3}},
        {{{}, 100, 0, 3000, 100, 0}, {{}, 0, 0, 1920, 100, 0}},
        {{{}, -50, -1, 100, 100, 1}, {{}, 0, 0, 100, 100, 1}},
        {{{}, 1900, 1000, 100, 100, 0}, {{}, 1820, 980, 100, 100, 0}},
        {{{}, 5, 5, 100, 5000, 2}, {{}, 5, 0, 100, 1080, 2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScreenAdapter::constrainGeometry(canvas, c.in), c.out)
            << c.in.x << "," << c.in.y << " " << c.in.width << "x" << c.in.height;
    // A canvas under the minimum keeps the minimum at the origin.
    EXPECT_EQ(ScreenAdapter::constrainGeometry({10, 10}, {{}, 5, 5, 50, 50, 0}),
              (ComponentGeometry{{}, 0, 0, 24, 24, 0}));
}

TEST(ScreenAdapter, Transforms)
{
    EXPECT_DOUBLE_EQ(ScreenAdapter::transformScale(QTransform()), 1.0);
    EXPECT_DOUBLE_EQ(ScreenAdapter::transformScale(QTransform::fromScale(2, 2)), 2.0);
    // A rotation alone reports 1, and 0.5 by 3 reports 3, so the larger axis scale is returned
    // whatever the rotation.
    EXPECT_DOUBLE_EQ(ScreenAdapter::transformScale(QTransform().rotate(37)), 1.0);
    EXPECT_DOUBLE_EQ(ScreenAdapter::transformScale(QTransform::fromScale(0.5, 3)), 3.0);

    // An 800 by 600 canvas that already fits is not enlarged. It is centred: (1920 - 800) / 2 =
    // 560 and (1080 - 600) / 2 = 240.
    const QTransform t = ScreenAdapter::initialCanvasTransform({800, 600}, {1920, 1080});
    EXPECT_DOUBLE_EQ(ScreenAdapter::transformScale(t), 1.0);
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(560, 240));
    EXPECT_EQ(t.map(QPointF(800, 600)), QPointF(1360, 840));

    // The scale stops at 0.1 here, so the 10000-wide scaled canvas overflows the viewport and its
    // offsets are negative.
    const QTransform big = ScreenAdapter::initialCanvasTransform({100000, 100000}, {1920, 1080});
    EXPECT_DOUBLE_EQ(ScreenAdapter::transformScale(big), 0.1);
    EXPECT_EQ(big.map(QPointF(0, 0)), QPointF((1920 - 10000) / 2.0, (1080 - 10000) / 2.0));

    // 1920 x 1080 in 1280 x 720 less the margin: (720 - 96) / 1080.
    const QTransform fit = ScreenAdapter::initialCanvasTransform({1920, 1080}, {1280, 720});
    // 624 / 1080 is about 0.578, so dx is about (1280 - 1109.3) / 2 = 85.3 and dy is the 48
    // margin.
    const double s = 624.0 / 1080.0;
    EXPECT_DOUBLE_EQ(fit.m11(), s);
    EXPECT_DOUBLE_EQ(fit.dx(), (1280 - 1920 * s) / 2);
    EXPECT_NEAR(fit.dy(), 48, 1e-9);
}

} // namespace
