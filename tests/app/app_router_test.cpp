/*
 * Exercises AppRouter, a widget that keeps a stack of named routes and shows the page made by the
 * top route's factory. When that route has a binding factory, the router passes the binding it
 * makes to the page factory. Journal, JournalBinding and JournalPage log each construction and
 * destruction, so the tests can check the order and lifetime of bindings and pages. The fixture
 * registers three routes, only /editor with a binding, and sets a zero transition so changes
 * complete without a fade. flushDeletes runs pending deferred deletions before the journal is
 * inspected.
 */
#include "app/app_router.h"
#include "app/route_fade.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orv;

namespace {

// Records, in one list, when bindings and screens are made and destroyed.
struct Journal
{
    QStringList lines;
};

// Logs its own creation and destruction, by route name, into the shared journal, which must
// therefore outlive every instance.
class JournalBinding : public RouteBinding
{
public:
    JournalBinding(Journal &journal, QString name) : m_journal(journal), m_name(std::move(name))
    {
        m_journal.lines << "+binding " + m_name;
    }
    ~JournalBinding() override { m_journal.lines << "-binding " + m_name; }
    const QString &name() const { return m_name; }

private:
    Journal &m_journal;
    QString m_name;
};

// Keeps the binding pointer it was built with, without owning it, so a test can compare it with
// the router's current binding.
class JournalPage : public QWidget
{
public:
    JournalPage(Journal &journal, QString name, RouteBinding *binding)
        : m_journal(journal), m_name(std::move(name)), m_binding(binding)
    {
        m_journal.lines << "+page " + m_name;
    }
    ~JournalPage() override { m_journal.lines << "-page " + m_name; }
    RouteBinding *binding() const { return m_binding; }

private:
    Journal &m_journal;
    QString m_name;
    RouteBinding *m_binding;
};

// Builds a route whose page factory makes a JournalPage. Only with withBinding does it get a
// binding factory; otherwise the empty third member leaves the page with a null binding. Both
// lambdas hold the journal by reference.
AppRoute journalRoute(Journal &journal, const QString &name, bool withBinding)
{
    AppRoute route{name, [&journal, name](RouteBinding *binding) {
                       return new JournalPage(journal, name, binding);
                   }, {}};
    if (withBinding)
        route.binding = [&journal, name] { return std::make_unique<JournalBinding>(journal, name); };
    return route;
}

// Delivers the DeferredDelete events queued for every object, so pages and bindings removed with
// deleteLater are destroyed and logged before the next check.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class AppRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        router.resize(640, 360);
        router.setTransitionDuration(0);
        router.addRoute(journalRoute(journal, "/presentation", false));
        router.addRoute(journalRoute(journal, "/editor", true));
        router.addRoute(journalRoute(journal, "/settings", false));
    }

    // Declared before the router, so it is destroyed after it and still exists when the router's
    // pages and bindings log their destruction.
    Journal journal;
    AppRouter router;
};

} // namespace

// Failed calls, such as pop with no route or an unknown name, return false and emit nothing. The
// four recorded changes come from the two pushes, the replace and the last pop.
TEST_F(AppRouterTest, PushReplaceAndPopByName)
{
    QStringList changes;
    QObject::connect(&router, &AppRouter::currentRouteChanged,
                     [&](const QString &name) { changes << name; });

    EXPECT_FALSE(router.pop());
    EXPECT_FALSE(router.push("/unknown"));
    EXPECT_TRUE(router.push("/presentation"));
    EXPECT_FALSE(router.pop()) << "the first route stays";
    EXPECT_TRUE(router.push("/editor"));
    EXPECT_EQ(router.routeStack(), QStringList({"/presentation", "/editor"}));
    EXPECT_FALSE(router.replace("/unknown"));
    EXPECT_TRUE(router.replace("/settings"));
    EXPECT_EQ(router.routeStack(), QStringList({"/presentation", "/settings"}));
    EXPECT_EQ(router.currentRoute(), "/settings");
    EXPECT_TRUE(router.currentPage()->isVisibleTo(&router));
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.routeStack(), QStringList({"/presentation"}));
    EXPECT_EQ(changes, QStringList({"/presentation", "/editor", "/settings", "/presentation"}));
}

