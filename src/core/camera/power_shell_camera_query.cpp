/*
 * Lists Windows cameras by running PowerShell with a fixed script and turning each output line
 * into DirectShow sources. run starts the program chosen at construction, waits within a time
 * limit and hands the UTF-8 output to parseListing. A failure to find, start or finish the program
 * yields an empty list. parseListing is static, so it can be given text directly.
 */
#include "core/camera/power_shell_camera_query.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace orv {

namespace {

const QString kSourcePrefix = QStringLiteral("av://dshow:video=");

// The device interface path of an instance in the capture device class.
QString devicePathSource(const QString &instanceId)
{
    return kSourcePrefix + QStringLiteral("@device_pnp_\\\\?\\") + instanceId.toLower().replace('\\', '#')
           + QStringLiteral("#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global");
}

} // namespace

PowerShellCameraQuery::PowerShellCameraQuery(QString program)
    : m_program(program.isEmpty() ? systemPowerShell() : std::move(program))
{
}

const QString &PowerShellCameraQuery::script()
{
    // The TAB comes from [char]9: the script holds no double quotes, which would need
    // escaping on the command line.
    static const QString text = QStringLiteral(
        "[Console]::OutputEncoding=[System.Text.Encoding]::UTF8; "
        "Get-PnpDevice -Status OK -ErrorAction SilentlyContinue | "
        "Where-Object { $_.Class -in @('Camera','Image','Media','USBVideo') -or $_.FriendlyName -match 'cam|webcam' } | "
        "ForEach-Object { if ($_.FriendlyName) { '{0}{1}{2}' -f $_.FriendlyName, [char]9, $_.InstanceId } }");
    return text;
}

QString PowerShellCameraQuery::systemPowerShell()
{
#if defined(Q_OS_WIN)
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // Zero means the call failed. A length of MAX_PATH or more means the buffer was too small and
    // the path would be cut, so no program is named.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return QDir::toNativeSeparators(QString::fromWCharArray(folder, int(length))
                                    + QStringLiteral("/WindowsPowerShell/v1.0/powershell.exe"));
#else
    return {};
#endif
}

QStringList PowerShellCameraQuery::run()
{
    if (m_program.isEmpty())
        return {};
    QProcess process;
    process.setProgram(m_program);
    process.setArguments({QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
                          script()});
    // Standard input is the null device, so PowerShell cannot wait on input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kProcessLimitMs))
        return {};
    // A process that overruns is killed and given one more second to end; its partial output is
    // dropped.
    if (!process.waitForFinished(kProcessLimitMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    // Read as UTF-8, the output encoding the script sets first.
    return parseListing(QString::fromUtf8(process.readAllStandardOutput()));
}

QStringList PowerShellCameraQuery::parseListing(const QString &output)
{
    const QString text = output.trimmed();
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineEnd(QStringLiteral("\\r?\\n"));
    QStringList sources;
    for (const QString &rawLine : text.split(lineEnd)) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        // Fields are split at the TAB the script writes. A line without one keeps its whole text
        // as the name and adds only the by-name source; "Cam<TAB>USB\X" adds two sources.
        const QStringList fields = line.split('\t');
        const QString name = fields.value(0).trimmed();
        const QString instanceId = fields.value(1).trimmed();
        if (name.isEmpty())
            continue;
        sources << kSourcePrefix + name;
        if (!instanceId.isEmpty())
            sources << devicePathSource(instanceId);
    }
    return sources;
}

} // namespace orv
