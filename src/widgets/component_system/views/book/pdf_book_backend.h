#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

namespace orv {

// One open PDF document of a page-flip book. Its pages may be rendered on any thread.
class PdfBookDocument
{
public:
    virtual ~PdfBookDocument() = default;
    virtual int pageCount() const = 0;
    // The size of a page (0-based) in points, 1/72 inch.
    virtual QSizeF pagePointSize(int index) const = 0;
    // The page at the pixel size; a null image once released or on failure.
    virtual QImage render(int index, const QSize &pixels) = 0;
};

using PdfBookDocumentPtr = std::shared_ptr<PdfBookDocument>;

// The PDF renderer as the page-flip book uses it: initialise, open, release, render. Every
// answer arrives later on the UI thread. Each document opened is released exactly once by
// its owner; after that it renders nothing.
class PdfBookBackend
{
public:
    using Initialized = std::function<void(bool ok)>;
    using Opened = std::function<void(PdfBookDocumentPtr document, QString error)>;
    using Rendered = std::function<void(QImage image)>;

    virtual ~PdfBookBackend() = default;

    // Prepares the renderer; only the first call in the process does work.
    virtual void initialize(Initialized done) = 0;
    // Opens the file (without a password); a failure answers a null document and an error.
    virtual void open(const QString &path, Opened done) = 0;
    virtual void release(const PdfBookDocumentPtr &document) = 0;
    // Renders the page (0-based) off the UI thread.
    virtual void render(const PdfBookDocumentPtr &document, int index, const QSize &pixels, Rendered done) = 0;

    // The process-wide renderer over QtPdf.
    static PdfBookBackend &shared();
};

} // namespace orv
