/*
 * Keeps one media player of a video view in step with its parameters and its route, and shows the
 * state as a single filling child. syncPlayback releases everything when the view may not load.
 * Otherwise initialize makes a player into m_opening under a new attempt number. onOpened moves
 * that player to m_player, and onFailed drops it and records the error. Both ignore reports whose
 * attempt number no longer matches, and release bumps the number so late reports from dropped
 * players fall through. refreshDisplay derives the Shown state and rebuilds the child only when
 * that state changes.
 */
#include "widgets/component_system/views/media/video_component_view.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "core/media/abstract_media_player.h"
#include "core/media/media_source_policy.h"
#include "models/components/video_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/route_presence.h"
#include "widgets/component_system/views/media/loading_indicator.h"
#include "widgets/component_system/views/media/video_surface.h"

namespace orv {

namespace {

// showControls and active are left out: controls are pushed to the surface, and active is handled
// by syncPlayback, so neither needs a new player.
bool sameOpening(const VideoViewParameters &a, const VideoViewParameters &b)
{
    return a.video->source == b.video->source && a.video->loop == b.video->loop
           && a.video->volume == b.video->volume && a.video->autoPlay == b.video->autoPlay
           && a.interactive == b.interactive;
}

} // namespace

VideoComponentView::VideoComponentView(const ComponentBuildContext &context, VideoViewParameters parameters,
                                       std::function<void()> onOpenError)
    : m_context(context), m_parameters(std::move(parameters)), m_onOpenError(std::move(onOpenError))
{
    // A null video becomes an empty component, so the id and source reads below have an object.
    if (!m_parameters.video)
        m_parameters.video = std::make_shared<VideoComponent>();
    setObjectName(QStringLiteral("video-") + m_parameters.video->id);
    // Without a route no signal arrives, so loading is checked again only when new parameters come
    // in.
    if (m_context.route) {
        connect(m_context.route, &RoutePresence::currentChanged, this,
                [this] { runGuarded(QStringLiteral("视频组件: "), [this] { syncPlayback(); }); });
    }
    // m_display starts null, so the first refreshDisplay always builds a child even though m_shown
    // starts as loading.
    syncPlayback();
    refreshDisplay();
}

VideoComponentView::~VideoComponentView()
{
    // The surface goes before the player it shows.
    delete std::exchange(m_display, nullptr);
    m_surface = nullptr;
}

ComponentViewPtr VideoComponentView::build(const ComponentBuildContext &context, VideoParameterRule rule,
                                           const ComponentPtr &component,
                                           const ComponentRenderContext &renderContext)
{
    std::optional<VideoViewParameters> parameters = rule(component, renderContext);
    // A rule that yields nothing, or yields no video, gives no view.
    if (!parameters || !parameters->video)
        return nullptr;
    // No onOpenError is passed, so a failure of such a view only shows the failed placeholder.
    auto view = std::make_unique<VideoComponentView>(context, std::move(*parameters));
    view->m_rule = std::move(rule);
    return view;
}

bool VideoComponentView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    // A view made directly by the constructor has no rule and refuses every update.
    if (!m_rule)
        return false;
    std::optional<VideoViewParameters> parameters = m_rule(component, renderContext);
    // A different video id is a different component, so this view is left untouched and false is
    // returned.
    if (!parameters || !parameters->video || parameters->video->id != m_parameters.video->id)
        return false;
    setParameters(std::move(*parameters));
    return true;
}

void VideoComponentView::setParameters(VideoViewParameters parameters)
{
    if (!parameters.video)
        return;
    // Computed before m_parameters is overwritten, since it compares the old values with the new.
    const bool keep = sameOpening(m_parameters, parameters);
    m_parameters = std::move(parameters);
    if (!keep)
        release();
    // A kept player keeps its surface, so the controls flag is pushed here. After a release
    // m_surface is null, and the next surface takes the flag at construction.
    if (m_surface)
        m_surface->setShowControls(m_parameters.interactive && m_parameters.video->showControls);
    syncPlayback();
    refreshDisplay();
}

bool VideoComponentView::mayLoad() const
{
    return m_parameters.active && m_context.routeIsCurrent();
}

QString VideoComponentView::trimmedSource() const
{
    return m_parameters.video->source.trimmed();
}

void VideoComponentView::syncPlayback()
{
    // Leaving the route or turning inactive drops the player and any error, so coming back starts
    // a fresh attempt.
    if (!mayLoad())
        release();
    else if (!m_player && !m_opening && !m_error) // an open under way goes on
        initialize();
    refreshDisplay();
}

