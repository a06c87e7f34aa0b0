#include "widgets/effects/effect_painter.h"
#include "widgets/effects/particle_generator.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>

using namespace orv;

namespace {

const QSizeF kPage(400, 300);
const PageEffectType kEffects[] = {PageEffectType::rain, PageEffectType::snow,
                                   PageEffectType::redPacket, PageEffectType::star,
                                   PageEffectType::confetti};

Particle snowflake(double x, double y, double radius = 6)
{
    Particle p;
    p.kind = ParticleKind::round;
    p.xSeed = x;
    p.ySeed = y;
    p.radius = radius;
    p.colour = 0xFFFFFFFF;
    return p;
}

// Paints one frame on a transparent image of the page's size; `device` is the painter's
// transform (page to image pixels).
QImage frame(EffectPainter &painter, double t, const QTransform &device = {},
             QSize imageSize = kPage.toSize())
{
    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setTransform(device);
    painter.paint(p, kPage, t);
    return image;
}

int alphaAt(const QImage &image, QPointF at)
{
    return qAlpha(image.pixel(at.toPoint()));
}

// Strongest alpha in the 3x3 pixels around a point: sprites sit on whole pixels, so a
// thin stroke may land half a pixel beside its exact place.
int alphaNear(const QImage &image, QPointF at)
{
    int best = 0;
    const int cx = int(std::floor(at.x())), cy = int(std::floor(at.y()));
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
            if (image.valid(x, y))
                best = std::max(best, qAlpha(image.pixel(x, y)));
    return best;
}

int inkedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

// A transform that only scales, yet counts as a shear, so the painter takes its vector path.
const QTransform kNearlyIdentity(1, 1e-9, 0, 1, 0, 0);

TEST(PageEffectPainter, PlacementFollowsFallSwayAndSpin)
{
    Particle p;
    p.xSeed = 0.5;
    p.ySeed = 0.9;
    p.speed = 0.25;
    p.swayAmplitude = 0.01;
    p.swayFrequency = 0.25;
    p.spinPhase = 0.25;
    p.spinSpeed = -0.5;

    const auto start = EffectPainter::placementOf(p, 0, kPage);
    EXPECT_DOUBLE_EQ(start.centre.x(), 200);
    EXPECT_DOUBLE_EQ(start.centre.y(), 270);
    EXPECT_NEAR(start.angle, M_PI / 2, 1e-12);

    // One second later: sin(2pi * 0.25) = 1 sways right by 1% of the width; the fall
    // passed the bottom, so the particle re-entered from the top at the same x seed.
    const auto later = EffectPainter::placementOf(p, 1, kPage);
    EXPECT_NEAR(later.centre.x(), (0.5 + 0.01) * 400, 1e-9);
    EXPECT_NEAR(later.centre.y(), 0.15 * 300, 1e-9);
    // A negative spin speed turns the other way.
    EXPECT_NEAR(later.angle, 2 * M_PI * (0.25 - 0.5), 1e-12);

    // At the end of the 60-second cycle the particle is back at its start.
    const auto wrapped = EffectPainter::placementOf(p, 60, kPage);
    EXPECT_NEAR(wrapped.centre.y(), start.centre.y(), 1e-9);
    EXPECT_NEAR(wrapped.centre.x(), start.centre.x(), 1e-9);
}

TEST(PageEffectPainter, TwinkleRunsBetweenOneTenthAndOneTwicePerSecond)
{
    Particle p;
    p.phase = 0;
    EXPECT_NEAR(EffectPainter::placementOf(p, 0.125, kPage).twinkle, 1.0, 1e-12);
    EXPECT_NEAR(EffectPainter::placementOf(p, 0.375, kPage).twinkle, 0.1, 1e-12);
    EXPECT_NEAR(EffectPainter::placementOf(p, 0.625, kPage).twinkle, 1.0, 1e-12);
}

TEST(PageEffectPainter, StarOutlineHasTenPointsFirstStraightUp)
{
    const QPainterPath star = EffectPainter::starPath(QPointF(50, 50), 10);
    ASSERT_EQ(star.elementCount(), 11); // ten vertices and the closing line
    EXPECT_NEAR(star.elementAt(0).x, 50, 1e-9);
    EXPECT_NEAR(star.elementAt(0).y, 40, 1e-9);
    // Odd vertices lie at 0.45 of the outer radius.
    const QPointF inner(star.elementAt(1).x - 50, star.elementAt(1).y - 50);
    EXPECT_NEAR(std::hypot(inner.x(), inner.y()), 4.5, 1e-9);
    EXPECT_TRUE(star.contains(QPointF(50, 50)));
    EXPECT_FALSE(star.contains(QPointF(58, 42))); // between two points
}

TEST(PageEffectPainter, NothingIsDrawnForEmptyListOrBox)
{
    EffectPainter empty({});
    EXPECT_EQ(inkedPixels(frame(empty, 1)), 0);

    EffectPainter one({snowflake(0.5, 0.5)});
    for (QSizeF size : {QSizeF(0, 0), QSizeF(0, 300), QSizeF(400, -1)}) {
        QImage image(kPage.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        one.paint(p, size, 1);
        p.end();
        EXPECT_EQ(inkedPixels(image), 0);
    }
}

TEST(PageEffectPainter, EveryParticleOfEveryEffectIsDrawnWhereItStands)
{
    for (PageEffectType effect : kEffects) {
        SCOPED_TRACE(enumName(effect).toStdString());
        QRandomGenerator random(3);
        EffectPainter painter(ParticleGenerator::generate(effect, 1, random));
        const double t = 7.3;
        const QImage image = frame(painter, t);
        for (const Particle &p : painter.particles()) {
            QPointF at = EffectPainter::placementOf(p, t, kPage).centre;
            if (p.kind == ParticleKind::line)
                at += QPointF(-0.45 * p.length / 2, p.length / 2); // the stroke's middle
            if (!QRectF(1, 1, kPage.width() - 2, kPage.height() - 2).contains(at))
                continue;
            EXPECT_GT(alphaNear(image, at), 0) << "particle at " << at.x() << "," << at.y();
        }
    }
}

TEST(PageEffectPainter, TwinkleScalesTheAlphaOfSnowAndStars)
{
    Particle flake = snowflake(0.5, 0.5, 7);
    flake.colour = withAlpha(0xFFFFFFFF, 0.8);
    EffectPainter painter({flake});
    const QPointF centre(200, 150);
    // Twinkle is 1 at t = 0.125 and 0.1 at t = 0.375.
    EXPECT_NEAR(alphaAt(frame(painter, 0.125), centre), 204, 3);
    EXPECT_NEAR(alphaAt(frame(painter, 0.375), centre), 20, 3);
}

TEST(PageEffectPainter, RectangleTurnsWithItsSpin)
{
    Particle packet;
    packet.kind = ParticleKind::rect;
    packet.xSeed = 0.5;
    packet.ySeed = 0.5;
    packet.length = 40; // 40 wide, 54 high
    packet.spinSpeed = 0.25;
    packet.colour = 0xFFE53935;
    EffectPainter painter({packet});
    const QPointF c(200, 150);
    const QImage upright = frame(painter, 0);
    EXPECT_EQ(alphaAt(upright, c + QPointF(0, 24)), 255);
    EXPECT_EQ(alphaAt(upright, c + QPointF(24, 0)), 0);
    // A quarter turn later it lies on its side.
    const QImage turned = frame(painter, 1);
    EXPECT_EQ(alphaAt(turned, c + QPointF(24, 0)), 255);
    EXPECT_EQ(alphaAt(turned, c + QPointF(0, 24)), 0);
}

// Largest alpha difference between two images over cells of 8x8 pixels: whole-pixel
// placement shifts edges by up to half a pixel, so single pixels may differ while every
// region carries the same ink.
int coarseDifference(const QImage &one, const QImage &other)
{
    const QSize cells = one.size() / 8;
    const QImage a = one.scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = other.scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            worst = std::max(worst, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return worst;
}

QImage frameAtScale(EffectPainter &painter, double t, double scale, bool vectors = false)
{
    const QTransform device = QTransform::fromScale(scale, scale);
    return frame(painter, t, vectors ? kNearlyIdentity * device : device,
                 (kPage * scale).toSize());
}

// The blitted sprites and the vector outlines must give the same picture.
TEST(PageEffectPainter, SpritesMatchVectorDrawing)
{
    for (PageEffectType effect : kEffects) {
        for (double scale : {1.0, 0.5}) {
            SCOPED_TRACE(enumName(effect).toStdString() + " at " + std::to_string(scale));
            QRandomGenerator random(11);
            EffectPainter painter(ParticleGenerator::generate(effect, 5, random));
            const QImage sprites = frameAtScale(painter, 4.2, scale);
            const QImage vectors = frameAtScale(painter, 4.2, scale, true);
            EXPECT_LE(coarseDifference(sprites, vectors), 24);
            EXPECT_NEAR(inkedPixels(sprites), inkedPixels(vectors), inkedPixels(vectors) * 0.15);
        }
    }
}

// During a zoom the scale changes every frame; rendering sprites for each would stall it.
TEST(PageEffectPainter, ZoomKeepsItsSpritesUntilTheScaleHolds)
{
    QRandomGenerator random(13);
    EffectPainter painter(ParticleGenerator::generate(PageEffectType::star, 10, random));
    frameAtScale(painter, 1, 1.0);
    ASSERT_EQ(painter.sprites().scale(), QSizeF(1, 1));
    for (double zoom : {1.1, 1.2, 1.3, 1.4, 1.5}) {
        SCOPED_TRACE(zoom);
        const QImage stretched = frameAtScale(painter, 1, zoom);
        EXPECT_EQ(painter.sprites().scale(), QSizeF(1, 1));
        EXPECT_LE(coarseDifference(stretched, frameAtScale(painter, 1, zoom, true)), 40);
    }
    for (int i = 1; i < EffectPainter::kSettleFrames; ++i)
        frameAtScale(painter, 1, 1.5);
    EXPECT_EQ(painter.sprites().scale(), QSizeF(1.5, 1.5));

    // Closer than the largest sprite scale the sprites stay at it and are stretched.
    for (int i = 0; i < EffectPainter::kSettleFrames; ++i)
        frameAtScale(painter, 1, 3);
    EXPECT_EQ(painter.sprites().scale(), QSizeF(2, 2));
}

// An editor zoomed in shows part of the page, drawn from stretched sprites.
TEST(PageEffectPainter, ZoomedViewShowsItsPartOfTheFrame)
{
    for (double zoom : {4.0, 8.0}) {
        SCOPED_TRACE(zoom);
        QRandomGenerator random(21);
        EffectPainter painter(ParticleGenerator::generate(PageEffectType::rain, 10, random));
        const QPointF origin(100, 75);
        QTransform device = QTransform::fromScale(zoom, zoom);
        device.translate(-origin.x(), -origin.y());
        const double t = 2.5;
        const QImage image = frame(painter, t, device, QSize(400, 300));
        int checked = 0;
        for (const Particle &p : painter.particles()) {
            const QPointF start = EffectPainter::placementOf(p, t, kPage).centre;
            const QPointF mid = start + QPointF(-0.45 * p.length / 2, p.length / 2);
            const QPointF onDevice = device.map(mid);
            if (!QRectF(2, 2, 396, 296).contains(onDevice))
                continue;
            ++checked;
            EXPECT_GT(alphaNear(image, onDevice), 0);
        }
        EXPECT_GT(checked, 0);
    }
}

TEST(PageEffectPainter, StaysInsideThePageAndHonoursPainterOpacity)
{
    // A flake half outside the right edge is cut at the page's border.
    EffectPainter edge({snowflake(0.999, 0.5, 7)});
    QImage wide(500, 300, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::transparent);
    {
        QPainter p(&wide);
        edge.paint(p, kPage, 0.125);
    }
    EXPECT_GT(qAlpha(wide.pixel(398, 150)), 0);
    EXPECT_EQ(qAlpha(wide.pixel(402, 150)), 0);

    EffectPainter one({snowflake(0.5, 0.5, 7)});
    QImage image(kPage.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setOpacity(0.5);
        one.paint(p, kPage, 0.125);
    }
    EXPECT_NEAR(qAlpha(image.pixel(200, 150)), 128, 3);
}

} // namespace
