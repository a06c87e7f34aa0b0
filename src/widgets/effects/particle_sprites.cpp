/*
 * Pre-renders each particle of a list into its own premultiplied image at one device scale. build
 * first adds up the bytes that every sprite would take, and keeps none when the total passes
 * kMaxBytes. Otherwise it sizes each image from the particle's bounds and places the anchor so
 * that the bounds' top-left corner lands on pixel (0, 0). Rain lines are then filled by a direct
 * coverage loop, and every other kind through ParticleShape's vector drawing. isBuiltFor tells a
 * caller whether the last build used the same scale.
 */
#include "widgets/effects/particle_sprites.h"

#include "widgets/effects/particle_shape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Widens the particle's unturned bounds to whole device pixels, so floor and ceil never cut off an
// antialiased edge. QRect's inclusive right and bottom edges need the minus one. Example: bounds
// -3.5..3.5 at sx 2 give left -7 and right 7, which is a 14-pixel width.
QRect deviceBounds(const Particle &p, double sx, double sy)
{
    const QRectF b = ParticleShape::bounds(p);
    const int left = int(std::floor(b.left() * sx));
    const int top = int(std::floor(b.top() * sy));
    const int right = int(std::ceil(b.right() * sx));
    const int bottom = int(std::ceil(b.bottom() * sy));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The painter moves to the anchor and then scales, so the particle's own units map to pixels
// exactly as deviceBounds measured them. The angle is 0 because sprites are drawn unturned.
void paintShape(QImage &image, const Particle &p, QPoint anchor, double sx, double sy)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(anchor);
    painter.scale(sx, sy);
    ParticleShape::draw(painter, p, QPointF(), 0, 1.0);
}

// A round-capped stroke, rasterised directly: each pixel's coverage is how far its
// centre lies inside the stroke's edge (Qt's stroker is the costly part otherwise).
void rasteriseLine(QImage &image, const Particle &p, QPoint anchor, double sx, double sy)
{
    const QPointF end = ParticleShape::lineEnd(p);
    const double bx = end.x() * sx;
    const double by = end.y() * sy;
    const double lengthSq = bx * bx + by * by;
    // The half width scales by sqrt(sx * sy), which equals sx when the two scales match.
    const double half = p.strokeWidth / 2 * std::sqrt(sx * sy);
    // slope is the x change per unit of y along the stroke. reach widens each row's scanned span
    // by the stroke's horizontal width at that slant, plus a pixel of edge on each side.
    const double slope = by != 0 ? bx / by : 0;
    const double reach = (half + 1) * std::sqrt(1 + slope * slope) + 1;
    const QRgb colour = p.colour;
    for (int py = 0; py < image.height(); ++py) {
        const double dy = py + 0.5 - anchor.y();
        // xc is the stroke's x on this row. dy is held to the stroke's vertical extent, so rows in
        // the caps centre on an end point.
        const double xc = std::clamp(dy, std::min(0.0, by), std::max(0.0, by)) * slope;
        const int x0 = std::max(0, int(std::floor(xc - reach + anchor.x())));
        const int x1 = std::min(image.width() - 1, int(std::ceil(xc + reach + anchor.x())));
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(py));
        for (int px = x0; px <= x1; ++px) {
            const double dx = px + 0.5 - anchor.x();
            // t projects the pixel centre onto the segment, clamped to its ends, so d is the
            // distance to the nearest point of the segment, which gives the round caps. A
            // zero-length line measures from the start point.
            const double t = lengthSq > 0 ? std::clamp((dx * bx + dy * by) / lengthSq, 0.0, 1.0) : 0;
            const double d = std::hypot(dx - t * bx, dy - t * by);
            // Coverage ramps over one pixel: d = half gives 0.5, and d = half - 0.5 gives full.
            const double cover = std::clamp(half + 0.5 - d, 0.0, 1.0);
            // Pixels with no coverage keep the transparent fill.
            if (cover > 0)
                row[px] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour),
                                             int(std::lround(qAlpha(colour) * cover))));
        }
    }
}

} // namespace

void ParticleSprites::build(const std::vector<Particle> &particles, double sx, double sy)
{
    m_sprites.clear();
    // Set even when the list does not fit, so isBuiltFor holds for this scale while fits() stays
    // false.
    m_built = true;
    m_sx = sx;
    m_sy = sy;
    qint64 bytes = 0;
    for (const Particle &p : particles) {
        const QRect r = deviceBounds(p, sx, sy);
        bytes += qint64(r.width()) * r.height() * 4;
    }
    m_fits = bytes <= kMaxBytes;
    if (!m_fits)
        return;
    // Sprites keep the particles' order, so at(i) belongs to particles[i].
    m_sprites.reserve(particles.size());
    for (const Particle &p : particles) {
        const QRect r = deviceBounds(p, sx, sy);
        Sprite s;
        s.image = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
        s.image.fill(Qt::transparent);
        // For example, bounds with left -7 and top -5 put the anchor at (7, 5).
        s.anchor = -r.topLeft();
        if (p.kind == ParticleKind::line)
            rasteriseLine(s.image, p, s.anchor, sx, sy);
        else
            paintShape(s.image, p, s.anchor, sx, sy);
        m_sprites.push_back(std::move(s));
    }
}

bool ParticleSprites::isBuiltFor(double sx, double sy) const
{
    // A fuzzy match, so a scale recomputed from the same transform still counts as built.
    return m_built && qFuzzyCompare(m_sx, sx) && qFuzzyCompare(m_sy, sy);
}

} // namespace orv
