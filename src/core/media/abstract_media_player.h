#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace orv {

// What a player does with the picture of a medium.
enum class MediaVideoOutput {
    render, // decoded and drawn into frames (frameReady)
    null,   // decoded, so tracks and width are reported, but never drawn
    none,   // not decoded at all (sounds and music)
};

struct MediaPlayerOptions
{
    MediaVideoOutput video = MediaVideoOutput::render;
    // Plays into no audio device; ORVANTA_MEDIA_NULL_AUDIO=1 in the environment forces it too.
    bool nullAudio = false;
    // A short audio buffer and an audio device kept open between files (feedback sounds).
    bool lowLatency = false;
};

// The media player every view and service uses. Commands return at once; what the player
// reports arrives later as the signals below, always on the thread that owns the player.
// The reported state is kept here, so a fake only has to call the report functions.
// Deleting the player releases it; it may be deleted from a slot of its own signals.
class AbstractMediaPlayer : public QObject
{
    Q_OBJECT

public:
    explicit AbstractMediaPlayer(QObject *parent = nullptr);
    ~AbstractMediaPlayer() override;

    // Opens a file path or a network address in place of the current medium. With `play`
    // false it stays paused on its first frame. Success is loaded(), failure errorOccurred().
    virtual void open(const QString &source, bool play) = 0;
    // Resumes. A medium that has played to its end starts again from the beginning; after
    // stop() the last opened source is opened again.
    virtual void play() = 0;
    virtual void pause() = 0;
    // Ends playback and unloads the medium.
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;
    // 0..100; values outside are clamped.
    virtual void setVolume(double volume) = 0;
    // Repeats the one file endlessly, or plays it once.
    virtual void setRepeatOne(bool repeat) = 0;
    // The size in pixels that video frames are drawn at, the picture letterboxed on black
    // inside it; an empty size draws them at the video's own size.
    virtual void setFrameSize(const QSize &size) { Q_UNUSED(size); }

    // The last reported state.
    const QString &source() const { return m_source; }
    bool isLoaded() const { return m_loaded; }
    bool isPlaying() const { return m_playing; }
    bool isAtEnd() const { return m_atEnd; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    int videoTrackCount() const { return m_videoTracks; }
    int videoWidth() const { return m_videoWidth; }
    // The failure of the last open; empty after a good one.
    const QString &errorText() const { return m_errorText; }
    // The latest frame (MediaVideoOutput::render only); null before the first one.
    const QImage &currentFrame() const { return m_frame; }

signals:
    void loaded();
    void playingChanged(bool playing);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void videoTracksChanged(int count);
    void videoWidthChanged(int width);
    // Once per playthrough of a medium that does not repeat.
    void endOfFile();
    void errorOccurred(const QString &message);
    void frameReady(const QImage &frame);

protected:
    // Each report emits at most one signal, as its last step, so an implementation can check
    // after every call whether a slot deleted the player.
    void reportSource(const QString &source);
    void reportLoaded(bool loaded);
    void reportPlaying(bool playing);
    void reportPosition(qint64 positionMs);
    void reportDuration(qint64 durationMs);
    void reportVideoTracks(int count);
    void reportVideoWidth(int width);
    // Sets or clears the at-end state; endOfFile() is emitted when it becomes set.
    void reportAtEnd(bool atEnd);
    void reportError(const QString &message);
    void clearError() { m_errorText.clear(); }
    void reportFrame(const QImage &frame);

private:
    template <class T>
    void update(T &field, T value, void (AbstractMediaPlayer::*changed)(T));

    QString m_source;
    bool m_loaded = false;
    bool m_playing = false;
    bool m_atEnd = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    int m_videoTracks = 0;
    int m_videoWidth = 0;
    QString m_errorText;
    QImage m_frame;
};

using MediaPlayerFactory =
    std::function<std::unique_ptr<AbstractMediaPlayer>(const MediaPlayerOptions &options)>;

// A libmpv player. Never fails: a player whose engine cannot start reports an error on open.
std::unique_ptr<AbstractMediaPlayer> createMediaPlayer(const MediaPlayerOptions &options = {});

} // namespace orv
