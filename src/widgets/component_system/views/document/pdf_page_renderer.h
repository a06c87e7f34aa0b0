#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>

#include <memory>

class QPdfDocument;
class QThreadPool;

namespace orv {

// The worker threads that open and render every PDF of the process.
QThreadPool &pdfWorkerPool();

// Opens a PDF file and renders its pages off the UI thread. The file is loaded and every
// page rendered on a worker; results come back on the UI thread and are dropped when the
// renderer is gone or has opened another file since. Only the pages asked for since the
// last retainOnly are rendered, one at a time, and a few rendered pages are kept.
class PdfPageRenderer : public QObject
{
    Q_OBJECT
public:
    enum class Status { idle, loading, ready, failed };

    // At most this many pixels per rendered page; larger requests are rendered smaller.
    static constexpr qint64 kMaxPagePixels = 12'000'000;
    // Rendered pages kept, by bytes and by count.
    static constexpr qint64 kCacheBytes = 160LL * 1024 * 1024;
    static constexpr int kCachePages = 12;

    explicit PdfPageRenderer(QObject *parent = nullptr);
    ~PdfPageRenderer() override;

    // Starts loading the file; the outcome arrives as statusChanged.
    void open(const QString &path);
    Status status() const { return m_status; }
    bool isReady() const { return m_status == Status::ready; }
    int pageCount() const { return int(m_pageSizes.size()); }
    // The pages' sizes in points (1/72 inch), once ready.
    const QList<QSizeF> &pageSizes() const { return m_pageSizes; }

    // Asks for the page at this pixel size (rendered later unless cached).
    void request(int index, const QSize &pixels);
    // Forgets the wishes for every page not listed (pages scrolled away are not rendered).
    void retainOnly(const QList<int> &indexes);
    // The best rendered picture of the page: the requested size when there, else the
    // newest of another size; null when there is none.
    QImage image(int index) const;
    bool hasExactImage(int index, const QSize &pixels) const;

    // The size a page is rendered at when this size is asked for (pixel cap applied).
    static QSize cappedSize(const QSize &pixels);

signals:
    void statusChanged(PdfPageRenderer::Status status);
    void pageRendered(int index);

private:
    struct Shared;
    struct Cached
    {
        QImage image;
        quint64 stamp = 0;
    };

    void startNext();
    void finishLoad(quint64 generation, bool ok, const QList<QSizeF> &sizes);
    void finishRender(quint64 generation, int index, const QImage &image);
    void store(int index, const QImage &image);

    std::shared_ptr<Shared> m_shared;
    quint64 m_generation = 0;
    Status m_status = Status::idle;
    QList<QSizeF> m_pageSizes;
    QHash<int, QSize> m_wanted;
    bool m_rendering = false;
    QHash<int, Cached> m_cache;
    quint64 m_stamp = 0;
};

} // namespace orv
