/*
 * The root window builds its router from the given route table, or from AppPages' default table.
 * It lays a pass-through screensaver layer above the router, installs the activity monitor and the
 * toast and modal hosts, and then enters the initial route. Theme changes go through applyTheme.
 * It turns the mode into dark or light and applies the application theme again only when that
 * result changes, except on the forced first call. In system mode the desktop preference is read
 * lazily, and its change signal is connected once.
 */
#include "app/orvanta_application.h"

#include "app/activity_monitor.h"
#include "app/app_binding.h"
#include "app/app_pages.h"
#include "app/app_router.h"
#include "app/app_theme.h"
#include "core/ui/desktop_theme.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/modal_overlay.h"

#include <QApplication>
#include <QResizeEvent>

namespace orv {

OrvantaApplication::OrvantaApplication(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setWindowTitle(QStringLiteral("KestrumOrvanta系统"));
    // The call is forced because m_dark already starts true, and without force the dark default
    // would never be applied.
    applyTheme(true);

    m_router = new AppRouter(this);
    // The default table is built over this window's router, so its bindings navigate inside this
    // window.
    if (m_options.routes.isEmpty()) {
        m_options.routes = AppPages::pages(m_options.registry ? *m_options.registry : AppBinding::registry(),
                                           *m_router, m_options.clock);
    }
    for (const AppRoute &route : std::as_const(m_options.routes))
        m_router->addRoute(route);

    auto *layer = new QWidget(this);
    layer->setObjectName(QStringLiteral("screensaverLayer"));
    // The placeholder layer must not swallow clicks meant for the routes beneath it.
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->setAttribute(Qt::WA_NoSystemBackground);
    m_screensaverLayer = layer;

    m_activity = new ActivityMonitor([this] { notifyIdleActivity(); }, this);
    AppToast::setHost(this);
    ModalOverlay::setHost(this);

    // The binding runs before the first push, so the services exist when the first route's page is
    // created.
    if (m_options.initialBinding)
        m_options.initialBinding();
    m_router->push(m_options.initialRoute);
    m_screensaverLayer->raise();
}

OrvantaApplication::~OrvantaApplication()
{
    // The router's screens may still use services; they go first, while this view exists.
    delete m_router;
    m_router = nullptr;
}

void OrvantaApplication::setThemeMode(ThemeMode mode)
{
    m_themeMode = mode;
    applyTheme(false);
}

void OrvantaApplication::refreshSystemTheme()
{
    if (m_themeMode == ThemeMode::system)
        applyTheme(false);
}

bool OrvantaApplication::resolveDark()
{
    switch (m_themeMode) {
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        return systemPrefersDark();
    }
    // This is reached only for a value outside the enum, and it falls back to the dark default.
    return true;
}

bool OrvantaApplication::systemPrefersDark()
{
    // An injected preference replaces the desktop completely, and no change signal is connected.
    if (m_options.systemPrefersDark)
        return m_options.systemPrefersDark();
    // The desktop is asked only once the mode is system; from then on its changes count.
    DesktopTheme &desktop = DesktopTheme::instance();
    if (!m_followsDesktop) {
        m_followsDesktop = true;
        connect(&desktop, &DesktopTheme::preferenceChanged, this,
                &OrvantaApplication::refreshSystemTheme);
    }
    return desktop.prefersDark();
}

void OrvantaApplication::applyTheme(bool force)
{
    const bool dark = resolveDark();
    // Example: switching from dark to system while the desktop prefers dark resolves to dark
    // again, so nothing is reapplied.
    if (dark == m_dark && !force)
        return;
    m_dark = dark;
    // Only a widgets QApplication takes a palette and style sheet. Under a plain QCoreApplication
    // only m_dark changes.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppTheme::apply(*app, dark ? AppTheme::dark() : AppTheme::light());
}

void OrvantaApplication::setScreensaverOverlay(QWidget *overlay)
{
    if (!overlay || overlay == m_screensaverLayer)
        return;
    // The state is read before setParent, which hides a widget. The overlay is shown again
    // afterwards only if it had not been hidden explicitly.
    const bool hiddenByItself = overlay->testAttribute(Qt::WA_WState_ExplicitShowHide)
                                && overlay->testAttribute(Qt::WA_WState_Hidden);
    // The previous layer is deleted, whether it is the initial empty layer or an earlier overlay.
    // The QPointer makes this a no-op if it is already gone.
    delete m_screensaverLayer.data();
    overlay->setParent(this);
    overlay->setGeometry(rect());
    m_screensaverLayer = overlay;
    overlay->raise();
    if (!hiddenByItself)
        overlay->show();
}

void OrvantaApplication::notifyIdleActivity()
{
    if (m_options.onActivity)
        m_options.onActivity();
}

void OrvantaApplication::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The router and the overlay both fill the whole window.
    m_router->setGeometry(rect());
    if (m_screensaverLayer)
        m_screensaverLayer->setGeometry(rect());
}

} // namespace orv
