/*
 * Writes or removes the per-user start-at-logon entry: on Windows a string value under the current
 * user's Run key through QSettings, elsewhere a desktop-entry file in the XDG autostart folder.
 * apply picks the branch at compile time; each branch checks the name first and reports a failure
 * as an error whose message is a numeric status. The entry's text comes from desktopEntry, which
 * combines the string escapes with the quoted Exec value.
 */
#include "launch_at_startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace orv::hostlink {

namespace {

const QString kOpenFailed = QStringLiteral("registry_open_failed");
const QString kWriteFailed = QStringLiteral("registry_write_failed");

MethodReply failure(const QString &code, long status)
{
    return MethodReply::error(code, QString::number(status));
}

// The general escapes of desktop-entry string values.
QString escapeDesktopString(const QString &text)
{
    // Only backslash, newline, tab and carriage return are escaped; every other character, quotes
    // included, passes unchanged.
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += ch;
        }
    }
    return out;
}

#ifdef Q_OS_WIN

// QSettings takes "/" and "\" in a key as the path of a sub-key.
bool isValidValueName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

MethodReply applyRunValue(bool enabled, const QString &appName, const QString &appPath)
{
    // QSettings exposes no native error, so fixed system codes stand for the two failures.
    constexpr long kInvalidParameter = 87; // ERROR_INVALID_PARAMETER
    constexpr long kAccessDenied = 5;      // ERROR_ACCESS_DENIED
    if (!isValidValueName(appName))
        return failure(kWriteFailed, kInvalidParameter);
    QSettings run(QStringLiteral(
                      "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                  QSettings::NativeFormat);
    // The quotes keep a path with spaces one command.
    if (enabled)
        run.setValue(appName, QLatin1Char('"') + appPath + QLatin1Char('"'));
    else
        run.remove(appName);
    // sync writes the change out now, so status reflects this write.
    run.sync();
    if (run.status() != QSettings::NoError)
        return failure(kWriteFailed, kAccessDenied);
    return MethodReply::success();
}

#else

long systemStatus()
{
    // Callers clear errno before the call that can fail; a failure that set no errno reports EIO
    // rather than 0.
    return errno != 0 ? long(errno) : long(EIO);
}

MethodReply applyAutostartEntry(bool enabled, const QString &appName, const QString &appPath)
{
    // The name becomes a file name inside the autostart folder and must stay there.
    if (appName.contains(QLatin1Char('/')) || appName.contains(QChar(0)))
        return failure(kWriteFailed, EINVAL);
    const QString directory = LaunchAtStartup::autostartDirectory();
    const QString path = directory + QLatin1Char('/') + appName + QStringLiteral(".desktop");

    if (!enabled) {
        QFile entry(path);
        if (!entry.exists())
            return MethodReply::success();
        errno = 0;
        if (!entry.remove())
            return failure(kWriteFailed, systemStatus());
        return MethodReply::success();
    }

    errno = 0;
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(directory))
        return failure(kOpenFailed, systemStatus());
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry as it was.
    QSaveFile entry(path);
    errno = 0;
    if (!entry.open(QIODevice::WriteOnly))
        return failure(kWriteFailed, systemStatus());
    entry.write(LaunchAtStartup::desktopEntry(appName, appPath));
    // commit also fails when the write above failed, which is how a failed write is reported.
    if (!entry.commit())
        return failure(kWriteFailed, systemStatus());
    return MethodReply::success();
}

#endif

} // namespace

MethodReply LaunchAtStartup::apply(bool enabled, const QString &appName, const QString &appPath)
{
#ifdef Q_OS_WIN
    return applyRunValue(enabled, appName, appPath);
#else
    return applyAutostartEntry(enabled, appName, appPath);
#endif
}

QString LaunchAtStartup::autostartDirectory()
{
    // The XDG rule: a relative or empty XDG_CONFIG_HOME is ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Example: XDG_CONFIG_HOME "cfg" is relative, so the folder becomes .config/autostart in the
    // home folder; "/x/" becomes "/x/autostart" after cleanPath.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

QString LaunchAtStartup::desktopExecValue(const QString &path)
{
    // Quoted as one argument: inside the quotes " ` $ \ take a backslash and % is doubled
    // (field codes); the string escapes apply on top, so a backslash ends up as four.
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : path) {
        // Example: /opt/my app/%run becomes "/opt/my app/%%run" with the quotes; the space needs
        // no escape inside them.
        const char16_t c = ch.unicode();
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += QLatin1Char('\\');
        else if (c == '%')
            quoted += QLatin1Char('%');
        quoted += ch;
    }
    quoted += QLatin1Char('"');
    return escapeDesktopString(quoted);
}

QByteArray LaunchAtStartup::desktopEntry(const QString &appName, const QString &appPath)
{
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=")
        + escapeDesktopString(appName) + QStringLiteral("\nExec=") + desktopExecValue(appPath)
        + QLatin1Char('\n');
    // The entry is written as UTF-8.
    return text.toUtf8();
}

} // namespace orv::hostlink
