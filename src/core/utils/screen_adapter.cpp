/*
 * Converts between design units and screen pixels: it bounds stored design sides, computes the
 * scale that fits a design into a viewport, clamps component boxes into a canvas, and builds the
 * first view transform that centres a design.
 */
#include "core/utils/screen_adapter.h"

#include "models/project_model.h"

#include <algorithm>
#include <cmath>

namespace orv {

QSizeF ScreenAdapter::usableDesignSize(const QSizeF &size)
{
    // NaN fails every comparison, so `std::clamp` would pass it through; it is mapped to 1 first.
    // Infinity clamps to 16384.
    const auto side = [](double v) {
        return std::isnan(v) ? kMinimumDesignSide
                             : std::clamp(v, kMinimumDesignSide, kMaximumDesignSide);
    };
    return {side(size.width()), side(size.height())};
}

// Each side at least 1 (not a number counts as 1): a divisor, never zero.
QSizeF ScreenAdapter::atLeastOneUnit(const QSizeF &size)
{
    return {std::max(kMinimumDesignSide, size.width()), std::max(kMinimumDesignSide, size.height())};
}

QSizeF ScreenAdapter::designSize(const ProjectModel &program, DesignOrientation orientation)
{
    const DesignResolution &r = orientation == DesignOrientation::landscape
                                    ? program.landscapeResolution
                                    : program.portraitResolution;
    return usableDesignSize({r.width, r.height});
}

DesignOrientation ScreenAdapter::orientationFor(const QSizeF &size)
{
    return size.width() >= size.height() ? DesignOrientation::landscape
                                         : DesignOrientation::portrait;
}

double ScreenAdapter::fittedScale(const QSizeF &stored, const QSizeF &viewport, double padding)
{
    const QSizeF design = atLeastOneUnit(stored);
    // Padding larger than the viewport leaves one pixel, so the scale stays positive.
    const double availableWidth = std::max(1.0, viewport.width() - 2 * padding);
    const double availableHeight = std::max(1.0, viewport.height() - 2 * padding);
    // The tighter side wins. Design 1920x1080 in a 1000x700 viewport with padding 48 leaves
    // 904x604, giving scales of 0.4708 and 0.5593, so the result is 0.4708.
    return std::min(availableWidth / design.width(), availableHeight / design.height());
}

ComponentGeometry ScreenAdapter::constrainGeometry(const QSizeF &canvas,
                                                   const ComponentGeometry &geometry)
{
    // The minimum wins over a canvas smaller than it.
    const auto clampSize = [](double v, double limit) {
        return std::max(kMinimumComponentSize, std::min(v, limit));
    };
    ComponentGeometry out = geometry;
    out.width = clampSize(geometry.width, canvas.width());
    out.height = clampSize(geometry.height, canvas.height());
    // The upper bound is at least 0 because `std::clamp` needs low <= high. On a 20-wide canvas
    // the width stays 24 and x is held to 0.
    out.x = std::clamp(geometry.x, 0.0, std::max(0.0, canvas.width() - out.width));
    out.y = std::clamp(geometry.y, 0.0, std::max(0.0, canvas.height() - out.height));
    return out;
}

double ScreenAdapter::transformScale(const QTransform &t)
{
    // The lengths of the transformed x and y unit vectors; under rotation or shear the larger one
    // is taken.
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

QTransform ScreenAdapter::initialCanvasTransform(const QSizeF &stored, const QSizeF &viewport)
{
    const QSizeF design = atLeastOneUnit(stored);
    // Clamped so a small design is never shown above 100 %. Design 800x600 in a 1600x1200 viewport
    // fits at 1.84, is clamped to 1.0, and gives tx 400 and ty 300.
    const double s = std::clamp(fittedScale(design, viewport, kCanvasMargin), 0.1, 1.0);
    // These offsets centre the scaled design; they turn negative when even 10 % overflows the
    // viewport.
    const double tx = (viewport.width() - design.width() * s) / 2;
    const double ty = (viewport.height() - design.height() * s) / 2;
    return QTransform(s, 0, 0, s, tx, ty);
}

} // namespace orv
