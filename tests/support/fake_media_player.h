#pragma once

#include "core/media/abstract_media_player.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace orv::test {

// A media player that records the commands it receives ("open <source> play|paused", "play",
// "pause", "stop", "seek <ms>", "volume <v>", "repeat on|off") and reports whatever the test
// tells it to through the public report functions.
class FakeMediaPlayer : public AbstractMediaPlayer
{
public:
    QStringList calls;

    void open(const QString &source, bool play) override
    {
        reportSource(source);
        clearError();
        calls << QStringLiteral("open %1 %2").arg(source, play ? "play" : "paused");
    }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    void seek(qint64 positionMs) override { calls << QStringLiteral("seek %1").arg(positionMs); }
    void setVolume(double volume) override { calls << QStringLiteral("volume %1").arg(volume); }
    void setRepeatOne(bool repeat) override
    {
        calls << QStringLiteral("repeat %1").arg(repeat ? "on" : "off");
    }

    using AbstractMediaPlayer::reportAtEnd;
    using AbstractMediaPlayer::reportDuration;
    using AbstractMediaPlayer::reportError;
    using AbstractMediaPlayer::reportFrame;
    using AbstractMediaPlayer::reportLoaded;
    using AbstractMediaPlayer::reportPlaying;
    using AbstractMediaPlayer::reportPosition;
    using AbstractMediaPlayer::reportVideoTracks;
    using AbstractMediaPlayer::reportVideoWidth;
};

// A factory that hands out fake players and remembers them (the test owns none of them).
struct FakeMediaPlayerFactory
{
    std::shared_ptr<QList<FakeMediaPlayer *>> created = std::make_shared<QList<FakeMediaPlayer *>>();
    std::shared_ptr<QList<MediaPlayerOptions>> options =
        std::make_shared<QList<MediaPlayerOptions>>();

    MediaPlayerFactory factory() const
    {
        return [created = created, options = options](const MediaPlayerOptions &given) {
            auto player = std::make_unique<FakeMediaPlayer>();
            created->append(player.get());
            options->append(given);
            return std::unique_ptr<AbstractMediaPlayer>(std::move(player));
        };
    }
};

} // namespace orv::test
