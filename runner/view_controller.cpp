/*
 * Builds the messenger and an unparented view widget for the application. run hands both, with the
 * project's assets and arguments, to the project's entry function. It turns any exception from
 * that entry into a warning and false. The view's zero margins and spacing let the application's
 * content fill it.
 */
#include "view_controller.h"

#include "channel/channel_messenger.h"

#include <QVBoxLayout>
#include <QWidget>

#include <exception>

namespace orv {

ViewController::ViewController(EngineProject project, QSize size)
    : m_project(std::move(project)),
      m_messenger(std::make_unique<ChannelMessenger>()),
      m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("engineView"));
    m_view->resize(size);
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

ViewController::~ViewController()
{
    // The view may already be gone with its parent window; the QPointer then is null.
    delete m_view.data();
    m_messenger.reset();
}

bool ViewController::run()
{
    // A view already deleted with its window makes run fail instead of passing a null view on.
    if (!m_project.entry || !m_view)
        return false;
    const AppLaunchContext context{m_project.assetsPath, m_project.entrypointArguments,
                                   m_messenger.get(), m_view};
    try {
        return m_project.entry(context);
    } catch (const std::exception &e) {
        qWarning("The application failed to start: %s", e.what());
    } catch (...) {
        qWarning("The application failed to start");
    }
    return false;
}

} // namespace orv
