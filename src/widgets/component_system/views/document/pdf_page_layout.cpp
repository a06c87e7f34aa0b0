/*
 * Turns a list of page sizes into page rectangles and an overall size, and finds the page at or
 * nearest a point. The margin lies before the first page, between pages and after the last, so an
 * empty list gives a 2×margin square.
 */
#include "widgets/component_system/views/document/pdf_page_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

PdfPageLayout PdfPageLayout::column(const QList<QSizeF> &pageSizes, double margin)
{
    PdfPageLayout layout;
    double widest = 0;
    for (const QSizeF &size : pageSizes)
        widest = std::max(widest, size.width());
    double top = margin;
    for (const QSizeF &size : pageSizes) {
        // Each page is centred on the widest. For example, widest 600, a page 500 wide and margin
        // 8 give x = 8 + 50 = 58.
        layout.pages.append(QRectF(margin + (widest - size.width()) / 2, top, size.width(), size.height()));
        top += size.height() + margin;
    }
    // top already includes the margin after the last page.
    layout.size = QSizeF(widest + 2 * margin, pageSizes.isEmpty() ? 2 * margin : top);
    return layout;
}

PdfPageLayout PdfPageLayout::row(const QList<QSizeF> &pageSizes, double margin)
{
    PdfPageLayout layout;
    double tallest = 0;
    double left = margin;
    for (const QSizeF &size : pageSizes) {
        layout.pages.append(QRectF(left, margin, size.width(), size.height()));
        left += size.width() + margin;
        tallest = std::max(tallest, size.height());
    }
    layout.size = QSizeF(pageSizes.isEmpty() ? 2 * margin : left, tallest + 2 * margin);
    return layout;
}

int PdfPageLayout::pageAt(const QPointF &point) const
{
    int nearest = -1;
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < pages.size(); ++i) {
        const QRectF &box = pages[i];
        if (box.contains(point))
            return i;
        // Each distance is zero inside the page's span and otherwise the gap to its nearer edge.
        // Because the comparison is strict, a tie keeps the earlier page.
        const double dx = std::max({box.left() - point.x(), 0.0, point.x() - box.right()});
        const double dy = std::max({box.top() - point.y(), 0.0, point.y() - box.bottom()});
        const double distance = std::hypot(dx, dy);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

} // namespace orv
