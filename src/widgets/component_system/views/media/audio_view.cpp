/*
 * Runs one media player per audio component and draws it. sync opens a player into m_opening under
 * a fresh generation number, and onLoaded promotes it to m_player only if that generation is still
 * current; release and each later sync bump the generation, so late reports are discarded. mayLoad
 * (active and route current) gates loading, and the constructor, route changes and updateComponent
 * call sync or release to match. Player signals set m_playing, m_position and m_duration, which
 * painting and the slider helpers read. panelLayout computes the expanded bar in panel
 * coordinates, plus a transform that scales and centres it in the view.
 */
#include "widgets/component_system/views/media/audio_view.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "core/media/abstract_media_player.h"
#include "core/media/media_source_policy.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "core/ui/app_icons.h"
#include "models/components/audio_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/route_presence.h"
#include "widgets/component_system/views/media/media_time_text.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace orv {

namespace {

constexpr int kSpinFrameMs = 33;
constexpr int kDoubleTapMs = 300;
constexpr double kRowHeight = 36;
constexpr double kSliderHeight = 24;
constexpr double kTimesHeight = 16;

template <class F>
void guarded(F &&callback)
{
    // Every timer and route callback goes through runGuarded with this component's message prefix.
    runGuarded(QStringLiteral("音频组件: "), std::forward<F>(callback));
}

} // namespace

AudioView::AudioView(const ComponentBuildContext &context, std::shared_ptr<const AudioComponent> audio,
                     bool interactive, bool active)
    : m_context(context), m_audio(std::move(audio)), m_interactive(interactive), m_active(active),
      m_collapsed(m_audio->defaultCollapsed)
{
    // A non-interactive view accepts no mouse button, so its taps go to items below.
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    m_spin = m_context.clockSource().createTimer();
    m_spin->setInterval(kSpinFrameMs);
    connect(m_spin.get(), &ClockTimer::timeout, this, [this] { update(); });
    m_singleTap = m_context.clockSource().createTimer();
    m_singleTap->setSingleShot(true);
    m_singleTap->setInterval(kDoubleTapMs);
    // Fires 300 ms after a tap on the collapsed icon unless a double click stops it first, so a
    // single tap plays or pauses and a double tap only expands.
    connect(m_singleTap.get(), &ClockTimer::timeout, this, [this] { guarded([this] { togglePlay(); }); });
    if (m_context.route) {
        connect(m_context.route, &RoutePresence::currentChanged, this, [this] {
            guarded([this] {
                // Leaving the current route drops the player; coming back reloads only when
                // nothing is loaded, opening or failed, so an error stays shown.
                if (!mayLoad())
                    release();
                else if (!m_player && !m_opening && !m_error)
                    sync();
                update();
            });
        });
    }
    sync();
}

AudioView::~AudioView() = default;

QString AudioView::format(qint64 milliseconds)
{
    return formatMediaTime(milliseconds);
}

bool AudioView::mayLoad() const
{
    return m_active && m_context.routeIsCurrent();
}

bool AudioView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    auto audio = std::dynamic_pointer_cast<const AudioComponent>(component);
    if (!audio)
        return false;
    // The previous component is kept to compare its source, volume and collapsed default with the
    // new one.
    const auto previous = std::exchange(m_audio, audio);
    // Read before the flags below change, to tell whether loading has just become allowed.
    const bool wasAllowed = mayLoad();
    m_interactive = renderContext.interactive();
    m_active = renderContext.isActive;
    setAcceptedMouseButtons(m_interactive ? Qt::LeftButton : Qt::NoButton);
    // Only a changed default overrides a collapse or expand done by the user.
    if (audio->defaultCollapsed != previous->defaultCollapsed)
        m_collapsed = audio->defaultCollapsed;
    // A new source or volume reloads from scratch; otherwise a load is dropped when it is no
    // longer allowed, or started when it has just become allowed.
    if (audio->source != previous->source || audio->volume != previous->volume) {
        release();
        sync();
    } else if (!mayLoad()) {
        release();
    } else if (!wasAllowed) {
        sync();
    }
    updateSpin();
    update();
    return true;
}

