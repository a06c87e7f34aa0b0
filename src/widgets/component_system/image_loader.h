#pragma once

#include <QCache>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QImageReader;

class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;

namespace orv {

// Loads the images of the views: files are decoded off the UI thread, network images
// are downloaded through a disk cache and decoded off the UI thread too. Decoded images
// are kept in memory by file path, size and modification time (or by address), so a
// rebuild or a second view of the same image costs nothing. Everything is called and
// answered on the UI thread.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    // Receives the decoded image, or a null image when the file is missing, the download
    // failed or the data does not decode.
    using Callback = std::function<void(const QImage &)>;

    // Images wider than this are decoded at this width, keeping the aspect ratio.
    static constexpr int kDecodeWidth = 1920;

    explicit ImageLoader(QObject *parent = nullptr);
    ~ImageLoader() override;

    // The loader of the process (lives on the UI thread until exit).
    static ImageLoader &shared();

    // A decoded image already in memory, without loading.
    std::optional<QImage> cachedFile(const QString &path) const;
    std::optional<QImage> cachedNetwork(const QString &address) const;

    // Starts (or joins) the loading; done runs later on the UI thread unless the context
    // object is gone by then.
    void loadFile(const QString &path, QObject *context, Callback done);
    void loadNetwork(const QString &address, QObject *context, Callback done);
    // The file decoded just large enough to cover `box` (never enlarged), cached apart from
    // the full-size decode: thumbnails decode a fraction of the pixels. These decodes run on
    // thumbnailPool(), a few at a time, the newest request first; a request whose contexts
    // are all gone before its turn comes is dropped undecoded (a cell scrolled past).
    void loadFileCovering(const QString &path, QSize box, QObject *context, Callback done);

    // The workers of the thumbnail decodes: at most two, at a lower CPU priority than the UI
    // thread, so that a grid full of large photos never takes the cores from scrolling.
    static QThreadPool &thumbnailPool();

    // Decodes encoded image data or a file at most kDecodeWidth wide (thread-safe).
    static QImage decode(const QByteArray &data);
    static QImage decodeFile(const QString &path);
    static QImage decodeFileCovering(const QString &path, QSize box);
    // Reads the reader's image scaled to `pixels` (before its orientation is applied, as the
    // reader scales). Two-colour images are read whole and scaled afterwards: the reader
    // loses their colours when it scales them itself.
    static QImage readScaled(QImageReader &reader, QSize pixels);

    // Memory held by decoded images, in bytes.
    void setCacheLimit(qint64 bytes);
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Waiter
    {
        QPointer<QObject> context;
        Callback done;
    };
    struct CoverJob
    {
        QString key;
        QString path;
        QSize box;
    };

    QString fileKey(const QString &path) const;
    bool join(const QString &key, QObject *context, Callback &done);
    void startDecode(const QString &key, std::function<QImage()> work, QThreadPool *pool = nullptr);
    void startCovers();
    void finish(const QString &key, const QImage &image);
    QNetworkAccessManager &network();

    QCache<QString, QImage> m_images;
    QHash<QString, std::vector<Waiter>> m_pending;
    // Covering decodes not started yet, the newest last; and how many run.
    std::vector<CoverJob> m_coverQueue;
    int m_coversRunning = 0;
    QNetworkAccessManager *m_network = nullptr;
};

} // namespace orv
