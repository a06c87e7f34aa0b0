#pragma once

#include <QColor>
#include <QList>
#include <QRectF>

class QPainter;

namespace orv {

// The shadows of a page turn over the whole book: the two gutters darkening towards the
// spine as the sheet rises, and the shadow the sheet casts beside its outer edge once it
// has crossed the spine.
class FlipShadowPainter
{
public:
    FlipShadowPainter(double progress, bool forward, double width)
        : m_progress(progress), m_forward(forward), m_width(width)
    {
    }

    void paint(QPainter &painter, const QSizeF &size) const;
    bool shouldRepaint(const FlipShadowPainter &previous) const;

    // The band of the cast shadow (empty when there is none).
    QRectF castShadowBand(double height) const;

    // Fills the rectangle with a two-colour gradient from the begin side (0) to 0.64 of the
    // way to the end side.
    static void drawGradient(QPainter &painter, const QRectF &rect, Qt::Edge begin, const QColor &from,
                             const QColor &to);

private:
    double lift() const;

    double m_progress;
    bool m_forward;
    double m_width;
};

} // namespace orv
