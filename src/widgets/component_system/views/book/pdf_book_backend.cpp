/*
 * Implements the page-flip book's PDF renderer on QtPdf. Opening and rendering run as tasks on the
 * pool from pdfWorkerPool(), and each answer is posted back to the application object's thread by
 * a queued call. An opened document caches every page's point size when it is built, so size
 * queries never touch the QPdfDocument. Rendering and closing share one mutex, so release() can
 * drop the QPdfDocument while another thread renders; any render after that returns a null image.
 * The backend itself is a function-local static handed out by shared().
 */
#include "widgets/component_system/views/book/pdf_book_backend.h"

#include "widgets/component_system/views/document/pdf_page_renderer.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPdfDocument>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace orv {

namespace {

// A QtPdf document; release() closes it once no render is using it.
class QtPdfBookDocument : public PdfBookDocument
{
public:
    explicit QtPdfBookDocument(std::unique_ptr<QPdfDocument> document) : m_document(std::move(document))
    {
        // Sizes are read once here, on the opening worker, so pageCount() and pagePointSize() need
        // no lock and keep answering after close().
        for (int i = 0; i < m_document->pageCount(); ++i)
            m_sizes.append(m_document->pagePointSize(i));
    }

    int pageCount() const override { return int(m_sizes.size()); }
    // QList::value() answers an empty size for an index out of range instead of asserting.
    QSizeF pagePointSize(int index) const override { return m_sizes.value(index); }

    QImage render(int index, const QSize &pixels) override
    {
        // The lock keeps close() from destroying the document in the middle of a render; it also
        // serialises renders of one document.
        QMutexLocker lock(&m_mutex);
        // m_document is null after close(), so a released document answers a null image, as do a
        // bad index and an empty pixel size.
        if (!m_document || index < 0 || index >= pageCount() || pixels.isEmpty())
            return {};
        return m_document->render(index, pixels);
    }

    void close()
    {
        QMutexLocker lock(&m_mutex);
        m_document.reset();
    }

private:
    QMutex m_mutex;
    std::unique_ptr<QPdfDocument> m_document;
    QList<QSizeF> m_sizes;
};

template <class F>
void onUiThread(F &&work)
{
    // With Qt::QueuedConnection the call returns at once and the functor runs later from qApp's
    // event loop, even when the caller is already on that thread.
    QMetaObject::invokeMethod(qApp, std::forward<F>(work), Qt::QueuedConnection);
}

class QtPdfBookBackend : public PdfBookBackend
{
public:
    // QtPdf sets pdfium up with its first document: nothing to wait for.
    void initialize(Initialized done) override { onUiThread([done] { done(true); }); }

    void open(const QString &path, Opened done) override
    {
        QtConcurrent::run(&pdfWorkerPool(), [path, done] {
            auto document = std::make_unique<QPdfDocument>();
            // An empty path is reported as FileNotFound without asking QtPdf to load anything.
            const QPdfDocument::Error error = path.isEmpty() ? QPdfDocument::Error::FileNotFound : document->load(path);
            PdfBookDocumentPtr opened;
            QString message;
            // A file that loads but has no pages also counts as a failure; its message then
            // carries the None error code.
            if (error == QPdfDocument::Error::None && document->pageCount() > 0)
                opened = std::make_shared<QtPdfBookDocument>(std::move(document));
            else
                message = QStringLiteral("PDF open failed: %1").arg(int(error));
            // done gets either a document with an empty message or a null document with a message,
            // never both.
            onUiThread([done, opened, message] { done(opened, message); });
        });
    }

    void release(const PdfBookDocumentPtr &document) override
    {
        // Only documents made by this backend can be closed; a document of any other type is left
        // as it is.
        if (auto *pdf = dynamic_cast<QtPdfBookDocument *>(document.get()))
            pdf->close();
    }

    void render(const PdfBookDocumentPtr &document, int index, const QSize &pixels, Rendered done) override
    {
        QtConcurrent::run(&pdfWorkerPool(), [document, index, pixels, done] {
            // A null document gives a null image, so done is still called.
            QImage image = document ? document->render(index, pixels) : QImage();
            if (!image.isNull() && image.hasAlphaChannel()) {
                // A page is paper: flattened onto white here, off the UI thread, its drawing
                // on every frame is a copy of pixels rather than a blend.
                QImage paper(image.size(), QImage::Format_RGB32);
                paper.fill(Qt::white);
                // The temporary QPainter ends with this statement, so paper is fully drawn before
                // it replaces image.
                QPainter(&paper).drawImage(0, 0, image);
                image = paper;
            }
            onUiThread([done, image] { done(image); });
        });
    }
};

} // namespace

PdfBookBackend &PdfBookBackend::shared()
{
    // Built on the first call; C++ makes that initialisation thread-safe, and the backend lives
    // until the program exits.
    static QtPdfBookBackend backend;
    return backend;
}

} // namespace orv
