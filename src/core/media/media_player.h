#pragma once

#include "core/media/abstract_media_player.h"

#include <QPointer>
#include <QSize>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <initializer_list>

struct mpv_handle;
struct mpv_event;

namespace orv {

class MediaFrameRenderer;

// The libmpv player: one mpv core per player, with user configuration, scripts, ytdl and key
// bindings off. mpv's wakeup callback only posts to the owning thread, which drains the events
// without waiting; state arrives as observed properties. Video frames come from a
// MediaFrameRenderer on a thread of its own. Teardown frees the render context before the
// core, and the core itself is destroyed off the owning thread.
class MediaPlayer final : public AbstractMediaPlayer
{
    Q_OBJECT

public:
    explicit MediaPlayer(const MediaPlayerOptions &options = {}, QObject *parent = nullptr);
    ~MediaPlayer() override;

    // False when the engine could not start; every open then reports an error.
    bool isValid() const { return m_mpv != nullptr; }

    void open(const QString &source, bool play) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    void setVolume(double volume) override;
    void setRepeatOne(bool repeat) override;
    void setFrameSize(const QSize &size) override;

private:
    // Which playlist entry of mpv is the medium of the latest open; events of others are old.
    enum class EntryState {
        none,          // nothing opened, or it has ended
        awaitingReply, // loadfile sent; its reply names the entry
        adoptNext,     // the next file that starts is ours
        known,         // m_entry is ours
    };

    void initialize(const MediaPlayerOptions &options);
    bool startRenderer();
    void stopRenderer();
    void openAt(const QString &source, bool play, qint64 startMs);
    void failOpen(const QString &message);
    QString openFailure(int error) const;
    void command(std::initializer_list<const char *> args, std::uint64_t reply = 0);
    void setFlag(const char *name, bool value);
    void updateRenderSize();

    static void onWakeup(void *self);
    void drainEvents();
    // Each returns false when a slot deleted the player meanwhile.
    bool handleEvent(const mpv_event &event, const QPointer<MediaPlayer> &self);
    bool handleOpenReply(const mpv_event &event, const QPointer<MediaPlayer> &self);
    bool handleFileLoaded(const QPointer<MediaPlayer> &self);
    bool handleEndFile(const mpv_event &event, const QPointer<MediaPlayer> &self);
    bool handlePropertyChange(const mpv_event &event, const QPointer<MediaPlayer> &self);
    bool updatePlaying(const QPointer<MediaPlayer> &self);
    bool clearMediaState(const QPointer<MediaPlayer> &self);

    mpv_handle *m_mpv = nullptr;
    QString m_startError;
    MediaFrameRenderer *m_renderer = nullptr;
    QThread m_renderThread;
    std::atomic<bool> m_drainPosted{false};
    std::uint64_t m_openCount = 0;
    EntryState m_entryState = EntryState::none;
    std::int64_t m_entry = -1;
    bool m_started = false;
    bool m_paused = false;
    // The values mpv sent last, whichever medium they belonged to.
    qint64 m_rawPosition = 0;
    qint64 m_rawDuration = 0;
    int m_rawVideoTracks = 0;
    int m_rawVideoWidth = 0;
    QSize m_displaySize;
    // The size the owner asked frames to be drawn at; empty: the video's own size.
    QSize m_frameSize;
};

// Sets LC_NUMERIC to "C", which libmpv requires; start-up runs it after creating the
// application object (which sets the locale from the environment).
void initializeMediaEngine();

// A player's core shuts down on a thread of its own, since that can wait on a network read.
// Waits up to `limitMs` for the cores still shutting down; true when none is left.
bool waitForMediaCoresToEnd(int limitMs);

} // namespace orv
