#pragma once

#include "app/app_route.h"

#include <QList>

namespace orv {

class ClockSource;
class ServiceRegistry;

// The application's route table.
class AppPages
{
public:
    static constexpr const char *presentation = "/presentation";
    static constexpr const char *editor = "/editor";
    static constexpr const char *settings = "/settings";

    // "/presentation", "/editor" and "/settings" in this order. "/presentation" shows the
    // presentation shell with PresentationBinding over `registry`, moving on through
    // `navigator` (a placeholder while its services are not registered); "/editor" shows the
    // editor page with EditorBinding over the same registry (likewise a placeholder without
    // its services); "/settings" shows the settings page, whose close button pops it. Both must outlive the routes' screens. The
    // screens' timers run on `clock` (null: the system clock).
    static QList<AppRoute> pages(const ServiceRegistry &registry, RouteNavigator &navigator,
                                 ClockSource *clock = nullptr);
};

} // namespace orv
