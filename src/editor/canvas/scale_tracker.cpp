/*
 * Measures a drag or pinch from its pointer positions. begin resets the scale to 1, and update
 * returns the focal movement and the cumulative scale. A change in the pointer count calls rebase.
 */
#include "editor/canvas/scale_tracker.h"

#include <QLineF>

namespace orv {

QPointF ScaleTracker::centroid(const QList<QPointF> &points)
{
    QPointF sum;
    for (const QPointF &point : points)
        sum += point;
    // An empty list gives (0, 0) and avoids dividing by zero.
    return points.isEmpty() ? sum : sum / double(points.size());
}

double ScaleTracker::meanSpan(const QList<QPointF> &points, const QPointF &centre)
{
    // One pointer has no span. The span of 0 makes update leave the scale as it is.
    if (points.size() < 2)
        return 0;
    double sum = 0;
    for (const QPointF &point : points)
        sum += QLineF(centre, point).length();
    return sum / double(points.size());
}

void ScaleTracker::begin(const QList<QPointF> &points)
{
    m_active = true;
    m_baseScale = 1;
    m_scale = 1;
    rebase(points);
}

void ScaleTracker::rebase(const QList<QPointF> &points)
{
    m_count = points.size();
    m_focal = centroid(points);
    m_startSpan = meanSpan(points, m_focal);
    // The base becomes the current scale, so later ratios go on from it. For example, if a third
    // finger lands at 1.5, spans then count against the new start span times 1.5.
    m_baseScale = m_scale;
}

ScaleTracker::Step ScaleTracker::update(const QList<QPointF> &points)
{
    if (!m_active || points.isEmpty())
        return {QPointF(), m_scale};
    // A change in the count returns a zero delta, so the pan does not jump to the new centroid.
    if (points.size() != m_count) {
        rebase(points);
        return {QPointF(), m_scale};
    }
    const QPointF focal = centroid(points);
    const QPointF delta = focal - m_focal;
    m_focal = focal;
    const double span = meanSpan(points, focal);
    // For example, a start span of 100, a span now of 150 and base 1 give a scale of 1.5.
    if (m_startSpan > 0 && span > 0)
        m_scale = m_baseScale * span / m_startSpan;
    return {delta, m_scale};
}

} // namespace orv
