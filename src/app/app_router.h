#pragma once

#include "app/app_route.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <vector>

class QStackedWidget;

namespace orv {

class RouteFade;

// The application's navigator: a stack of named routes shown in a stacked widget. Every
// change of the visible route fades over 180 ms by default: a picture of the route shown
// before fades out above the route now shown, which takes input at once.
//
// A route entered gets a new binding and a new screen; a route left (popped or replaced)
// is told so before the next route is entered, then loses both, the screen first. Routes
// below the top keep theirs.
class AppRouter : public QWidget, public RouteNavigator
{
    Q_OBJECT
public:
    static constexpr int kDefaultTransitionMs = 180;

    explicit AppRouter(QWidget *parent = nullptr);
    ~AppRouter() override;

    // Registers a route; a route of the same name is replaced (open screens stay).
    void addRoute(AppRoute route);
    bool hasRoute(const QString &name) const;

    // Each gives false and changes nothing for an unknown route (push, replace) or when
    // only one route is open (pop). A factory that throws leaves the stack unchanged and
    // its exception goes to the caller.
    bool push(const QString &name) override;
    // Swaps the top route for the named one (pushes it when none is open).
    bool replace(const QString &name);
    bool pop() override;
    // Every open route leaves (top first) and the named one is shown alone.
    bool replaceAll(const QString &name) override;

    QString currentRoute() const override;
    // The open routes, the first at the bottom.
    QStringList routeStack() const;
    QWidget *currentPage() const;
    RouteBinding *currentBinding() const;

    // 0 switches without a fade.
    void setTransitionDuration(int milliseconds);
    int transitionDuration() const { return m_transitionMs; }
    bool isTransitionRunning() const;

signals:
    void currentRouteChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry
    {
        QString name;
        std::unique_ptr<RouteBinding> binding;
        QPointer<QWidget> page;
    };

    std::unique_ptr<Entry> enter(const QString &name);
    void show(Entry &entry);
    void leave(Entry &entry);
    void retire(std::unique_ptr<Entry> entry);
    void startFade(QWidget *shown);

    QHash<QString, AppRoute> m_routes;
    std::vector<std::unique_ptr<Entry>> m_entries;
    QStackedWidget *m_stack = nullptr;
    QPointer<RouteFade> m_fade;
    int m_transitionMs = kDefaultTransitionMs;
};

} // namespace orv
