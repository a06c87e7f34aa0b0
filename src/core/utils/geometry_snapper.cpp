/*
 * Snaps boxes onto guide lines one axis at a time. `axisTargets` lists the candidate lines for an
 * axis, `snapAxis` finds the nearest value and target pair within `kSnapDistance`, and `snap` and
 * `snapResize` apply the result, shifting the position or changing the size and recording a guide.
 * The axes are independent, so x may snap while y does not.
 */
#include "core/utils/geometry_snapper.h"

#include <cmath>

namespace orv {

namespace {

// The page's lines, then each other box's lines on one axis.
std::vector<double> axisTargets(double pageSide, const std::vector<ComponentGeometry> &others,
                                bool horizontal, bool withCentres)
{
    std::vector<double> targets;
    // At most three page lines, plus three for each other box.
    targets.reserve(3 + others.size() * 3);
    targets.push_back(0);
    if (withCentres)
        targets.push_back(pageSide / 2);
    targets.push_back(pageSide);
    for (const ComponentGeometry &other : others) {
        const double start = horizontal ? other.x : other.y;
        const double size = horizontal ? other.width : other.height;
        targets.push_back(start);
        if (withCentres)
            targets.push_back(start + size / 2);
        targets.push_back(start + size);
    }
    return targets;
}

} // namespace

std::optional<AxisSnap> GeometrySnapper::snapAxis(const std::vector<double> &values,
                                                  const std::vector<double> &targets)
{
    // Because `best` starts at the limit and the test is `<=`, a distance of exactly 8 still
    // snaps, and a later pair at an equal distance replaces an earlier one.
    double best = kSnapDistance;
    std::optional<AxisSnap> result;
    for (const double value : values) {
        for (const double target : targets) {
            const double distance = std::abs(value - target);
            if (distance <= best) {
                // Example: value 103 near target 100 gives delta -3 and position 100.
                result = AxisSnap{target - value, target};
                best = distance;
            }
        }
    }
    return result;
}

GeometrySnapResult GeometrySnapper::snap(const QSizeF &designSize, const ComponentGeometry &candidate,
                                         const std::vector<ComponentGeometry> &others)
{
    const ComponentGeometry &g = candidate;
    GeometrySnapResult result{candidate, {}};
    // Values are the left edge, centre and right edge. Page width 1920, box x 950, width 16: the
    // values are 950, 958 and 966. The closest pair is 958 against the page centre 960 (distance
    // 2), so x becomes 952.
    if (const auto x = snapAxis({g.x, g.x + g.width / 2, g.x + g.width},
                                axisTargets(designSize.width(), others, true, true))) {
        result.guides.push_back({true, x->position});
        result.geometry.x += x->delta;
    }
    if (const auto y = snapAxis({g.y, g.y + g.height / 2, g.y + g.height},
                                axisTargets(designSize.height(), others, false, true))) {
        result.guides.push_back({false, y->position});
        result.geometry.y += y->delta;
    }
    return result;
}

GeometrySnapResult GeometrySnapper::snapResize(const QSizeF &designSize,
                                               const ComponentGeometry &candidate,
                                               const std::vector<ComponentGeometry> &others)
{
    const ComponentGeometry &g = candidate;
    GeometrySnapResult result{candidate, {}};
    // Only the far edge is tested, against edge lines without centres. Page width 200, box x 100,
    // width 95: the edge at 195 is 5 from 200, so the width becomes 100.
    if (const auto x = snapAxis({g.x + g.width}, axisTargets(designSize.width(), others, true, false))) {
        result.guides.push_back({true, x->position});
        result.geometry.width += x->delta;
    }
    if (const auto y = snapAxis({g.y + g.height},
                                axisTargets(designSize.height(), others, false, false))) {
        result.guides.push_back({false, y->position});
        result.geometry.height += y->delta;
    }
    return result;
}

} // namespace orv
