#include "widgets/effects/particle_shape.h"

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
    switch (p.kind) {
    case ParticleKind::line:
        // Rain slants down to the left.
        painter.setPen(QPen(faded(p.colour, alphaFactor), p.strokeWidth, Qt::SolidLine,
                            Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(at, QPointF(at.x() - kRainSlant * p.length, at.y() + p.length));
        break;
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

QRectF ParticleShape::bounds(const Particle &p)
{
    QRectF r;
    switch (p.kind) {
    case ParticleKind::line: {
        const double half = p.strokeWidth / 2;
        r = QRectF(QPointF(-kRainSlant * p.length - half, -half),
                   QPointF(half, p.length + half));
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

} // namespace orv
