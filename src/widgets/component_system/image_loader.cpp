/*
 * Decodes images from files and downloads for the views, and keeps the results in a QCache of
 * QImage keyed by file identity or address, with each entry's cost in bytes. Every load goes
 * through join(). A cached image is answered by a queued call, a key already pending only gains a
 * waiter, and otherwise the caller starts the work. Full decodes run on the global QtConcurrent
 * pool, covering decodes wait in a queue that is drained newest first onto thumbnailPool(), and
 * downloads pass through a lazily built network manager before their data is decoded. Every path
 * ends in finish(), which caches a non-null result and answers each waiter whose context still
 * exists.
 */
#include "widgets/component_system/image_loader.h"

#include "core/utils/drained_thread_pool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QtMath>
#include <QtConcurrent/QtConcurrentRun>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace orv {

namespace {

// Default byte budget of the image cache (384 MiB), set in the constructor and changeable by
// setCacheLimit().
constexpr qint64 kDefaultCacheBytes = 384LL * 1024 * 1024;
// Network transfer timeout in milliseconds (30 s). A reply that times out ends with an error and
// is answered with a null image.
constexpr int kTransferTimeoutMs = 30000;

// Reads the image no wider than kDecodeWidth as it is displayed, letting the reader decode at the
// reduced size when the size is known. A 4000 x 3000 photo gives factor 1920 / 4000 = 0.48 and is
// read as 1920 x 1440. The same pixels stored with a 90-degree rotation are displayed 3000 wide,
// so the factor is 0.64, the reader decodes 2560 x 1920 and then turns it to 1920 x 2560.
QImage readAtDecodeWidth(QImageReader &reader)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // Orientation may swap width and height; the reader scales before transforming.
    const bool swapped = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const int shownWidth = swapped ? size.height() : size.width();
    if (size.isValid() && shownWidth > ImageLoader::kDecodeWidth) {
        const double factor = double(ImageLoader::kDecodeWidth) / shownWidth;
        return ImageLoader::readScaled(reader, QSize(std::max(1, qRound(size.width() * factor)),
                                                     std::max(1, qRound(size.height() * factor))));
    }
    // Reached when the image is already narrow enough or its size is unknown; only the second case
    // can still come out too wide.
    QImage image = reader.read();
    if (!image.isNull() && image.width() > ImageLoader::kDecodeWidth) // formats without a size
        image = image.scaledToWidth(ImageLoader::kDecodeWidth, Qt::SmoothTransformation);
    return image;
}

// The cost is at least 1, so every entry counts against the cache limit.
qint64 imageCost(const QImage &image)
{
    return std::max<qint64>(1, image.sizeInBytes());
}

// Lowers the calling worker thread's CPU priority once. QThread's priorities do not reach
// the normal Linux scheduler, the thread's nice value does (on Linux it is per thread).
void lowerWorkerPriority()
{
#ifdef Q_OS_LINUX
    // thread_local, so each pool thread lowers its own nice value once, on its first covering
    // decode, and keeps it for later tasks.
    thread_local bool lowered = false;
    if (!lowered) {
        lowered = true;
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    }
#endif
}

} // namespace

ImageLoader::ImageLoader(QObject *parent) : QObject(parent)
{
    m_images.setMaxCost(kDefaultCacheBytes);
}

ImageLoader::~ImageLoader() = default;

// Created on first use as a child of the application object. The QPointer lets a later call build
// a new loader if that one has been deleted.
ImageLoader &ImageLoader::shared()
{
    static QPointer<ImageLoader> instance;
    if (!instance)
        instance = new ImageLoader(QCoreApplication::instance());
    return *instance;
}

void ImageLoader::setCacheLimit(qint64 bytes)
{
    m_images.setMaxCost(bytes);
}

// The key holds the absolute path, size and modification time, so an edited file gets a new key
// and its stale image is not returned. It is empty for a missing file or a directory, which
// callers treat as nothing to load.
QString ImageLoader::fileKey(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return QStringLiteral("file:%1|%2|%3")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

std::optional<QImage> ImageLoader::cachedFile(const QString &path) const
{
    const QString key = fileKey(path);
    // An empty key skips the lookup.
    if (const QImage *image = key.isEmpty() ? nullptr : m_images.object(key))
        return *image;
    return std::nullopt;
}

std::optional<QImage> ImageLoader::cachedNetwork(const QString &address) const
{
    if (const QImage *image = m_images.object(QStringLiteral("net:") + address))
        return *image;
    return std::nullopt;
}

QImage ImageLoader::decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readAtDecodeWidth(reader);
}

