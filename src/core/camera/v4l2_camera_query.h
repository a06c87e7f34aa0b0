#pragma once

#include "core/camera/camera_query.h"

#include <QString>

#include <functional>
#include <optional>

namespace orv {

// The V4L2 devices under a sysfs class folder: every entry named video<digits> whose device
// can capture video, by number (video2 before video10), as "av://v4l2:/dev/videoN".
class V4l2CameraQuery : public CameraQuery
{
public:
    // Whether the device node can capture video; nothing when it cannot be asked (busy, no
    // access), and such a node is kept, since the player may still open it.
    using CaptureProbe = std::function<std::optional<bool>(const QString &devicePath)>;

    explicit V4l2CameraQuery(QString root = QStringLiteral("/sys/class/video4linux"),
                             CaptureProbe probe = &probeCapture);

    QStringList run() override;

    // Asks the driver for the node's capabilities (VIDIOC_QUERYCAP): uvcvideo's metadata
    // nodes report no video capture.
    static std::optional<bool> probeCapture(const QString &devicePath);

private:
    QString m_root;
    CaptureProbe m_probe;
};

} // namespace orv
