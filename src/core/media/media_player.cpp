/*
 * Drives one libmpv core per player and turns its asynchronous events into the reported state of
 * AbstractMediaPlayer. Commands go out through mpv's async calls; the core's wakeup callback posts
 * one drainEvents() to the owning thread, which reads events until none are left and dispatches
 * them by type. Each open is numbered, and the reply to its loadfile yields the playlist entry id,
 * so start, load and end events of an older entry are ignored and a redirected playlist's first
 * entry is taken over. Property values are kept raw and reported only once the file has loaded.
 * Frames come from a MediaFrameRenderer on its own thread, and a destroyed player's core is shut
 * down on a detached thread that waitForMediaCoresToEnd can wait for.
 */
#include "core/media/media_player.h"

#include "core/media/media_frame_renderer.h"

#include <QPointer>

#include "core/media/mpv_library.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace orv {

namespace {

enum PropertyId : std::uint64_t {
    // Starts at 1, so no property's userdata equals the 0 used by plain commands and property
    // sets.
    kPause = 1,
    kTimePos,
    kDuration,
    kTrackList,
    kVideoWidth,
    kDisplayWidth,
    kDisplayHeight,
};

// Replies to loadfile carry this plus the number of the open they belong to.
constexpr std::uint64_t kOpenReply = std::uint64_t(1) << 32;

qint64 toMilliseconds(double seconds)
{
    // NaN, infinity, zero and negatives all become 0; 12.3456 s becomes 12346 ms.
    return std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds * 1000.0)) : 0;
}

