#pragma once

#include "widgets/component_system/component_view.h"

#include <QImage>
#include <QPointer>

#include <memory>

class QWindow;

namespace orv {

class AbstractMediaPlayer;
struct ComponentBuildContext;

// The picture of a player: its frames scaled to fit whole inside the box, centred on black,
// drawn without smoothing at the box's size in device pixels. While the player plays it keeps
// the display awake; when the window it shows in is minimised or hidden it pauses the player
// and leaves it paused. With controls it shows a bar along the bottom edge: play or pause, a
// position bar that seeks where it is tapped, and the times.
class VideoSurface : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kControlsHeight = 44;

    // The player must outlive the surface.
    VideoSurface(const ComponentBuildContext &context, AbstractMediaPlayer &player, bool showControls);
    ~VideoSurface() override;

    bool showsControls() const { return m_showControls; }
    void setShowControls(bool show);
    bool holdsDisplayAwake() const { return m_awake != nullptr; }
    // The size last asked of the player for its frames.
    QSize requestedFrameSize() const { return m_requestedSize; }

    // Where the frame is drawn for a frame of the given size.
    QRectF pictureRect(const QSize &frameSize) const;
    QRectF controlsRect() const;
    QRectF playButtonRect() const;
    QRectF progressRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void onPlayingChanged(bool playing);
    void watchWindow(QWindow *window);
    void goToBackground();
    void paintControls(QPainter &painter) const;

    QPointer<AbstractMediaPlayer> m_player;
    std::function<std::shared_ptr<void>()> m_holdAwake;
    std::shared_ptr<void> m_awake;
    bool m_showControls;
    QSize m_requestedSize;
    QPointer<QWindow> m_window;
};

} // namespace orv
