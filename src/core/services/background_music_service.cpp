#include "core/services/background_music_service.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "models/settings/app_settings.h"

#include <QRandomGenerator>

#include <algorithm>

#include <cmath>
#include <stdexcept>

namespace orv {

namespace {

// A real number as the log shows it: shortest form, a whole number with ".0" (1.0, 0.5).
QString realText(double value)
{
    QString text = QString::number(value, 'g', 17);
    const QString shortest = QString::number(value, 'g', 15);
    if (shortest.toDouble() == value)
        text = shortest;
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

// Runs a player report or queued step so that nothing it throws reaches the event loop.
template <class F>
void guarded(F &&step)
{
    runGuarded(QStringLiteral("背景音乐: "), std::forward<F>(step));
}

} // namespace

BackgroundMusicService::BackgroundMusicService(Environment environment, QObject *parent)
    : QObject(parent), m_environment(std::move(environment))
{
}

BackgroundMusicService::~BackgroundMusicService() = default;

void BackgroundMusicService::onStart()
{
    // The step after the first frame: queued behind the start-up that is running now.
    QMetaObject::invokeMethod(
        this,
        [this] {
            guarded([this] {
                m_ready = true;
                applySettings();
            });
        },
        Qt::QueuedConnection);
}

void BackgroundMusicService::onClose()
{
    m_disposed = true;
    dropPlayer();
}

QString BackgroundMusicService::settingsLogLine(const AppSettings &settings)
{
    return QStringLiteral("背景音乐: 启用=%1 曲目数=%2 模式=%3 音量=%4")
        .arg(settings.backgroundMusicEnabled ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(settings.backgroundMusicSources.size())
        .arg(enumName(settings.musicPlayMode), realText(settings.musicVolume));
}

std::shared_ptr<const AppSettings> BackgroundMusicService::settings() const
{
    return settingsOrDefaults(m_environment.settings ? m_environment.settings() : nullptr);
}

void BackgroundMusicService::applySettings()
{
    if (m_disposed || !m_ready)
        return;
    const SettingsPtr current = settings();
    debugPrint(settingsLogLine(*current));
    if (!current->backgroundMusicEnabled || current->backgroundMusicSources.isEmpty()) {
        stop();
        return;
    }
    try {
        QStringList resolved;
        for (const QString &source : current->backgroundMusicSources) {
            resolved << (m_environment.resolvePath ? m_environment.resolvePath(source)
                                                   : source.trimmed());
        }
        AbstractMediaPlayer &player = ensurePlayer();
        const bool replaced = resolved != m_playlist;
        if (replaced) {
            m_playlist = resolved;
            m_index = 0;
            m_failuresInRow = 0;
        }
        const double volume = std::isfinite(current->musicVolume) ? current->musicVolume : 0.0;
        player.setVolume(std::clamp(volume, 0.0, 1.0) * 100);
        // A new playlist opens its first track playing; an unchanged one only resumes.
        if (replaced)
            playCurrent();
        else if (!player.isPlaying())
            player.play();
        setLastError({});
    } catch (...) {
        const QString failure = describeCurrentException();
        setLastError(failure);
        debugPrint(QStringLiteral("背景音乐启动失败: ") + failure);
        dropPlayer();
        m_playlist.clear();
        m_index = 0;
        setCurrentTrack({});
    }
}

AbstractMediaPlayer &BackgroundMusicService::ensurePlayer()
{
    if (m_player)
        return *m_player;
    MediaPlayerOptions options;
    options.video = MediaVideoOutput::none;
    m_player = m_environment.createPlayer ? m_environment.createPlayer(options)
                                          : createMediaPlayer(options);
    if (!m_player)
        throw std::runtime_error("背景音乐播放器无法创建");
    AbstractMediaPlayer *player = m_player.get();
    connect(player, &AbstractMediaPlayer::endOfFile, this,
            [this] { guarded([this] { onTrackCompleted(); }); });
    connect(player, &AbstractMediaPlayer::errorOccurred, this,
            [this](const QString &message) { guarded([this, message] { onTrackFailed(message); }); });
    connect(player, &AbstractMediaPlayer::loaded, this,
            [this] { guarded([this] { onTrackLoaded(); }); });
    return *player;
}

void BackgroundMusicService::dropPlayer()
{
    // Deleted later: this may run inside one of the player's own reports.
    if (AbstractMediaPlayer *player = m_player.release()) {
        player->disconnect(this);
        player->deleteLater();
    }
}

void BackgroundMusicService::playCurrent()
{
    if (!m_player || m_index < 0 || m_index >= m_playlist.size())
        return;
    const QString path = m_playlist.at(m_index);
    debugPrint(QStringLiteral("背景音乐: 播放 ") + path);
    m_player->open(path, true);
    setCurrentTrack(path);
}

void BackgroundMusicService::stop()
{
    m_playlist.clear();
    m_index = 0;
    m_failuresInRow = 0;
    setCurrentTrack({});
    if (m_player)
        m_player->stop();
}

void BackgroundMusicService::onTrackCompleted()
{
    if (m_disposed || m_playlist.isEmpty())
        return;
    // Only a track played to its end proves the list can play: a file can load and then
    // fail (no audio output), and counting that as good would cycle the list for ever.
    m_failuresInRow = 0;
    const int count = int(m_playlist.size());
    if (settings()->musicPlayMode == MusicPlayMode::shuffle && count >= 2) {
        // Never the track that just ended.
        const int skip = int(QRandomGenerator::global()->bounded(count - 1));
        m_index = (m_index + 1 + skip) % count;
    } else {
        m_index = (m_index + 1) % count;
    }
    playCurrent();
}

void BackgroundMusicService::onTrackFailed(const QString &message)
{
    if (m_disposed || m_playlist.isEmpty())
        return;
    setLastError(message);
    debugPrint(QStringLiteral("背景音乐启动失败: ") + message);
    // The next in list order, also when shuffled, so that one round tries every track.
    if (++m_failuresInRow >= m_playlist.size()) {
        stop();
        return;
    }
    m_index = (m_index + 1) % int(m_playlist.size());
    playCurrent();
}

void BackgroundMusicService::onTrackLoaded()
{
    if (m_disposed)
        return;
    setLastError({});
}

void BackgroundMusicService::setCurrentTrack(const QString &path)
{
    if (path == m_currentTrack)
        return;
    m_currentTrack = path;
    emit currentTrackChanged(path);
}

void BackgroundMusicService::setLastError(const QString &text)
{
    if (text == m_lastError)
        return;
    m_lastError = text;
    emit lastErrorChanged(text);
}

} // namespace orv
