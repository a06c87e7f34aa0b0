#pragma once

#include "app/app_route.h"

#include <QList>

namespace orv {

// The application's route table.
class AppPages
{
public:
    static constexpr const char *presentation = "/presentation";
    static constexpr const char *editor = "/editor";
    static constexpr const char *settings = "/settings";

    // "/presentation", "/editor" and "/settings" in this order. Until their screens exist,
    // each shows a placeholder; the start-up registers the real screens and bindings.
    static QList<AppRoute> pages();
};

} // namespace orv