void VideoComponentView::initialize()
{
    // Every open takes a new number. The lambdas below capture it, so their reports can be matched
    // against m_attempt later.
    const int attempt = ++m_attempt;
    m_opening.reset();
    const QString source = trimmedSource();
    // An empty source opens nothing, and refreshDisplay shows the noSource placeholder.
    if (source.isEmpty())
        return;
    try {
        MediaPlayerOptions options;
        m_opening = m_context.makePlayer(options);
        AbstractMediaPlayer *player = m_opening.get();
        player->setRepeatOne(m_parameters.video->loop);
        // The component's volume is scaled by 100, so 0.5 is passed as 50.
        player->setVolume(m_parameters.video->volume * 100);
        const QString media = m_context.mediaSources().playable(source);
        connect(player, &AbstractMediaPlayer::loaded, this, [this, attempt] { onOpened(attempt); });
        connect(player, &AbstractMediaPlayer::errorOccurred, this,
                [this, attempt](const QString &message) { onFailed(attempt, message); });
        // The player may report at once; nothing here touches it after the call.
        player->open(media, m_parameters.interactive && m_parameters.video->autoPlay);
    } catch (...) {
        // A throw while making or opening the player takes the same path as a reported failure of
        // this attempt.
        onFailed(attempt, describeCurrentException());
    }
}

void VideoComponentView::onOpened(int attempt)
{
    // A stale attempt, an opening already dropped, or a page that may no longer load discards the
    // player instead of showing it.
    if (attempt != m_attempt || !m_opening || !mayLoad()) {
        m_opening.reset();
        return;
    }
    m_player = std::move(m_opening);
    m_error.reset();
    refreshDisplay();
}

void VideoComponentView::onFailed(int attempt, const QString &message)
{
    // Both lines are printed even for stale attempts, before the number check.
    debugPrint(QStringLiteral("==== 视频组件打开失败: %1 ====").arg(trimmedSource()));
    debugPrint(message);
    if (attempt != m_attempt) {
        return; // a stale attempt's player went with its release
    }
    // Read before teardown, because the outcome below depends on it.
    const bool current = mayLoad();
    // This attempt's player goes, whether it was still opening or already shown.
    if (m_surface) {
        delete std::exchange(m_display, nullptr);
        m_surface = nullptr;
    }
    // A failure during playback arrives with m_opening empty, so the shown player is taken
    // instead.
    std::unique_ptr<AbstractMediaPlayer> failed = std::move(m_opening ? m_opening : m_player);
    m_player.reset();
    failed.reset(); // players may be deleted inside their own reports
    // When the page may not load, no error is kept, so the next load tries again.
    if (!current)
        return;
    m_error = message;
    refreshDisplay();
    if (m_onOpenError)
        runGuarded(QStringLiteral("视频组件: "), m_onOpenError);
}

void VideoComponentView::release()
{
    // Bumping the number makes reports from the players dropped below count as stale.
    ++m_attempt;
    if (m_surface) {
        delete std::exchange(m_display, nullptr);
        m_surface = nullptr;
    }
    m_opening.reset();
    m_player.reset();
    m_error.reset();
}

void VideoComponentView::refreshDisplay()
{
    Shown shown = Shown::playing;
    // The order of these tests gives the precedence: no source, then waiting, then failed, then
    // loading.
    if (trimmedSource().isEmpty())
        shown = Shown::noSource;
    else if (!mayLoad())
        shown = Shown::waiting;
    else if (m_error)
        shown = Shown::failed;
    else if (!m_player)
        shown = Shown::loading;
    // The same state with a child in place keeps it, so a playing surface is not rebuilt on every
    // sync.
    if (shown == m_shown && m_display)
        return;
    m_shown = shown;
    delete std::exchange(m_display, nullptr);
    m_surface = nullptr;
    ComponentViewPtr child;
    switch (shown) {
    case Shown::noSource:
        child = std::make_unique<ComponentPlaceholder>(m_context, AppIconGlyph::videoCollection,
                                                       QStringLiteral("请选择视频"));
        break;
    case Shown::waiting:
        child = std::make_unique<ComponentPlaceholder>(m_context, AppIconGlyph::videoCollection,
                                                       QStringLiteral("视频将在页面显示时加载"));
        break;
    case Shown::failed:
        child = std::make_unique<ComponentPlaceholder>(m_context, AppIconGlyph::errorOutline,
                                                       QStringLiteral("视频加载失败"));
        break;
    case Shown::loading:
        child = std::make_unique<LoadingIndicator>(36, 3, m_context.colors.primary);
        break;
    case Shown::playing: {
        // The playing state is reached only with m_player set, so this dereference has a player.
        auto surface = std::make_unique<VideoSurface>(
            m_context, *m_player, m_parameters.interactive && m_parameters.video->showControls);
        m_surface = surface.get();
        child = std::move(surface);
        break;
    }
    }
    m_display = addFillingChild(std::move(child));
}

} // namespace orv
