#pragma once

#include <QString>

#include <memory>

namespace orv {

// Keeps the display from blanking while at least one hold exists: the first hold asks the
// desktop's screensaver service (org.freedesktop.ScreenSaver on the session bus) to inhibit
// blanking, the last one to go lifts it. Without a session bus or service only the count
// changes. UI thread only.
class DisplayKeepAwake
{
public:
    // Released when destroyed.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

    static std::unique_ptr<Hold> acquire();
    // The holds that exist now.
    static int activeHolds();
};

} // namespace orv