void AudioView::sync()
{
    if (!mayLoad())
        return;
    const QString source = m_audio->source.trimmed();
    if (source.isEmpty())
        return;
    // Each load takes a new generation number, which its loaded and error callbacks carry.
    const int generation = ++m_generation;
    // A player still opening from an earlier sync is discarded before its replacement is made.
    m_opening.reset();
    try {
        MediaPlayerOptions options;
        options.video = MediaVideoOutput::none;
        m_opening = m_context.makePlayer(options);
        AbstractMediaPlayer *player = m_opening.get();
        // The component's volume is scaled by 100: 0.8 is passed as 80.
        player->setVolume(m_audio->volume * 100);
        player->setRepeatOne(m_audio->loop);
        const QString media = m_context.mediaSources().playable(source);
        connect(player, &AbstractMediaPlayer::loaded, this, [this, generation] { onLoaded(generation); });
        connect(player, &AbstractMediaPlayer::errorOccurred, this,
                [this, generation](const QString &message) { onFailed(generation, message); });
        // State signals count only from the promoted player, so a player that is still opening
        // cannot change what is shown.
        connect(player, &AbstractMediaPlayer::playingChanged, this, [this, player](bool playing) {
            if (player != m_player.get())
                return;
            m_playing = playing;
            updateSpin();
            update();
        });
        connect(player, &AbstractMediaPlayer::positionChanged, this, [this, player](qint64 position) {
            if (player != m_player.get())
                return;
            m_position = position;
            update();
        });
        connect(player, &AbstractMediaPlayer::durationChanged, this, [this, player](qint64 duration) {
            if (player != m_player.get())
                return;
            m_duration = duration;
            update();
        });
        player->open(media, m_audio->autoPlay);
    } catch (...) {
        // A throw from the player factory or from open is handled like the player's own error
        // report for this generation.
        onFailed(generation, describeCurrentException());
    }
}

void AudioView::onLoaded(int generation)
{
    if (generation != m_generation || !m_opening) {
        m_opening.reset();
        return;
    }
    // The opening player becomes the shown one; from here its state signals pass the m_player
    // check.
    m_player = std::move(m_opening);
    // Playing is taken from autoPlay until the player reports playingChanged.
    m_playing = m_audio->autoPlay;
    m_position = m_player->position();
    m_duration = m_player->duration();
    m_error.reset();
    updateSpin();
    update();
}

void AudioView::onFailed(int generation, const QString &message)
{
    // A failure reported for a released or superseded load changes nothing.
    if (generation != m_generation)
        return;
    debugPrint(QStringLiteral("音频加载失败: ") + message);
    // This load's player goes, still opening or already playing; players may be deleted
    // inside their own reports.
    m_opening.reset();
    m_player.reset();
    m_playing = false;
    m_error = message;
    updateSpin();
    update();
}

void AudioView::release()
{
    // Bumping the generation makes any pending loaded or error report of the dropped players
    // stale.
    ++m_generation;
    // The players are moved into locals, so they are destroyed on return, after the members have
    // been cleared.
    auto opening = std::move(m_opening);
    auto player = std::move(m_player);
    m_playing = false;
    m_position = 0;
    m_duration = 0;
    m_error.reset();
    updateSpin();
}

void AudioView::togglePlay()
{
    if (!m_player)
        return;
    if (m_playing)
        m_player->pause();
    else
        m_player->play();
}

void AudioView::collapse()
{
    m_collapsed = true;
    updateSpin();
    update();
}

void AudioView::expand()
{
    m_collapsed = false;
    updateSpin();
    update();
}

void AudioView::updateSpin()
{
    // The spin timer repaints about 30 times a second and runs only for a playing, collapsed icon
    // with no placeholder shown.
    const bool spin = m_collapsed && m_playing && placeholderMessage().isEmpty();
    if (spin && !m_spin->isActive())
        m_spin->start();
    else if (!spin)
        m_spin->stop();
}

double AudioView::spinAngle() const
{
    if (!m_playing)
        return 0;
    // One turn per kSpinMs of clock time: at 2500 ms elapsed, 2500 % 2000 = 500 gives 90 degrees.
    return double(m_context.clockSource().elapsedMs() % kSpinMs) * 360.0 / kSpinMs;
}

