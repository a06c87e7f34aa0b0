#pragma once

#include "widgets/effects/particle.h"
#include "widgets/effects/particle_sprites.h"

#include <QPointF>

#include <vector>

class QPainter;
class QPainterPath;
class QSizeF;
class QTransform;

namespace orv {

// Draws frames of one particle list. The list is fixed for the painter's life; a frame
// only computes each particle's position at time t and draws it.
//
// Where the painter only scales and moves the page (the usual case), each particle is
// blitted from a sprite rendered once at that device scale; a turned or sheared page,
// or a zoom whose sprites would take too much memory, is drawn with vectors.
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

private:
    void paintSprites(QPainter &painter, const QTransform &device, const QSizeF &size,
                      double seconds);
    void paintVectors(QPainter &painter, const QSizeF &size, double seconds) const;

    std::vector<Particle> m_particles;
    ParticleSprites m_sprites;
};

} // namespace orv
