/*
 * Tests the background music service as start-up builds it over a ProjectController, with a fake
 * player factory that records each command as a string and reports playback events on demand. Each
 * test loads a program whose settings carry the music list, mode and volume. It then flushes the
 * posted events, because the service only acts on a new project once they run. It reads back the
 * player's commands with takeCalls and drives track ends and errors through the fake player's
 * report methods. The last test plays two synthesized WAV files through the real player to check
 * that the list wraps round.
 */
#include "app/presentation_services.h"
#include "controllers/project_controller.h"
#include "core/media/feedback_sound.h"
#include "core/services/background_music_service.h"
#include "support/fake_media_player.h"
#include "support/print_capture.h"
#include "support/program_builders.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using orv::test::FakeMediaPlayer;

namespace {

// The music service as start-up builds it, over a ProjectController, with fake players
// and the sources opened as stored.
class BackgroundMusicTest : public ::testing::Test
{
protected:
    // The service is started in the constructor and closed in the destructor, so every test runs
    // between onStart and onClose.
    BackgroundMusicTest() { music->onStart(); }
    ~BackgroundMusicTest() override { music->onClose(); }

    static AppSettings musicSettings(QStringList sources, MusicPlayMode mode = MusicPlayMode::loop,
                                     double volume = 0.5, bool enabled = true)
    {
        AppSettings settings;
        settings.backgroundMusicEnabled = enabled;
        settings.backgroundMusicSources = std::move(sources);
        settings.musicPlayMode = mode;
        settings.musicVolume = volume;
        return settings;
    }
    // Makes a new program current with the settings (and the service ready).
    void load(const AppSettings &settings, const QString &id = QStringLiteral("prog"))
    {
        auto program = test::makeProgram(id, {"a", "b"});
        program->programSettings = std::make_shared<const AppSettings>(settings);
        projects.setProject(program);
        // The service acts on setProject only once the posted events run.
        QCoreApplication::sendPostedEvents();
    }
    // The cast holds because every player comes from the fake factory.
    FakeMediaPlayer *player() const { return static_cast<FakeMediaPlayer *>(music->player()); }
    // The commands of the one player since the last call.
    QStringList takeCalls()
    {
        // Before the first start there is no player, so there are no calls.
        if (!player())
            return {};
        QStringList calls = player()->calls;
        player()->calls.clear();
        return calls;
    }
    // Reports the end of a track as true and then false, the pair that makes the service move to
    // the next track.
    void complete()
    {
        player()->reportAtEnd(true);
        player()->reportAtEnd(false);
    }

