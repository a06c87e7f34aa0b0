#pragma once

#include <QEasingCurve>

namespace orv {

// A cubic Bézier easing from (0, 0) to (1, 1) with the two given control points.
QEasingCurve cubicBezierEasing(double x1, double y1, double x2, double y2);

// The named curves of the views: ease-in-out (0.42, 0, 0.58, 1), ease-out (0, 0, 0.58, 1)
// and ease-in-out cubic (0.645, 0.045, 0.355, 1).
const QEasingCurve &easeInOutCurve();
const QEasingCurve &easeOutCurve();
const QEasingCurve &easeInOutCubicCurve();

} // namespace orv
