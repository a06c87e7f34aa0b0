/*
 * Tests FeedbackSound, which synthesizes 16-bit mono PCM WAV bytes at 44100 Hz for each
 * FeedbackSoundType, writes them once into a sound folder with ensureWav, and plays them through
 * one player made by an injectable factory. play() follows the settings source, while preview()
 * plays a given type regardless of it. FeedbackSound keeps static state: a path cache for the run
 * and its player. The fixture therefore calls reset() first, then points the folder, factory and
 * settings at a temporary folder and a recording fake, and restores the defaults afterwards.
 */
#include "core/errors/app_exceptions.h"
#include "core/media/feedback_sound.h"
#include "core/media/media_player.h"
#include "models/settings/app_settings.h"
#include "support/fake_media_player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

using test::FakeMediaPlayerFactory;

// Reads a header field at a byte offset; WAV header fields are little-endian.
quint32 u32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint16 u16(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// Samples start at byte 44, where the canonical header ends; each pair of bytes is a signed 16-bit
// value, and a trailing odd byte is skipped by the at + 1 test. A 5336-byte file gives (5336 - 44)
// / 2 = 2646 samples.
std::vector<int> samples(const QByteArray &wav)
{
    std::vector<int> values;
    for (qsizetype at = 44; at + 1 < wav.size(); at += 2)
        values.push_back(qFromLittleEndian<qint16>(wav.constData() + at));
    return values;
}

// Largest absolute sample, or 0 when there are no samples.
int largest(const std::vector<int> &values)
{
    int peak = 0;
    for (int v : values)
        peak = std::max(peak, std::abs(v));
    return peak;
}

TEST(FeedbackSoundSynthesisTest, ClickMatchesItsKnownBytes)
{
    const QByteArray wav = FeedbackSound::synthesizeWav(FeedbackSoundType::click);
    // 44 header bytes + 2 * 2646 samples = 5336 bytes, i.e. 60 ms at 44100 Hz; the RIFF size is
    // 5336 - 8 = 5328 and the data size is 5292.
    ASSERT_EQ(wav.size(), 5336);
    EXPECT_EQ(u32(wav, 4), 5328u);
    EXPECT_EQ(u32(wav, 40), 5292u);
    const std::vector<int> values = samples(wav);
    ASSERT_EQ(values.size(), 2646u);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ((std::vector<int>{values[1], values[2], values[3], values[4]}),
              (std::vector<int>{1628, 3224, 4754, 6188}));
    // The peak of 11468 serves as the full level in the envelope test below.
    EXPECT_EQ(*std::max_element(values.begin(), values.end()), 11468);
}

// Every sound: the canonical header, its length, a silent first sample and no clamping.
TEST(FeedbackSoundSynthesisTest, EverySoundIsACanonicalMonoPcmWav)
{
    // Sample counts at 44100 Hz: for example, chime has 22050 samples (0.5 s) and tick has 2205
    // (50 ms).
    const std::pair<FeedbackSoundType, quint32> lengths[] = {
        {FeedbackSoundType::click, 2646}, {FeedbackSoundType::pop, 4410},
        {FeedbackSoundType::ding, 18522}, {FeedbackSoundType::tick, 2205},
        {FeedbackSoundType::chime, 22050}, {FeedbackSoundType::whoosh, 7056},
        {FeedbackSoundType::success, 11466},
    };
    for (const auto &[type, n] : lengths) {
        SCOPED_TRACE(enumName(type).toStdString());
        const QByteArray wav = FeedbackSound::synthesizeWav(type);
        ASSERT_EQ(wav.size(), qsizetype(44 + 2 * n));
        EXPECT_EQ(wav.left(4), "RIFF");
        // The RIFF size counts everything after its first 8 bytes: the other 36 header bytes plus
        // the data.
        EXPECT_EQ(u32(wav, 4), 36 + 2 * n);
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u32(wav, 16), 16u);
        EXPECT_EQ(u16(wav, 20), 1); // PCM
        EXPECT_EQ(u16(wav, 22), 1); // mono
        EXPECT_EQ(u32(wav, 24), 44100u);
        // Byte rate is 44100 Hz * 1 channel * 2 bytes = 88200; the block align is 2 and there are
        // 16 bits per sample.
        EXPECT_EQ(u32(wav, 28), 88200u);
        EXPECT_EQ(u16(wav, 32), 2);
        EXPECT_EQ(u16(wav, 34), 16);
        EXPECT_EQ(wav.mid(36, 4), "data");
        EXPECT_EQ(u32(wav, 40), 2 * n);
        const std::vector<int> values = samples(wav);
        EXPECT_EQ(values.front(), 0);
        EXPECT_GT(largest(values), 1000);
        // 32767 is the int16 maximum, so a peak strictly below it shows that no sample was clamped
        // there.
        EXPECT_LT(largest(values), 32767); // never clamped
    }
}

