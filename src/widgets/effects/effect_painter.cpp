#include "widgets/effects/effect_painter.h"

#include "widgets/effects/particle_shape.h"

#include <QPainter>
#include <QPainterPath>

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
    double fall = std::fmod(p.ySeed + p.speed * t, 1.0);
    if (fall < 0)
        fall += 1.0;
    const double sway = std::sin(kTwoPi * (p.swayFrequency * t + p.phase)) * p.swayAmplitude;
    out.centre = QPointF((p.xSeed + sway) * size.width(), fall * size.height());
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
    const bool scaleOnly = device.type() <= QTransform::TxScale && device.m11() > 0 &&
                           device.m22() > 0;
    if (scaleOnly && !m_sprites.isBuiltFor(device.m11(), device.m22()))
        m_sprites.build(m_particles, device.m11(), device.m22());
    if (scaleOnly && m_sprites.fits())
        paintSprites(painter, device, size, t);
    else
        paintVectors(painter, size, t);
    painter.restore();
}

void EffectPainter::paintSprites(QPainter &painter, const QTransform &device,
                                 const QSizeF &size, double t)
{
    const double opacity = painter.opacity();
    // Blits need no antialiasing; turned rectangles are smoothed by filtering, their
    // sprites having a transparent rim.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.resetTransform();
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        const Particle &p = m_particles[i];
        const Placement at = placementOf(p, t, size);
        const QPointF d = device.map(at.centre);
        const ParticleSprites::Sprite &s = m_sprites.at(i);
        if (p.kind == ParticleKind::rect) {
            painter.setWorldTransform(
                QTransform::fromTranslate(d.x(), d.y()).rotateRadians(at.angle));
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(-s.anchor, s.image);
            continue;
        }
        // Whole-pixel blits take the raster engine's direct path; filtering would not.
        painter.setWorldTransform(QTransform());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setOpacity(twinkles(p.kind) ? opacity * at.twinkle : opacity);
        painter.drawImage(QPoint(int(std::lround(d.x())), int(std::lround(d.y()))) - s.anchor,
                          s.image);
    }
}

void EffectPainter::paintVectors(QPainter &painter, const QSizeF &size, double t) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Particle &p : m_particles) {
        const Placement at = placementOf(p, t, size);
        ParticleShape::draw(painter, p, at.centre, at.angle,
                            twinkles(p.kind) ? at.twinkle : 1.0);
    }
}

} // namespace orv
