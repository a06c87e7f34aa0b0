#pragma once

#include <QRectF>
#include <QSizeF>

namespace orv {

// The square cells of a photo grid: `columns` across the cross axis, `spacing` between
// cells and half of it around them; vertical grids scroll down, horizontal ones (where
// columns count the rows) scroll sideways. Negative spacing counts as 0.
struct PhotoGridLayout
{
    QSizeF viewport;
    int count = 0;
    int columns = 3;
    double spacing = 6;
    bool horizontal = false;

    double gap() const;
    double cellSize() const;
    // Length of all cells along the scroll axis, padding included.
    double extent() const;
    double maxOffset() const;
    // Cell i in content coordinates (offset 0).
    QRectF cellRect(int index) const;
    // The first and one past the last index of the cells within the viewport at the offset,
    // widened by `margin` on both sides.
    std::pair<int, int> visibleRange(double offset, double margin) const;
};

// The accordion's panel widths for n photos in the width W with spacing s: gap g, usable
// width A, even share B, least width m, wide width E and narrow width N.
struct AccordionLayout
{
    double gap = 0;
    double usable = 0;
    double even = 0;
    double least = 0;
    double wide = 0;
    double narrow = 0;

    static AccordionLayout compute(double width, int count, double spacing);
};

} // namespace orv
