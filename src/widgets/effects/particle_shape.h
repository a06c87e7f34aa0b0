#pragma once

#include "widgets/effects/particle.h"

#include <QPointF>
#include <QRectF>

#include <array>

class QPainter;

namespace orv {

// The outline of each particle kind, drawn as vectors. Used for the sprites and for
// views whose transform turns or shears the page.
class ParticleShape
{
public:
    static constexpr int kStarPoints = 10;
    using StarVertices = std::array<QPointF, kStarPoints>;

    // Draws `particle` anchored at `at` (the line's start, else the centre), turned by
    // `angle` radians (rectangles), its colour's alpha multiplied by `alphaFactor`.
    // Sets the pen and brush it needs; antialiasing is the caller's choice.
    static void draw(QPainter &painter, const Particle &particle, const QPointF &at,
                     double angle, double alphaFactor);
    // Where a rain stroke anchored at (0, 0) ends: it slants down to the left.
    static QPointF lineEnd(const Particle &particle);
    // What draw covers around an anchor at (0, 0), unturned, antialiasing included.
    static QRectF bounds(const Particle &particle);
    // What draw covers at whatever turn.
    static QRectF boundsAtAnyTurn(const Particle &particle);
    // Ten vertices at k x 36 deg - 90 deg (k = 0..9): outer radius on even k, 0.45 of it
    // on odd k; the first points straight up.
    static StarVertices starVertices(const QPointF &centre, double radius);

private:
    static void drawWhole(QPainter &painter, const Particle &particle, const QPointF &at,
                          double angle, double alphaFactor);
};

} // namespace orv