// whoosh and success swell with sin(pi t)^2 over seconds, so they end far below full level;
// success changes its pitch at 0.13 s without a jump.
TEST(FeedbackSoundSynthesisTest, SlowEnvelopesAndTheSeamlessPitchChange)
{
    const std::vector<int> whoosh = samples(FeedbackSound::synthesizeWav(FeedbackSoundType::whoosh));
    const std::vector<int> success = samples(FeedbackSound::synthesizeWav(FeedbackSoundType::success));
    // Peak of the last 200 samples, about 4.5 ms of sound.
    const auto tailPeak = [](const std::vector<int> &values) {
        return largest(std::vector<int>(values.end() - 200, values.end()));
    };
    // Bounds are fractions of the click's peak: whoosh must end in (2523, 2672], and success in
    // (5963, 6101].
    EXPECT_LE(tailPeak(whoosh), std::lround(0.233 * 11468));
    EXPECT_GT(tailPeak(whoosh), std::lround(0.22 * 11468));
    EXPECT_LE(tailPeak(success), std::lround(0.532 * 11468));
    EXPECT_GT(tailPeak(success), std::lround(0.52 * 11468));

    // The absolute difference between neighbouring samples, used as a measure of a jump.
    const auto step = [&](std::size_t i) { return std::abs(success[i] - success[i - 1]); };
    int largestStep = 0; // of the higher tone just after the change
    for (std::size_t i = 5740; i < 6400; ++i)
        largestStep = std::max(largestStep, step(i));
    // 0.13 * 44100 = 5733, so these steps straddle the change; none may exceed the largest step of
    // the steady tone after it.
    for (std::size_t i = 5728; i < 5740; ++i) // 0.13 s is sample 5733
        EXPECT_LE(step(i), largestStep) << i;
}

class FeedbackSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // reset() comes first so that cached paths or a player from an earlier test are not reused
        // with the new folder and factory.
        FeedbackSound::reset();
        FeedbackSound::setSoundFolder(m_dir.path());
        FeedbackSound::setPlayerFactory(m_fakes.factory());
        FeedbackSound::setSettingsSource({});
    }

    void TearDown() override
    {
        FeedbackSound::reset();
        // Empty values bring back the defaults; the cache-folder test relies on this for the
        // folder.
        FeedbackSound::setSoundFolder({});
        FeedbackSound::setPlayerFactory({});
        FeedbackSound::setSettingsSource({});
    }

    void useSettings(bool enabled, FeedbackSoundType sound)
    {
        AppSettings settings;
        settings.touchFeedbackEnabled = enabled;
        settings.touchFeedbackSound = sound;
        // The lambda holds a copy of settings, so every call returns a new shared pointer to the
        // same values.
        FeedbackSound::setSettingsSource([settings] { return std::make_shared<const AppSettings>(settings); });
    }

    QString pathOf(const QString &name) const { return m_dir.filePath(name); }

    // A sound folder below a plain file, which no one can create.
    void useUnmakeableFolder()
    {
        QFile file(pathOf(QStringLiteral("file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // A path below a plain file cannot be created as a directory, so the folder cannot be
        // made.
        FeedbackSound::setSoundFolder(file.fileName() + QStringLiteral("/sounds"));
    }

    QTemporaryDir m_dir;
    // Records every player the factory creates (created) and the options it was given (options).
    FakeMediaPlayerFactory m_fakes;
};

TEST_F(FeedbackSoundTest, EnsureWavWritesOnceAndRewritesADamagedFile)
{
    const QString path = FeedbackSound::ensureWav(FeedbackSoundType::ding);
    EXPECT_EQ(path, pathOf(QStringLiteral("feedback_ding.wav")));
    const QByteArray expected = FeedbackSound::synthesizeWav(FeedbackSoundType::ding);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    file.close();

    // A file of the right size is used as it is.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwriting 4 bytes keeps the size unchanged, so the file is kept as is.
    file.write("XXXX");
    file.close();
    FeedbackSound::ensureWav(FeedbackSoundType::ding);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("XXXX"));
    file.close();

    // A truncated one is written again.
    ASSERT_TRUE(file.resize(100));
    EXPECT_EQ(FeedbackSound::ensureWav(FeedbackSoundType::ding), path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    file.close();
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"feedback_ding.wav"});
}

