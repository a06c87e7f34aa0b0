#pragma once

#include <QRgb>

namespace orv {

enum class ParticleKind { line, round, rect, star };

// One particle of a page effect. Every field is fixed when the particle is made; a
// frame only derives positions from them. Fields a kind does not use stay 0.
struct Particle
{
    ParticleKind kind = ParticleKind::line;
    double xSeed = 0;   // fraction of the overlay's width, [0, 1)
    double ySeed = 0;   // fraction of the overlay's height, [0, 1)
    double length = 0;  // rain: line length; red packets and confetti: rectangle width (px)
    double strokeWidth = 0; // rain (px)
    double radius = 0;  // snow: circle radius; stars: outer radius (px)
    double speed = 0;   // overlay heights per second
    double swayAmplitude = 0; // fraction of the overlay's width
    double swayFrequency = 0; // cycles per second
    double phase = 0;   // [0, 1), shared by sway and twinkle
    double spinPhase = 0; // turns (rectangles)
    double spinSpeed = 0; // turns per second (rectangles)
    QRgb colour = 0;    // ARGB, alpha already set
};

} // namespace orv
