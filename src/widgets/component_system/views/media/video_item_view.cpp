/*
 * Drives one always-playing video tile. initialize opens the source into m_opening under a new
 * attempt number. A chain of single-shot waits then polls that player for a picture and, once one
 * appears, moves it into m_player. For tiles that do not loop, a second timer then polls position
 * against duration to report completion. fail and release go through dropPlayer, which stops both
 * timers, clears the pending wait step and frees the surface before the players. refreshDisplay
 * swaps one filling child among a broken mark, a loading indicator and a VideoSurface.
 */
#include "widgets/component_system/views/media/video_item_view.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "core/media/abstract_media_player.h"
#include "core/media/media_source_policy.h"
#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"
#include "core/ui/app_icons.h"
#include "widgets/component_system/views/media/loading_indicator.h"
#include "widgets/component_system/views/media/video_surface.h"

#include <QPainter>

namespace orv {

namespace {

// The failed tile: a broken-image mark in white at 38 % on black.
class BrokenVideoMark : public ComponentView
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->fillRect(boxRect(), Qt::black);
        paintAppIcon(*painter, boxRect(), AppIconGlyph::brokenImage, 36, QColor(255, 255, 255, 97));
    }
};

} // namespace

bool isPlaybackAtEnd(qint64 positionMs, qint64 durationMs)
{
    // Example: duration 10000 and position 9750 leave 250 ms, which counts as the end. A position
    // of 0 never counts, whatever the duration.
    return durationMs > 0 && positionMs > 0 && durationMs - positionMs <= 300;
}

VideoItemView::VideoItemView(const ComponentBuildContext &context, Parameters parameters)
    : m_context(context), m_parameters(std::move(parameters))
{
    m_wait = m_context.clockSource().createTimer();
    m_wait->setSingleShot(true);
    connect(m_wait.get(), &ClockTimer::timeout, this, [this] {
        // The step is cleared before it runs, so a step that calls waitThen again keeps the new
        // step it sets.
        if (auto next = std::exchange(m_afterWait, {}))
            runGuarded(QStringLiteral("视频项: "), next);
    });
    // m_endCheck is started only in pictureFound, and only for tiles that do not loop.
    m_endCheck = m_context.clockSource().createTimer();
    m_endCheck->setInterval(kEndCheckMs);
    connect(m_endCheck.get(), &ClockTimer::timeout, this, [this] { checkCompletion(); });
    initialize();
    refreshDisplay();
}

VideoItemView::~VideoItemView()
{
    delete std::exchange(m_display, nullptr);
    m_surface = nullptr;
}

bool VideoItemView::hasEndCheck() const
{
    return m_endCheck->isActive();
}

void VideoItemView::setParameters(Parameters parameters)
{
    // onCompleted and onError are not compared, so new callbacks take effect without reopening.
    const bool same = parameters.source == m_parameters.source && parameters.loop == m_parameters.loop
                      && parameters.volume == m_parameters.volume;
    m_parameters = std::move(parameters);
    if (!same)
        release();
    sync();
}

void VideoItemView::sync()
{
    // A recorded error keeps the broken mark; sync retries only after a release has cleared it.
    if (!m_player && !m_error)
        initialize();
    refreshDisplay();
}

void VideoItemView::waitThen(int milliseconds, std::function<void()> next)
{
    // Only one step is pending at a time; a new call replaces the previous one and restarts the
    // timer.
    m_afterWait = std::move(next);
    m_wait->start(milliseconds);
}

void VideoItemView::initialize()
{
    const int attempt = ++m_attempt;
    // Any pending picture check of an older attempt is cancelled together with its step.
    m_wait->stop();
    m_afterWait = {};
    m_opening.reset();
    const QString source = m_parameters.source.trimmed();
    if (source.isEmpty())
        return;
    // Completion is reset per attempt, so onCompleted can fire once for each open.
    m_completed = false;
    try {
        MediaPlayerOptions options;
        m_opening = m_context.makePlayer(options);
        AbstractMediaPlayer *player = m_opening.get();
        player->setRepeatOne(m_parameters.loop);
        player->setVolume(m_parameters.volume * 100);
        const QString media = m_context.mediaSources().playable(source);
        connect(player, &AbstractMediaPlayer::errorOccurred, this, [this, attempt, source](const QString &message) {
            fail(attempt, QStringLiteral("==== 视频项打开失败: %1 ====").arg(source), message);
        });
        // checkStart is taken at the first check, 250 ms after open. Checks then repeat every 150
        // ms until 2000 ms have passed since checkStart, so a source without a picture fails after
        // about 2.25 s.
        waitThen(kFirstWaitMs, [this, attempt] { checkPicture(attempt, m_context.clockSource().elapsedMs()); });
        player->open(media, true);
    } catch (...) {
        fail(attempt, QStringLiteral("==== 视频项打开失败: %1 ====").arg(source), describeCurrentException());
    }
}

