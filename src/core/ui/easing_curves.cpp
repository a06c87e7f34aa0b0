/*
 * Builds cubic Bézier easing curves. Three named curves are function-local statics, created on the
 * first call and returned by reference.
 */
#include "core/ui/easing_curves.h"

#include <QPointF>

namespace orv {

QEasingCurve cubicBezierEasing(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // A BezierSpline segment starts where the previous one ended, here (0, 0), so only the two
    // control points and the end (1, 1) are given.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

const QEasingCurve &easeInOutCurve()
{
    static const QEasingCurve curve = cubicBezierEasing(0.42, 0, 0.58, 1);
    return curve;
}

const QEasingCurve &easeOutCurve()
{
    static const QEasingCurve curve = cubicBezierEasing(0, 0, 0.58, 1);
    return curve;
}

const QEasingCurve &easeInOutCubicCurve()
{
    static const QEasingCurve curve = cubicBezierEasing(0.645, 0.045, 0.355, 1);
    return curve;
}

} // namespace orv