QImage ImageLoader::decodeFile(const QString &path)
{
    QImageReader reader(path);
    return readAtDecodeWidth(reader);
}

// Returns true when the caller must start nothing: either the image is cached and answered by a
// queued call that is dropped if the context has gone, or a load for the key is already pending
// and the new waiter joined it. Returns false for the first waiter of a key, which the caller must
// then start. done is moved from in every case, hence the reference.
bool ImageLoader::join(const QString &key, QObject *context, Callback &done)
{
    if (const QImage *image = m_images.object(key)) {
        // Answer later all the same, so callers see one order whatever the cache holds.
        QMetaObject::invokeMethod(
            this, [ctx = QPointer<QObject>(context), done = std::move(done), image = *image] {
                if (ctx)
                    done(image);
            }, Qt::QueuedConnection);
        return true;
    }
    auto it = m_pending.find(key);
    const bool running = it != m_pending.end();
    // operator[] creates the list for a new key, so a pending entry exists before any work starts
    // and a second request in the meantime joins it.
    m_pending[key].push_back({QPointer<QObject>(context), std::move(done)});
    return running;
}

void ImageLoader::loadFile(const QString &path, QObject *context, Callback done)
{
    const QString key = fileKey(path);
    // A missing file is answered with a null image, queued like every other answer and not cached.
    if (key.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [ctx = QPointer<QObject>(context), done = std::move(done)] {
                if (ctx)
                    done(QImage());
            }, Qt::QueuedConnection);
        return;
    }
    if (join(key, context, done))
        return;
    startDecode(key, [path] { return decodeFile(path); });
}

void ImageLoader::loadFileCovering(const QString &path, QSize box, QObject *context, Callback done)
{
    const QString file = fileKey(path);
    if (file.isEmpty() || box.isEmpty()) {
        loadFile(path, context, std::move(done));
        return;
    }
    // The box is part of the key, e.g. a 200 x 100 box appends "|cover:200x100", so each box size
    // and the full decode are cached apart.
    const QString key = file + QStringLiteral("|cover:%1x%2").arg(box.width()).arg(box.height());
    if (join(key, context, done))
        return;
    // Only queued here; startCovers() decides when the job runs, so many requests during a scroll
    // start no more decodes than the pool has threads.
    m_coverQueue.push_back({key, path, box});
    startCovers();
}

// The thread count is a quarter of idealThreadCount clamped to 1..2: 4 cores give 1, and 8 or more
// give 2.
QThreadPool &ImageLoader::thumbnailPool()
{
    // Measured on 8 cores: with 2 decoders the UI thread's longest stall while a grid of
    // 4000 x 3000 photos loads stays near a bare window's, with 4 or 8 it doubles or more
    // (however low their priority), and 2 still fill a screen of cells in a fraction of a
    // second. Drained when the application goes: decodes would use the image plugins while
    // they unload.
    static QThreadPool *pool = newDrainedThreadPool(std::clamp(QThread::idealThreadCount() / 4, 1, 2), 5000);
    return *pool;
}

void ImageLoader::startCovers()
{
    QThreadPool &pool = thumbnailPool();
    // m_coversRunning counts decodes started on this pool and not yet finished. startDecode's
    // handler decrements it and calls back here, so the queue keeps draining as threads free up.
    while (m_coversRunning < pool.maxThreadCount() && !m_coverQueue.empty()) {
        // The newest first: after a fast scroll the cells in view come before those passed.
        const CoverJob job = std::move(m_coverQueue.back());
        m_coverQueue.pop_back();
        const auto waiters = m_pending.constFind(job.key);
        const bool wanted = waiters != m_pending.cend()
            && std::any_of(waiters->begin(), waiters->end(), [](const Waiter &w) { return !w.context.isNull(); });
        // With no living context left, the pending entry is removed undecoded, so a later request
        // for the same key joins nothing and queues a fresh job.
        if (!wanted) {
            m_pending.remove(job.key);
            continue;
        }
        ++m_coversRunning;
        startDecode(job.key, [path = job.path, box = job.box] {
            lowerWorkerPriority();
            return decodeFileCovering(path, box);
        }, &pool);
    }
}

