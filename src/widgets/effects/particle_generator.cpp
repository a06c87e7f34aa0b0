/*
 * Turns a page effect and intensity into a list of particles. A per-effect recipe fixes the kind,
 * the count formula, the palette and a range for each random field. generate() draws each field
 * uniformly from its range using the caller's random source, in a fixed order, so a seeded source
 * reproduces the same particles. Fields with an empty range stay 0, and only spinning recipes get
 * spin values.
 */
#include "widgets/effects/particle_generator.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

namespace {

// A half-open range [lo, hi); an empty one marks a value the kind does not use.
struct Span
{
    double lo = 0;
    double hi = 0;
    // Only {0, 0} counts as unused. A range such as {-1.2, 1.2} is used.
    bool used() const { return lo != 0 || hi != 0; }
};

struct Recipe
{
    // The count is perStep * intensity + base: rain at intensity 3 gives 10 * 3 + 55 = 85.
    int perStep = 0; // particles per intensity step
    int base = 0;
    ParticleKind kind = ParticleKind::line;
    std::vector<QRgb> palette;
    // The spans are listed in the aggregate order (length, strokeWidth, radius, speed,
    // swayAmplitude, swayFrequency, spinSpeed, alpha), so each {} in a recipe leaves that field at
    // 0.
    Span length, strokeWidth, radius, speed, swayAmplitude, swayFrequency, spinSpeed, alpha;
    bool spins = false;
};

const Recipe &recipeFor(PageEffectType effect)
{
    static const Recipe none{};
    // Rain is lines sized by length and stroke width. Snow and stars use radius. Red packets and
    // confetti are spinning rectangles sized by length.
    static const Recipe rain{10, 55, ParticleKind::line, {0xFF8FBBFF, 0xFFA9CCFF, 0xFF6E9EE8},
                             {45, 110}, {1, 2.2}, {}, {0.5, 0.9}, {0.003, 0.010}, {1, 3},
                             {}, {0.3, 0.6}, false};
    static const Recipe snow{6, 16, ParticleKind::round, {0xFFFFFFFF, 0xFFEAF6FF},
                             {}, {}, {2.5, 7}, {0.05, 0.14}, {0.015, 0.045}, {0.4, 1.1},
                             {}, {0.5, 0.95}, false};
    static const Recipe redPacket{2, 6, ParticleKind::rect,
                                  {0xFFE53935, 0xFFC62828, 0xFFD32F2F},
                                  {26, 46}, {}, {}, {0.08, 0.18}, {0.008, 0.026}, {0.7, 1.5},
                                  {-1.2, 1.2}, {0.85, 1.0}, true};
    static const Recipe star{3, 10, ParticleKind::star, {0xFFFFD54F, 0xFFFFF59D, 0xFFFFFFFF},
                             {}, {}, {5, 14}, {0.03, 0.10}, {0.012, 0.040}, {0.5, 1.3},
                             {}, {0.65, 1.0}, false};
    static const Recipe confetti{7, 16, ParticleKind::rect,
                                 {0xFFFF5252, 0xFFFFB300, 0xFF66BB6A, 0xFF42A5F5, 0xFFAB47BC,
                                  0xFFFF7043},
                                 {8, 18}, {}, {}, {0.10, 0.28}, {0.015, 0.050}, {0.8, 2.0},
                                 {-3, 3}, {0.8, 1.0}, true};
    switch (effect) {
    case PageEffectType::none: return none;
    case PageEffectType::rain: return rain;
    case PageEffectType::snow: return snow;
    case PageEffectType::redPacket: return redPacket;
    case PageEffectType::star: return star;
    case PageEffectType::confetti: return confetti;
    }
    // Reached only for a value outside the listed enumerators.
    return none;
}

} // namespace

int ParticleGenerator::count(PageEffectType effect, int intensity)
{
    const Recipe &r = recipeFor(effect);
    // The none recipe has an empty palette, so it yields no particles and the palette is never
    // indexed while empty.
    if (r.palette.empty())
        return 0;
    // 64-bit so that an absurd intensity cannot overflow; negative counts mean none.
    const long long n = static_cast<long long>(r.perStep) * intensity + r.base;
    return static_cast<int>(std::clamp<long long>(n, 0, std::numeric_limits<int>::max()));
}

std::vector<QRgb> ParticleGenerator::palette(PageEffectType effect)
{
    return recipeFor(effect).palette;
}

std::vector<Particle> ParticleGenerator::generate(PageEffectType effect, int intensity,
                                                  QRandomGenerator &random)
{
    const Recipe &r = recipeFor(effect);
    const int n = count(effect, intensity);
    std::vector<Particle> particles;
    particles.reserve(std::size_t(n));
    const auto draw = [&random](const Span &s) {
        // generateDouble() lies in [0, 1), so the result lies in [lo, hi).
        return s.used() ? s.lo + (s.hi - s.lo) * random.generateDouble() : 0.0;
    };
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.kind = r.kind;
        p.xSeed = random.generateDouble();
        p.ySeed = random.generateDouble();
        // bounded(n) picks an index in [0, n).
        const QRgb base = r.palette[random.bounded(quint32(r.palette.size()))];
        p.length = draw(r.length);
        p.strokeWidth = draw(r.strokeWidth);
        p.radius = draw(r.radius);
        p.speed = draw(r.speed);
        p.swayAmplitude = draw(r.swayAmplitude);
        p.swayFrequency = draw(r.swayFrequency);
        p.phase = random.generateDouble();
        if (r.spins) {
            p.spinPhase = random.generateDouble();
            p.spinSpeed = draw(r.spinSpeed);
        }
        // Snow alpha lies in [0.5, 0.95): 0.5 becomes lround(127.5) = 128.
        p.colour = withAlpha(base, draw(r.alpha));
        particles.push_back(p);
    }
    return particles;
}

QRgb withAlpha(QRgb colour, double alpha)
{
    const int a = int(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    // Keeps the RGB bits and replaces the top byte with the new alpha, so the input's alpha is
    // discarded.
    return (colour & 0x00FFFFFFu) | (QRgb(a) << 24);
}

} // namespace orv
