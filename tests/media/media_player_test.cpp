#include "core/media/feedback_sound.h"
#include "core/media/media_player.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

namespace orv {
namespace {

constexpr int kWaitMs = 5000;
const QString kVideo = QStringLiteral("av://lavfi:testsrc=duration=1:size=64x48:rate=10");

MediaPlayerOptions quiet(MediaVideoOutput video)
{
    return MediaPlayerOptions{video, /*nullAudio=*/true, /*lowLatency=*/false};
}

bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, kWaitMs);
}

// A real video file of 1 s: 10 frames of 64x48 at 10 fps, uncompressed (YUV4MPEG2). Each
// frame has a left half darker than its right half; the brightness grows frame by frame.
QString writeVideoFile(const QString &path)
{
    constexpr int w = 64, h = 48, frames = 10;
    QByteArray data("YUV4MPEG2 W64 H48 F10:1 Ip A1:1 C420jpeg\n");
    for (int f = 0; f < frames; ++f) {
        data += "FRAME\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                data += char(x < w / 2 ? 40 + f * 10 : 200);
        data += QByteArray(w * h / 2, char(128)); // grey chroma
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

// A real half-second WAV file on disk (the chime sound is 0.5 s long).
class MediaPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_sound = m_dir.filePath(QStringLiteral("tone.wav"));
        QFile file(m_sound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(FeedbackSound::synthesizeWav(FeedbackSoundType::chime));
    }

    QTemporaryDir m_dir;
    QString m_sound;
};

TEST_F(MediaPlayerTest, FilePlaysToItsEnd)
{
    MediaPlayer player(quiet(MediaVideoOutput::none));
    ASSERT_TRUE(player.isValid());
    QSignalSpy loaded(&player, &AbstractMediaPlayer::loaded);
    QSignalSpy playing(&player, &AbstractMediaPlayer::playingChanged);
    QSignalSpy ended(&player, &AbstractMediaPlayer::endOfFile);
    QSignalSpy errors(&player, &AbstractMediaPlayer::errorOccurred);

    player.open(m_sound, true);
    ASSERT_TRUE(ended.wait(kWaitMs));

    EXPECT_EQ(loaded.count(), 1);
    ASSERT_EQ(playing.count(), 2);
    EXPECT_TRUE(playing.at(0).at(0).toBool());
    EXPECT_FALSE(playing.at(1).at(0).toBool());
    EXPECT_EQ(player.duration(), 500);
    EXPECT_EQ(player.position(), 500);
    EXPECT_TRUE(player.isAtEnd());
    EXPECT_FALSE(player.isLoaded());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(player.source(), m_sound);
}

// The user's own mpv configuration is not read: one that repeats every file changes nothing.
TEST_F(MediaPlayerTest, UserMpvConfigurationIsIgnored)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("mpv"));
    QFile config(m_dir.filePath(QStringLiteral("mpv/mpv.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("loop-file=inf\n");
    config.close();
    qputenv("MPV_HOME", m_dir.filePath(QStringLiteral("mpv")).toUtf8());
    MediaPlayer player(quiet(MediaVideoOutput::none));
    qunsetenv("MPV_HOME");
    QSignalSpy ended(&player, &AbstractMediaPlayer::endOfFile);

    player.open(m_sound, true);
    EXPECT_TRUE(ended.wait(kWaitMs));
}

TEST_F(MediaPlayerTest, MissingFileReportsAnErrorAndAGoodOpenClearsIt)
{
    MediaPlayer player(quiet(MediaVideoOutput::none));
    QSignalSpy errors(&player, &AbstractMediaPlayer::errorOccurred);
    QSignalSpy loaded(&player, &AbstractMediaPlayer::loaded);
    const QString missing = m_dir.filePath(QStringLiteral("missing.mp4"));

    player.open(missing, true);
    ASSERT_TRUE(errors.wait(kWaitMs));

    const QString message = errors.at(0).at(0).toString();
    EXPECT_TRUE(message.contains(missing)) << message.toStdString();
    EXPECT_EQ(player.errorText(), message);
    EXPECT_FALSE(player.isLoaded());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(loaded.isEmpty());

    player.open(m_sound, false);
    ASSERT_TRUE(loaded.wait(kWaitMs));
    EXPECT_TRUE(player.errorText().isEmpty());
    EXPECT_EQ(errors.count(), 1);
}

TEST_F(MediaPlayerTest, RepeatOneLoopsUntilSwitchedOff)
{
    const QString click = m_dir.filePath(QStringLiteral("click.wav"));
    QFile file(click);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FeedbackSound::synthesizeWav(FeedbackSoundType::click)); // 60 ms
    file.close();
    MediaPlayer player(quiet(MediaVideoOutput::none));
    QSignalSpy loaded(&player, &AbstractMediaPlayer::loaded);
    QSignalSpy ended(&player, &AbstractMediaPlayer::endOfFile);
    player.setRepeatOne(true);

    player.open(click, true);
    ASSERT_TRUE(loaded.wait(kWaitMs));
    QTest::qWait(500); // several rounds of the sound
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_TRUE(player.isPlaying());

    player.setRepeatOne(false);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_FALSE(player.isPlaying());
}

// Video is played in real time, so positions are exact enough to check the controls on.
TEST_F(MediaPlayerTest, PausedOpenSeekPlayPauseEndReplayAndStop)
{
    MediaPlayer player(quiet(MediaVideoOutput::null));
    const QString video = writeVideoFile(m_dir.filePath(QStringLiteral("video.y4m")));
    QSignalSpy loaded(&player, &AbstractMediaPlayer::loaded);
    QSignalSpy ended(&player, &AbstractMediaPlayer::endOfFile);

    player.open(video, false);
    ASSERT_TRUE(loaded.wait(kWaitMs));
    ASSERT_TRUE(waitFor([&] { return player.duration() > 0; }));
    const qint64 duration = player.duration();
    EXPECT_EQ(duration, 1000);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.position(), 0);

    player.seek(500);
    ASSERT_TRUE(waitFor([&] { return player.position() >= 490; }));
    EXPECT_FALSE(player.isPlaying());

    player.play();
    ASSERT_TRUE(waitFor([&] { return player.isPlaying(); }));
    player.pause();
    ASSERT_TRUE(waitFor([&] { return !player.isPlaying(); }));
    EXPECT_TRUE(player.isLoaded());
    EXPECT_TRUE(ended.isEmpty());

    player.play();
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_EQ(player.position(), duration);
    EXPECT_FALSE(player.isPlaying());

    // After the end a seek loads the medium again, paused at that position.
    player.seek(800);
    ASSERT_TRUE(waitFor([&] { return player.isLoaded() && player.position() >= 790; }));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isAtEnd());
    player.play();
    ASSERT_TRUE(ended.wait(kWaitMs));

    // play() after the end starts again from the beginning.
    player.play();
    ASSERT_TRUE(waitFor([&] { return player.isPlaying(); }));
    EXPECT_LT(player.position(), 500);

    player.stop();
    EXPECT_FALSE(player.isLoaded());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.duration(), 0);
    QTest::qWait(150);
    EXPECT_EQ(ended.count(), 2);
    EXPECT_FALSE(player.isLoaded());
}

