#pragma once

#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/component_view.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

class AbstractMediaPlayer;
class VideoSurface;
struct VideoComponent;

// What a video view is given on each build: the video (a stored video component or one
// derived from a live stream or an input), whether it takes input and plays on its own
// (`interactive`) and whether it may load now (`active`).
struct VideoViewParameters
{
    std::shared_ptr<const VideoComponent> video;
    bool interactive = false;
    bool active = false;
};

// Turns a component and the render context into the parameters of its video view; nothing
// when the component cannot be shown as a video (the view is then built afresh).
using VideoParameterRule =
    std::function<std::optional<VideoViewParameters>(const ComponentPtr &, const ComponentRenderContext &)>;

// Plays a video component, a live stream, an HDMI input or a camera through a player in the
// page's scene. It holds a player only while it is `active` and its page's route is on top,
// opening it as a numbered attempt: a result that arrives after a release or a newer attempt
// is dropped with its player. It shows, first that applies: "请选择视频" without a source,
// "视频将在页面显示时加载" while it may not load, "视频加载失败" after a failed attempt (until
// the next release), a progress mark while opening, and then the picture (with controls when
// interactive and asked for). A failed attempt prints two lines and calls onOpenError.
class VideoComponentView : public ComponentView
{
    Q_OBJECT
public:
    enum class Shown { noSource, waiting, failed, loading, playing };

    VideoComponentView(const ComponentBuildContext &context, VideoViewParameters parameters,
                       std::function<void()> onOpenError = {});
    ~VideoComponentView() override;

    // A view built by a renderer: it follows later builds through the same rule.
    static ComponentViewPtr build(const ComponentBuildContext &context, VideoParameterRule rule,
                                  const ComponentPtr &component, const ComponentRenderContext &renderContext);

    // New parameters from the owner: source, loop, volume and autoplay as before keep the
    // player (controls follow at once); anything else reopens.
    void setParameters(VideoViewParameters parameters);
    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    const VideoViewParameters &parameters() const { return m_parameters; }
    Shown shown() const { return m_shown; }
    AbstractMediaPlayer *player() const { return m_player.get(); }
    VideoSurface *surface() const { return m_surface; }
    const std::optional<QString> &error() const { return m_error; }
    int attempt() const { return m_attempt; }
    // The child that shows the current state.
    ComponentView *display() const { return m_display; }

private:
    void syncPlayback();
    void initialize();
    void onOpened(int attempt);
    void onFailed(int attempt, const QString &message);
    void release();
    bool mayLoad() const;
    QString trimmedSource() const;
    void refreshDisplay();

    ComponentBuildContext m_context;
    VideoViewParameters m_parameters;
    VideoParameterRule m_rule;
    std::function<void()> m_onOpenError;
    // The player of the attempt still opening, then the one shown.
    std::unique_ptr<AbstractMediaPlayer> m_opening;
    std::unique_ptr<AbstractMediaPlayer> m_player;
    VideoSurface *m_surface = nullptr;
    std::optional<QString> m_error;
    int m_attempt = 0;
    Shown m_shown = Shown::loading;
    ComponentView *m_display = nullptr;
};

} // namespace orv
