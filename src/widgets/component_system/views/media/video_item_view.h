#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

class AbstractMediaPlayer;
class ClockTimer;
class VideoSurface;

// True when the player has reported a duration and a position and at most 300 ms are left.
bool isPlaybackAtEnd(qint64 positionMs, qint64 durationMs);

// A video tile of video walls and mixed carousels. It always plays, at once, without
// controls. An opened source must show a picture (a video track or a width) within about
// 2 s of a first 250 ms wait, or it counts as failed; a failure shows a broken-image mark on
// black and calls onError. A tile that does not loop checks every 250 ms whether it has
// reached its end and then calls onCompleted, once per attempt. Attempts are numbered; a
// release or a newer attempt drops an older one's result and player.
class VideoItemView : public ComponentView
{
    Q_OBJECT
public:
    struct Parameters
    {
        QString source;
        bool loop = false;
        double volume = 1;
        std::function<void()> onCompleted;
        std::function<void()> onError;
    };

    static constexpr int kFirstWaitMs = 250;
    static constexpr int kPictureWaitMs = 2000;
    static constexpr int kPictureRetryMs = 150;
    static constexpr int kEndCheckMs = 250;

    VideoItemView(const ComponentBuildContext &context, Parameters parameters);
    ~VideoItemView() override;

    // New parameters from the owner: the same source, loop and volume keep what plays (or
    // has failed); anything else starts again.
    void setParameters(Parameters parameters);

    AbstractMediaPlayer *player() const { return m_player.get(); }
    VideoSurface *surface() const { return m_surface; }
    const std::optional<QString> &error() const { return m_error; }
    bool isCompleted() const { return m_completed; }
    bool hasEndCheck() const;
    int attempt() const { return m_attempt; }

private:
    void sync();
    void initialize();
    void checkPicture(int attempt, qint64 checkStart);
    void pictureFound();
    void fail(int attempt, const QString &line, const QString &error);
    void checkCompletion();
    void release();
    void dropPlayer();
    void refreshDisplay();
    void waitThen(int milliseconds, std::function<void()> next);

    ComponentBuildContext m_context;
    Parameters m_parameters;
    std::unique_ptr<AbstractMediaPlayer> m_opening;
    std::unique_ptr<AbstractMediaPlayer> m_player;
    VideoSurface *m_surface = nullptr;
    std::optional<QString> m_error;
    int m_attempt = 0;
    bool m_completed = false;
    std::unique_ptr<ClockTimer> m_wait;
    std::function<void()> m_afterWait;
    std::unique_ptr<ClockTimer> m_endCheck;
    ComponentView *m_display = nullptr;
    int m_shownState = -1;
};

} // namespace orv
