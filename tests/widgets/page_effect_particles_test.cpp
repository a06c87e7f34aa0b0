/*
 * Tests ParticleGenerator: how many particles each page effect gets at a given intensity, the
 * range of every drawn value per effect, palette coverage, how results depend on the
 * QRandomGenerator passed in, and withAlpha. Each test seeds its own generator so results repeat
 * from run to run. A call to generate draws from the generator it is given, so later calls on the
 * same generator get new values.
 */
#include "widgets/effects/particle_generator.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

using namespace orv;

namespace {

// Expected list sizes for one effect at intensity 1 and at intensity 10.
struct CountCase
{
    PageEffectType effect;
    int atOne;
    int atTen;
};

TEST(PageEffectParticles, CountsAtLowestAndHighestIntensity)
{
    const CountCase cases[] = {
        {PageEffectType::none, 0, 0},     {PageEffectType::rain, 65, 155},
        {PageEffectType::snow, 22, 76},   {PageEffectType::redPacket, 8, 26},
        {PageEffectType::star, 13, 40},   {PageEffectType::confetti, 23, 86},
    };
    // One generator serves every case, and sizes are compared exactly, so a count must come from
    // the effect and intensity alone, whatever was drawn before.
    QRandomGenerator random(1);
    for (const CountCase &c : cases) {
        // Puts the effect's name into any failure message.
        SCOPED_TRACE(enumName(c.effect).toStdString());
        EXPECT_EQ(ParticleGenerator::generate(c.effect, 1, random).size(), std::size_t(c.atOne));
        EXPECT_EQ(ParticleGenerator::generate(c.effect, 10, random).size(), std::size_t(c.atTen));
    }
}

TEST(PageEffectParticles, IntensityIsUsedUnchangedButCountNeverNegative)
{
    // Intensity is not clamped to 1..10. Rain grows by 10 per step (65 at 1, 155 at 10), so 0
    // gives 55. Snow grows by 6 per step (22 at 1, 76 at 10), so 11 gives 82.
    EXPECT_EQ(ParticleGenerator::count(PageEffectType::rain, 0), 55);
    EXPECT_EQ(ParticleGenerator::count(PageEffectType::snow, 11), 82);
    // A negative result is floored at 0.
    EXPECT_EQ(ParticleGenerator::count(PageEffectType::redPacket, -3), 0);
    EXPECT_EQ(ParticleGenerator::count(PageEffectType::confetti, -100), 0);
    // The none effect yields no particles at any intensity.
    EXPECT_EQ(ParticleGenerator::count(PageEffectType::none, 5), 0);
}

// A half-open range [lo, hi); both bounds 0 means the value must be exactly 0.
struct Span
{
    double lo = 0;
    double hi = 0;
};

// The generation rules per effect; empty spans are values the kind leaves at 0.
struct RuleCase
{
    PageEffectType effect;
    ParticleKind kind;
    // One span per particle value; an empty span means this kind leaves the value at 0.
    Span length, stroke, radius, speed, swayAmp, swayFreq, spin, alpha;
    // When false, spinPhase and spinSpeed must both stay exactly 0.
    bool spins;
};

void expectIn(double value, Span s, const char *what)
{
    // {0, 0} is the "must be 0" marker, so a real range can never be written as lo 0 and hi 0.
    if (s.lo == 0 && s.hi == 0) {
        EXPECT_EQ(value, 0) << what;
        return;
    }
    EXPECT_GE(value, s.lo) << what;
    // The upper bound is exclusive.
    EXPECT_LT(value, s.hi) << what;
}

TEST(PageEffectParticles, EveryValueWithinItsEffectsRange)
{
    const RuleCase cases[] = {
        {PageEffectType::rain, ParticleKind::line, {45, 110}, {1, 2.2}, {}, {0.5, 0.9},
         {0.003, 0.010}, {1, 3}, {}, {0.3, 0.6}, false},
        {PageEffectType::snow, ParticleKind::round, {}, {}, {2.5, 7}, {0.05, 0.14},
         {0.015, 0.045}, {0.4, 1.1}, {}, {0.5, 0.95}, false},
        {PageEffectType::redPacket, ParticleKind::rect, {26, 46}, {}, {}, {0.08, 0.18},
         {0.008, 0.026}, {0.7, 1.5}, {-1.2, 1.2}, {0.85, 1.0}, true},
        {PageEffectType::star, ParticleKind::star, {}, {}, {5, 14}, {0.03, 0.10},
         {0.012, 0.040}, {0.5, 1.3}, {}, {0.65, 1.0}, false},
        {PageEffectType::confetti, ParticleKind::rect, {8, 18}, {}, {}, {0.10, 0.28},
         {0.015, 0.050}, {0.8, 2.0}, {-3, 3}, {0.8, 1.0}, true},
    };
    QRandomGenerator random(42);
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(enumName(c.effect).toStdString());
        // The effect's colours, which are compared with alpha forced to 0xFF, so entries are
        // expected to be opaque.
        const auto palette = ParticleGenerator::palette(c.effect);
        std::vector<QRgb> coloursSeen;
        // Intensity 10 gives the longest list, long enough for the palette coverage check below.
        for (const Particle &p : ParticleGenerator::generate(c.effect, 10, random)) {
            EXPECT_EQ(p.kind, c.kind);
            expectIn(p.xSeed, {0, 1}, "x seed");
            expectIn(p.ySeed, {0, 1}, "y seed");
            expectIn(p.length, c.length, "length");
            expectIn(p.strokeWidth, c.stroke, "stroke width");
            expectIn(p.radius, c.radius, "radius");
            expectIn(p.speed, c.speed, "speed");
            expectIn(p.swayAmplitude, c.swayAmp, "sway amplitude");
            expectIn(p.swayFrequency, c.swayFreq, "sway frequency");
            expectIn(p.phase, {0, 1}, "phase");
            if (c.spins) {
                expectIn(p.spinPhase, {0, 1}, "spin phase");
                expectIn(p.spinSpeed, c.spin, "spin speed");
            } else {
                EXPECT_EQ(p.spinPhase, 0);
                EXPECT_EQ(p.spinSpeed, 0);
            }
            // Colour: a palette entry with the particle's own alpha (the upper bound
            // 1.0 may round to 255).
            const QRgb opaque = p.colour | 0xFF000000u;
            EXPECT_NE(std::find(palette.begin(), palette.end(), opaque), palette.end());
            // The minus 1 allows for rounding: lo 0.3 gives 76.5, truncated to 76, so 75 passes.
            EXPECT_GE(qAlpha(p.colour), int(c.alpha.lo * 255) - 1);
            // Adding 0.5 rounds the bound to nearest: hi 1.0 gives 255.5, which becomes 255.
            EXPECT_LE(qAlpha(p.colour), int(c.alpha.hi * 255 + 0.5));
            coloursSeen.push_back(opaque);
        }
        // Every palette entry is used by a list this long.
        for (QRgb entry : palette)
            EXPECT_NE(std::find(coloursSeen.begin(), coloursSeen.end(), entry), coloursSeen.end());
    }
}