TEST_F(MediaPlayerTest, RenderedFramesShowTheVideo)
{
    const QString video = writeVideoFile(m_dir.filePath(QStringLiteral("video.y4m")));
    MediaPlayer player(quiet(MediaVideoOutput::render));
    QSignalSpy frames(&player, &AbstractMediaPlayer::frameReady);
    QSignalSpy ended(&player, &AbstractMediaPlayer::endOfFile);

    // Opened paused, the first frame is shown.
    player.open(video, false);
    ASSERT_TRUE(waitFor([&] { return !player.currentFrame().isNull(); }));
    QImage frame = player.currentFrame();
    EXPECT_EQ(frame.size(), QSize(64, 48));
    EXPECT_EQ(frame.format(), QImage::Format_RGB32);
    EXPECT_EQ(qAlpha(frame.pixel(10, 10)), 255);
    // Luma 40 and 200 in video range: (y - 16) * 255 / 219.
    EXPECT_NEAR(qGray(frame.pixel(10, 10)), 28, 3);
    EXPECT_NEAR(qGray(frame.pixel(50, 10)), 214, 3);
    EXPECT_EQ(player.videoTrackCount(), 1);
    EXPECT_EQ(player.videoWidth(), 64);

    player.play();
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_GT(frames.count(), 2);
    // The last frame stays after the end: brighter on the left than the first.
    frame = player.currentFrame();
    ASSERT_FALSE(frame.isNull());
    EXPECT_GT(qGray(frame.pixel(10, 10)), 100);
}

