#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QString>
#include <QThread>

#include <cstdint>
#include <vector>

namespace orv::test {

// One entry of a hand-made zip archive, for packages no zip tool would write.
struct RawZipEntry
{
    QByteArray name;
    QByteArray content; // the uncompressed bytes
    bool deflate = false;
    // The uncompressed size the headers declare; -1: the content's size. Above 4 GiB the
    // entry gets a zip64 extra field.
    std::int64_t declaredSize = -1;
    std::uint32_t unixMode = 0100644; // S_IFLNK | 0777 makes a link
};

QByteArray buildZip(const std::vector<RawZipEntry> &entries);
bool writeZip(const QString &path, const std::vector<RawZipEntry> &entries);

// The name and the bytes of every entry of an archive, in order (through ZipReader).
struct ReadEntry
{
    QString name;
    QByteArray content;
    std::int64_t compressedSize = 0;
};
std::vector<ReadEntry> readZip(const QString &path);

// The progress values a future reports, as a watcher on this thread receives them.
struct ProgressLog
{
    std::vector<int> values;
    bool onCallerThread = true;
};

template <class T>
ProgressLog watchProgress(QFuture<T> future)
{
    ProgressLog log;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::progressValueChanged, [&](int value) {
        log.values.push_back(value);
        log.onCallerThread = log.onCallerThread
            && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    return log;
}

} // namespace orv::test
