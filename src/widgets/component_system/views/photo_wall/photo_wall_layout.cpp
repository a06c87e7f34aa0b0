/*
 * Pure geometry for the photo grid and the accordion, with no state of its own. The grid methods
 * derive cell size, content length, scroll limit, cell boxes and the range of visible indices from
 * the viewport, count, columns and gap. AccordionLayout::compute derives gap, usable width, even
 * share, least width, wide width and narrow width, in that order.
 */
#include "widgets/component_system/views/photo_wall/photo_wall_layout.h"

#include <algorithm>
#include <cmath>

namespace orv {

double PhotoGridLayout::gap() const
{
    return std::max(0.0, spacing);
}

double PhotoGridLayout::cellSize() const
{
    const double cross = horizontal ? viewport.height() : viewport.width();
    const int across = std::max(1, columns);
    // Each cell along the cross axis takes its share after one gap per cell; for example, width
    // 300 with 3 columns and spacing 6 gives (300 - 18) / 3 = 94.
    return std::max(0.0, (cross - across * gap()) / across);
}

double PhotoGridLayout::extent() const
{
    const int across = std::max(1, columns);
    // Rounds up, so 7 photos at 3 across make 3 lines.
    const int lines = (count + across - 1) / across;
    return lines * (cellSize() + gap());
}

double PhotoGridLayout::maxOffset() const
{
    const double main = horizontal ? viewport.width() : viewport.height();
    return std::max(0.0, extent() - main);
}

QRectF PhotoGridLayout::cellRect(int index) const
{
    const int across = std::max(1, columns);
    const double step = cellSize() + gap();
    // The half-gap offset places equal padding before the first cell and after the last.
    const double cross = gap() / 2 + (index % across) * step;
    const double along = gap() / 2 + (index / across) * step;
    return horizontal ? QRectF(along, cross, cellSize(), cellSize()) : QRectF(cross, along, cellSize(), cellSize());
}

std::pair<int, int> PhotoGridLayout::visibleRange(double offset, double margin) const
{
    const double step = cellSize() + gap();
    // !(step > 0) also catches NaN.
    if (!(step > 0) || count <= 0)
        return {0, 0};
    const int across = std::max(1, columns);
    const double main = horizontal ? viewport.width() : viewport.height();
    const int firstLine = std::max(0, int(std::floor((offset - margin) / step)));
    // For example, with step 100, offset 250, viewport 300 and margin 0: firstLine 2, lastLine 5,
    // which is indices 6 up to 18 at 3 across, capped at count.
    const int lastLine = int(std::floor((offset + main + margin) / step));
    const int first = std::min(count, firstLine * across);
    const int last = std::min(count, (lastLine + 1) * across);
    return {first, std::max(first, last)};
}

AccordionLayout AccordionLayout::compute(double width, int count, double spacing)
{
    AccordionLayout l;
    if (count <= 0 || !(width > 0))
        return l;
    const double s = std::max(0.0, spacing);
    // Gaps are capped so they take at most half the width together.
    l.gap = count >= 2 ? std::min(s, 0.5 * width / (count - 1)) : 0;
    l.usable = std::clamp(width - l.gap * (count - 1), 0.0, width);
    l.even = l.usable / count;
    l.least = std::min(0.6 * l.even, 24.0);
    if (count == 1) {
        l.wide = l.narrow = l.usable;
        return l;
    }
    // Wide is 55% of usable, at least the even share, and at most what leaves each other panel the
    // least width. For W 400, n 4 and s 6: g 6, A 382, B 95.5, m 24, E clamp(210.1, 95.5, 310) =
    // 210.1, N 57.3.
    l.wide = std::clamp(0.55 * l.usable, l.even, std::max(l.even, l.usable - l.least * (count - 1)));
    l.narrow = (l.usable - l.wide) / (count - 1);
    return l;
}

} // namespace orv
