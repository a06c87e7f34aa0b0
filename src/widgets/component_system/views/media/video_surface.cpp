/*
 * Paints a player's current frame, letterboxed on black, inside a graphics item. When asked, it
 * also paints a bottom bar with a play/pause button, a progress line and time text, and that bar
 * takes left clicks. It repaints the whole item on each frame, and only the bar on position
 * changes. It asks the player for frames at the size the item covers on the device. While the
 * player plays, it keeps a display-awake hold from the context. The window is learned during
 * paint, and minimizing or hiding it pauses the player.
 */
#include "widgets/component_system/views/media/video_surface.h"

#include "core/media/abstract_media_player.h"
#include "core/ui/app_icons.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/views/media/media_time_text.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace orv {

VideoSurface::VideoSurface(const ComponentBuildContext &context, AbstractMediaPlayer &player, bool showControls)
    : m_player(&player), m_holdAwake([context] { return context.holdDisplayAwake(); }),
      m_showControls(showControls)
{
    setData(kUncachedItemKey, true);
    setFlag(ItemClipsToShape);
    // Without controls the item accepts no mouse buttons.
    setAcceptedMouseButtons(showControls ? Qt::LeftButton : Qt::NoButton);
    connect(&player, &AbstractMediaPlayer::frameReady, this, [this] { update(); });
    connect(&player, &AbstractMediaPlayer::playingChanged, this, &VideoSurface::onPlayingChanged);
    connect(&player, &AbstractMediaPlayer::positionChanged, this, [this] {
        if (m_showControls)
            update(controlsRect());
    });
    // Applies the player's present state, so a player that is already playing takes a hold at
    // once.
    onPlayingChanged(player.isPlaying());
}

VideoSurface::~VideoSurface() = default;

void VideoSurface::setShowControls(bool show)
{
    if (show == m_showControls)
        return;
    m_showControls = show;
    setAcceptedMouseButtons(show ? Qt::LeftButton : Qt::NoButton);
    update();
}

void VideoSurface::onPlayingChanged(bool playing)
{
    // Only one hold is kept; a repeated playing report keeps the existing one.
    if (playing && !m_awake) {
        try {
            m_awake = m_holdAwake();
        } catch (...) {
            m_awake.reset(); // the display may blank; playback goes on
        }
    } else if (!playing) {
        m_awake.reset();
    }
    if (m_showControls)
        update(controlsRect());
}

void VideoSurface::watchWindow(QWindow *window)
{
    if (window == m_window)
        return;
    // Every connection from the old window to this item is dropped before watching the new one.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMinimized)
            goToBackground();
    });
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            goToBackground();
    });
}

void VideoSurface::goToBackground()
{
    if (m_player && m_player->isPlaying())
        m_player->pause();
}

QRectF VideoSurface::pictureRect(const QSize &frameSize) const
{
    const QRectF box = boxRect();
    // With no frame size or an empty box, the picture fills the whole box.
    if (frameSize.isEmpty() || box.isEmpty())
        return box;
    // Example: box 400x300, frame 1920x1080. The scale is min(0.208, 0.278) = 0.208, so the
    // picture is 400x225 with 37.5-pixel black bands above and below.
    const double scale = std::min(box.width() / frameSize.width(), box.height() / frameSize.height());
    const QSizeF shown(frameSize.width() * scale, frameSize.height() * scale);
    return QRectF(box.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

QRectF VideoSurface::controlsRect() const
{
    const QRectF box = boxRect();
    // The bar is kControlsHeight tall, or the whole box when the box is shorter.
    const double height = std::min(kControlsHeight, box.height());
    return QRectF(box.left(), box.bottom() - height, box.width(), height);
}

QRectF VideoSurface::playButtonRect() const
{
    const QRectF bar = controlsRect();
    // A square as tall as the bar, inset 4 pixels from the left.
    return QRectF(bar.left() + 4, bar.top(), bar.height(), bar.height());
}

QRectF VideoSurface::progressRect() const
{
    const QRectF bar = controlsRect();
    const QRectF button = playButtonRect();
    const double left = button.right() + 8;
    // 140 pixels on the right are left for the time text; a narrow box clamps the track width to
    // 0.
    const double right = bar.right() - 140;
    return QRectF(left, bar.center().y() - 10, std::max(0.0, right - left), 20);
}

void VideoSurface::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    if (widget)
        watchWindow(widget->window()->windowHandle());
    // Frames are drawn at the size this box covers on the device, so painting copies pixels.
    const QRectF device = painter->transform().mapRect(boxRect());
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Example: 640x360 on the device at a ratio of 2 asks for 1280x720 frames.
    const QSize wanted(int(std::lround(device.width() * ratio)), int(std::lround(device.height() * ratio)));
    // Only a changed, non-empty size is sent, so each size is requested once.
    if (m_player && wanted != m_requestedSize && !wanted.isEmpty()) {
        m_requestedSize = wanted;
        m_player->setFrameSize(wanted);
    }

    painter->fillRect(boxRect(), Qt::black);
    if (m_player) {
        const QImage &frame = m_player->currentFrame();
        if (!frame.isNull()) {
            // Smoothing is off because frames already arrive at the device size.
            painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter->drawImage(pictureRect(frame.size()), frame);
        }
    }
    if (m_showControls)
        paintControls(*painter);
}

void VideoSurface::paintControls(QPainter &painter) const
{
    const QRectF bar = controlsRect();
    painter.fillRect(bar, QColor(0, 0, 0, 140));
    const bool playing = m_player && m_player->isPlaying();
    const QRectF button = playButtonRect();
    paintAppIcon(painter, button, playing ? AppIconGlyph::pause : AppIconGlyph::playArrow, button.height() * 0.7,
                 Qt::white);

    const qint64 position = m_player ? m_player->position() : 0;
    const qint64 duration = m_player ? m_player->duration() : 0;
    const QRectF track = progressRect();
    const QRectF line(track.left(), track.center().y() - 2, track.width(), 4);
    painter.fillRect(line, QColor(255, 255, 255, 90));
    if (duration > 0) {
        // Clamped so a position past the reported duration fills the line but no further.
        const double share = std::clamp(double(position) / double(duration), 0.0, 1.0);
        painter.fillRect(QRectF(line.left(), line.top(), line.width() * share, line.height()), Qt::white);
    }
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    // The time text sits between the track's right edge plus 8 and the bar's right edge minus 4.
    const QRectF times(track.right() + 8, bar.top(), bar.right() - track.right() - 12, bar.height());
    painter.drawText(times, Qt::AlignVCenter | Qt::AlignRight,
                     formatMediaTime(position) + QStringLiteral(" / ") + formatMediaTime(duration));
}

void VideoSurface::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Ignored presses outside the bar can reach the items beneath.
    if (!m_showControls || !m_player || !controlsRect().contains(event->pos())) {
        event->ignore();
        return;
    }
    event->accept();
    if (playButtonRect().contains(event->pos())) {
        if (m_player->isPlaying())
            m_player->pause();
        else
            m_player->play();
        return;
    }
    const QRectF track = progressRect();
    if (track.width() > 0 && m_player->duration() > 0 && event->pos().x() >= track.left()
        && event->pos().x() <= track.right()) {
        // Example: a track 100 wide, a click 25 in and a duration of 60000 seek to 15000 ms.
        const double share = (event->pos().x() - track.left()) / track.width();
        m_player->seek(qint64(std::llround(share * double(m_player->duration()))));
    }
}

} // namespace orv
