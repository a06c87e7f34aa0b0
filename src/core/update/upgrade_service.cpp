/*
 * Asks an update service for an installer address, downloads that installer into a new temporary
 * file, and on Windows starts it silently once its signature names the configured publisher. Each
 * request runs in an Exchange that owns its client, deadline timer and reply. Its finish lambda
 * lets only the first ending (timeout, failure or success) reach the caller, and close aborts
 * whatever is still open. The endpoints are one process-wide value read from the build and
 * replaceable through setEndpoints; each request copies them when it starts.
 */
#include "core/update/upgrade_service.h"

#include "models/errors/app_exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>
#endif

#include "generated/upgrade_build_config.h"

namespace orv {

namespace {

// Every failure text passes through here and is printed as an AppException of kind "Exception".
QString failure(const QString &message)
{
    return AppException(QStringLiteral("Exception"), message).printed();
}

UpgradeEndpoints &currentEndpoints()
{
    // Read from the build on first use; setEndpoints overwrites this same object.
    static UpgradeEndpoints endpoints = UpgradeEndpoints::fromBuild();
    return endpoints;
}

// One HTTP exchange: its own client, a deadline timer and the reply, all owned by one
// object that deletes itself (closing the client and anything still open) when finished.
class Exchange : public QObject
{
public:
    Exchange() : timer(this)
    {
        timer.setSingleShot(true);
    }

    QNetworkAccessManager client{this};
    QTimer timer;
    // A guarded pointer, so close can test whether the reply still exists before aborting it.
    QPointer<QNetworkReply> reply;
    bool finished = false;
    bool timedOut = false;