void VideoItemView::checkPicture(int attempt, qint64 checkStart)
{
    // A stale attempt or an already dropped opening ends the chain without scheduling another
    // check.
    if (attempt != m_attempt || !m_opening)
        return;
    // A reported track or a nonzero width is enough to count as a picture.
    if (m_opening->videoTrackCount() > 0 || m_opening->videoWidth() > 0) {
        pictureFound();
        return;
    }
    if (m_context.clockSource().elapsedMs() - checkStart >= kPictureWaitMs) {
        const QString source = m_parameters.source.trimmed();
        debugPrint(QStringLiteral("==== 视频项无视频轨，视为失败: %1 ====").arg(source));
        // The empty line keeps fail from printing again, since the line above already did.
        fail(attempt, QString(), QStringLiteral("No video track"));
        return;
    }
    waitThen(kPictureRetryMs, [this, attempt, checkStart] { checkPicture(attempt, checkStart); });
}

void VideoItemView::pictureFound()
{
    m_player = std::move(m_opening);
    // A looping tile never polls for its end, so it never calls onCompleted.
    if (!m_parameters.loop)
        m_endCheck->start();
    m_error.reset();
    refreshDisplay();
}

void VideoItemView::fail(int attempt, const QString &line, const QString &error)
{
    if (!line.isEmpty()) {
        debugPrint(line);
        debugPrint(error);
    }
    // The lines are printed before the stale check, so stale failures still log.
    if (attempt != m_attempt)
        return;
    dropPlayer();
    m_error = error;
    refreshDisplay();
    // onError runs last, after the broken mark is already shown.
    if (m_parameters.onError)
        runGuarded(QStringLiteral("视频项: "), m_parameters.onError);
}

void VideoItemView::checkCompletion()
{
    // m_completed guards against a second report, in case a tick is still queued after the stop.
    if (m_completed || !m_player)
        return;
    if (!isPlaybackAtEnd(m_player->position(), m_player->duration()))
        return;
    m_completed = true;
    m_endCheck->stop();
    if (m_parameters.onCompleted)
        runGuarded(QStringLiteral("视频项: "), m_parameters.onCompleted);
}

void VideoItemView::release()
{
    // Bumping the number makes the error handler and pending checks of older players count as
    // stale.
    ++m_attempt;
    m_completed = false;
    dropPlayer();
    m_error.reset();
}

void VideoItemView::dropPlayer()
{
    m_wait->stop();
    m_afterWait = {};
    m_endCheck->stop();
    // The surface goes before the player it shows; players may go inside their own reports.
    if (m_surface) {
        delete std::exchange(m_display, nullptr);
        m_surface = nullptr;
    }
    m_opening.reset();
    m_player.reset();
}

void VideoItemView::refreshDisplay()
{
    // 0 is failed, 1 is loading, 2 is playing. m_shownState starts at -1, so the first call always
    // builds a child.
    const int state = m_error ? 0 : m_player ? 2 : 1;
    if (state == m_shownState && m_display)
        return;
    m_shownState = state;
    delete std::exchange(m_display, nullptr);
    m_surface = nullptr;
    ComponentViewPtr child;
    if (state == 0) {
        child = std::make_unique<BrokenVideoMark>();
    } else if (state == 1) {
        child = std::make_unique<LoadingIndicator>(28, 2, Qt::white, Qt::black);
    } else {
        // Tiles never show controls.
        auto surface = std::make_unique<VideoSurface>(m_context, *m_player, false);
        m_surface = surface.get();
        child = std::move(surface);
    }
    m_display = addFillingChild(std::move(child));
}

} // namespace orv
