/*
 * Loads a PDF and renders requested pages on a shared worker pool, handing results back to the UI
 * thread through queued calls on qApp. Each open bumps m_generation, and finishLoad and
 * finishRender drop results from older generations. A QPointer drops results that arrive after the
 * renderer is destroyed. Wishes sit in m_wanted, one size per page. At most one render runs at a
 * time (m_rendering), and each finished render starts the next. Finished pictures go into m_cache,
 * one per page, trimmed by age to byte and count limits.
 */
#include "widgets/component_system/views/document/pdf_page_renderer.h"

#include "core/utils/drained_thread_pool.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace orv {

// The workers of every document; pdfium itself runs one call at a time. A page render still
// running when the application goes would hold pdfium's lock: the pool is drained then.
QThreadPool &pdfWorkerPool()
{
    static QThreadPool *pool = newDrainedThreadPool(2, 5000);
    return *pool;
}

// The document lives with the tasks that use it, so a renderer can go while a task runs.
struct PdfPageRenderer::Shared
{
    std::unique_ptr<QPdfDocument> document;
};

PdfPageRenderer::PdfPageRenderer(QObject *parent) : QObject(parent) {}

PdfPageRenderer::~PdfPageRenderer() = default;

QSize PdfPageRenderer::cappedSize(const QSize &pixels)
{
    // The area is computed in 64 bits because width × height can overflow int.
    const qint64 area = qint64(pixels.width()) * pixels.height();
    if (area <= kMaxPagePixels)
        return pixels.expandedTo(QSize(1, 1));
    // Both sides are scaled by the square root so the area lands at the cap. For example,
    // 4000×4000 (16M) gives a factor of about 0.866 and 3464×3464, which is about 12M.
    const double shrink = std::sqrt(double(kMaxPagePixels) / double(area));
    return QSize(std::max(1, int(pixels.width() * shrink)), std::max(1, int(pixels.height() * shrink)));
}

void PdfPageRenderer::open(const QString &path)
{
    // Bumping the generation first makes every load or render still in flight land as stale. The
    // fresh Shared leaves old tasks holding their own document.
    const quint64 generation = ++m_generation;
    m_shared = std::make_shared<Shared>();
    m_pageSizes.clear();
    m_wanted.clear();
    m_cache.clear();
    m_rendering = false;
    // An empty path fails at once, without a worker.
    if (path.isEmpty()) {
        m_shared.reset();
        m_status = Status::failed;
        emit statusChanged(m_status);
        return;
    }
    m_status = Status::loading;
    emit statusChanged(m_status);

    QPointer<PdfPageRenderer> self(this);
    auto shared = m_shared;
    // The task captures shared by value, which keeps the document alive even if the renderer is
    // reopened or destroyed meanwhile. A file with no pages counts as a failure.
    QtConcurrent::run(&pdfWorkerPool(), [self, shared, path, generation] {
        auto document = std::make_unique<QPdfDocument>();
        const bool ok = document->load(path) == QPdfDocument::Error::None && document->pageCount() > 0;
        QList<QSizeF> sizes;
        if (ok) {
            for (int i = 0; i < document->pageCount(); ++i)
                sizes.append(document->pagePointSize(i));
        }
        shared->document = std::move(document);
        // Posting to qApp with a queued connection runs finishLoad on the UI thread, and only if
        // the renderer still exists.
        QMetaObject::invokeMethod(
            qApp, [self, generation, ok, sizes] {
                if (self)
                    self->finishLoad(generation, ok, sizes);
            },
            Qt::QueuedConnection);
    });
}

void PdfPageRenderer::finishLoad(quint64 generation, bool ok, const QList<QSizeF> &sizes)
{
    // A stale load has already been superseded by a later open.
    if (generation != m_generation)
        return;
    m_pageSizes = ok ? sizes : QList<QSizeF>();
    m_status = ok ? Status::ready : Status::failed;
    if (!ok)
        m_shared.reset();
    emit statusChanged(m_status);
    startNext();
}

void PdfPageRenderer::request(int index, const QSize &pixels)
{
    // Before ready, pageCount() is 0, so early requests are dropped; callers must ask again after
    // statusChanged.
    if (index < 0 || index >= pageCount() || pixels.isEmpty())
        return;
    const QSize size = cappedSize(pixels);
    // An exact cached picture also cancels any pending wish for another size. Otherwise insert
    // replaces the page's previous wish.
    if (hasExactImage(index, size)) {
        m_wanted.remove(index);
        return;
    }
    m_wanted.insert(index, size);
    startNext();
}

void PdfPageRenderer::retainOnly(const QList<int> &indexes)
{
    for (auto it = m_wanted.begin(); it != m_wanted.end();) {
        if (indexes.contains(it.key()))
            ++it;
        else
            it = m_wanted.erase(it);
    }
}

QImage PdfPageRenderer::image(int index) const
{
    const auto it = m_cache.constFind(index);
    return it == m_cache.constEnd() ? QImage() : it->image;
}

bool PdfPageRenderer::hasExactImage(int index, const QSize &pixels) const
{
    const auto it = m_cache.constFind(index);
    return it != m_cache.constEnd() && it->image.size() == cappedSize(pixels);
}

void PdfPageRenderer::startNext()
{
    if (m_rendering || m_status != Status::ready || m_wanted.isEmpty() || !m_shared)
        return;
    // Lowest page first: the order of reading.
    int index = m_wanted.constBegin().key();
    // The hash has no order, so the minimum key is found by a scan.
    for (auto it = m_wanted.constBegin(); it != m_wanted.constEnd(); ++it)
        index = std::min(index, it.key());
    const QSize size = m_wanted.take(index);
    m_rendering = true;

    QPointer<PdfPageRenderer> self(this);
    auto shared = m_shared;
    const quint64 generation = m_generation;
    QtConcurrent::run(&pdfWorkerPool(), [self, shared, index, size, generation] {
        // The render may come back null. finishRender then stores nothing but still moves on to
        // the next wish.
        QImage image = shared->document->render(index, size);
        QMetaObject::invokeMethod(
            qApp, [self, generation, index, image] {
                if (self)
                    self->finishRender(generation, index, image);
            },
            Qt::QueuedConnection);
    });
}

void PdfPageRenderer::finishRender(quint64 generation, int index, const QImage &image)
{
    if (generation != m_generation)
        return;
    // Only the current generation clears the busy flag; open already cleared it for the new
    // generation.
    m_rendering = false;
    if (!image.isNull()) {
        store(index, image);
        emit pageRendered(index);
    }
    startNext();
}

void PdfPageRenderer::store(int index, const QImage &image)
{
    // Stamps only grow, so a smaller stamp is older. Re-storing a page gives it a new stamp and
    // replaces its previous picture, whatever that picture's size.
    m_cache.insert(index, Cached{image, ++m_stamp});
    qint64 bytes = 0;
    for (const Cached &cached : std::as_const(m_cache))
        bytes += cached.image.sizeInBytes();
    // Drop the oldest pictures, never the one just made.
    while ((bytes > kCacheBytes || m_cache.size() > kCachePages) && m_cache.size() > 1) {
        auto oldest = m_cache.end();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            if (it.key() != index && (oldest == m_cache.end() || it->stamp < oldest->stamp))
                oldest = it;
        }
        bytes -= oldest->image.sizeInBytes();
        m_cache.erase(oldest);
    }
}

} // namespace orv
