/*
 * Picks the device query for the build's platform and names the platform's default capture source.
 * Platforms other than Windows and Linux get a query that lists nothing.
 */
#include "core/camera/camera_query.h"

#include "core/camera/power_shell_camera_query.h"
#include "core/camera/v4l2_camera_query.h"

namespace orv {

namespace {

class NoCameraQuery : public CameraQuery
{
public:
    // Lists no devices, so callers always get an empty listing here.
    QStringList run() override { return {}; }
};

} // namespace

std::unique_ptr<CameraQuery> CameraQuery::forPlatform()
{
#if defined(Q_OS_WIN)
    return std::make_unique<PowerShellCameraQuery>();
#elif defined(Q_OS_LINUX)
    return std::make_unique<V4l2CameraQuery>();
#else
    return std::make_unique<NoCameraQuery>();
#endif
}

QString CameraQuery::genericSource()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("dshow://");
#else
    return QStringLiteral("av://v4l2:/dev/video0");
#endif
}

} // namespace orv
