#pragma once

#include <QList>
#include <QPointF>

namespace orv {

// Follows the pointers of one drag or pinch (the mouse is one pointer, touch points are
// several): the focal point is their centroid, the scale the ratio of their mean distance
// from it to that at the start. A pointer coming or going starts the measure again from
// where the gesture stands, so neither the focal point nor the scale jumps.
class ScaleTracker
{
public:
    struct Step
    {
        // Movement of the focal point since the previous step.
        QPointF focalDelta;
        // Scale relative to the start of the gesture (1 while one pointer moves).
        double scale = 1;
    };

    void begin(const QList<QPointF> &points);
    Step update(const QList<QPointF> &points);
    bool isActive() const { return m_active; }
    void end() { m_active = false; }

    QPointF focalPoint() const { return m_focal; }
    double scale() const { return m_scale; }

    static QPointF centroid(const QList<QPointF> &points);
    static double meanSpan(const QList<QPointF> &points, const QPointF &centre);

private:
    void rebase(const QList<QPointF> &points);

    bool m_active = false;
    qsizetype m_count = 0;
    QPointF m_focal;
    double m_startSpan = 0;
    double m_baseScale = 1;
    double m_scale = 1;
};

} // namespace orv