TEST_F(FeedbackSoundTest, APlantedLinkIsReplacedNotFollowed)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    QFile victimFile(victim);
    ASSERT_TRUE(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("keep me");
    victimFile.close();
    const QString path = pathOf(QStringLiteral("feedback_click.wav"));
    // The expected path is a symlink pointing at a file outside the sound folder.
    ASSERT_TRUE(QFile::link(victim, path));

    EXPECT_EQ(FeedbackSound::ensureWav(FeedbackSoundType::click), path);

    // The link itself is replaced by a real 5336-byte click file, and the file it pointed to keeps
    // its content.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(QFileInfo(path).size(), 5336);
    ASSERT_TRUE(victimFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(victimFile.readAll(), "keep me");
}

TEST_F(FeedbackSoundTest, FilesLiveInTheUsersCacheFolderByDefault)
{
    // Test mode makes writableLocation return a test-only cache folder; the empty folder setting
    // selects that location.
    QStandardPaths::setTestModeEnabled(true);
    FeedbackSound::setSoundFolder({});
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = FeedbackSound::ensureWav(FeedbackSoundType::tick);
    QFile::remove(path);
    QStandardPaths::setTestModeEnabled(false);

    EXPECT_EQ(path, QDir(cache).filePath(QStringLiteral("feedback_tick.wav")));
    // The default folder is not below the system temporary folder.
    EXPECT_FALSE(path.startsWith(QDir::tempPath() + QLatin1Char('/')));
}

TEST_F(FeedbackSoundTest, EnsureWavFailsWhenTheFolderCannotBeMade)
{
    useUnmakeableFolder();
    EXPECT_THROW(FeedbackSound::ensureWav(FeedbackSoundType::pop), FileOperationException);
}

TEST_F(FeedbackSoundTest, PlayFollowsTheSettingsAndPreviewIgnoresThem)
{
    useSettings(false, FeedbackSoundType::chime);
    FeedbackSound::play();
    // With feedback disabled, play() does not even create the player.
    EXPECT_TRUE(m_fakes.created->isEmpty()); // no player, no call

    FeedbackSound::preview(FeedbackSoundType::ding);
    ASSERT_EQ(m_fakes.created->size(), 1);
    const auto *player = m_fakes.created->front();
    EXPECT_EQ(player->calls,
              QStringList{QStringLiteral("open %1 play").arg(pathOf("feedback_ding.wav"))});
    const MediaPlayerOptions options = m_fakes.options->front();
    EXPECT_EQ(options.video, MediaVideoOutput::none);
    // The player is created without video and in low-latency mode.
    EXPECT_TRUE(options.lowLatency);

    useSettings(true, FeedbackSoundType::chime);
    FeedbackSound::play();
    // play() opens the chime on the same player that preview() created.
    EXPECT_EQ(m_fakes.created->size(), 1); // one shared player
    EXPECT_EQ(player->calls.last(), QStringLiteral("open %1 play").arg(pathOf("feedback_chime.wav")));
}

TEST_F(FeedbackSoundTest, DefaultSettingsPlayTheClick)
{
    FeedbackSound::play();
    ASSERT_EQ(m_fakes.created->size(), 1);
    EXPECT_EQ(m_fakes.created->front()->calls,
              QStringList{QStringLiteral("open %1 play").arg(pathOf("feedback_click.wav"))});
}

// The path is remembered for the run: a file deleted meanwhile is not written again.
TEST_F(FeedbackSoundTest, PathsAreCachedForTheRun)
{
    FeedbackSound::preview(FeedbackSoundType::ding);
    ASSERT_TRUE(QFile::remove(pathOf("feedback_ding.wav")));
    // The cached path is used without checking the file, so the second preview opens the deleted
    // file on the same player and writes nothing.
    FeedbackSound::preview(FeedbackSoundType::ding);
    EXPECT_FALSE(QFile::exists(pathOf("feedback_ding.wav")));
    EXPECT_EQ(m_fakes.created->front()->calls.size(), 2);

    // reset() drops the cache, so the next preview writes the file again.
    FeedbackSound::reset(); // a new run
    FeedbackSound::preview(FeedbackSoundType::ding);
    EXPECT_TRUE(QFile::exists(pathOf("feedback_ding.wav")));
}

TEST_F(FeedbackSoundTest, PreviewSwallowsFailures)
{
    useUnmakeableFolder();

    EXPECT_NO_THROW(FeedbackSound::preview(FeedbackSoundType::pop));
    ASSERT_EQ(m_fakes.created->size(), 1);
    // The player exists but nothing was opened, because writing the file failed.
    EXPECT_TRUE(m_fakes.created->front()->calls.isEmpty());

    FeedbackSound::setPlayerFactory([](const MediaPlayerOptions &) -> std::unique_ptr<AbstractMediaPlayer> {
        throw std::runtime_error("no player");
    });
    // reset() drops the existing player, so play() must use the throwing factory, and that failure
    // is swallowed as well.
    FeedbackSound::reset();
    EXPECT_NO_THROW(FeedbackSound::play());
}

// The written file is a sound the real player decodes and plays to its end.
TEST_F(FeedbackSoundTest, RealPlayerPlaysTheWrittenSound)
{
    MediaPlayer *real = nullptr;
    FeedbackSound::setPlayerFactory([&real](const MediaPlayerOptions &options) {
        MediaPlayerOptions quiet = options;
        // nullAudio lets the real player decode and run without sending sound to a device; the raw
        // pointer is kept so that its signals can be spied on.
        quiet.nullAudio = true;
        auto player = std::make_unique<MediaPlayer>(quiet);
        real = player.get();
        return std::unique_ptr<AbstractMediaPlayer>(std::move(player));
    });
    FeedbackSound::preview(FeedbackSoundType::click);
    ASSERT_NE(real, nullptr);
    QSignalSpy ended(real, &AbstractMediaPlayer::endOfFile);
    QSignalSpy errors(real, &AbstractMediaPlayer::errorOccurred);
    // Waits up to 5 s for the click to reach its end.
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_TRUE(errors.isEmpty());
    // The duration of a 60 ms sound may be reported after its end, so it is not checked here.
}

} // namespace
} // namespace orv