const mpv_node *mapValue(const mpv_node &map, const char *key)
{
    // A linear search of the map's keys; null for a node of another type or a missing key.
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (std::strcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

// Video tracks of a track-list node; cover art of audio files does not count as a picture.
int countVideoTracks(const mpv_node &list)
{
    if (list.format != MPV_FORMAT_NODE_ARRAY)
        return 0;
    int count = 0;
    for (int i = 0; i < list.u.list->num; ++i) {
        const mpv_node &track = list.u.list->values[i];
        const mpv_node *type = mapValue(track, "type");
        const mpv_node *albumArt = mapValue(track, "albumart");
        const bool isVideo = type && type->format == MPV_FORMAT_STRING
                             && std::strcmp(type->u.string, "video") == 0;
        // A track counts as art only when its albumart field is a flag that is set; a missing
        // field means a real picture.
        const bool isArt = albumArt && albumArt->format == MPV_FORMAT_FLAG && albumArt->u.flag;
        count += isVideo && !isArt ? 1 : 0;
    }
    return count;
}

// The cores still shutting down on their own threads.
struct EndingCores
{
    std::mutex mutex;
    std::condition_variable ended;
    // Guarded by mutex; ended is signalled each time it drops.
    int count = 0;
};

EndingCores &endingCores()
{
    // Never destroyed: a core may still end while the process's statics go.
    static auto *cores = new EndingCores;
    return *cores;
}

// Not on the application's thread pool: the application waits for that pool at exit, and
// a core opening a stalled network source would hold it up.
void endCore(mpv_handle *core)
{
    EndingCores &cores = endingCores();
    {
        std::lock_guard lock(cores.mutex);
        // Counted before the thread starts, so a wait that begins right after this call already
        // sees the core.
        ++cores.count;
    }
    // Holding cores by reference is fine here because the struct is never destroyed.
    const auto end = [core, &cores] {
        mpv().terminate_destroy(core);
        std::lock_guard lock(cores.mutex);
        --cores.count;
        cores.ended.notify_all();
    };
    try {
        std::thread(end).detach();
    } catch (const std::system_error &) {
        end(); // no thread to be had: end it here
    }
}

void setOption(mpv_handle *core, const char *name, const char *value)
{
    // An option this libmpv build lacks (osc without Lua, say) is simply absent.
    mpv().set_option_string(core, name, value);
}

} // namespace

void initializeMediaEngine()
{
    const char *current = std::setlocale(LC_NUMERIC, nullptr);
    // Set only when another numeric locale is in force; the setting applies to the whole process.
    if (!current || std::strcmp(current, "C") != 0)
        std::setlocale(LC_NUMERIC, "C");
}

bool waitForMediaCoresToEnd(int limitMs)
{
    EndingCores &cores = endingCores();
    std::unique_lock lock(cores.mutex);
    // False when the limit passes with cores still ending; a negative limit counts as 0, which
    // makes this a check that does not wait.
    return cores.ended.wait_for(lock, std::chrono::milliseconds(std::max(0, limitMs)),
                                [&cores] { return cores.count == 0; });
}

std::unique_ptr<AbstractMediaPlayer> createMediaPlayer(const MediaPlayerOptions &options)
{
    return std::make_unique<MediaPlayer>(options);
}

MediaPlayer::MediaPlayer(const MediaPlayerOptions &options, QObject *parent)
    : AbstractMediaPlayer(parent)
{
    initializeMediaEngine();
    initialize(options);
}

void MediaPlayer::initialize(const MediaPlayerOptions &options)
{
    // A failed start is not reported here: the message is kept and every open reports it through
    // failOpen.
    if (!MpvLibrary::load()) {
        m_startError = QStringLiteral("媒体引擎启动失败");
        return;
    }
    m_mpv = mpv().create();
    if (!m_mpv) {
        m_startError = QStringLiteral("媒体引擎启动失败");
        return;
    }
    // Nothing of the user's mpv setup, no scripts, no downloader, no key or mouse bindings.
    for (const char *name : {"config", "load-scripts", "ytdl", "osc", "input-default-bindings",
                             "input-vo-keyboard", "load-stats-overlay", "load-osd-console",
                             "load-auto-profiles"})
        setOption(m_mpv, name, "no");
    setOption(m_mpv, "terminal", "no");
    // Keeps the core running with nothing loaded, so stop and the end of a file do not end it.
    setOption(m_mpv, "idle", "yes");
    // A medium that ends is unloaded and reported by its end-of-file event.
    setOption(m_mpv, "keep-open", "no");
    setOption(m_mpv, "osd-level", "0");
    switch (options.video) {
    case MediaVideoOutput::render: setOption(m_mpv, "vo", "libmpv"); break;
    case MediaVideoOutput::null: setOption(m_mpv, "vo", "null"); break;
    // No video track is selected at all, so no picture is decoded.
    case MediaVideoOutput::none: setOption(m_mpv, "vid", "no"); break;
    }
    if (options.nullAudio || qEnvironmentVariableIntValue("ORVANTA_MEDIA_NULL_AUDIO") == 1)
        setOption(m_mpv, "ao", "null");
    if (options.lowLatency) {
        setOption(m_mpv, "audio-buffer", "0.05");
        setOption(m_mpv, "gapless-audio", "yes");
    }
    // The core is destroyed at once when it fails to start; m_mpv stays null and every command
    // becomes a no-op.
    if (const int error = mpv().initialize(m_mpv); error < 0) {
        m_startError = QStringLiteral("媒体引擎启动失败：") + QString::fromUtf8(mpv().error_string(error));
        mpv().terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    mpv().observe_property(m_mpv, kPause, "pause", MPV_FORMAT_FLAG);
    mpv().observe_property(m_mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv().observe_property(m_mpv, kDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv().observe_property(m_mpv, kTrackList, "track-list", MPV_FORMAT_NODE);
    mpv().observe_property(m_mpv, kVideoWidth, "width", MPV_FORMAT_INT64);
    // The displayed size is observed only when frames are drawn, since it decides the size they
    // are drawn at.
    if (options.video == MediaVideoOutput::render) {
        mpv().observe_property(m_mpv, kDisplayWidth, "dwidth", MPV_FORMAT_INT64);
        mpv().observe_property(m_mpv, kDisplayHeight, "dheight", MPV_FORMAT_INT64);
        if (!startRenderer())
            setOption(m_mpv, "vo", "null");
    }
    // Registered last, when the core is fully set up; from here wakeups start posting drainEvents.
    mpv().set_wakeup_callback(m_mpv, &MediaPlayer::onWakeup, this);
}

bool MediaPlayer::startRenderer()
{
    // Created without a parent so it can be moved to the render thread; stopRenderer deletes it.
    m_renderer = new MediaFrameRenderer;
    m_renderer->moveToThread(&m_renderThread);
    connect(m_renderer, &MediaFrameRenderer::frameRendered, this,
            [this](const QImage &frame) {
                // Frames still queued after stop(), the end of a medium or a failed open are
                // dropped.
                if (m_entryState != EntryState::none)
                    reportFrame(frame);
            },
            Qt::QueuedConnection);
    m_renderThread.setObjectName(QStringLiteral("media-render"));
    m_renderThread.start();
    bool created = false;
    // Waits until create() has run on the render thread, which keeps the captured created alive
    // until it is set.
    QMetaObject::invokeMethod(
        m_renderer, [this, &created] { created = m_renderer->create(m_mpv); },
        Qt::BlockingQueuedConnection);
    // A failed renderer is torn down at once; the player keeps going without frames.
    if (!created)
        stopRenderer();
    return created;
}

void MediaPlayer::stopRenderer()
{
    if (!m_renderer)
        return;
    // Blocking, so the render context is freed on its own thread before the thread ends and before
    // the core is destroyed.
    QMetaObject::invokeMethod(m_renderer, &MediaFrameRenderer::shutdown,
                              Qt::BlockingQueuedConnection);
    m_renderThread.quit();
    m_renderThread.wait();
    delete m_renderer;
    m_renderer = nullptr;
}

MediaPlayer::~MediaPlayer()
{
    // The render context goes before the core, as libmpv requires.
    stopRenderer();
    if (!m_mpv)
        return;
    // Cleared first, so the core posts no more wakeups to a player being destroyed.
    mpv().set_wakeup_callback(m_mpv, nullptr, nullptr);
    mpv_handle *core = std::exchange(m_mpv, nullptr);
    const char *stopArgs[] = {"stop", nullptr};
    // The stop is queued before the core is handed to endCore's thread for shutdown.
    mpv().command_async(core, 0, stopArgs);
    // Shutting a core down can wait on network reads; the UI thread does not wait for it.
    endCore(core);
}

// Called on an mpv thread: it may only hand over to the owning thread.
void MediaPlayer::onWakeup(void *self)
{
    auto *player = static_cast<MediaPlayer *>(self);
    // The flag folds any number of wakeups into one queued drain; drainEvents clears it first, so
    // a wakeup during a drain posts another.
    if (!player->m_drainPosted.exchange(true))
        QMetaObject::invokeMethod(player, &MediaPlayer::drainEvents, Qt::QueuedConnection);
}

void MediaPlayer::command(std::initializer_list<const char *> args, std::uint64_t reply)
{
    if (!m_mpv)
        return;
    // command_async takes a null-terminated array.
    std::vector<const char *> list(args);
    list.push_back(nullptr);
    mpv().command_async(m_mpv, reply, list.data());
}

void MediaPlayer::setFlag(const char *name, bool value)
{
    if (!m_mpv)
        return;
    int flag = value ? 1 : 0;
    // Fire and forget: userdata 0 matches no property or open reply.
    mpv().set_property_async(m_mpv, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MediaPlayer::open(const QString &source, bool play)
{
    openAt(source, play, 0);
}

void MediaPlayer::openAt(const QString &source, bool play, qint64 startMs)
{
    reportSource(source);
    clearError();
    // Each open gets a new number; replies and deferred errors carrying an older number are
    // ignored.
    ++m_openCount;
    // Set before anything is reported, so slots run by the reports below already see the new open.
    m_entryState = EntryState::awaitingReply;
    m_started = false;
    QPointer<MediaPlayer> self(this);
    // clearMediaState emits signals; if a slot deleted the player, nothing more may be touched.
    if (!clearMediaState(self))
        return;
    if (!m_mpv) {
        // Deferred to the event loop, as the interface promises that reports arrive later.
        failOpen(m_startError);
        return;
    }
    // Sent before loadfile, and mpv runs async requests in order, so the file starts in the
    // requested state.
    setFlag("pause", !play);
    const QByteArray path = source.toUtf8();
    // The source travels as one argument: nothing in it is parsed as a command.
    std::vector<const char *> args{"loadfile", path.constData(), "replace"};
    if (mpv().client_api_version() >= MPV_MAKE_VERSION(2, 3))
        args.push_back("-1"); // the playlist index argument of later versions
    // 1500 ms becomes start=1.500, passed as a per-file option of loadfile.
    const QByteArray start = "start=" + QByteArray::number(double(startMs) / 1000.0, 'f', 3);
    args.push_back(start.constData());
    args.push_back(nullptr);
    // The fifth open, say, waits for a reply carrying kOpenReply + 5.
    mpv().command_async(m_mpv, kOpenReply + m_openCount, args.data());
}

void MediaPlayer::failOpen(const QString &message)
{
    m_entryState = EntryState::none;
    QMetaObject::invokeMethod(
        this, [this, message, open = m_openCount] {
            if (open == m_openCount)
                reportError(message);
        },
        Qt::QueuedConnection);
}

void MediaPlayer::play()
{
    // A loaded medium just unpauses; with no open under way and a known source, after stop() or
    // the end of a file, the source is opened again from the start; otherwise only pause is
    // cleared.
    if (isLoaded()) {
        setFlag("pause", false);
    } else if (m_entryState == EntryState::none && !source().isEmpty()) {
        open(source(), true);
    } else {
        setFlag("pause", false); // still opening: start once loaded
    }
}

void MediaPlayer::pause()
{
    setFlag("pause", true);
}

void MediaPlayer::stop()
{
    command({"stop"});
    // Events of the stopped entry no longer match, and queued frames are dropped.
    m_entryState = EntryState::none;
    m_started = false;
    clearMediaState(QPointer<MediaPlayer>(this));
}

void MediaPlayer::seek(qint64 positionMs)
{
    // A negative position seeks to the start.
    positionMs = std::max<qint64>(positionMs, 0);
    if (isLoaded()) {
        const QByteArray seconds = QByteArray::number(double(positionMs) / 1000.0, 'f', 3);
        command({"seek", seconds.constData(), "absolute"});
    } else if (isAtEnd() && !source().isEmpty()) {
        openAt(source(), false, positionMs); // played to its end: load again, paused there
    }
}

void MediaPlayer::setVolume(double volume)
{
    if (!m_mpv)
        return;
    // NaN or infinity becomes silence rather than an extreme volume.
    double value = std::isfinite(volume) ? std::clamp(volume, 0.0, 100.0) : 0.0;
    mpv().set_property_async(m_mpv, 0, "volume", MPV_FORMAT_DOUBLE, &value);
}

void MediaPlayer::setRepeatOne(bool repeat)
{
    if (!m_mpv)
        return;
    const char *value = repeat ? "inf" : "no";
    // A string property is passed as a pointer to the char pointer.
    mpv().set_property_async(m_mpv, 0, "loop-file", MPV_FORMAT_STRING, &value);
}

bool MediaPlayer::clearMediaState(const QPointer<MediaPlayer> &self)
{
    reportLoaded(false);
    reportAtEnd(false);
    reportPlaying(false);
    if (!self)
        return false;
    reportPosition(0);
    if (!self)
        return false;
    reportDuration(0);
    if (!self)
        return false;
    reportVideoTracks(0);
    if (!self)
        return false;
    reportVideoWidth(0);
    // A null frame replaces the last one only when a frame was shown.
    if (!self || currentFrame().isNull())
        return bool(self);
    reportFrame(QImage());
    return bool(self);
}

bool MediaPlayer::updatePlaying(const QPointer<MediaPlayer> &self)
{
    // Playing means loaded and not paused, so a medium still opening reports not playing even
    // after pause was cleared.
    reportPlaying(isLoaded() && !m_paused);
    return bool(self);
}

QString MediaPlayer::openFailure(int error) const
{
    return QStringLiteral("媒体打开失败：") + source() + QStringLiteral("（")
           + QString::fromUtf8(mpv().error_string(error)) + QStringLiteral("）");
}

void MediaPlayer::drainEvents()
{
    // Cleared before reading, so events that arrive during this drain still post another.
    m_drainPosted.store(false);
    QPointer<MediaPlayer> self(this);
    while (self && m_mpv) {
        // A timeout of 0 returns at once; MPV_EVENT_NONE means the queue is empty.
        const mpv_event *event = mpv().wait_event(m_mpv, 0);
        // A handler returns false once a slot has deleted the player; nothing of it may be touched
        // after that.
        if (event->event_id == MPV_EVENT_NONE || !handleEvent(*event, self))
            return;
    }
}

bool MediaPlayer::handleEvent(const mpv_event &event, const QPointer<MediaPlayer> &self)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        return handlePropertyChange(event, self);
    case MPV_EVENT_COMMAND_REPLY:
        return handleOpenReply(event, self);
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event.data);
        // The loadfile reply had no entry id, or a playlist redirected: the next file to start is
        // taken as ours.
        if (m_entryState == EntryState::adoptNext) {
            m_entry = start->playlist_entry_id;
            m_entryState = EntryState::known;
        }
        // Marks whether the file now starting is the current open's entry; FILE_LOADED of any
        // other entry is skipped.
        m_started = m_entryState == EntryState::known && start->playlist_entry_id == m_entry;
        return true;
    }
    case MPV_EVENT_FILE_LOADED:
        return !m_started || handleFileLoaded(self);
    case MPV_EVENT_END_FILE:
        return handleEndFile(event, self);
    default:
        return true;
    }
}

// mpv answers a loadfile before the file's own events, so the entry is known when they come.
bool MediaPlayer::handleOpenReply(const mpv_event &event, const QPointer<MediaPlayer> &self)
{
    // Replies to older opens, and a late reply after stop() or a failure has set the state to
    // none, are ignored.
    if (event.reply_userdata != kOpenReply + m_openCount
        || m_entryState != EntryState::awaitingReply)
        return true;
    if (event.error < 0) {
        m_entryState = EntryState::none;
        reportError(openFailure(event.error));
        return bool(self);
    }
    const auto *reply = static_cast<const mpv_event_command *>(event.data);
    const mpv_node *id = reply ? mapValue(reply->result, "playlist_entry_id") : nullptr;
    if (id && id->format == MPV_FORMAT_INT64) {
        m_entry = id->u.int64;
        m_entryState = EntryState::known;
    } else {
        // With no entry id in the reply, the next START_FILE event supplies it.
        m_entryState = EntryState::adoptNext;
    }
    return true;
}

// mpv sends a property only when it differs from what it sent last, so the values of a new
// medium may never come again; the last ones received are applied when it has loaded.
bool MediaPlayer::handleFileLoaded(const QPointer<MediaPlayer> &self)
{
    // Values are reported before loaded(), so slots of loaded() see the duration, tracks and width
    // of the new medium.
    reportDuration(m_rawDuration);
    if (!self)
        return false;
    reportPosition(m_rawPosition);
    if (!self)
        return false;
    reportVideoTracks(m_rawVideoTracks);
    if (!self)
        return false;
    reportVideoWidth(m_rawVideoWidth);
    if (!self)
        return false;
    reportLoaded(true);
    return self && updatePlaying(self);
}

bool MediaPlayer::handleEndFile(const mpv_event &event, const QPointer<MediaPlayer> &self)
{
    const auto *end = static_cast<const mpv_event_end_file *>(event.data);
    // The end of any other entry, such as the file this open replaced, is ignored.
    if (m_entryState != EntryState::known || end->playlist_entry_id != m_entry)
        return true;
    m_started = false;
    switch (end->reason) {
    case MPV_END_FILE_REASON_REDIRECT: // a playlist file: its first entry follows
        m_entryState = EntryState::adoptNext;
        return true;
    case MPV_END_FILE_REASON_EOF:
        m_entryState = EntryState::none;
        reportLoaded(false);
        if (!updatePlaying(self))
            return false;
        // The position jumps to the duration, so a view shows the very end rather than the last
        // time-pos received.
        reportPosition(duration());
        if (!self)
            return false;
        // Becoming set emits endOfFile() as the last step of this report.
        reportAtEnd(true);
        return bool(self);
    case MPV_END_FILE_REASON_ERROR:
        m_entryState = EntryState::none;
        if (!clearMediaState(self))
            return false;
        // The state is cleared before the error, so slots of errorOccurred() see an empty player.
        reportError(openFailure(end->error));
        return bool(self);
    default:
        // Any other reason, a stop or a quit among them, clears the state without an error.
        m_entryState = EntryState::none;
        return clearMediaState(self);
    }
}

bool MediaPlayer::handlePropertyChange(const mpv_event &event, const QPointer<MediaPlayer> &self)
{
    const auto *property = static_cast<const mpv_event_property *>(event.data);
    const auto number = [property] {
        return property->format == MPV_FORMAT_DOUBLE ? *static_cast<double *>(property->data)
                                                     : 0.0;
    };
    const auto integer = [property] {
        return property->format == MPV_FORMAT_INT64
                   ? int(std::clamp<int64_t>(*static_cast<int64_t *>(property->data), 0, 1 << 20))
                   : 0;
    };
    switch (event.reply_userdata) {
    case kPause:
        // Any other format counts as not paused.
        m_paused = property->format == MPV_FORMAT_FLAG && *static_cast<int *>(property->data);
        return updatePlaying(self);
    case kTimePos:
        m_rawPosition = toMilliseconds(number());
        // Before loading, the value is only kept; handleFileLoaded reports it.
        if (isLoaded())
            reportPosition(m_rawPosition);
        break;
    case kDuration:
        m_rawDuration = toMilliseconds(number());
        if (isLoaded())
            reportDuration(m_rawDuration);
        break;
    case kTrackList:
        m_rawVideoTracks = property->format == MPV_FORMAT_NODE
                               ? countVideoTracks(*static_cast<mpv_node *>(property->data))
                               : 0;
        if (isLoaded())
            reportVideoTracks(m_rawVideoTracks);
        break;
    case kVideoWidth:
        m_rawVideoWidth = integer();
        if (isLoaded())
            reportVideoWidth(m_rawVideoWidth);
        break;
    case kDisplayWidth:
    case kDisplayHeight:
        if (event.reply_userdata == kDisplayWidth)
            m_displaySize.setWidth(integer());
        else
            m_displaySize.setHeight(integer());
        // The render size waits until both sides are known; an empty display size draws nothing.
        updateRenderSize();
        break;
    default:
        break;
    }
    return bool(self);
}

void MediaPlayer::setFrameSize(const QSize &size)
{
    if (size == m_frameSize)
        return;
    m_frameSize = size;
    updateRenderSize();
}

void MediaPlayer::updateRenderSize()
{
    if (!m_renderer)
        return;
    // Nothing is drawn before the video's size is known.
    const QSize size = m_displaySize.isEmpty() ? QSize() : m_frameSize.isEmpty() ? m_displaySize : m_frameSize;
    // Queued to the renderer's thread; the lambda holds the renderer pointer, not this.
    QMetaObject::invokeMethod(
        m_renderer, [renderer = m_renderer, size] { renderer->setTargetSize(size); }, Qt::QueuedConnection);
}

} // namespace orv
