#include "host_window.h"

#include "view_controller.h"

#include "channel/method_channel.h"
#include "hostlink_plugin.h"

#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace orv {

namespace {

// A drop counts when it carries at least one local file or folder; other URLs (web
// addresses and the like) are not files and are left out of what is sent.
bool carriesLocalFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

QVariantList localFilePaths(const QMimeData *data)
{
    QVariantList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            paths.append(validTextOrEmpty(QDir::toNativeSeparators(url.toLocalFile())));
    }
    return paths;
}

} // namespace

void registerNativePlugins(ChannelMessenger &messenger)
{
    // The platform services the other plug-ins stand for on other systems (web view,
    // video, screen, URL launcher, window management) are parts of Qt here.
    HostlinkPluginRegisterWithRegistrar(&messenger);
}

HostWindow::HostWindow(EngineProject project) : m_project(std::move(project)) {}

HostWindow::~HostWindow()
{
    m_dropChannel.reset();
    m_controller.reset();
}

ChannelMessenger *HostWindow::messenger() const
{
    return m_controller ? &m_controller->messenger() : nullptr;
}

bool HostWindow::onCreated()
{
    if (!TopLevelWindow::onCreated())
        return false;
    m_dropChannel.reset();
    m_controller = std::make_unique<ViewController>(m_project, clientArea().size());
    registerNativePlugins(m_controller->messenger());
    // Only sends: the application serves the channel while it wants drops.
    m_dropChannel = std::make_unique<MethodChannel>(QString::fromLatin1(kMaterialDropChannel),
                                                    &m_controller->messenger());
    setAcceptDrops(true);
    embedChild(m_controller->view());
    if (!m_controller->run())
        return false;
    // The application shows the window with its first screen; a window that appeared
    // before (at the runner's size, black) would only cost a frame and a resize. Should
    // the application not show it, the runner does at the limit.
    QTimer::singleShot(m_firstFrameLimitMs, this, &HostWindow::showOnFirstFrame);
    return true;
}

void HostWindow::onDestroyed()
{
    setAcceptDrops(false);
    m_dropChannel.reset();
    m_controller.reset();
}

void HostWindow::showOnFirstFrame()
{
    QWidget *view = m_controller ? m_controller->view() : nullptr;
    // The application may have shown the window already (full screen): that stays.
    if (!isCreated() || !view || isVisible())
        return;
    // Draw the first frame off screen, so that the window appears with its content.
    QImage frame(view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    view->render(&frame);
    showWindow();
}

void HostWindow::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void HostWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dropChannel && carriesLocalFiles(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void HostWindow::dropEvent(QDropEvent *event)
{
    if (!m_dropChannel) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // No reply is wanted: without a listener the call is answered "not implemented" and
    // that answer is dropped.
    m_dropChannel->invokeMethod(QStringLiteral("files"), localFilePaths(event->mimeData()));
}

} // namespace orv
