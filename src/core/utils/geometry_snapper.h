#pragma once

#include "models/shared_records.h"

#include <QSizeF>

#include <optional>
#include <vector>

namespace orv {

// One guide line to draw while a component snaps: a vertical line at x (found on the x
// axis) or a horizontal line at y.
struct SnapGuide
{
    bool vertical = true;
    double position = 0;

    bool operator==(const SnapGuide &) const = default;
};

// The outcome of one axis: how far to shift (target minus value) and the target.
struct AxisSnap
{
    double delta = 0;
    double position = 0;

    bool operator==(const AxisSnap &) const = default;
};

struct GeometrySnapResult
{
    ComponentGeometry geometry;
    // None, one or two guides; the vertical (x-axis) one first.
    std::vector<SnapGuide> guides;
};

// Pulls a moved or resized box onto the page's edges and centre lines and onto the edges
// (and, when moving, centres) of other boxes, within 8 design units inclusive. Pure
// geometry in design units, so the distance does not depend on the canvas zoom. Rotation
// is carried through and ignored: boxes are their unturned rectangles. The result is not
// kept inside the page; the caller clamps it (ScreenAdapter::constrainGeometry).
class GeometrySnapper
{
public:
    static constexpr double kSnapDistance = 8;

    // Moves the candidate (x and y may change, never the size or rotation). Targets: the
    // page's 0, centre and far side, then each other box's near edge, centre and far edge,
    // in list order.
    static GeometrySnapResult snap(const QSizeF &designSize, const ComponentGeometry &candidate,
                                   const std::vector<ComponentGeometry> &others);
    // Resizes the candidate at its right and bottom edges (width and height may change,
    // never x, y or rotation). Targets: the page's edges, then each other box's edges;
    // centres do not count. A side may come out small or negative.
    static GeometrySnapResult snapResize(const QSizeF &designSize,
                                         const ComponentGeometry &candidate,
                                         const std::vector<ComponentGeometry> &others);
    // The closest (value, target) pair within the snapping distance. Ties go to the later
    // pair: the later value first, then the later target.
    static std::optional<AxisSnap> snapAxis(const std::vector<double> &values,
                                            const std::vector<double> &targets);
};

} // namespace orv
