/*
 * Keeps a name-to-route table and a stack of entries, each owning a binding and pointing at its
 * screen in the stacked widget. push, replace, pop and replaceAll are built from four steps: enter
 * builds the binding, then the screen; leave notifies the binding; show fades out a picture of the
 * old screen and switches to the new one; retire takes the screen off the stack and deletes it
 * later, the binding with it. Each change shows the top entry.
 */
#include "app/app_router.h"

#include "app/route_fade.h"

#include <QStackedWidget>
#include <QVariantAnimation>

#include <utility>

namespace orv {

AppRouter::AppRouter(QWidget *parent) : QWidget(parent), m_stack(new QStackedWidget(this))
{
    // The stacked widget is not in a layout; it is sized by hand here and in resizeEvent to fill
    // the router.
    m_stack->setGeometry(rect());
}

AppRouter::~AppRouter()
{
    // Top first: each screen goes before its binding.
    while (!m_entries.empty()) {
        // The page is deleted directly, not later, so it is gone before the entry, and with it the
        // binding, is destroyed at the end of the loop body.
        std::unique_ptr<Entry> entry = std::move(m_entries.back());
        m_entries.pop_back();
        delete entry->page.data();
    }
}

void AppRouter::addRoute(AppRoute route)
{
    const QString name = route.name;
    m_routes.insert(name, std::move(route));
}

bool AppRouter::hasRoute(const QString &name) const
{
    return m_routes.contains(name);
}

std::unique_ptr<AppRouter::Entry> AppRouter::enter(const QString &name)
{
    const auto found = m_routes.constFind(name);
    if (found == m_routes.constEnd())
        return nullptr;
    // The copy also keeps the factories alive if that registration replaces this very name.
    const AppRoute route = *found; // a factory may register routes
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    if (route.binding)
        entry->binding = route.binding();
    QWidget *page = route.page ? route.page(entry->binding.get()) : nullptr;
    // A route with no screen factory, or one that returns null, still gets an empty widget, so
    // every entry has a page in the stack.
    entry->page = page ? page : new QWidget;
    m_stack->addWidget(entry->page);
    return entry;
}

void AppRouter::show(Entry &entry)
{
    // No fade when nothing is shown yet or the same page is shown again.
    if (QWidget *shown = m_stack->currentWidget(); shown && shown != entry.page)
        startFade(shown);
    m_stack->setCurrentWidget(entry.page);
    emit currentRouteChanged(entry.name);
}

void AppRouter::retire(std::unique_ptr<Entry> entry)
{
    QWidget *page = entry->page;
    if (!page)
        return;
    m_stack->removeWidget(page);
    page->hide();
    // The binding outlives its screen: it goes when the screen is destroyed, which waits
    // for the event loop because the call may come from a handler of that screen.
    auto binding = std::shared_ptr<RouteBinding>(std::move(entry->binding));
    // The shared pointer lets the copyable lambda own the binding; it is released when the
    // destroyed signal fires.
    connect(page, &QObject::destroyed, [binding]() mutable { binding.reset(); });
    page->deleteLater();
}

bool AppRouter::push(const QString &name)
{
    std::unique_ptr<Entry> entry = enter(name);
    if (!entry)
        return false;
    m_entries.push_back(std::move(entry));
    show(*m_entries.back());
    return true;
}

void AppRouter::leave(Entry &entry)
{
    if (entry.binding)
        entry.binding->aboutToLeave();
}

bool AppRouter::replace(const QString &name)
{
    if (m_entries.empty())
        return push(name);
    // Checked before leave, so the top route is told it leaves only when enter will find the new
    // route.
    if (!hasRoute(name))
        return false;
    leave(*m_entries.back());
    std::unique_ptr<Entry> entry = enter(name);
    if (!entry)
        return false;
    // After the swap, entry holds the old top, which is retired only once the new screen is shown.
    std::swap(entry, m_entries.back());
    show(*m_entries.back());
    retire(std::move(entry));
    return true;
}

bool AppRouter::pop()
{
    // The bottom route is never popped.
    if (m_entries.size() < 2)
        return false;
    leave(*m_entries.back());
    std::unique_ptr<Entry> entry = std::move(m_entries.back());
    m_entries.pop_back();
    show(*m_entries.back());
    retire(std::move(entry));
    return true;
}

bool AppRouter::replaceAll(const QString &name)
{
    if (!hasRoute(name))
        return false;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        leave(**it);
    std::unique_ptr<Entry> entry = enter(name);
    if (!entry)
        return false;
    // m_entries is emptied so that the new entry stands alone; the old entries are retired top
    // first, after the new screen is shown.
    std::vector<std::unique_ptr<Entry>> left = std::exchange(m_entries, {});
    m_entries.push_back(std::move(entry));
    show(*m_entries.back());
    while (!left.empty()) {
        retire(std::move(left.back()));
        left.pop_back();
    }
    return true;
}

QString AppRouter::currentRoute() const
{
    return m_entries.empty() ? QString() : m_entries.back()->name;
}

QStringList AppRouter::routeStack() const
{
    QStringList names;
    for (const auto &entry : m_entries)
        names.append(entry->name);
    return names;
}

QWidget *AppRouter::currentPage() const
{
    return m_entries.empty() ? nullptr : m_entries.back()->page.data();
}

RouteBinding *AppRouter::currentBinding() const
{
    return m_entries.empty() ? nullptr : m_entries.back()->binding.get();
}

void AppRouter::setTransitionDuration(int milliseconds)
{
    // Negative durations are clamped to 0, which turns the fade off in startFade.
    m_transitionMs = qMax(0, milliseconds);
}

bool AppRouter::isTransitionRunning() const
{
    // The QPointer is null once the fade is deleted; a fade that exists but is hidden counts as
    // not running.
    return m_fade && !m_fade->isHidden();
}

void AppRouter::startFade(QWidget *shown)
{
    // A fade still running is finished before the next one starts.
    if (m_fade)
        m_fade->finish();
    // With no duration or an empty router no picture is taken, and the switch is immediate.
    if (m_transitionMs <= 0 || size().isEmpty())
        return;
    // This is called from show before setCurrentWidget, so the grab pictures the previous screen.
    m_fade = new RouteFade(shown->grab(), m_transitionMs, this);
    m_fade->setGeometry(rect());
    m_fade->show();
    // The fade is a child of the router, like the stacked widget; raising it puts the picture
    // above the stack.
    m_fade->raise();
}

void AppRouter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_stack->setGeometry(rect());
    if (m_fade)
        m_fade->setGeometry(rect());
}

} // namespace orv
