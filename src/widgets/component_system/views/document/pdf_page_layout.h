#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace orv {

// Where the pages of a document lie, in layout units, with a margin between and around
// them: one column (the pages centred on the widest) or one row (top-aligned).
struct PdfPageLayout
{
    static constexpr double kMargin = 8;

    QList<QRectF> pages;
    QSizeF size;

    static PdfPageLayout column(const QList<QSizeF> &pageSizes, double margin = kMargin);
    static PdfPageLayout row(const QList<QSizeF> &pageSizes, double margin = kMargin);

    // The index of the page whose box holds the point, else of the nearest page; -1 when
    // there are no pages.
    int pageAt(const QPointF &point) const;
};

} // namespace orv
