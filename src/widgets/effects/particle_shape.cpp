#include "widgets/effects/particle_shape.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace orv {

namespace {

constexpr double kStarInnerRatio = 0.45;
constexpr double kRectHeightRatio = 1.35;
constexpr double kRectCornerRatio = 0.12;
constexpr double kRainSlant = 0.45;
// Room for the antialiased edge pixels.
constexpr double kEdge = 1.0;
// Qt's raster engine hands a shape's spans to its thread pool once a batch holds about a
// hundred; for shapes this small the hand-over costs many times the work (30x on a busy
// machine). Drawing a shape in bands of device rows keeps every batch below that.
constexpr int kBandRows = 16;

QColor faded(QRgb colour, double factor)
{
    QColor c = QColor::fromRgba(colour);
    if (factor != 1.0)
        c.setAlphaF(float(c.alphaF() * factor));
    return c;
}

QRectF rectOf(const Particle &p)
{
    const double w = p.length;
    const double h = kRectHeightRatio * w;
    return QRectF(-w / 2, -h / 2, w, h);
}

// A line of the given half width with round caps: two half circles joined.
constexpr int kCapSteps = 8;
using CapsuleVertices = std::array<QPointF, 2 * (kCapSteps + 1)>;

CapsuleVertices capsuleVertices(const QPointF &from, const QPointF &to, double half)
{
    const double heading = std::atan2(to.y() - from.y(), to.x() - from.x());
    CapsuleVertices v;
    for (int i = 0; i <= kCapSteps; ++i) {
        // Around the end from one side to the other, then around the start.
        const double a = heading - std::numbers::pi / 2 + std::numbers::pi * i / kCapSteps;
        const QPointF offset(half * std::cos(a), half * std::sin(a));
        v[std::size_t(i)] = to + offset;
        v[std::size_t(i + kCapSteps + 1)] = from - offset;
    }
    return v;
}

} // namespace

ParticleShape::StarVertices ParticleShape::starVertices(const QPointF &centre, double radius)
{
    // The unit outline is the same for every star; only scale and offset differ.
    static const StarVertices unit = [] {
        StarVertices v;
        for (int k = 0; k < kStarPoints; ++k) {
            const double a = (k * 36.0 - 90.0) * std::numbers::pi / 180.0;
            const double r = k % 2 == 0 ? 1.0 : kStarInnerRatio;
            v[std::size_t(k)] = QPointF(r * std::cos(a), r * std::sin(a));
        }
        return v;
    }();
    StarVertices v;
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = centre + unit[k] * radius;
    return v;
}

void ParticleShape::draw(QPainter &painter, const Particle &p, const QPointF &at, double angle,
                         double alphaFactor)
{
    const QTransform device = painter.combinedTransform();
    QRectF reach = device.mapRect(boundsAtAnyTurn(p).translated(at));
    if (const QPaintDevice *target = painter.device(); target && target->height() > 0)
        reach &= QRectF(0, 0, target->width(), target->height());
    // Whole-pixel bands: a fractional clip rectangle would become a costly clip path.
    const QRect rows = reach.toAlignedRect();
    for (int top = rows.top(); top <= rows.bottom(); top += kBandRows) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRect(rows.left(), top, rows.width(), kBandRows), Qt::IntersectClip);
        painter.setWorldTransform(device);
        drawWhole(painter, p, at, angle, alphaFactor);
        painter.restore();
    }
}

void ParticleShape::drawWhole(QPainter &painter, const Particle &p, const QPointF &at,
                              double angle, double alphaFactor)
{
    switch (p.kind) {
    case ParticleKind::line: {
        // Filled as an outline rather than stroked: Qt's stroker is slow.
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(p.colour, alphaFactor));
        const CapsuleVertices v = capsuleVertices(at, at + lineEnd(p), p.strokeWidth / 2);
        painter.drawPolygon(v.data(), int(v.size()));
        break;
    }
    case ParticleKind::round:
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(p.colour, alphaFactor));
        painter.drawEllipse(at, p.radius, p.radius);
        break;
    case ParticleKind::rect: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(p.colour, alphaFactor));
        const QTransform before = painter.worldTransform();
        painter.translate(at);
        painter.rotate(angle * 180 / std::numbers::pi);
        painter.drawRoundedRect(rectOf(p), kRectCornerRatio * p.length,
                                kRectCornerRatio * p.length);
        painter.setWorldTransform(before);
        break;
    }
    case ParticleKind::star: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(p.colour, alphaFactor));
        const StarVertices v = starVertices(at, p.radius);
        painter.drawPolygon(v.data(), int(v.size()));
        break;
    }
    }
}

QPointF ParticleShape::lineEnd(const Particle &p)
{
    return QPointF(-kRainSlant * p.length, p.length);
}

QRectF ParticleShape::bounds(const Particle &p)
{
    QRectF r;
    switch (p.kind) {
    case ParticleKind::line: {
        const double half = p.strokeWidth / 2;
        const QPointF end = lineEnd(p);
        r = QRectF(QPointF(end.x() - half, -half), QPointF(half, end.y() + half));
        break;
    }
    case ParticleKind::round:
    case ParticleKind::star:
        r = QRectF(-p.radius, -p.radius, 2 * p.radius, 2 * p.radius);
        break;
    case ParticleKind::rect:
        r = rectOf(p);
        break;
    }
    return r.adjusted(-kEdge, -kEdge, kEdge, kEdge);
}

QRectF ParticleShape::boundsAtAnyTurn(const Particle &p)
{
    const QRectF r = bounds(p);
    if (p.kind != ParticleKind::rect)
        return r;
    const double reach = std::hypot(r.width(), r.height()) / 2;
    return QRectF(-reach, -reach, 2 * reach, 2 * reach);
}

} // namespace orv