// The binding is made before its page and destroyed after it, and only once the route has left the
// stack.
TEST_F(AppRouterTest, BindingLivesFromEnteringToLeavingAndOutlivesItsScreen)
{
    router.push("/presentation");
    router.push("/editor");
    auto *editor = static_cast<JournalPage *>(router.currentPage());
    ASSERT_NE(router.currentBinding(), nullptr);
    EXPECT_EQ(editor->binding(), router.currentBinding()) << "the screen is made with its binding";
    EXPECT_EQ(journal.lines, QStringList({"+page /presentation", "+binding /editor", "+page /editor"}));

    // A route above keeps the editor's binding alive.
    router.push("/settings");
    flushDeletes();
    EXPECT_FALSE(journal.lines.contains("-binding /editor"));

    router.pop();
    router.pop(); // leaves the editor
    EXPECT_FALSE(journal.lines.contains("-binding /editor")) << "destroyed after the handler returns";
    // Only after deferred deletes run are both gone: the page first, its binding right after it.
    flushDeletes();
    EXPECT_EQ(journal.lines.mid(journal.lines.indexOf("-page /editor")),
              QStringList({"-page /editor", "-binding /editor"}));

    // Entering again makes a new binding; replacing the route leaves it.
    router.push("/editor");
    // Replace leaves /editor the same way pop does, so after flushing, each of the two bindings
    // made for it has been destroyed.
    router.replace("/settings");
    flushDeletes();
    EXPECT_EQ(journal.lines.count("+binding /editor"), 2);
    EXPECT_EQ(journal.lines.count("-binding /editor"), 2);
}

// The page factory throws and the exception reaches the caller. The stack and the shown page stay
// as before, and every binding made for /broken is destroyed.
TEST_F(AppRouterTest, FailingFactoryLeavesTheStackUnchanged)
{
    router.addRoute({"/broken", [](RouteBinding *) -> QWidget * { throw std::runtime_error("坏"); },
                     [&] { return std::make_unique<JournalBinding>(journal, "/broken"); }});
    router.push("/presentation");
    QWidget *shown = router.currentPage();
    EXPECT_THROW(router.push("/broken"), std::runtime_error);
    EXPECT_THROW(router.replace("/broken"), std::runtime_error);
    EXPECT_EQ(router.routeStack(), QStringList({"/presentation"}));
    EXPECT_EQ(router.currentPage(), shown);
    EXPECT_EQ(journal.lines.count("+binding /broken"), journal.lines.count("-binding /broken"));
}

// Adding a route under an existing name replaces its factories. The new page factory is used on
// the next entry, and its empty binding factory leaves the current binding null.
TEST_F(AppRouterTest, RouteRegisteredAgainBuildsTheNewScreenOnNextEntry)
{
    router.push("/presentation");
    router.addRoute({"/editor", [](RouteBinding *) {
                         auto *page = new QWidget;
                         page->setObjectName("realEditor");
                         return page;
                     }, {}});
    router.push("/editor");
    EXPECT_EQ(router.currentPage()->objectName(), "realEditor");
    EXPECT_EQ(router.currentBinding(), nullptr);
}

// With the default duration, each change after the first puts a RouteFade over the whole router.
// The fade is transparent to the mouse, and the new route is current at once.
TEST_F(AppRouterTest, ChangeFadesOutThePreviousScreenOverTheNewOne)
{
    EXPECT_EQ(AppRouter().transitionDuration(), 180);
    router.setTransitionDuration(AppRouter::kDefaultTransitionMs);
    router.push("/presentation");
    EXPECT_FALSE(router.isTransitionRunning()) << "nothing to fade from";

    router.push("/editor");
    auto *fade = router.findChild<RouteFade *>();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(router.isTransitionRunning());
    EXPECT_EQ(router.currentRoute(), "/editor") << "the new screen is current at once";
    EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(fade->geometry(), router.rect());
    EXPECT_EQ(fade->animation()->duration(), 180);

    // Halfway through, at 90 of 180 ms, the opacity is about 0.5.
    fade->animation()->setCurrentTime(90);
    EXPECT_NEAR(fade->opacity(), 0.5, 0.01);
    QPointer<RouteFade> watched = fade;
    // At the full 180 ms the transition is over and the fade is queued for deletion, so it is gone
    // once deferred deletes run.
    fade->animation()->setCurrentTime(180);
    EXPECT_FALSE(router.isTransitionRunning());
    flushDeletes();
    EXPECT_TRUE(watched.isNull());

    // A change during a fade ends that fade and starts its own.
    router.pop();
    QPointer<RouteFade> first = router.findChild<RouteFade *>();
    router.push("/settings");
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(router.findChildren<RouteFade *>().size(), 1);
}
