/*
 * Implements the window's life cycle: create sets the title, place and size, marks the window
 * created, applies the theme and then calls the derived onCreated hook. destroyWindow and
 * closeEvent run onDestroyed and hide the window, and closeEvent may also end the event loop. One
 * embedded child is kept filling the client area on every resize and takes focus when the window
 * is activated. On Windows the frame's dark mode follows a registry value.
 */
#include "top_level_window.h"

#include <QCloseEvent>
#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <QSettings>
#include <dwmapi.h>
#include <windows.h>
#endif

namespace orv {

TopLevelWindow::TopLevelWindow() = default;

TopLevelWindow::~TopLevelWindow()
{
    // Derived parts are gone here, so only the base's own clean-up runs.
    if (m_created)
        destroyWindow();
}

bool TopLevelWindow::create(const QString &title, QPoint origin, QSize size)
{
    // A second create tears the earlier one down first, so onDestroyed runs before onCreated
    // again.
    if (m_created)
        destroyWindow();
    setWindowTitle(title);
    move(origin);
    resize(size);
    // Set before onCreated runs, so the derived hook already sees isCreated() as true.
    m_created = true;
    applySystemTheme();
    return onCreated();
}

void TopLevelWindow::destroyWindow()
{
    // The hook runs even when the window was not created; only the flag and the hiding depend on
    // m_created.
    onDestroyed();
    if (m_created) {
        m_created = false;
        hide();
    }
}

bool TopLevelWindow::showWindow()
{
    // Read before showNormal, which would make it true.
    const bool wasVisible = isVisible();
    showNormal();
    activateWindow();
    return wasVisible;
}

void TopLevelWindow::bringToFront()
{
    if (!m_created)
        return;
    // Only the minimised bit is cleared, so a window minimised from maximised comes back
    // maximised.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    if (m_child)
        m_child->setFocus(Qt::ActiveWindowFocusReason);
}

void TopLevelWindow::embedChild(QWidget *child)
{
    m_child = child;
    if (!child)
        return;
    // Reparenting gives the window ownership of the child; m_child is a QPointer, so a deleted
    // child reads as null in resize and focus handling.
    child->setParent(this);
    child->setGeometry(clientArea());
    child->show();
    child->update();
    child->setFocus(Qt::OtherFocusReason);
}

void TopLevelWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Read before destroyWindow clears it, so closing a window that was already destroyed does not
    // end the event loop.
    const bool wasCreated = m_created;
    destroyWindow();
    if (wasCreated && m_exitOnClose)
        QCoreApplication::exit(0);
}

void TopLevelWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(clientArea());
}

void TopLevelWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_child)
        m_child->setFocus(Qt::ActiveWindowFocusReason);
    else if (event->type() == QEvent::ThemeChange)
        applySystemTheme();
}

void TopLevelWindow::applySystemTheme()
{
#ifdef Q_OS_WIN
    // Only a DWORD value counts; without one the frame keeps its current mode.
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\"
                       "Personalize"),
        QSettings::NativeFormat);
    const QVariant value = personalize.value(QStringLiteral("AppsUseLightTheme"));
    if (value.typeId() != QMetaType::Int)
        return;
    // A value of 0 means the user chose dark apps, so the frame is switched to dark.
    const BOOL dark = value.toInt() == 0 ? TRUE : FALSE;
    constexpr DWORD kImmersiveDarkMode = 20;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(winId()), kImmersiveDarkMode, &dark,
                          sizeof(dark));
#endif
    // Elsewhere the desktop's window manager draws the frame in the desktop's own theme.
}

} // namespace orv
