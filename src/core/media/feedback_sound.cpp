/*
 * Synthesises short tones as 16-bit mono PCM WAV files, keeps them on disk and plays them through
 * one player shared for the whole run and created on first use. preview() builds that player
 * lazily, through the injected factory or createMediaPlayer, looks up the file path of the sound
 * in a map, calling ensureWav only the first time for each type, and opens it with play set.
 * ensureWav rewrites a file only when it is not a regular file of the exact expected size, writing
 * a temporary file and renaming it into place. All state lives in one static SharedState that the
 * setters and reset() change.
 */
#include "core/media/feedback_sound.h"

#include "core/errors/app_exceptions.h"
#include "models/settings/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>

namespace orv {

namespace {

constexpr int kSampleRate = 44100;
// The RIFF header, the 16-byte fmt chunk with its header, and the data chunk header: 12 + 24 + 8
// bytes.
constexpr int kHeaderSize = 44;
// 35% of full 16-bit scale, so a sum of partials up to 1.7 (chime at t = 0) still peaks below
// 32767.
constexpr double kGain = 0.35 * 32767;
constexpr double kTwoPi = 2 * std::numbers::pi;

struct SharedState
{
    std::unique_ptr<AbstractMediaPlayer> player;
    std::map<FeedbackSoundType, QString> wavPaths;
    FeedbackSound::SettingsSource settings;
    MediaPlayerFactory factory;
    QString folder;
    bool cleanupRegistered = false;
};

SharedState &shared()
{
    static SharedState state;
    return state;
}

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

double durationOf(FeedbackSoundType type)
{
    switch (type) {
    case FeedbackSoundType::click: return 0.06;
    case FeedbackSoundType::pop: return 0.1;
    case FeedbackSoundType::ding: return 0.42;
    case FeedbackSoundType::tick: return 0.05;
    case FeedbackSoundType::chime: return 0.5;
    case FeedbackSoundType::whoosh: return 0.16;
    case FeedbackSoundType::success: return 0.26;
    }
    // Reached only for a value outside the listed enumerators.
    return 0.06;
}

// The tone of each sound at t seconds, before the gain.
double tone(FeedbackSoundType type, double t)
{
    using std::exp;
    using std::sin;
    const double pi = std::numbers::pi;
    switch (type) {
    case FeedbackSoundType::click: {
        // Full level for 12 ms, then a linear fade that reaches zero at 60 ms, the click's
        // duration.
        const double a = t < 0.012 ? 1.0 : clamp01(1 - (t - 0.012) / 0.048);
        return a * sin(kTwoPi * 1000 * t);
    }
    case FeedbackSoundType::pop: {
        const double a = clamp01(1 - t / 0.1);
        // The pitch is the phase's slope, 480 - 2200t Hz: 480 Hz at the start, 260 Hz at 0.1 s.
        return a * a * sin(kTwoPi * (480 * t - 1100 * t * t)); // falls in pitch
    }
    case FeedbackSoundType::ding:
        return exp(-9 * t) * (sin(kTwoPi * 1568 * t) + 0.35 * sin(kTwoPi * 3136 * t));
    case FeedbackSoundType::tick: {
        const double a = t < 0.008 ? 1.0 : clamp01(1 - (t - 0.008) / 0.042);
        return a * sin(kTwoPi * 2200 * t);
    }
    case FeedbackSoundType::chime:
        return exp(-7 * t)
               * (sin(kTwoPi * 1046.5 * t) + 0.45 * sin(kTwoPi * 1318.5 * t)
                  + 0.25 * sin(kTwoPi * 1568 * t));
    case FeedbackSoundType::whoosh: {
        const double a = clamp01(sin(pi * t));
        // The pitch is 300 + 1000t Hz, rising from 300 Hz to 460 Hz by the end at 0.16 s.
        return a * a * sin(kTwoPi * (300 * t + 500 * t * t)); // rises in pitch
    }
    case FeedbackSoundType::success: {
        const double a = clamp01(sin(pi * t));
        // The second tone continues the first one's phase: 880 Hz makes 114.4 cycles by 0.13 s.
        const double s = t < 0.13 ? sin(kTwoPi * 880 * t)
                                  : sin(kTwoPi * ((t - 0.13) * 1174.66 + 114.4));
        return a * a * s;
    }
    }
    return 0;
}

qint64 sampleCount(FeedbackSoundType type)
{
    // A click lasts 0.06 s × 44100 = 2646 samples; rounding keeps a product like 2645.9999 from
    // losing a sample.
    return std::llround(durationOf(type) * kSampleRate);
}

void putText(char *at, const char (&text)[5])
{
    // Four characters only: the literal's terminating nul is not written into the header.
    std::copy(text, text + 4, at);
}

std::filesystem::path toFsPath(const QString &path)
{
    // Goes through UTF-16, so the path keeps non-ASCII characters without a local 8-bit encoding.
    return std::filesystem::path(path.toStdU16String());
}

QString soundFolder()
{
    const QString &folder = shared().folder;
    // An empty override falls back to the cache location, which may itself be empty; ensureWav
    // throws in that case.
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                            : folder;
}

// A regular file of the expected size is taken as written by us; anything else (missing,
// truncated, a link planted in its place) is replaced.
bool isIntact(const QString &path, qint64 size)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && info.size() == size;
}

// Writes a new file beside the target (created exclusively) and renames it over the target:
// a reader never sees a partial file and no link at the target is followed.
void writeAtomically(const QString &path, const QByteArray &bytes)
{
    // QTemporaryFile replaces XXXXXX with a unique name in the same folder, so the rename stays
    // within one file system.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        throw FileOperationException(QStringLiteral("提示音文件写入失败：") + path);
    // Closed before renaming, since an open handle can stop the rename on Windows.
    temp.close();
    std::error_code error;
    std::filesystem::rename(toFsPath(temp.fileName()), toFsPath(path), error);
    if (error)
        throw FileOperationException(QStringLiteral("提示音文件写入失败：") + path);
    // Reached only after a successful rename; on each throw above autoremove is still on and the
    // temporary file is removed when temp goes.
    temp.setAutoRemove(false);
}

SettingsPtr currentSettings()
{
    const auto &source = shared().settings;
    return settingsOrDefaults(source ? source() : nullptr);
}

} // namespace

