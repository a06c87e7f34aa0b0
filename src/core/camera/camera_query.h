#pragma once

#include <QStringList>

#include <memory>

namespace orv {

// Lists the capture devices present on this machine as sources the media player opens as
// they are. Runs off the UI thread; never throws: any failure lists nothing.
class CameraQuery
{
public:
    virtual ~CameraQuery() = default;

    virtual QStringList run() = 0;

    // The system's own listing: V4L2 devices on Linux, the PnP cameras through PowerShell on
    // Windows, none elsewhere.
    static std::unique_ptr<CameraQuery> forPlatform();
    // The source tried before any device is listed: the platform's default capture device.
    static QString genericSource();
};

} // namespace orv
