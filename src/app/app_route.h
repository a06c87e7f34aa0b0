#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace orv {

// What a route creates when it is entered and destroys when it is left (popped or
// replaced), after its screen: typically the controllers that only its screen uses.
class RouteBinding
{
public:
    virtual ~RouteBinding() = default;
};

// How a screen moves on to another route: the name of the route shown and the push of a
// route (false for an unknown one).
class RouteNavigator
{
public:
    virtual ~RouteNavigator() = default;
    virtual QString currentRoute() const = 0;
    virtual bool push(const QString &name) = 0;
};

// One named route: the factory of its screen and, optionally, of its binding. The binding
// is created first and handed to the screen's factory (null when the route has none).
struct AppRoute
{
    using PageFactory = std::function<QWidget *(RouteBinding *binding)>;
    using BindingFactory = std::function<std::unique_ptr<RouteBinding>()>;

    QString name;
    PageFactory page;
    BindingFactory binding;
};

} // namespace orv
