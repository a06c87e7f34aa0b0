/*
 * Computes each particle's place from its seeds and the time, then draws it either from a
 * pre-rendered sprite or as vector shapes. paint() uses sprites when the painter's combined
 * transform only scales and moves with positive factors, and prepareSprites() builds or reuses
 * them at the capped scale. Any other transform goes through ParticleShape's vector drawing. Both
 * paths skip particles whose bounds miss the paint device. During a zoom, sprites are rebuilt only
 * after the new scale has held for kSettleFrames frames.
 */
#include "widgets/effects/effect_painter.h"

#include "widgets/effects/particle_shape.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

} // namespace

EffectPainter::EffectPainter(std::vector<Particle> particles) : m_particles(std::move(particles))
{
}

bool EffectPainter::twinkles(ParticleKind kind)
{
    return kind == ParticleKind::round || kind == ParticleKind::star;
}

EffectPainter::Placement EffectPainter::placementOf(const Particle &p, double t,
                                                    const QSizeF &size)
{
    Placement out;
    // Falling wraps around: a ySeed of 0.9 with speed 0.2 at t = 1 gives fmod(1.1, 1) = 0.1, back
    // near the top. The shift below catches a negative sum.
    double fall = std::fmod(p.ySeed + p.speed * t, 1.0);
    if (fall < 0)
        fall += 1.0;
    const double sway = std::sin(kTwoPi * (p.swayFrequency * t + p.phase)) * p.swayAmplitude;
    out.centre = QPointF((p.xSeed + sway) * size.width(), fall * size.height());
    // The twinkle spans 0.1 to 1, completes two cycles per second and is offset by each particle's
    // phase.
    out.twinkle = 0.55 + 0.45 * std::sin(kTwoPi * (p.phase + 2 * t));
    out.angle = kTwoPi * (p.spinPhase + p.spinSpeed * t);
    return out;
}

QPainterPath EffectPainter::starPath(const QPointF &centre, double radius)
{
    const auto v = ParticleShape::starVertices(centre, radius);
    QPainterPath path(v[0]);
    for (std::size_t k = 1; k < v.size(); ++k)
        path.lineTo(v[k]);
    path.closeSubpath();
    return path;
}

void EffectPainter::paint(QPainter &painter, const QSizeF &size, double t)
{
    if (m_particles.empty() || !(size.width() > 0) || !(size.height() > 0))
        return;
    painter.save();
    painter.setClipRect(QRectF(QPointF(), size), Qt::IntersectClip);
    const QTransform device = painter.combinedTransform();
    if (prepareSprites(device))
        paintSprites(painter, device, size, t);
    else
        paintVectors(painter, device, size, t);
    painter.restore();
}

bool EffectPainter::prepareSprites(const QTransform &device)
{
    // Rotation, shear, projection or a mirrored or zero axis cannot be drawn with axis-aligned
    // sprites.
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false;
    const double sx = std::min(device.m11(), kMaxSpriteScale);
    const double sy = std::min(device.m22(), kMaxSpriteScale);
    // Sprites were already built for this exact scale, so whether they fit decides the path.
    if (m_sprites.isBuiltFor(sx, sy))
        return m_sprites.fits();
    // Current sprites are unusable, so there is nothing to stretch and they are built at once.
    if (!m_sprites.fits()) {
        m_sprites.build(m_particles, sx, sy);
        return m_sprites.fits();
    }
    // The scale changes on every frame of a zoom: keep drawing the sprites at hand,
    // scaled, and render new ones once the scale has held for a few frames.
    if (qFuzzyCompare(sx, m_pendingScale.width()) && qFuzzyCompare(sy, m_pendingScale.height())) {
        ++m_pendingFrames;
    } else {
        m_pendingScale = QSizeF(sx, sy);
        m_pendingFrames = 1;
    }
    // Example: a zoom settles at scale 1.5. Frames 1 to 5 at 1.5 stretch the old sprites, and the
    // sixth builds new ones. If those do not fit, that frame is drawn with vectors.
    if (m_pendingFrames >= kSettleFrames) {
        m_sprites.build(m_particles, sx, sy);
        if (!m_sprites.fits())
            return false;
    }
    return true;
}

bool EffectPainter::isOutside(const QPainter &painter, const QTransform &device,
                              const Particle &particle, const QPointF &at)
{
    const QPaintDevice *target = painter.device();
    // Without a known device size nothing is culled.
    if (!target || target->width() <= 0 || target->height() <= 0)
        return false;
    // Uses bounds that hold at any rotation, mapped to device pixels, so the test does not depend
    // on the particle's current angle.
    const QRectF reach = device.mapRect(ParticleShape::boundsAtAnyTurn(particle).translated(at));
    return !reach.intersects(QRectF(0, 0, target->width(), target->height()));
}

void EffectPainter::paintSprites(QPainter &painter, const QTransform &device,
                                 const QSizeF &size, double t)
{
    const double opacity = painter.opacity();
    // Sprites made for another scale (during a zoom, or beyond the largest sprite scale)
    // are stretched by what remains.
    const double rx = device.m11() / m_sprites.scale().width();
    const double ry = device.m22() / m_sprites.scale().height();
    const bool exact = qFuzzyCompare(rx, 1.0) && qFuzzyCompare(ry, 1.0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Sprites are placed in device pixels, so the world transform is cleared and each particle's
    // centre is mapped through `device` by hand.
    painter.resetTransform();
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        const Particle &p = m_particles[i];
        const Placement at = placementOf(p, t, size);
        if (isOutside(painter, device, p, at.centre))
            continue;
        const QPointF d = device.map(at.centre);
        const ParticleSprites::Sprite &s = m_sprites.at(i);
        // Opacity is set anew for each particle, so the painter's starting opacity is kept in
        // `opacity`. Round and star particles multiply it by the twinkle.
        painter.setOpacity(twinkles(p.kind) ? opacity * at.twinkle : opacity);
        if (p.kind == ParticleKind::rect) {
            // Turned rectangles are smoothed by filtering; their sprites have a
            // transparent rim for it.
            painter.setWorldTransform(
                QTransform::fromTranslate(d.x(), d.y()).scale(rx, ry).rotateRadians(at.angle));
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QPointF(-s.anchor), s.image);
            continue;
        }
        // Unfiltered blits take the raster engine's direct paths; filtering would not.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (exact) {
            painter.setWorldTransform(QTransform());
            // At scale 1 the position is rounded to whole pixels so the blit stays unscaled.
            // Subtracting s.anchor puts the sprite's anchor point on the particle.
            painter.drawImage(QPoint(int(std::lround(d.x())), int(std::lround(d.y()))) - s.anchor,
                              s.image);
        } else {
            painter.setWorldTransform(QTransform::fromTranslate(d.x(), d.y()).scale(rx, ry));
            painter.drawImage(QPointF(-s.anchor), s.image);
        }
    }
}

void EffectPainter::paintVectors(QPainter &painter, const QTransform &device,
                                 const QSizeF &size, double t) const
{
    // Vectors are drawn in page units under the painter's own transform, with antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Particle &p : m_particles) {
        const Placement at = placementOf(p, t, size);
        if (isOutside(painter, device, p, at.centre))
            continue;
        ParticleShape::draw(painter, p, at.centre, at.angle,
                            twinkles(p.kind) ? at.twinkle : 1.0);
    }
}

} // namespace orv
