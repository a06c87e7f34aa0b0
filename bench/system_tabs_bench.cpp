// The two heavy actions of the system tab, each timed beside a command-line tool doing the
// same work in the same iteration:
// - downloading a 200 MB installer from a loopback server beside `curl -o` of it (target:
//   at most 1.3 times as long);
// - moving a 2 GB storage root of 1,000 files beside `cp -a` of that tree (target: at most
//   1.2 times as long). The move writes each file through a ".copying" name and renames it,
//   as every copy of the file service does, and makes the whole copy durable with one pass
//   of syncs at the end (write-back starts as each file is copied), which `cp -a` does not.
// Measured here (RelWithDebInfo, 8 cores, 3 iterations a run, runs of the previous build
// in turn with runs of this one; other benchmarks ran at the same time, hence the spread):
//   before (9 runs): download ratio 0.53-1.78 beside curl, move ratio 0.43-2.01 beside
//   cp -a (best runs up to 2.80); earlier, under a load average of about 7: 2.05 and 1.61.
//   now (6 runs): download 109-136 ms beside curl 210-244 ms, ratio 0.48-0.62; move
//   1054-1355 ms beside cp -a 1779-2458 ms, ratio 0.45-0.69 (best runs 0.57-1.19).
#include "bench_support.h"

#include "core/services/storage_service.h"
#include "core/update/upgrade_service.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using namespace orv;

namespace {

// Serves one file to every GET, one connection after another, on its own thread, so that
// a blocking tool and the application's event loop both reach it.
class FileServerThread : public QThread
{
public:
    explicit FileServerThread(QString file) : m_file(std::move(file)) {}
    quint16 port() const { return m_port.load(); }
    void stop()
    {
        m_stop = true;
        wait();
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        while (!m_stop) {
            if (!server.waitForNewConnection(100))
                continue;
            QTcpSocket *socket = server.nextPendingConnection();
            QByteArray request;
            while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(5000))
                request += socket->readAll();
            QFile in(m_file);
            in.open(QIODevice::ReadOnly);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                          + QByteArray::number(in.size()) + "\r\nConnection: close\r\n\r\n");
            QByteArray chunk;
            while (!(chunk = in.read(1 << 20)).isEmpty()) {
                socket->write(chunk);
                while (socket->bytesToWrite() > (4 << 20))
                    socket->waitForBytesWritten(5000);
            }
            while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(5000)) {
            }
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(5000);
            delete socket;
        }
    }

private:
    QString m_file;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_stop{false};
};

void BM_DownloadBesideCurl(benchmark::State &state)
{
    QTemporaryDir base(QDir::tempPath() + "/upgrade-bench-XXXXXX");
    const QString source = base.filePath("installer.exe");
    bench::writeRandomFile(source, 200LL << 20);
    {
        QFile f(source);
        f.open(QIODevice::ReadWrite);
        f.write("MZ");
    }
    FileServerThread server(source);
    server.start();
    while (server.port() == 0)
        QThread::msleep(5);
    const QString address = QStringLiteral("http://127.0.0.1:%1/installer.exe").arg(server.port());
    bench::SideBySide sides;
    for (auto _ : state) {
        QString file;
        sides.time("download", [&] {
            bool done = false;
            UpgradeService::downloadInstaller(address, {}, [&](const UpgradeService::DownloadResult &r) {
                file = r.file;
                done = true;
            });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
        if (file.isEmpty())
            state.SkipWithError("download failed");
        QFile::remove(file);
        const QString curlOut = base.filePath("curl.exe");
        sides.runTool("curl", "curl", {"-s", "-o", curlOut, address});
        QFile::remove(curlOut);
    }
    server.stop();
    sides.report(state, "download", {"curl"});
}
BENCHMARK(BM_DownloadBesideCurl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_MoveRootBesideCp(benchmark::State &state)
{
    QTemporaryDir base(QDir::tempPath() + "/storage-move-bench-XXXXXX");
    StorageService storage([&] { return base.filePath("home"); });
    storage.initialize();
    const QString root = *storage.root();
    constexpr int kFiles = 1000;
    for (int i = 0; i < kFiles; ++i)
        bench::writeRandomFile(root + QStringLiteral("/assets/videos/clip%1.mp4").arg(i), 2LL << 20);
    bench::SideBySide sides;
    int round = 0;
    for (auto _ : state) {
        const QString target = base.filePath(QStringLiteral("moved%1").arg(round));
        const QString copied = base.filePath(QStringLiteral("copied%1").arg(round++));
        StorageService mover([&] { return base.filePath("home"); });
        mover.initialize();
        sides.time("move", [&] { mover.migrateTo(target); });
        sides.runTool("cp", "cp", {"-a", root, copied});
        QDir(target).removeRecursively();
        QDir(copied).removeRecursively();
    }
    sides.report(state, "move", {"cp"});
}
BENCHMARK(BM_MoveRootBesideCp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithCoreApplication(argc, argv);
}
