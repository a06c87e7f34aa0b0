/*
 * Lists V4L2 capture nodes by reading the entries of a class folder, so the root can be any
 * folder. run keeps entries named video plus digits, sorts them by number and asks the probe about
 * each matching /dev node. probeCapture is the default probe; it opens the node only to query its
 * capabilities.
 */
#include "core/camera/v4l2_camera_query.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace orv {

V4l2CameraQuery::V4l2CameraQuery(QString root, CaptureProbe probe) : m_root(std::move(root)), m_probe(std::move(probe))
{
}

QStringList V4l2CameraQuery::run()
{
    static const QRegularExpression nodeName(QStringLiteral("^video(\\d+)$"));
    std::vector<std::pair<qulonglong, QString>> nodes;
    const QStringList entries = QDir(m_root).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const QRegularExpressionMatch match = nodeName.match(entry);
        bool numeric = false;
        // toULongLong fails on a digit run too large for 64 bits, so such an entry is skipped
        // rather than numbered 0.
        const qulonglong number = match.hasMatch() ? match.captured(1).toULongLong(&numeric) : 0;
        if (numeric)
            nodes.emplace_back(number, entry);
    }
    // Pairs sort by number first, so video2 comes before video10; equal numbers, as in video01 and
    // video1, fall back to the name.
    std::sort(nodes.begin(), nodes.end());
    QStringList sources;
    for (const auto &[number, entry] : nodes) {
        const QString device = QStringLiteral("/dev/") + entry;
        // With no probe set, every numbered node is listed.
        const std::optional<bool> captures = m_probe ? m_probe(device) : std::nullopt;
        if (captures.value_or(true))
            sources << QStringLiteral("av://v4l2:") + device;
    }
    return sources;
}

std::optional<bool> V4l2CameraQuery::probeCapture(const QString &devicePath)
{
#if defined(Q_OS_LINUX)
    // Read-only access is enough for VIDIOC_QUERYCAP; O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int fd = ::open(QFile::encodeName(devicePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    v4l2_capability capability{};
    const int result = ::ioctl(fd, VIDIOC_QUERYCAP, &capability);
    ::close(fd);
    if (result != 0)
        return std::nullopt;
    // device_caps describes this node; capabilities covers the whole physical device.
    const quint32 caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                          : capability.capabilities;
    // Single-plane and multi-plane capture both count.
    return (caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) != 0;
#else
    Q_UNUSED(devicePath);
    return std::nullopt;
#endif
}

} // namespace orv