void FeedbackSound::play()
{
    try {
        // Read again on each call, so a changed setting takes effect on the next sound.
        const SettingsPtr settings = currentSettings();
        if (settings->touchFeedbackEnabled)
            preview(settings->touchFeedbackSound);
    } catch (...) {
        // A sound never stands in the way of the action that asked for it.
    }
}

void FeedbackSound::preview(FeedbackSoundType type)
{
    try {
        SharedState &state = shared();
        if (!state.player) {
            // Audio only, to a real device unless the environment forces null audio, with the
            // short buffer and a device kept open between sounds.
            const MediaPlayerOptions options{MediaVideoOutput::none, false, true};
            state.player = state.factory ? state.factory(options) : createMediaPlayer(options);
            // The post routine is added once per run, though reset() can drop the player and a
            // later preview build another.
            if (!state.cleanupRegistered) {
                // The player must go while the application object still exists.
                qAddPostRoutine(&FeedbackSound::reset);
                state.cleanupRegistered = true;
            }
        }
        // A factory may return null; nothing plays then, and the next call asks the factory again.
        if (!state.player)
            return;
        auto path = state.wavPaths.find(type);
        if (path == state.wavPaths.end())
            path = state.wavPaths.emplace(type, ensureWav(type)).first;
        // Opening replaces a sound that is still playing.
        state.player->open(path->second, true);
    } catch (...) {
        // Swallowed on purpose: no message and no log line.
    }
}

QString FeedbackSound::ensureWav(FeedbackSoundType type)
{
    const QString folder = soundFolder();
    if (folder.isEmpty())
        throw FileOperationException(QStringLiteral("提示音目录不可用"));
    if (!QDir().mkpath(folder))
        throw FileOperationException(QStringLiteral("无法创建提示音目录：") + folder);
    const QString path =
        QDir(folder).filePath(QStringLiteral("feedback_") + enumName(type) + QStringLiteral(".wav"));
    // For a click the expected size is 44 + 2 × 2646 = 5336 bytes.
    if (!isIntact(path, kHeaderSize + 2 * sampleCount(type)))
        writeAtomically(path, synthesizeWav(type));
    return path;
}

QByteArray FeedbackSound::synthesizeWav(FeedbackSoundType type)
{
    const qint64 n = sampleCount(type);
    // Zero-filled, so only the header fields and the samples need writing.
    QByteArray bytes(kHeaderSize + 2 * n, '\0');
    char *data = bytes.data();
    putText(data, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the samples.
    qToLittleEndian<quint32>(quint32(36 + 2 * n), data + 4);
    putText(data + 8, "WAVE");
    putText(data + 12, "fmt ");
    qToLittleEndian<quint32>(16, data + 16);
    qToLittleEndian<quint16>(1, data + 20); // PCM
    qToLittleEndian<quint16>(1, data + 22); // mono
    qToLittleEndian<quint32>(kSampleRate, data + 24);
    // Byte rate: 44100 samples × 2 bytes for one 16-bit channel; the next two fields are the block
    // size of 2 bytes and 16 bits per sample.
    qToLittleEndian<quint32>(kSampleRate * 2, data + 28);
    qToLittleEndian<quint16>(2, data + 32);
    qToLittleEndian<quint16>(16, data + 34);
    putText(data + 36, "data");
    qToLittleEndian<quint32>(quint32(2 * n), data + 40);
    for (qint64 i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        const double v = std::round(tone(type, t) * kGain); // halves away from zero
        // The clamp keeps the cast in range should a tone's value ever exceed 1.
        const auto sample = qint16(std::clamp(v, -32768.0, 32767.0));
        qToLittleEndian<qint16>(sample, data + kHeaderSize + 2 * i);
    }
    return bytes;
}

void FeedbackSound::setSettingsSource(SettingsSource source)
{
    shared().settings = std::move(source);
}

void FeedbackSound::setPlayerFactory(MediaPlayerFactory factory)
{
    shared().factory = std::move(factory);
}

void FeedbackSound::setSoundFolder(const QString &folder)
{
    shared().folder = folder;
}

void FeedbackSound::reset()
{
    // Also run at application exit through qAddPostRoutine; the folder, factory and settings
    // source are kept.
    SharedState &state = shared();
    state.player.reset();
    state.wavPaths.clear();
}

} // namespace orv
