#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace orv {

// Where the update service lives and how downloads introduce themselves. The defaults come
// from the build (empty address: every check fails as a network failure would); tests point
// them at a loopback server and shorten the limits.
struct UpgradeEndpoints
{
    // Origin of the vendor's update service, e.g. "https://updates.example.com".
    QString serviceBase;
    // Sent as the referer of installer downloads.
    QString referer;
    QString userAgent;
    // The signer a valid installer's code signature must name (Windows only).
    QString publisher;
    // Connecting, then waiting for the head, then reading the body of the check: each limit.
    int checkTimeoutMs = 15000;
    // Connecting for a download until the head arrives.
    int connectTimeoutMs = 30000;
    // A download that receives no data for this long fails.
    int transferTimeoutMs = 60000;

    static UpgradeEndpoints fromBuild();
};

// The application's self-update: asks the update service for a newer installer, downloads
// it into the temporary folder, tests that it is an executable and starts it silently.
// Everything runs on the UI thread; results come through callbacks on later turns of the
// event loop. Failures are given as their printed text ("Exception: <message>").
class UpgradeService
{
public:
    // An address (http or https) when an update is offered, nothing when none is; or the
    // failure text.
    struct CheckResult
    {
        std::optional<QString> address;
        QString error;
        bool failed() const { return !error.isEmpty(); }
    };
    struct DownloadResult
    {
        QString file;
        QString error;
        bool failed() const { return !error.isEmpty(); }
    };
    // Received bytes, total bytes or -1 when the answer names no size.
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // The endpoints in force: the build's, unless tests replaced them.
    static const UpgradeEndpoints &endpoints();
    static void setEndpoints(const UpgradeEndpoints &endpoints);

    // Asks "<base>/device/service/getversion.html?type=292&clientVersion=<version>".
    // The answer, cleaned of white space and quotes, is an address when it starts with
    // "http://" or "https://"; "", "1" and any other text mean no update.
    static void checkForUpdate(const QString &version,
                               std::function<void(const CheckResult &)> done);

    // Downloads the installer into "<temp>/kestrum_update_<ms>.exe" (a new file, never one
    // that exists). A non-200 answer fails with "下载失败：HTTP <code>"; 1023 bytes or less,
    // or a file not starting with "MZ", fails with "下载内容异常（仅 <n> 字节，非有效安装程序）".
    // A failed or rejected download leaves no file behind.
    static void downloadInstaller(const QString &address, Progress progress,
                                  std::function<void(const DownloadResult &)> done);

    // True when the file has at least 2 bytes and starts with "MZ"; never fails.
    static bool isWindowsExecutable(const QString &file);

    // Checks the installer's code signature and starts it detached with the silent-install
    // arguments. A missing or foreign signature deletes the file; off Windows there is no
    // signature check, so the file is deleted and the start fails. Gives the failure text,
    // or nothing once the process has started.
    static std::optional<QString> runSilentInstall(const QString &path);

    // The cleaned answer of the update service: the address or nothing.
    static std::optional<QString> parseCheckAnswer(const QString &body);
    // "5.0 MB", "12 KB", "100 B".
    static QString formatBytes(qint64 bytes);
};

} // namespace orv
