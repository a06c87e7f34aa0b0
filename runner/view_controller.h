#pragma once

#include "engine_project.h"

#include <QPointer>
#include <QSize>

#include <memory>

class QWidget;

namespace orv {

class ChannelMessenger;

// Owns what runs inside the window: the messenger that carries the channels and the view
// that the application module fills. The native plug-ins are registered on the messenger
// before `run` starts the application.
class ViewController
{
public:
    ViewController(EngineProject project, QSize size);
    // The view, and with it the application, goes first; then the messenger and its plug-ins.
    ~ViewController();
    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    ChannelMessenger &messenger() const { return *m_messenger; }
    QWidget *view() const { return m_view; }

    // Calls the application module's entry with the assets, the arguments, the messenger
    // and the view; false when there is no entry, or it fails or throws.
    bool run();

private:
    EngineProject m_project;
    std::unique_ptr<ChannelMessenger> m_messenger;
    QPointer<QWidget> m_view;
};

} // namespace orv
