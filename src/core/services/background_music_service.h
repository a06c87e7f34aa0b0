#pragma once

#include "core/media/abstract_media_player.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace orv {

struct AppSettings;

// Plays the current program's background music: its playlist one track after the other, in
// order or shuffled, at its volume, whatever route is shown. applySettings brings playback
// in line with the settings and runs after every change of the current program: a changed
// playlist starts again from its first track, an unchanged one keeps playing (only the
// volume follows). One player is made on first use and reused. A track that fails to play
// is skipped; when every track of the playlist has failed in a row the music stops, keeping
// the last error, until the next application of the settings tries again.
class BackgroundMusicService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentTrack READ currentTrack NOTIFY currentTrackChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    using SettingsSource = std::function<std::shared_ptr<const AppSettings>()>;
    // What the player opens for a stored source; may throw when the storage refuses it.
    using PathResolver = std::function<QString(const QString &source)>;

    struct Environment
    {
        // The program settings now in force; empty means the built-in defaults.
        SettingsSource settings;
        // Empty opens the sources as stored.
        PathResolver resolvePath;
        // Empty makes libmpv players.
        MediaPlayerFactory createPlayer;
    };

    explicit BackgroundMusicService(Environment environment, QObject *parent = nullptr);
    ~BackgroundMusicService() override;

    // Start hook: on the next event-loop turn (after the first frame) playback may begin,
    // and the settings are applied.
    void onStart();
    // Ends playback for good: later calls and player reports do nothing.
    void onClose();

    // Brings playback in line with the settings now in force; nothing before the service is
    // ready or after it is closed.
    void applySettings();

    bool isReady() const { return m_ready; }
    // The resolved paths now loaded, in order (empty when stopped).
    const QStringList &playlist() const { return m_playlist; }
    int index() const { return m_index; }
    // The path of the track last opened; empty when stopped.
    const QString &currentTrack() const { return m_currentTrack; }
    // The last failure to start a track; emptied by the next good start.
    const QString &lastError() const { return m_lastError; }
    // The player, once made.
    AbstractMediaPlayer *player() const { return m_player.get(); }

    // The line logged at every application: "背景音乐: 启用=true 曲目数=2 模式=loop 音量=0.5".
    static QString settingsLogLine(const AppSettings &settings);

signals:
    void currentTrackChanged(const QString &path);
    void lastErrorChanged(const QString &text);

private:
    std::shared_ptr<const AppSettings> settings() const;
    AbstractMediaPlayer &ensurePlayer();
    void dropPlayer();
    void playCurrent();
    void stop();
    void onTrackCompleted();
    void onTrackFailed(const QString &message);
    void onTrackLoaded();
    void setCurrentTrack(const QString &path);
    void setLastError(const QString &text);

    Environment m_environment;
    std::unique_ptr<AbstractMediaPlayer> m_player;
    QStringList m_playlist;
    int m_index = 0;
    // Tracks that failed one after the other since the last good start.
    int m_failuresInRow = 0;
    bool m_disposed = false;
    bool m_ready = false;
    QString m_currentTrack;
    QString m_lastError;
};

} // namespace orv