    // Ends the exchange once: aborts what is open and deletes everything later.
    void close()
    {
        // Set first, so that any handler that runs after this point finds the exchange finished
        // and returns.
        finished = true;
        timer.stop();
        if (reply) {
            // Drops the reply's connections to the exchange, so the finished signal that abort
            // emits reaches none of the handlers.
            reply->disconnect(this);
            reply->abort();
        }
        // Deferred because close runs inside the exchange's own signal handlers. Deleting the
        // exchange also deletes its client and timer.
        deleteLater();
    }
};

int statusOf(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Returns 0 when the reply carries no HTTP status, as when the connection failed before any
    // answer arrived.
    return status.isValid() ? status.toInt() : 0;
}

#ifdef Q_OS_WIN
// Whether the file's Authenticode signature is valid, chains to a trusted root and names
// the publisher; the reason when not.
std::optional<QString> verifySignature(const QString &path, const QString &publisher)
{
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = file.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    // Keeps the verification state open so the signer can be read from it. The close call below
    // releases the state whatever the result.
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG trust = WinVerifyTrust(nullptr, &action, &data);
    QString signer;
    if (trust == ERROR_SUCCESS) {
        CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(data.hWVTStateData);
        // Takes the first signer and the first certificate of its chain, the certificate that
        // signed the file.
        CRYPT_PROVIDER_SGNR *sgnr = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        CRYPT_PROVIDER_CERT *cert = sgnr ? WTHelperGetProvCertFromChain(sgnr, 0) : nullptr;
        if (cert && cert->pCert) {
            wchar_t name[512] = {};
            CertGetNameStringW(cert->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 512);
            signer = QString::fromWCharArray(name);
        }
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(nullptr, &action, &data);
    if (trust != ERROR_SUCCESS)
        return QStringLiteral("安装包签名无效（0x%1）").arg(quint32(trust), 8, 16, QLatin1Char('0'));
    // An empty publisher rejects every installer; otherwise the display name must match the
    // publisher exactly.
    if (publisher.isEmpty() || signer != publisher)
        return QStringLiteral("安装包签名者不符：") + signer;
    return std::nullopt;
}
#endif

} // namespace

UpgradeEndpoints UpgradeEndpoints::fromBuild()
{
    // Only these four strings come from the build; the other members keep their default values.
    UpgradeEndpoints endpoints;
    endpoints.serviceBase = QStringLiteral(ORVANTA_UPDATE_BASE);
    endpoints.referer = QStringLiteral(ORVANTA_UPDATE_REFERER);
    endpoints.userAgent = QStringLiteral(ORVANTA_UPDATE_USER_AGENT);
    endpoints.publisher = QStringLiteral(ORVANTA_UPDATE_PUBLISHER);
    return endpoints;
}

const UpgradeEndpoints &UpgradeService::endpoints()
{
    return currentEndpoints();
}

void UpgradeService::setEndpoints(const UpgradeEndpoints &endpoints)
{
    currentEndpoints() = endpoints;
}

std::optional<QString> UpgradeService::parseCheckAnswer(const QString &body)
{
    QString cleaned = body.trimmed();
    cleaned.remove(QLatin1Char('"'));
    cleaned = cleaned.trimmed();
    if (cleaned.isEmpty() || cleaned == QLatin1String("1"))
        return std::nullopt;
    if (cleaned.startsWith(QLatin1String("http://")) || cleaned.startsWith(QLatin1String("https://")))
        return cleaned;
    return std::nullopt;
}

void UpgradeService::checkForUpdate(const QString &version,
                                    std::function<void(const CheckResult &)> done)
{
    // A copy, so a setEndpoints call during the request does not change its limits.
    const UpgradeEndpoints config = endpoints();
    auto *exchange = new Exchange;
    auto finish = [exchange, done](const CheckResult &result) {
        if (exchange->finished)
            return;
        exchange->close();
        done(result);
    };
    QUrl url(config.serviceBase + QStringLiteral("/device/service/getversion.html"));
    const QString scheme = url.scheme();
    if (config.serviceBase.isEmpty() || !url.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Reported through the event loop, so on this path done runs only after checkForUpdate has
        // returned, as it does with a network answer.
        QTimer::singleShot(0, exchange, [finish] {
            finish({std::nullopt, failure(QStringLiteral("未配置更新服务地址"))});
        });
        return;
    }
    // The version is percent-encoded, so "1.2 beta" is sent as 1.2%20beta.
    url.setQuery(QStringLiteral("type=292&clientVersion=")
                 + QString::fromLatin1(QUrl::toPercentEncoding(version)));
    QNetworkRequest request(url);
    exchange->reply = exchange->client.get(request);
    // Connecting and the head share one limit; the body gets a fresh one.
    QObject::connect(&exchange->timer, &QTimer::timeout, exchange, [finish] {
        finish({std::nullopt, failure(QStringLiteral("检查更新超时"))});
    });
    exchange->timer.start(config.checkTimeoutMs);
    QObject::connect(exchange->reply, &QNetworkReply::metaDataChanged, exchange,
                     [exchange, config] { exchange->timer.start(config.checkTimeoutMs); });
    QObject::connect(exchange->reply, &QNetworkReply::finished, exchange, [exchange, finish] {
        QNetworkReply *reply = exchange->reply;
        // Status 0 means there was no HTTP answer at all, and the network error text becomes the
        // failure.
        if (statusOf(reply) == 0) {
            finish({std::nullopt, failure(reply->errorString())});
            return;
        }
        // Any invalid UTF-8 sequence sets hasError, which fails the check.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString body = decoder.decode(reply->readAll());
        if (decoder.hasError()) {
            finish({std::nullopt, failure(QStringLiteral("更新服务的回答不是 UTF-8 文本"))});
            return;
        }
        finish({parseCheckAnswer(body), {}});
    });
}

void UpgradeService::downloadInstaller(const QString &address, Progress progress,
                                       std::function<void(const DownloadResult &)> done)
{
    const UpgradeEndpoints config = endpoints();
    auto *exchange = new Exchange;
    struct State
    {
        QFile file;
        qint64 received = 0;
        int status = 0;
        // One buffer for the whole download: the body passes through it into the file
        // without a new allocation per arriving chunk.
        QByteArray buffer;
    };
    // Shared by the handlers below and by finish, so the file stays alive until the last of them
    // is gone.
    auto state = std::make_shared<State>();
    // Every ending closes the file; a failure also deletes what was written.
    auto finish = [exchange, state, done](const DownloadResult &result) {
        if (exchange->finished)
            return;
        exchange->close();
        if (state->file.isOpen())
            state->file.close();
        // The name is empty when this download created no file, so an existing file whose name
        // merely clashed is never removed.
        if (result.failed() && !state->file.fileName().isEmpty())
            QFile::remove(state->file.fileName());
        done(result);
    };

    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::UserAgentHeader, config.userAgent);
    if (!config.referer.isEmpty())
        request.setRawHeader("referer", config.referer.toUtf8());
    request.setRawHeader("accept", "*/*");
    // Qt aborts the reply when no data moves for this long. The reply then finishes with
    // OperationCanceledError, which is reported at the end as a download timeout.
    request.setTransferTimeout(config.transferTimeoutMs);
    exchange->reply = exchange->client.get(request);
    QNetworkReply *reply = exchange->reply;

    QObject::connect(&exchange->timer, &QTimer::timeout, exchange, [exchange, finish] {
        exchange->timedOut = true;
        finish({{}, failure(QStringLiteral("连接下载服务器超时"))});
    });
    // This deadline covers only the wait for the first header, because metaDataChanged stops it.
    exchange->timer.start(config.connectTimeoutMs);

