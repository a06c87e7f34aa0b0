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
    // The route is about to be removed (popped or replaced): runs once, before the next
    // route is entered, while this route's screen still exists.
    virtual void aboutToLeave() {}
};

// How a screen moves on to another route: the name of the route shown, the push of a
// route and the replacement of the whole stack (false for an unknown route).
class RouteNavigator
{
public:
    virtual ~RouteNavigator() = default;
    virtual QString currentRoute() const = 0;
    virtual bool push(const QString &name) = 0;
    // Removes every open route and shows the named one alone (false for an unknown one).
    virtual bool replaceAll(const QString &name) = 0;
    // Leaves the top route for the one beneath (false when only one is open).
    virtual bool pop() { return false; }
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