    test::PrintCapture log;
    test::FakeMediaPlayerFactory players;
    ProjectController projects;
    // No second argument, and the fake factory in place of real players.
    std::unique_ptr<BackgroundMusicService> music =
        createBackgroundMusicService(&projects, nullptr, players.factory());
};

TEST_F(BackgroundMusicTest, NothingPlaysBeforeTheFirstFrame)
{
    auto program = test::makeProgram("prog", {"a"});
    program->programSettings = std::make_shared<const AppSettings>(musicSettings({"x.mp3"}));
    projects.setProject(program);
    // setProject alone starts nothing: there is no player until the posted events run.
    EXPECT_FALSE(music->isReady());
    EXPECT_TRUE(players.created->isEmpty());

    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(music->isReady());
    ASSERT_EQ(players.created->size(), 1);
    // The one player is created with no video output; volume 0.5 is sent as "volume 50" before the
    // open.
    EXPECT_EQ(players.options->front().video, MediaVideoOutput::none);
    EXPECT_EQ(takeCalls(), (QStringList{"volume 50", "open x.mp3 play"}));
    EXPECT_EQ(music->currentTrack(), "x.mp3");
}

TEST_F(BackgroundMusicTest, LogsTheSettingsAndClampsTheVolume)
{
    load(musicSettings({"a.mp3", "b.mp3"}));
    // The settings are logged with the mode name and the volume as given.
    EXPECT_TRUE(log.lines.contains("背景音乐: 启用=true 曲目数=2 模式=loop 音量=0.5"));
    EXPECT_TRUE(log.lines.contains("背景音乐: 播放 a.mp3"));

    struct Case
    {
        double volume;
        const char *call;
    };
    // Volumes are clamped to 0–100: 1.3 gives 100, −0.2 gives 0, 0.25 gives 25. The list never
    // changes, so each load sends only the volume and play, with no open.
    for (const Case &c : {Case{1.3, "volume 100"}, Case{-0.2, "volume 0"}, Case{0.25, "volume 25"},
                          Case{1, "volume 100"}}) {
        takeCalls();
        load(musicSettings({"a.mp3", "b.mp3"}, MusicPlayMode::shuffle, c.volume));
        EXPECT_EQ(takeCalls(), (QStringList{c.call, "play"})) << c.volume;
    }
    EXPECT_EQ(log.lines.last(), "背景音乐: 启用=true 曲目数=2 模式=shuffle 音量=1.0");
    EXPECT_EQ(players.created->size(), 1) << "one player, reused";
}

TEST_F(BackgroundMusicTest, PlaysInOrderAndStartsAgainAfterTheLast)
{
    load(musicSettings({"a.mp3", "b.mp3", "c.mp3"}));
    QStringList opened{music->currentTrack()};
    // In loop mode the tracks go in list order and wrap to the first after the last.
    for (int i = 0; i < 4; ++i) {
        complete();
        opened << music->currentTrack();
    }
    EXPECT_EQ(opened, (QStringList{"a.mp3", "b.mp3", "c.mp3", "a.mp3", "b.mp3"}));

    takeCalls();
    // A single track is opened again after its end.
    load(musicSettings({"one.mp3"}));
    complete();
    EXPECT_EQ(takeCalls().filter("open"), (QStringList{"open one.mp3 play", "open one.mp3 play"}))
        << "a single track repeats";
}

TEST_F(BackgroundMusicTest, ShuffleNeverRepeatsTheTrackThatEnded)
{
    // With two tracks, shuffle must alternate, since the track that just ended is never chosen
    // next.
    load(musicSettings({"a.mp3", "b.mp3"}, MusicPlayMode::shuffle));
    QStringList opened{music->currentTrack()};
    for (int i = 0; i < 6; ++i) {
        complete();
        opened << music->currentTrack();
    }
    EXPECT_EQ(opened, (QStringList{"a.mp3", "b.mp3", "a.mp3", "b.mp3", "a.mp3", "b.mp3", "a.mp3"}));

    load(musicSettings({"a.mp3", "b.mp3", "c.mp3"}, MusicPlayMode::shuffle));
    QSet<QString> seen;
    // Over 60 ends with three tracks, the next track always differs from the last, and all three
    // are reached.
    for (int i = 0; i < 60; ++i) {
        const QString before = music->currentTrack();
        complete();
        EXPECT_NE(music->currentTrack(), before);
        seen << music->currentTrack();
    }
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(BackgroundMusicTest, AnUnchangedPlaylistIsNeverReopened)
{
    load(musicSettings({"a.mp3", "b.mp3"}));
    complete();
    // Marks the player as playing so that the later loads are checked against a running track.
    player()->reportPlaying(true);
    takeCalls();

    // An unrelated edit resends only the volume.
    projects.renamePage("b", "另一页"); // an unrelated edit
    EXPECT_EQ(takeCalls(), QStringList{"volume 50"});
    // The same list in a program with another id keeps playing b.mp3 and only updates the volume.
    load(musicSettings({"a.mp3", "b.mp3"}, MusicPlayMode::loop, 0.8), "other program");
    EXPECT_EQ(takeCalls(), QStringList{"volume 80"}) << "the same list continues in another program";
    EXPECT_EQ(music->currentTrack(), "b.mp3");

    // A changed list starts again from its first track.
    load(musicSettings({"a.mp3", "c.mp3"}));
    EXPECT_EQ(takeCalls(), (QStringList{"volume 50", "open a.mp3 play"})) << "another list starts over";
}

TEST_F(BackgroundMusicTest, DisablingStopsAndEnablingStartsFromTheFirstTrack)
{
    load(musicSettings({"a.mp3", "b.mp3"}));
    complete();
    takeCalls();

    // Disabling stops the player and empties the current track and the playlist; the settings are
    // still logged.
    load(musicSettings({"a.mp3", "b.mp3"}, MusicPlayMode::loop, 0.5, false));
    EXPECT_EQ(takeCalls(), QStringList{"stop"});
    EXPECT_TRUE(music->currentTrack().isEmpty());
    EXPECT_TRUE(music->playlist().isEmpty());
    EXPECT_TRUE(log.lines.contains("背景音乐: 启用=false 曲目数=2 模式=loop 音量=0.5"));

    load(musicSettings({"a.mp3", "b.mp3"}));
    EXPECT_EQ(takeCalls(), (QStringList{"volume 50", "open a.mp3 play"}));

    // Enabled with no sources also stops.
    load(musicSettings({}));
    EXPECT_EQ(takeCalls(), QStringList{"stop"}) << "enabled without sources stops too";
}

TEST_F(BackgroundMusicTest, ATrackThatFailsIsSkipped)
{
    load(musicSettings({"a.mp3", "gone.mp3", "c.mp3"}));
    complete();
    takeCalls();
    // The error for the second track opens the third.
    player()->reportError("媒体打开失败：gone.mp3");
    EXPECT_EQ(takeCalls(), QStringList{"open c.mp3 play"});
    EXPECT_EQ(music->lastError(), "媒体打开失败：gone.mp3");
    EXPECT_TRUE(log.lines.contains("背景音乐启动失败: 媒体打开失败：gone.mp3"));

    // A later successful load clears the stored error.
    player()->reportLoaded(true);
    EXPECT_TRUE(music->lastError().isEmpty()) << "a good start clears the error";
}

TEST_F(BackgroundMusicTest, AWholeRoundOfFailuresStopsKeepingTheError)
{
    load(musicSettings({"a.mp3", "b.mp3"}, MusicPlayMode::shuffle));
    takeCalls();
    // In a round of failures each failing track moves to the next; once both have failed, the
    // player stops and keeps the last error.
    player()->reportError("失败 a");
    EXPECT_EQ(takeCalls(), QStringList{"open b.mp3 play"});
    player()->reportError("失败 b");
    EXPECT_EQ(takeCalls(), QStringList{"stop"});
    EXPECT_EQ(music->lastError(), "失败 b");
    EXPECT_TRUE(music->currentTrack().isEmpty());

    // The next change of the program tries again from the first track, with the same player.
    projects.renamePage("a", "首页");
    EXPECT_EQ(takeCalls(), (QStringList{"volume 50", "open a.mp3 play"}));
    EXPECT_EQ(players.created->size(), 1);
}

// Without an audio output every file opens and then fails; the round still ends.
TEST_F(BackgroundMusicTest, TracksThatLoadAndThenFailStillEndTheRound)
{
    load(musicSettings({"a.mp3", "b.mp3"}));
    takeCalls();
    // A track that loads and then reports an error still counts as a failure in the round.
    player()->reportLoaded(true);
    player()->reportError("audio output initialization failed");
    EXPECT_EQ(takeCalls(), QStringList{"open b.mp3 play"});
    player()->reportLoaded(true);
    player()->reportError("audio output initialization failed");
    EXPECT_EQ(takeCalls(), QStringList{"stop"});
    EXPECT_EQ(music->lastError(), "audio output initialization failed");
}

TEST_F(BackgroundMusicTest, ATrackPlayedToItsEndStartsTheFailureCountAgain)
{
    load(musicSettings({"a.mp3", "b.mp3"}));
    takeCalls();
    player()->reportError("失败 a");
    EXPECT_EQ(takeCalls(), QStringList{"open b.mp3 play"});
    // b plays to its end, which resets the failure count, so a's second failure moves on to b
    // instead of stopping.
    complete();
    EXPECT_EQ(takeCalls(), QStringList{"open a.mp3 play"});
    player()->reportError("失败 a");
    EXPECT_EQ(takeCalls(), QStringList{"open b.mp3 play"}) << "b played, so the round is new";
}

TEST(BackgroundMusicStartFailure, AFailedStartDropsThePlayerAndTheNextStartsAfresh)
{
    test::PrintCapture log;
    test::FakeMediaPlayerFactory players;
    // The settings live in a shared pointer that the lambda returns, so changing them and calling
    // applySettings reapplies them.
    auto settings = std::make_shared<AppSettings>();
    settings->backgroundMusicEnabled = true;
    settings->backgroundMusicSources = {"music/a.mp3"};
    BackgroundMusicService music({.settings = [&] { return settings; },
                                  .resolvePath =
                                      [](const QString &source) {
                                          // Sources starting with ".." make resolvePath throw; any
                                          // other source is prefixed with "/root/".
                                          if (source.startsWith(".."))
                                              throw std::invalid_argument("路径越界");
                                          return "/root/" + source;
                                      },
                                  .createPlayer = players.factory()});
    music.onStart();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(music.currentTrack(), "/root/music/a.mp3");
    QPointer<AbstractMediaPlayer> first = music.player();

    // One source that fails to resolve fails the whole start: the exception's message becomes the
    // error, and the player and the list are dropped.
    settings->backgroundMusicSources = {"music/a.mp3", "../outside.mp3"};
    music.applySettings();
    EXPECT_EQ(music.lastError(), "路径越界");
    EXPECT_TRUE(log.lines.contains("背景音乐启动失败: 路径越界"));
    EXPECT_EQ(music.player(), nullptr);
    EXPECT_TRUE(music.playlist().isEmpty());
    EXPECT_TRUE(music.currentTrack().isEmpty());
    // The player is disposed by deferred deletion, so the QPointer becomes null only after those
    // events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the failed player is disposed";

    settings->backgroundMusicSources = {"music/a.mp3"};
    music.applySettings();
    EXPECT_TRUE(music.lastError().isEmpty());
    EXPECT_EQ(music.currentTrack(), "/root/music/a.mp3");
    // The next good settings start a second player from the first track, with the error cleared.
    EXPECT_EQ(players.created->size(), 2) << "a new player, from the first track";

    // A factory without a player is a failure of the start, not a crash.
    BackgroundMusicService noPlayer({.settings = [&] { return settings; },
                                     .createPlayer = [](const MediaPlayerOptions &) {
                                         return std::unique_ptr<AbstractMediaPlayer>();
                                     }});
    noPlayer.onStart();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(noPlayer.lastError().isEmpty());
    music.onClose();
}

TEST_F(BackgroundMusicTest, AfterCloseNothingHappens)
{
    load(musicSettings({"a.mp3", "b.mp3"}));
    QPointer<AbstractMediaPlayer> closedPlayer = music->player();
    // Closing drops the player and disposes of it once the deferred deletes run.
    music->onClose();
    EXPECT_EQ(music->player(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closedPlayer.isNull()) << "the player is disposed";

    // After close a load creates no player, and the current track stays a.mp3.
    load(musicSettings({"c.mp3"}));
    EXPECT_EQ(players.created->size(), 1);
    EXPECT_EQ(music->currentTrack(), "a.mp3");
}

} // namespace

namespace {

// Two short WAV files played by the real libmpv player (into no audio device): the music
// starts, and each track's end opens the next, round the list.
TEST(BackgroundMusicPlayback, PlaysThePlaylistThroughLibmpv)
{
    // Set before the service is created and unset at the end, so it applies only to this test.
    qputenv("ORVANTA_MEDIA_NULL_AUDIO", "1");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList tracks;
    for (auto [name, sound] : {std::pair{"chime.wav", FeedbackSoundType::chime},
                               std::pair{"click.wav", FeedbackSoundType::click}}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file is filled with a synthesized feedback sound and closed when it goes out of
        // scope, before playback.
        file.write(FeedbackSound::synthesizeWav(sound));
        tracks << file.fileName();
    }
    ProjectController projects;
    // No factory is passed here, unlike the fixture, so the service makes its own player.
    auto music = createBackgroundMusicService(&projects, nullptr);
    QStringList opened;
    // Records every track change, so the order of opens can be checked.
    QObject::connect(music.get(), &BackgroundMusicService::currentTrackChanged,
                     [&](const QString &path) { opened << path; });
    music->onStart();
    auto program = test::makeProgram("prog", {"a"});
    AppSettings settings;
    settings.backgroundMusicEnabled = true;
    settings.backgroundMusicSources = tracks;
    program->programSettings = std::make_shared<const AppSettings>(settings);
    projects.setProject(program);

    EXPECT_TRUE(QTest::qWaitFor([&] { return music->player() && music->player()->isPlaying(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() >= 3; }, 5000));
    // The third open is the first track again, which shows the list wrapping round.
    EXPECT_EQ(opened.mid(0, 3), (QStringList{tracks[0], tracks[1], tracks[0]}));
    EXPECT_TRUE(music->lastError().isEmpty()) << music->lastError().toStdString();
    music->onClose();
    qunsetenv("ORVANTA_MEDIA_NULL_AUDIO");
}

} // namespace
