#pragma once

#include "widgets/effects/particle.h"

#include <QImage>
#include <QPoint>
#include <QSizeF>

#include <vector>

namespace orv {

// Pre-rendered images of a particle list at one device scale, so that a frame blits
// images instead of rasterising antialiased outlines (the costly part of a frame).
class ParticleSprites
{
public:
    struct Sprite
    {
        QImage image;
        QPoint anchor; // where the particle's anchor lies in the image, device pixels
    };

    // Memory that the sprites of one list may take at most; beyond it the caller draws
    // vectors. Rain at its highest intensity takes about 9 MB at scale 2.
    static constexpr qint64 kMaxBytes = 32ll * 1024 * 1024;

    // Renders the sprites of `particles` at scale (sx, sy), unless they would exceed
    // kMaxBytes; then none are kept and fits() is false until the next build.
    void build(const std::vector<Particle> &particles, double sx, double sy);
    bool isBuiltFor(double sx, double sy) const;
    bool fits() const { return m_fits; }
    // The scale of the last build.
    QSizeF scale() const { return QSizeF(m_sx, m_sy); }
    const Sprite &at(std::size_t index) const { return m_sprites[index]; }

private:
    std::vector<Sprite> m_sprites;
    bool m_built = false;
    bool m_fits = false;
    double m_sx = 0;
    double m_sy = 0;
};

} // namespace orv
