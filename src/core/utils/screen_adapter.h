#pragma once

#include "models/enums/model_enums.h"
#include "models/shared_records.h"

#include <QSizeF>
#include <QTransform>

namespace orv {

class ProjectModel;

// Pure geometry between design units and the screen.
class ScreenAdapter
{
public:
    static constexpr double kMinimumComponentSize = 24;
    static constexpr double kCanvasMargin = 48;
    // The range a computed design side is held to; the stored value itself is kept.
    static constexpr double kMinimumDesignSide = 1;
    static constexpr double kMaximumDesignSide = 16384;

    // The size with each side in 1 .. 16384 (a side that is not a number counts as 1), so
    // that no stored size divides by zero or overflows an integer size.
    static QSizeF usableDesignSize(const QSizeF &size);

    // The program's landscape resolution for landscape, else its portrait one, as a usable
    // design size.
    static QSizeF designSize(const ProjectModel &program, DesignOrientation orientation);
    // Landscape when the width is at least the height.
    static DesignOrientation orientationFor(const QSizeF &size);
    // The scale that fits the design into the viewport less `padding` on every side
    // (each available side and each design side at least 1).
    static double fittedScale(const QSizeF &design, const QSizeF &viewport, double padding = 0);
    // The box clamped into the canvas: sizes to 24 .. canvas, position so the box stays
    // inside; rotation unchanged. A canvas under 24 units keeps the 24-unit minimum at 0.
    static ComponentGeometry constrainGeometry(const QSizeF &canvas,
                                               const ComponentGeometry &geometry);
    // The larger length of the images of the unit x and unit y vectors.
    static double transformScale(const QTransform &transform);
    // The whole design centred in the viewport, at most 100 % and at least 10 %, with a
    // margin of 48: a design point (x, y) lands at (tx + s x, ty + s y).
    static QTransform initialCanvasTransform(const QSizeF &design, const QSizeF &viewport);

private:
    static QSizeF atLeastOneUnit(const QSizeF &size);
};

} // namespace orv
