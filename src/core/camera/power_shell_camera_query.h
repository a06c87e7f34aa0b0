#pragma once

#include "core/camera/camera_query.h"

#include <QString>

namespace orv {

// The cameras of Windows: PowerShell lists the present PnP devices of the camera and imaging
// classes (or with "cam" in their name), one "<friendly name> TAB <instance id>" line each,
// and every device becomes its DirectShow sources by name and by device path.
class PowerShellCameraQuery : public CameraQuery
{
public:
    // How long the process may run before it is killed and the listing is empty.
    static constexpr int kProcessLimitMs = 10000;

    // `program`: the PowerShell to start; empty: powershell.exe in the system folder.
    explicit PowerShellCameraQuery(QString program = {});

    QStringList run() override;

    // The sources of the script's output, in its order: for each line with a name,
    // "av://dshow:video=<name>", then, with an instance id, the device-path form.
    static QStringList parseListing(const QString &output);
    // "<system folder>\WindowsPowerShell\v1.0\powershell.exe" by its full path, so that no
    // program of that name elsewhere on the search path is started; empty off Windows.
    static QString systemPowerShell();
    static const QString &script();

private:
    QString m_program;
};

} // namespace orv
