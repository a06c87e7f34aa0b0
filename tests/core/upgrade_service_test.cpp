/*
 * Exercises UpgradeService against HTTP servers on the loopback address. The fixture saves the
 * process-wide endpoints, points them at a test origin with short time limits, and restores them
 * after each test. check and download turn the callback-based checkForUpdate and downloadInstaller
 * into blocking calls: they spin the event loop with QTest::qWaitFor until the callback fires. The
 * tests cover how the version answer is cleaned, how failures are reported, which downloads are
 * kept as installers, the MZ signature check, the install path off Windows, and byte formatting.
 */
#include "core/update/upgrade_service.h"
#include "support/loopback_http_server.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::LoopbackHttpServer;

// Lists the files in the system temp folder that match the installer name pattern. Tests use it to
// prove that failed downloads leave nothing behind.
QStringList installerFiles()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("kestrum_update_*.exe")}, QDir::Files);
}

class UpgradeServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The endpoints are static state. Saving them here and restoring them in TearDown keeps
        // one test's origin and limits out of the next test. Leftover installers are deleted
        // first, so the "no file" checks start from an empty list.
        m_saved = UpgradeService::endpoints();
        for (const QString &name : installerFiles())
            QFile::remove(QDir(QDir::tempPath()).filePath(name));
    }
    void TearDown() override { UpgradeService::setEndpoints(m_saved); }

    // The referer and user agent are fixed values so the download test can find them in the
    // recorded request heads. Tests pass small limits such as 300 ms so that stalls fail quickly.
    void useService(const QString &origin, int checkLimitMs = 15000, int transferLimitMs = 60000)
    {
        UpgradeEndpoints endpoints = m_saved;
        endpoints.serviceBase = origin;
        endpoints.referer = QStringLiteral("https://vendor.example/");
        endpoints.userAgent = QStringLiteral("TestAgent/1.0");
        endpoints.checkTimeoutMs = checkLimitMs;
        endpoints.transferTimeoutMs = transferLimitMs;
        UpgradeService::setEndpoints(endpoints);
    }

    UpgradeService::CheckResult check(const QString &version = QStringLiteral("1.0.4"))
    {
        std::optional<UpgradeService::CheckResult> result;
        // The callback only fills the optional. The 20 s wait is longer than the 15 s default
        // check limit, so a timeout is still reported through the callback.
        UpgradeService::checkForUpdate(version, [&](const auto &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        // If the wait runs out, an empty CheckResult is returned and the EXPECT above has already
        // failed.
        return result.value_or(UpgradeService::CheckResult{});
    }

    // Holds the final result and every progress call as (received, total), in the order the calls
    // came.
    struct Download
    {
        UpgradeService::DownloadResult result;
        QList<QPair<qint64, qint64>> progress;
    };
    Download download(const QString &address)
    {
        Download out;
        bool done = false;
        UpgradeService::downloadInstaller(
            address, [&](qint64 got, qint64 total) { out.progress.append({got, total}); },
            [&](const auto &r) {
                out.result = r;
                done = true;
            });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return out;
    }

    UpgradeEndpoints m_saved;
};

// The update service as the vendor runs it: a routed HTTP server answering one path.
TEST_F(UpgradeServiceTest, CheckAsksTheServiceAndCleansItsAnswer)
{
    struct Case
    {
        QByteArray body;
        std::optional<QString> address;
    };
    // A body of "1" or an empty body means no update, not a failure. Quotes and surrounding
    // whitespace, including CRLF, are stripped while a space inside the address is kept. Only http
    // and https addresses are accepted, so ftp, file and HTML answers give no address.
    const QList<Case> cases{
        {"1", std::nullopt},
        {"", std::nullopt},
        {"\"http://127.0.0.1/i.exe\"", QStringLiteral("http://127.0.0.1/i.exe")},
        {"  https://host/setup.exe \r\n", QStringLiteral("https://host/setup.exe")},
        {" \" https://host/a b.exe\" ", QStringLiteral("https://host/a b.exe")},
        {"ftp://x/i", std::nullopt},
        {"file:///tmp/i.exe", std::nullopt},
        {"<html>error</html>", std::nullopt},
    };
    QByteArray answer;
    QList<QUrl> asked;
    QHttpServer server;
    // One route records each request URL and answers with whatever answer holds at that moment, so
    // a single server serves every case.
    server.route(QStringLiteral("/device/service/getversion.html"),
                 [&](const QHttpServerRequest &request) {
                     asked.append(request.url());
                     return answer;
                 });
    // A port of 0 means listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost);
    ASSERT_NE(port, 0);
    useService(QStringLiteral("http://127.0.0.1:%1").arg(port));
    for (const Case &c : cases) {
        answer = c.body;
        // The space and the plus in this version check that the client version survives encoding
        // into the query and decoding back out.
        const auto result = check(QStringLiteral("1.0.4 beta+1"));
        EXPECT_FALSE(result.failed()) << c.body.constData() << result.error.toStdString();
        EXPECT_EQ(result.address, c.address) << c.body.constData();
    }
    ASSERT_FALSE(asked.isEmpty());
    // Only the first request is inspected. It must carry the type parameter with the fixed value
    // 292 and the exact version text.
    const QUrlQuery query(asked.first());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("type")), QStringLiteral("292"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("clientVersion"), QUrl::FullyDecoded),
              QStringLiteral("1.0.4 beta+1"));
}

