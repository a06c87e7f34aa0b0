#pragma once

#include "engine_project.h"
#include "top_level_window.h"

#include <memory>

namespace orv {

class ChannelMessenger;
class MethodChannel;
class ViewController;

// Name of the channel on which dropped files reach the application.
inline constexpr const char *kMaterialDropChannel = "orvanta/material_drop";

// The window that hosts the application module. When created it sets up the messenger,
// registers the native plug-ins, opens the drop channel, embeds the view and starts the
// application in it. The application shows the window with its first screen; one it has
// not shown within the first-frame limit the window shows itself, its view drawn first. Files
// dropped on it go to the application as the method "files" with their local paths.
class HostWindow : public TopLevelWindow
{
    Q_OBJECT

public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    // The running application's messenger; null before creation and after destruction.
    ChannelMessenger *messenger() const;

    // How long after creation a window the application has not shown is shown anyway.
    void setFirstFrameLimit(int ms) { m_firstFrameLimitMs = ms; }

protected:
    bool onCreated() override;
    void onDestroyed() override;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void showOnFirstFrame();

    EngineProject m_project;
    std::unique_ptr<ViewController> m_controller;
    std::unique_ptr<MethodChannel> m_dropChannel;
    int m_firstFrameLimitMs = kFirstFrameLimitMs;
};

// Registers the native plug-ins on the messenger, the application's own first.
void registerNativePlugins(ChannelMessenger &messenger);

} // namespace orv
