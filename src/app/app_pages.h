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

    // "/presentation", "/editor" and "/settings" in this order. "/presentation" shows the
    // presentation shell with PresentationBinding (a placeholder while its services are not
    // registered); the others show placeholders until their screens exist.
    static QList<AppRoute> pages();
};

} // namespace orv