// A second generate on the same generator continues its sequence, so only the first x seeds are
// compared.
TEST(PageEffectParticles, EachGenerationDrawsNewValuesUnlessSeeded)
{
    QRandomGenerator random(9);
    const auto first = ParticleGenerator::generate(PageEffectType::snow, 3, random);
    const auto second = ParticleGenerator::generate(PageEffectType::snow, 3, random);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first.front().xSeed, second.front().xSeed);

    // Two generators with equal seeds must give identical lists, so generate draws only from the
    // generator it is given.
    QRandomGenerator a(5), b(5);
    const auto fromA = ParticleGenerator::generate(PageEffectType::confetti, 4, a);
    const auto fromB = ParticleGenerator::generate(PageEffectType::confetti, 4, b);
    for (std::size_t i = 0; i < fromA.size(); ++i) {
        EXPECT_EQ(fromA[i].xSeed, fromB[i].xSeed);
        EXPECT_EQ(fromA[i].colour, fromB[i].colour);
    }
}

TEST(PageEffectParticles, WithAlphaReplacesOnlyTheAlpha)
{
    // 0.5 × 255 = 127.5 becomes 0x80, so alpha is rounded to nearest; the colour bits stay as
    // given.
    EXPECT_EQ(withAlpha(0xFF8FBBFF, 0.5), 0x808FBBFFu);
    EXPECT_EQ(withAlpha(0x12345678, 1.0), 0xFF345678u);
    EXPECT_EQ(withAlpha(0xFFFFFFFF, 0.0), 0x00FFFFFFu);
    // An alpha above 1 is clamped to 0xFF.
    EXPECT_EQ(withAlpha(0xFFFFFFFF, 1.7), 0xFFFFFFFFu);
}

} // namespace
