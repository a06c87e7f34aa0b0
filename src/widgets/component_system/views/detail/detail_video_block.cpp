/*
 * Shows an article video as a 16:9 block that starts as a cover image with a shade and a play
 * button. On tap it builds a player, and once the player loads it swaps the tap area for a video
 * surface. The state goes from cover to opening to playing, and onFailed moves any of these to
 * failed. With an empty source the state is empty from the start and no marks or tap area are
 * built. The cover marks read the block's state at paint time to choose between the play button
 * and the broken-picture mark.
 */
#include "widgets/component_system/views/detail/detail_video_block.h"

#include "core/debug_print.h"
#include "core/media/abstract_media_player.h"
#include "core/media/media_source_policy.h"
#include "core/ui/app_icons.h"
#include "models/errors/app_exception.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/views/media/video_surface.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {

// The side of the square in which the play button or the broken mark is centred.
constexpr double kPlayButton = 56;

// The darkening and the play button (or the broken-picture mark) over the cover.
class VideoCoverMarks : public ComponentView
{
public:
    VideoCoverMarks(const DetailVideoBlock &block, QColor accent) : m_block(block), m_accent(accent) {}

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box = boxRect();
        QLinearGradient shade(box.topLeft(), box.bottomLeft());
        // The shade runs from 10% black at the top to 45% black at the bottom.
        shade.setColorAt(0, QColor(0, 0, 0, int(255 * 0.1)));
        shade.setColorAt(1, QColor(0, 0, 0, int(255 * 0.45)));
        painter->fillRect(box, shade);
        const QRectF centre(box.center() - QPointF(kPlayButton / 2, kPlayButton / 2), QSizeF(kPlayButton, kPlayButton));
        painter->setRenderHint(QPainter::Antialiasing);
        // A failed block keeps the shade but draws the broken mark instead of the filled play
        // button.
        if (m_block.state() == DetailVideoBlock::State::failed) {
            paintAppIcon(*painter, centre, AppIconGlyph::brokenImage, 44, QColor(255, 255, 255, 178));
            return;
        }
        QColor fill = m_accent;
        fill.setAlphaF(0.9f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawEllipse(centre);
        paintAppIcon(*painter, centre, AppIconGlyph::playArrow, 34, Qt::white);
    }

private:
    const DetailVideoBlock &m_block;
    QColor m_accent;
};

} // namespace

DetailVideoBlock::DetailVideoBlock(const ComponentBuildContext &context, QString source, double radius,
                                   QColor accent)
    : DetailBlockView(DetailBlockType::video), m_context(context), m_source(source.trimmed()), m_radius(radius),
      m_accent(accent)
{
    setFlag(ItemClipsChildrenToShape);
    // With no source the cover gets no corner radius, which matches the plain rectangle shape()
    // returns in the empty state.
    m_cover = addFillingChild(buildConfiguredImage(m_context, m_source.isEmpty() ? 0 : radius,
                                                   ComponentFit::cover, QString()));
    if (m_source.isEmpty()) {
        m_state = State::empty;
        return;
    }
    addFillingChild(std::make_unique<VideoCoverMarks>(*this, m_accent));
    m_tapArea = addFillingChild(std::make_unique<ComponentTapArea>());
    // The tap area is the only route from the cover to play(). It is deleted once the video plays
    // or fails.
    connect(static_cast<ComponentTapArea *>(m_tapArea), &ComponentTapArea::tapped, this, [this] { play(); });
}

DetailVideoBlock::~DetailVideoBlock()
{
    // The surface draws from the player: it goes first.
    delete std::exchange(m_surface, nullptr);
    m_player.reset();
}

void DetailVideoBlock::play()
{
    // Only a block in the cover state opens a player, so taps while opening, playing or failed,
    // and an empty block, never create a second one.
    if (m_state != State::cover)
        return;
    m_state = State::opening;
    try {
        // An exception thrown while the player is made or opened lands in the catch below and ends
        // the block in failed.
        m_player = m_context.makePlayer(MediaPlayerOptions{});
        AbstractMediaPlayer *player = m_player.get();
        player->setVolume(100);
        player->setRepeatOne(false);
        const QString media = m_context.mediaSources().playable(m_source);
        connect(player, &AbstractMediaPlayer::loaded, this, &DetailVideoBlock::onLoaded);
        connect(player, &AbstractMediaPlayer::errorOccurred, this, &DetailVideoBlock::onFailed);
        player->open(media, true);
    } catch (...) {
        onFailed(describeCurrentException());
    }
}

void DetailVideoBlock::onLoaded()
{
    // A load signal that arrives after a failure, or once the player is gone, is ignored.
    if (m_state != State::opening || !m_player)
        return;
    m_state = State::playing;
    delete std::exchange(m_tapArea, nullptr);
    m_surface = static_cast<VideoSurface *>(
        addFillingChild(std::make_unique<VideoSurface>(m_context, *m_player, true)));
    m_surface->setData(kUncachedItemKey, true);
    update();
}

void DetailVideoBlock::onFailed(const QString &message)
{
    // Only the first failure is handled, so a player reporting twice logs once.
    if (m_state == State::failed)
        return;
    debugPrint(QStringLiteral("==== 图文详情视频打开失败: %1 ====").arg(m_source));
    debugPrint(message);
    delete std::exchange(m_surface, nullptr);
    // Players may report from inside their own calls: this one goes on the next turn.
    if (m_player)
        m_player.release()->deleteLater();
    m_state = State::failed;
    delete std::exchange(m_tapArea, nullptr);
    update();
    // The children repaint too, so the cover marks switch to the broken mark.
    for (QGraphicsItem *child : childItems())
        child->update();
}

double DetailVideoBlock::heightForWidth(double width) const
{
    // A 320-wide block is 180 high.
    return width * 9 / 16;
}

QPainterPath DetailVideoBlock::shape() const
{
    QPainterPath path;
    if (m_state == State::empty)
        path.addRect(boxRect());
    else
        path.addRoundedRect(boxRect(), m_radius, m_radius);
    return path;
}

void DetailVideoBlock::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_state != State::playing)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // While playing, the rounded shape is filled black behind the surface.
    painter->fillPath(shape(), Qt::black);
    painter->restore();
}

} // namespace orv
