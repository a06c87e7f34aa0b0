#pragma once

#include "models/enums/model_enums.h"
#include "widgets/effects/particle.h"

#include <vector>

class QRandomGenerator;

namespace orv {

// Makes the particles of a page effect at an intensity.
class ParticleGenerator
{
public:
    // How many particles an effect has at an intensity (never below 0).
    static int count(PageEffectType effect, int intensity);
    // The palette the effect's colours are drawn from (opaque ARGB).
    static std::vector<QRgb> palette(PageEffectType effect);
    // A particle list drawn from `random`; the caller decides how it is seeded.
    static std::vector<Particle> generate(PageEffectType effect, int intensity,
                                          QRandomGenerator &random);
};

// `colour` with its alpha replaced by `alpha` (0..1, clamped), rounded to 0..255.
QRgb withAlpha(QRgb colour, double alpha);

} // namespace orv