QString AudioView::timesText() const
{
    return format(m_position) + QStringLiteral(" / ") + format(m_duration);
}

qint64 AudioView::sliderMaximum() const
{
    // At least 1, so the slider share in paint and seekTo never divides by zero before a duration
    // is known.
    return m_duration < 1 ? 1 : m_duration;
}

qint64 AudioView::sliderValue() const
{
    // The position is clamped into the range: 190000 with a duration of 180000 reads 180000.
    return m_duration < 1 ? 0 : std::clamp<qint64>(m_position, 0, m_duration);
}

QString AudioView::placeholderMessage() const
{
    // A missing source takes precedence over a load error.
    if (m_audio->source.trimmed().isEmpty())
        return QStringLiteral("请选择音频");
    if (m_error)
        return QStringLiteral("音频加载失败");
    return {};
}

AudioView::PanelLayout AudioView::panelLayout() const
{
    PanelLayout layout;
    const QRectF box = boxRect();
    // Before the view has a width, the panel uses kPanelWidth.
    const double width = box.width() > 0 ? box.width() : kPanelWidth;
    const bool controls = m_audio->showControls;
    // With controls the panel is 8 + 36 + 24 + 16 + 8 = 92 high; without them it is 52.
    const double height = 8 + kRowHeight + (controls ? kSliderHeight + kTimesHeight : 0) + 8;
    // The whole panel shrinks when the box is too low for it.
    const double scale = box.height() > 0 ? std::min(1.0, box.height() / height) : 1.0;
    // A box 46 high scales a 92-high panel by 0.5, and top is (46 - 46) / 2 = 0.
    const double top = (box.height() - height * scale) / 2;
    const double left = (box.width() - width * scale) / 2;
    layout.toView = QTransform::fromTranslate(left, top).scale(scale, scale);
    layout.panel = QRectF(0, 0, width, height);
    // Content keeps 12 of padding on each side; the icon takes 20, then a gap of 8 before the
    // name.
    const double inner = width - 24;
    double x = 12;
    layout.icon = QRectF(x, 8, 20, kRowHeight);
    x += 28;
    // Buttons are placed from the right edge leftwards, collapse first and then play, and the name
    // takes what remains.
    double right = 12 + inner;
    layout.collapse = QRectF(right - kRowHeight, 8, kRowHeight, kRowHeight);
    right -= kRowHeight;
    if (controls) {
        layout.play = QRectF(right - kRowHeight, 8, kRowHeight, kRowHeight);
        right -= kRowHeight;
        layout.slider = QRectF(12, 8 + kRowHeight, inner, kSliderHeight);
        layout.times = QRectF(12, 8 + kRowHeight + kSliderHeight, inner, kTimesHeight);
    }
    layout.name = QRectF(x, 8, std::max(0.0, right - x), kRowHeight);
    return layout;
}

QRectF AudioView::playButtonRect() const
{
    // The expanded parts have no place while collapsed or while a placeholder is shown, so their
    // hit tests fail.
    if (m_collapsed || !placeholderMessage().isEmpty())
        return {};
    const PanelLayout layout = panelLayout();
    return layout.toView.mapRect(layout.play);
}

QRectF AudioView::collapseButtonRect() const
{
    if (m_collapsed || !placeholderMessage().isEmpty())
        return {};
    const PanelLayout layout = panelLayout();
    return layout.toView.mapRect(layout.collapse);
}

QRectF AudioView::sliderRect() const
{
    if (m_collapsed || !placeholderMessage().isEmpty())
        return {};
    const PanelLayout layout = panelLayout();
    return layout.toView.mapRect(layout.slider);
}

void AudioView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QString message = placeholderMessage();
    if (!message.isEmpty()) {
        // The shared placeholder look, drawn in place.
        ComponentPlaceholder placeholder(m_context, m_error ? AppIconGlyph::errorOutline : AppIconGlyph::musicNote,
                                         message);
        placeholder.setSize(size());
        placeholder.paint(painter, nullptr, nullptr);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_collapsed)
        paintCollapsed(*painter);
    else
        paintExpanded(*painter);
}