// Decodes at the smallest size that covers box in both directions, never enlarging. A 4000 x 3000
// image in a 200 x 100 box gives factor max(0.05, 0.033) = 0.05 and reads 200 x 150; qCeil keeps
// either side from dropping below the box. A factor of 1 or more reads the full size.
QImage ImageLoader::decodeFileCovering(const QString &path, QSize box)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    if (size.isValid() && !box.isEmpty()) {
        const double factor = std::max(double(box.width()) / size.width(), double(box.height()) / size.height());
        if (factor < 1) {
            QSize scaled(std::max(1, qCeil(size.width() * factor)), std::max(1, qCeil(size.height() * factor)));
            // The reader scales before it rotates.
            if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
                scaled.transpose();
            return readScaled(reader, scaled);
        }
        return reader.read();
    }
    QImage image = reader.read(); // formats without a size
    // When either side already fits inside the box, covering it would mean enlarging, so the image
    // is returned as read.
    if (image.isNull() || image.width() <= box.width() || image.height() <= box.height())
        return image;
    return image.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

QImage ImageLoader::readScaled(QImageReader &reader, QSize pixels)
{
    const QImage::Format format = reader.imageFormat();
    if (format != QImage::Format_Mono && format != QImage::Format_MonoLSB) {
        reader.setScaledSize(pixels);
        return reader.read();
    }
    // On this path read() has already applied the orientation, so the pre-rotation size is turned
    // to match.
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        pixels.transpose();
    const QImage whole = reader.read();
    if (whole.isNull())
        return whole;
    return whole.convertToFormat(whole.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
        .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Network images share the join/finish path under the key "net:" plus the address.
void ImageLoader::loadNetwork(const QString &address, QObject *context, Callback done)
{
    const QString key = QStringLiteral("net:") + address;
    if (join(key, context, done))
        return;
    QNetworkRequest request{QUrl(address)};
    // PreferCache serves a stored copy from the disk cache whenever one exists before going to the
    // network. NoLessSafeRedirectPolicy refuses redirects from https to http.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = network().get(request);
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            // A failed download is not cached, so a later request tries it again.
            finish(key, QImage());
            return;
        }
        // The body is read on the UI thread and captured by value; only the decode runs on the
        // pool.
        startDecode(key, [data = reply->readAll()] { return decode(data); });
    });
}

// A null pool runs the work on the global QtConcurrent pool. The watcher, a child of the loader,
// deletes itself after delivering. Only decodes on thumbnailPool() release a covering slot and
// pull the next queued job.
void ImageLoader::startDecode(const QString &key, std::function<QImage()> work, QThreadPool *pool)
{
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, key, watcher, pool] {
        watcher->deleteLater();
        finish(key, watcher->result());
        if (pool == &thumbnailPool()) {
            --m_coversRunning;
            startCovers();
        }
    });
    watcher->setFuture(pool ? QtConcurrent::run(pool, std::move(work)) : QtConcurrent::run(std::move(work)));
}

void ImageLoader::finish(const QString &key, const QImage &image)
{
    // Null results are not cached, so missing or undecodable images are tried again on the next
    // request.
    if (!image.isNull())
        m_images.insert(key, new QImage(image), imageCost(image));
    // take() removes the list before the callbacks run, so a callback that asks for the same key
    // starts or joins a new load and does not touch the list being walked.
    const std::vector<Waiter> waiters = m_pending.take(key);
    for (const Waiter &w : waiters) {
        if (w.context)
            w.done(image);
    }
}

QNetworkAccessManager &ImageLoader::network()
{
    // Built on the first network load; the disk cache is owned by the manager and lives under the
    // application's cache directory.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        auto *cache = new QNetworkDiskCache(m_network);
        cache->setCacheDirectory(
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
            + QStringLiteral("/network_images"));
        m_network->setCache(cache);
    }
    return *m_network;
}

} // namespace orv