TEST_F(UpgradeServiceTest, CheckFailsWithoutServerHeadOrValidText)
{
    // Nothing listens on a port that was just freed.
    quint16 freePort = 0;
    {
        // The probe is destroyed at the closing brace, which frees the port. The check then meets
        // a refused connection.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        freePort = probe.serverPort();
    }
    useService(QStringLiteral("http://127.0.0.1:%1").arg(freePort));
    EXPECT_TRUE(check().failed());

    // A server that accepts and never answers.
    LoopbackHttpServer silent([](const QByteArray &) { return LoopbackHttpServer::Answer{}; });
    // This server accepts the connection but sends nothing, so the 300 ms check limit has to fire.
    useService(silent.origin(), 300);
    EXPECT_TRUE(check().failed());

    // A head, then a body that never ends.
    LoopbackHttpServer stalled([](const QByteArray &) {
        // The false argument leaves out the length. Swapping in a Content-Length of 100 makes the
        // client wait for more body than the server sends, and then the server stalls.
        auto answer = LoopbackHttpServer::ok("http://x/i.exe", false);
        answer.head.replace("Connection: close\r\n", "Content-Length: 100\r\n");
        answer.stallAfterBody = true;
        return answer;
    });
    useService(stalled.origin(), 300);
    EXPECT_TRUE(check().failed());

    // The body bytes are not valid text, and the check must report a failure rather than an
    // address.
    LoopbackHttpServer latin([](const QByteArray &) { return LoopbackHttpServer::ok("http://x/\xff\xfe"); });
    useService(latin.origin());
    EXPECT_TRUE(check().failed());

    // No address configured.
    useService(QString());
    EXPECT_TRUE(check().failed());
}

// Builds size bytes that start with the MZ signature isWindowsExecutable looks for; the rest is
// filled with 'x'.
QByteArray executable(qsizetype size)
{
    QByteArray bytes(size, 'x');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    return bytes;
}