    QObject::connect(reply, &QNetworkReply::metaDataChanged, exchange, [exchange, state, finish] {
        exchange->timer.stop();
        state->status = statusOf(exchange->reply);
        // A refused answer opens no file. The isOpen test keeps a later header signal from
        // starting a second file.
        if (state->status != 200 || state->file.isOpen())
            return;
        // A new file each time: an existing name (or a link planted under it) is never
        // opened, only passed over.
        const qint64 stamp = QDateTime::currentMSecsSinceEpoch();
        // Tries up to 16 names, the millisecond stamp plus 0 to 15. NewOnly makes open fail
        // whenever the name already exists.
        for (int attempt = 0; attempt < 16; ++attempt) {
            state->file.setFileName(QDir(QDir::tempPath()).filePath(
                QStringLiteral("kestrum_update_%1.exe").arg(stamp + attempt)));
            // Unbuffered: the chunks are large, a second copy through QFile's buffer buys nothing.
            if (state->file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
                return;
        }
        const QString name = state->file.fileName();
        // Cleared so that finish does not delete the last name tried, which belongs to a file this
        // download did not create.
        state->file.setFileName(QString());
        finish({{}, failure(QStringLiteral("无法创建安装包文件：") + name)});
    });

    QObject::connect(reply, &QNetworkReply::readyRead, exchange, [exchange, state, progress, finish] {
        QNetworkReply *reply = exchange->reply;
        if (state->status != 200 || !state->file.isOpen()) {
            reply->skip(reply->bytesAvailable()); // the body of a refused answer is dropped
            return;
        }
        // Allocated at 1 MiB on the first data of an accepted answer.
        if (state->buffer.isEmpty())
            state->buffer.resize(1 << 20);
        // Drains everything buffered in the reply. A short write ends the download with a failure.
        for (;;) {
            const qint64 count = reply->read(state->buffer.data(), state->buffer.size());
            if (count <= 0)
                break;
            if (state->file.write(state->buffer.constData(), count) != count) {
                finish({{}, failure(QStringLiteral("写入安装包失败：") + state->file.fileName())});
                return;
            }
            state->received += count;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // The total is -1 when the server sends no Content-Length.
        if (progress)
            progress(state->received, length.isValid() ? length.toLongLong() : -1);
    });

    QObject::connect(reply, &QNetworkReply::finished, exchange, [exchange, state, finish, config] {
        QNetworkReply *reply = exchange->reply;
        if (reply->bytesAvailable() > 0)
            emit reply->readyRead(); // what arrived with the end still goes into the file
        // The re-emitted readyRead may already have ended the exchange with a write failure.
        if (exchange->finished)
            return;
        const int status = statusOf(reply);
        // The HTTP status is judged first. With status 0, the network error below gives the
        // reason.
        if (status != 0 && status != 200) {
            finish({{}, failure(QStringLiteral("下载失败：HTTP %1").arg(status))});
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            // The transfer timeout shows up here as a cancel; close does not, because it
            // disconnects before aborting. A limit of 30000 ms is shown as 30 seconds.
            const QString reason = reply->error() == QNetworkReply::OperationCanceledError
                ? QStringLiteral("下载超时：%1 秒内未收到数据").arg(config.transferTimeoutMs / 1000.0)
                : reply->errorString();
            finish({{}, failure(reason)});
            return;
        }
        // No 200 header arrived, so nothing was written.
        if (!state->file.isOpen()) {
            finish({{}, failure(QStringLiteral("下载失败：没有收到安装包"))});
            return;
        }
        if (!state->file.flush()) {
            finish({{}, failure(QStringLiteral("写入安装包失败：") + state->file.fileName())});
            return;
        }
        state->file.close();
        const QString path = state->file.fileName();
        // Requires at least 1024 bytes and the MZ signature of a Windows executable. Anything else
        // fails, and finish then deletes the file.
        if (state->received > 1023 && isWindowsExecutable(path)) {
            finish({path, {}});
            return;
        }
        finish({{}, failure(QStringLiteral("下载内容异常（仅 %1 字节，非有效安装程序）")
                                .arg(state->received))});
    });
}

bool UpgradeService::isWindowsExecutable(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = in.read(2);
    return head == QByteArrayLiteral("MZ");
}

std::optional<QString> UpgradeService::runSilentInstall(const QString &path)
{
#ifdef Q_OS_WIN
    // The signer is compared with the publisher of the current endpoints, so setEndpoints also
    // changes whose installers are accepted.
    if (const auto invalid = verifySignature(path, endpoints().publisher)) {
        QFile::remove(path);
        return failure(*invalid);
    }
    const QStringList arguments{QStringLiteral("/VERYSILENT"), QStringLiteral("/SUPPRESSMSGBOXES"),
                                QStringLiteral("/NORESTART"), QStringLiteral("/CLOSEAPPLICATIONS")};
    // Started detached, so the installer keeps running after this process exits.
    if (!QProcess::startDetached(path, arguments))
        return failure(QStringLiteral("无法启动安装程序：") + path);
    return std::nullopt;
#else
    // Without the operating system's signature check an installer is never started.
    QFile::remove(path);
    return failure(QStringLiteral("此平台无法校验安装包签名，未启动：") + path);
#endif
}

QString UpgradeService::formatBytes(qint64 bytes)
{
    // Uses binary units: 1572864 gives 1.5 MB, 1536 gives 2 KB after rounding, and 1000 gives 1000
    // B.
    if (bytes >= 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    if (bytes >= 1024)
        return QString::number(qRound64(double(bytes) / 1024.0)) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" B");
}

} // namespace orv
