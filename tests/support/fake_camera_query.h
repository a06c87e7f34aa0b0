#pragma once

#include "core/camera/camera_query.h"

#include <QSemaphore>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace orv::test {

// A device query that counts its runs and answers the test's list; it can be made to throw,
// or to hang until the test releases it. The control outlives the service that runs it.
class FakeCameraQuery : public CameraQuery
{
public:
    struct Control
    {
        std::atomic<int> runs{0};
        std::atomic<bool> fail{false};
        std::atomic<bool> hang{false};
        QSemaphore release;
        QStringList sources{"av://v4l2:/dev/video0"};
    };

    explicit FakeCameraQuery(std::shared_ptr<Control> control) : m_control(std::move(control)) {}

    QStringList run() override
    {
        ++m_control->runs;
        if (m_control->hang)
            m_control->release.acquire();
        if (m_control->fail)
            throw std::runtime_error("no process");
        return m_control->sources;
    }

private:
    std::shared_ptr<Control> m_control;
};

} // namespace orv::test