TEST_F(UpgradeServiceTest, DownloadKeepsOnlyValidInstallers)
{
    QByteArray body;
    // Any request line containing /missing gets a 404. Every other request receives the current
    // body, which the test swaps between downloads.
    LoopbackHttpServer server([&](const QByteArray &line) {
        if (line.contains("/missing"))
            return LoopbackHttpServer::status(404);
        return LoopbackHttpServer::ok(body);
    });
    useService(server.origin());

    // 1024 bytes with the signature is kept, while the 1023-byte case below is rejected.
    body = executable(1024);
    const Download ok = download(server.origin() + QStringLiteral("/ok.exe"));
    ASSERT_FALSE(ok.result.failed()) << ok.result.error.toStdString();
    // The installer is saved under a 15-character "kestrum_update_" prefix, the same pattern
    // installerFiles searches for.
    EXPECT_EQ(QFileInfo(ok.result.file).fileName().left(15), QStringLiteral("kestrum_update_"));
    QFile file(ok.result.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
    file.close();
    // The last progress call reports the whole body against the total taken from Content-Length.
    EXPECT_EQ(ok.progress.last(), (QPair<qint64, qint64>{1024, 1024}));
    // Request heads are lower-cased so the checks do not depend on how header names are
    // capitalised.
    const QByteArray head = server.heads().last().toLower();
    EXPECT_TRUE(head.contains("user-agent: testagent/1.0"));
    EXPECT_TRUE(head.contains("referer: https://vendor.example/"));
    EXPECT_TRUE(head.contains("accept: */*"));
    QFile::remove(ok.result.file);

    struct Case
    {
        QString path;
        QByteArray body;
        QString error;
    };
    // Each failure message ends with the status or the byte count and starts with "Exception: ".
    // The loop also checks that no installer file is left after each failure.
    const QList<Case> failures{
        {QStringLiteral("/missing"), {}, QStringLiteral("下载失败：HTTP 404")},
        {QStringLiteral("/small"), executable(1023),
         QStringLiteral("下载内容异常（仅 1023 字节，非有效安装程序）")},
        {QStringLiteral("/text"), QByteArray(4096, 'a'),
         QStringLiteral("下载内容异常（仅 4096 字节，非有效安装程序）")},
    };
    for (const Case &c : failures) {
        body = c.body;
        const Download failed = download(server.origin() + c.path);
        EXPECT_TRUE(failed.result.error.endsWith(c.error)) << failed.result.error.toStdString();
        EXPECT_TRUE(failed.result.error.startsWith(QStringLiteral("Exception: ")));
        EXPECT_TRUE(installerFiles().isEmpty()) << c.path.toStdString();
    }
}

TEST_F(UpgradeServiceTest, DownloadWithoutLengthReportsUnknownTotal)
{
    // 5242880 bytes (5 MiB) are sent without a length, so every progress total is expected to be
    // -1.
    const QByteArray body = executable(5242880);
    LoopbackHttpServer server([&](const QByteArray &) { return LoopbackHttpServer::ok(body, false); });
    useService(server.origin());
    const Download done = download(server.origin() + QStringLiteral("/big.exe"));
    ASSERT_FALSE(done.result.failed()) << done.result.error.toStdString();
    ASSERT_FALSE(done.progress.isEmpty());
    EXPECT_EQ(done.progress.last(), (QPair<qint64, qint64>{5242880, -1}));
    EXPECT_EQ(QFileInfo(done.result.file).size(), 5242880);
    QFile::remove(done.result.file);
}

TEST_F(UpgradeServiceTest, StalledDownloadFailsAndLeavesNoPartialFile)
{
    LoopbackHttpServer server([](const QByteArray &) {
        // The head claims 100000 bytes but only 4096 are sent before the stall. The 400 ms
        // transfer limit has to fire after at least one progress call, and the partial file must
        // be gone.
        auto answer = LoopbackHttpServer::ok(executable(4096));
        answer.head.replace("Content-Length: 4096", "Content-Length: 100000");
        answer.stallAfterBody = true;
        return answer;
    });
    useService(server.origin(), 15000, 400);
    const Download stalled = download(server.origin() + QStringLiteral("/slow.exe"));
    EXPECT_TRUE(stalled.result.failed());
    EXPECT_FALSE(stalled.progress.isEmpty());
    EXPECT_TRUE(installerFiles().isEmpty());
}

TEST_F(UpgradeServiceTest, ExecutableTestReadsTheFirstTwoBytes)
{
    QTemporaryDir dir;
    // Returns the file's path. The file is closed when f goes out of scope at the end of the
    // lambda.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    // Only a file that starts with exactly "MZ" passes. One byte, the reversed order, a missing
    // file and a directory all fail.
    EXPECT_TRUE(UpgradeService::isWindowsExecutable(write(QStringLiteral("a"), "MZ")));
    EXPECT_FALSE(UpgradeService::isWindowsExecutable(write(QStringLiteral("b"), "M")));
    EXPECT_FALSE(UpgradeService::isWindowsExecutable(write(QStringLiteral("c"), "ZM1234")));
    EXPECT_FALSE(UpgradeService::isWindowsExecutable(dir.filePath(QStringLiteral("none"))));
    EXPECT_FALSE(UpgradeService::isWindowsExecutable(dir.path()));
}

#ifndef Q_OS_WIN
TEST_F(UpgradeServiceTest, SilentInstallOffWindowsDeletesTheFileAndFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrum_update_1.exe"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(executable(2048));
    f.close();
    // runSilentInstall returns an optional error. Off Windows the test expects an error and the
    // downloaded file deleted.
    const auto error = UpgradeService::runSilentInstall(path);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(QFile::exists(path));
}
#endif

TEST(UpgradeFormatBytes, UsesMegabytesKilobytesAndBytes)
{
    // From 1048576 bytes up, sizes are shown in MB with one decimal: 5242880/1048576 = 5.0. Below
    // that they are rounded kilobytes, so 1048575/1024 ≈ 1023.999 shows as "1024 KB" and not as
    // MB. Below 1024, plain bytes are shown.
    EXPECT_EQ(UpgradeService::formatBytes(5242880), QStringLiteral("5.0 MB"));
    EXPECT_EQ(UpgradeService::formatBytes(1048576), QStringLiteral("1.0 MB"));
    EXPECT_EQ(UpgradeService::formatBytes(1048575), QStringLiteral("1024 KB"));
    EXPECT_EQ(UpgradeService::formatBytes(1024), QStringLiteral("1 KB"));
    EXPECT_EQ(UpgradeService::formatBytes(1023), QStringLiteral("1023 B"));
    EXPECT_EQ(UpgradeService::formatBytes(0), QStringLiteral("0 B"));
}

} // namespace
} // namespace orv
