#pragma once

#include "widgets/component_system/views/book/pdf_book_backend.h"

#include <QList>
#include <QString>

#include <optional>

namespace orv {

// One page of a page-flip book: an image page (no document, no error), a page of an open
// PDF (document set, 1-based page number) or a PDF that could not be opened (error set).
struct FlipItem
{
    std::optional<QString> error;
    QString source;
    PdfBookDocumentPtr document;
    int pageNumber = 0;

    bool isPdfPage() const { return document != nullptr; }
    bool isFailedPdf() const { return error.has_value(); }
    // "pdf-<page>", "image-<source>" or "error-<source>".
    QString debugId() const;
};

using FlipItems = QList<FlipItem>;

// The item at the index, or null when the index is negative or past the end.
const FlipItem *itemAt(const FlipItems &items, int index);

} // namespace orv
