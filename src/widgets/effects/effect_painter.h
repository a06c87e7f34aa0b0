#pragma once

#include "widgets/effects/particle.h"
#include "widgets/effects/particle_sprites.h"

#include <QPointF>
#include <QSizeF>

#include <vector>

class QPainter;
class QPainterPath;
class QTransform;

namespace orv {

// Draws frames of one particle list. The list is fixed for the painter's life; a frame
// only computes each particle's position at time t and draws it.
//
// Where the painter only scales and moves the page (the usual case), each particle is
// blitted from a sprite rendered once at that device scale; a turned or sheared page is
// drawn with vectors. Particles outside the paint device are skipped either way.
class EffectPainter
{
public:
    // Where a particle stands at a moment: centre (px), twinkle factor (0.1..1) and
    // rotation (radians, rectangles only).
    struct Placement
    {
        QPointF centre;
        double twinkle = 1;
        double angle = 0;
    };

    explicit EffectPainter(std::vector<Particle> particles);

    const std::vector<Particle> &particles() const { return m_particles; }

    // One frame at `seconds` into the 60-second cycle, over a box of `size` at (0, 0),
    // later particles over earlier ones. Draws nothing for an empty list or box.
    void paint(QPainter &painter, const QSizeF &size, double seconds);

    static Placement placementOf(const Particle &particle, double seconds, const QSizeF &size);
    // Closed outline of a five-pointed star, first point straight up.
    static QPainterPath starPath(const QPointF &centre, double radius);
    // Whether the kind's alpha follows the twinkle.
    static bool twinkles(ParticleKind kind);

    // The sprites in use (tests).
    const ParticleSprites &sprites() const { return m_sprites; }

    // Sprites are rendered at most at this scale; a closer zoom stretches them, which
    // keeps their memory and rendering time bounded.
    static constexpr double kMaxSpriteScale = 2.0;
    // Paints at one new scale before sprites are rendered for it.
    static constexpr int kSettleFrames = 6;

private:
    // Whether this frame can be blitted from sprites; renders them when needed.
    bool prepareSprites(const QTransform &device);
    void paintSprites(QPainter &painter, const QTransform &device, const QSizeF &size,
                      double seconds);
    void paintVectors(QPainter &painter, const QTransform &device, const QSizeF &size,
                      double seconds) const;
    // Whether a particle at `at` lies wholly outside the paint device (a zoomed view
    // shows part of the page); such particles are skipped.
    static bool isOutside(const QPainter &painter, const QTransform &device,
                          const Particle &particle, const QPointF &at);

    std::vector<Particle> m_particles;
    ParticleSprites m_sprites;
    QSizeF m_pendingScale;
    int m_pendingFrames = 0;
};

} // namespace orv
