#include "widgets/effects/particle_sprites.h"

#include "widgets/effects/particle_shape.h"

#include <QPainter>

#include <cmath>

namespace orv {

namespace {

QRect deviceBounds(const Particle &p, double sx, double sy)
{
    const QRectF b = ParticleShape::bounds(p);
    const int left = int(std::floor(b.left() * sx));
    const int top = int(std::floor(b.top() * sy));
    const int right = int(std::ceil(b.right() * sx));
    const int bottom = int(std::ceil(b.bottom() * sy));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

void ParticleSprites::build(const std::vector<Particle> &particles, double sx, double sy)
{
    m_sprites.clear();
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
    m_sprites.reserve(particles.size());
    for (const Particle &p : particles) {
        const QRect r = deviceBounds(p, sx, sy);
        Sprite s;
        s.image = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
        s.image.fill(Qt::transparent);
        s.anchor = -r.topLeft();
        QPainter painter(&s.image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(s.anchor);
        painter.scale(sx, sy);
        ParticleShape::draw(painter, p, QPointF(), 0, 1.0);
        m_sprites.push_back(std::move(s));
    }
}

bool ParticleSprites::isBuiltFor(double sx, double sy) const
{
    return m_built && qFuzzyCompare(m_sx, sx) && qFuzzyCompare(m_sy, sy);
}

} // namespace orv