void AudioView::paintCollapsed(QPainter &painter) const
{
    const QPointF centre = boxRect().center();
    const QRectF icon(centre - QPointF(kIconSize / 2, kIconSize / 2), QSizeF(kIconSize, kIconSize));
    if (!m_playing) {
        paintAppIcon(painter, icon, AppIconGlyph::musicOff, kIconSize, m_context.colors.onSurfaceVariant);
        return;
    }
    // Rotating about the box centre turns the icon in place.
    painter.save();
    painter.translate(centre);
    painter.rotate(spinAngle());
    painter.translate(-centre);
    paintAppIcon(painter, icon, AppIconGlyph::musicNote, kIconSize, m_context.colors.primary);
    painter.restore();
}

void AudioView::paintExpanded(QPainter &painter) const
{
    const ColorScheme &colors = m_context.colors;
    painter.fillRect(boxRect(), colors.surfaceContainerHigh);
    const PanelLayout layout = panelLayout();
    painter.save();
    painter.setTransform(layout.toView, true);
    const QColor secondary = colors.onSurfaceVariant;
    paintAppIcon(painter, layout.icon, m_playing ? AppIconGlyph::equalizer : AppIconGlyph::musicNote, 20, secondary);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(secondary);
    // The shown name is the last '/'-separated part of the source.
    const QString name = m_audio->source.trimmed().section(QLatin1Char('/'), -1);
    painter.drawText(layout.name, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, int(layout.name.width())));
    if (!layout.play.isEmpty())
        paintAppIcon(painter, layout.play, m_playing ? AppIconGlyph::pause : AppIconGlyph::playArrow, 24,
                     colors.onSurface);
    paintAppIcon(painter, layout.collapse, AppIconGlyph::expandMore, 24, colors.onSurface);
    if (!layout.slider.isEmpty()) {
        // The track is inset 8 on each side of the slider; seekTo uses the same inset to map x
        // back to a share.
        const QRectF track(layout.slider.left() + 8, layout.slider.center().y() - 2, layout.slider.width() - 16, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primaryContainer);
        painter.drawRoundedRect(track, 2, 2);
        const double share = double(sliderValue()) / double(sliderMaximum());
        painter.setBrush(colors.primary);
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * share, track.height()), 2, 2);
        painter.drawEllipse(QPointF(track.left() + track.width() * share, track.center().y()), 7, 7);
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(secondary);
        painter.drawText(layout.times, Qt::AlignCenter, timesText());
    }
    painter.restore();
}

void AudioView::seekTo(double x)
{
    const QRectF slider = sliderRect();
    if (!m_player || slider.width() <= 16)
        return;
    // This inverts the drawn track: a slider from 0 that is 416 wide puts the track at 8..408, so
    // x = 208 gives share 0.5 and, for a duration of 180000, a seek to 90000.
    const double share = std::clamp((x - slider.left() - 8) / (slider.width() - 16), 0.0, 1.0);
    m_player->seek(std::llround(share * double(sliderMaximum())));
}

void AudioView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // An ignored press goes to items below; an accepted one makes this item receive the later move
    // and release.
    if (!m_interactive || !placeholderMessage().isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    // Where the press began decides the release: a press on the slider seeks to where the release
    // lands.
    m_draggingSlider = !m_collapsed && sliderRect().contains(event->pos());
}

void AudioView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
}

void AudioView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    guarded([&] {
        const QPointF at = event->pos();
        if (m_draggingSlider) {
            m_draggingSlider = false;
            seekTo(at.x());
        } else if (m_collapsed) {
            // Waits for a second tap, which expands instead.
            if (QRectF(boxRect().center() - QPointF(kIconSize, kIconSize), QSizeF(2 * kIconSize, 2 * kIconSize))
                    .contains(at))
                m_singleTap->start();
        } else if (playButtonRect().contains(at)) {
            togglePlay();
        } else if (collapseButtonRect().contains(at)) {
            collapse();
        }
    });
}

void AudioView::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    // A double click while the single-tap timer is pending cancels the play toggle and expands
    // instead.
    if (m_collapsed && m_singleTap->isActive()) {
        m_singleTap->stop();
        expand();
    }
}

} // namespace orv