// A generated source: frames of its size with the render output; with the null output the
// video is decoded (tracks and width are reported) but never drawn.
TEST(MediaPlayerVideoTest, VideoOutputs)
{
    for (const MediaVideoOutput output : {MediaVideoOutput::render, MediaVideoOutput::null}) {
        SCOPED_TRACE(int(output));
        const bool drawn = output == MediaVideoOutput::render;
        MediaPlayer player(quiet(output));
        QSignalSpy loaded(&player, &AbstractMediaPlayer::loaded);
        QSignalSpy frames(&player, &AbstractMediaPlayer::frameReady);
        player.open(kVideo, false);
        ASSERT_TRUE(loaded.wait(kWaitMs));
        ASSERT_TRUE(waitFor([&] { return player.videoWidth() == 64; }));
        EXPECT_EQ(player.videoTrackCount(), 1);
        if (drawn) {
            ASSERT_TRUE(waitFor([&] { return !player.currentFrame().isNull(); }));
            EXPECT_EQ(player.currentFrame().size(), QSize(64, 48));
        } else {
            QTest::qWait(200);
            EXPECT_TRUE(frames.isEmpty());
        }
        EXPECT_FALSE(player.isPlaying());
    }
}

// A player without video has nothing to play in a source that is only a picture.
TEST(MediaPlayerVideoTest, VideoOnlySourceFailsWithoutVideo)
{
    MediaPlayer player(quiet(MediaVideoOutput::none));
    QSignalSpy errors(&player, &AbstractMediaPlayer::errorOccurred);
    player.open(kVideo, true);
    ASSERT_TRUE(errors.wait(kWaitMs));
    EXPECT_FALSE(player.isLoaded());
}

TEST(MediaPlayerVideoTest, ReleasedWhilePlayingVideo)
{
    for (int i = 0; i < 3; ++i) {
        auto player = std::make_unique<MediaPlayer>(quiet(MediaVideoOutput::render));
        QSignalSpy frames(player.get(), &AbstractMediaPlayer::frameReady);
        player->open(kVideo, true);
        ASSERT_TRUE(frames.wait(kWaitMs));
        player.reset();
    }
}

TEST(MediaPlayerVideoTest, ReleasedFromItsOwnErrorSignal)
{
    auto player = std::make_unique<MediaPlayer>(quiet(MediaVideoOutput::render));
    QObject::connect(player.get(), &AbstractMediaPlayer::errorOccurred, [&] { player.reset(); });
    player->open(QStringLiteral("/nonexistent/video.mp4"), true);
    EXPECT_TRUE(waitFor([&] { return !player; }));
}

TEST(MediaPlayerShutdownTest, ACoreOpeningAStalledSourceEndsOffTheThreadPool)
{
    // A server that accepts and never answers.
    QTcpServer stalled;
    ASSERT_TRUE(stalled.listen(QHostAddress::LocalHost));
    for (int i = 0; i < 2; ++i) {
        auto player = std::make_unique<MediaPlayer>(quiet(MediaVideoOutput::render));
        player->open(QStringLiteral("http://127.0.0.1:%1/track%2.mp3").arg(stalled.serverPort()).arg(i),
                     true);
        ASSERT_TRUE(stalled.waitForNewConnection(kWaitMs));
        player.reset();
        // The application waits for its thread pool when it ends; a core shutting down
        // must not be among that work.
        EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    }
    EXPECT_TRUE(waitForMediaCoresToEnd(kWaitMs));
}

} // namespace
} // namespace orv
