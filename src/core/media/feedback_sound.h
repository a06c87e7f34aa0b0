#pragma once

#include "models/enums/model_enums.h"
#include "core/media/abstract_media_player.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace orv {

struct AppSettings;
using SettingsPtr = std::shared_ptr<const AppSettings>;

// The short synthesised sounds played when a visitor triggers a button action. There are no
// instances: one player and the paths of the written files are shared for the whole run.
// The sounds are written once as WAV files into the user's cache folder and played from there.
class FeedbackSound
{
public:
    FeedbackSound() = delete;

    // Plays the configured sound when touch feedback is on in the current settings. Returns
    // at once; the action that asked for it does not wait.
    static void play();
    // Plays the sound once, whatever the settings. Never fails: every failure is swallowed.
    static void preview(FeedbackSoundType type);
    // The path of the sound's file, written first when it is missing or not the synthesised
    // size. Throws FileOperationException when it cannot be written.
    static QString ensureWav(FeedbackSoundType type);
    // The bytes of the sound's WAV file: 44100 Hz, mono, 16-bit PCM.
    static QByteArray synthesizeWav(FeedbackSoundType type);

    // Start-up passes the settings in force (the program's, else the global ones); without a
    // source, or when it gives null, the built-in defaults apply.
    using SettingsSource = std::function<SettingsPtr()>;
    static void setSettingsSource(SettingsSource source);
    // Tests replace the player and the folder; an empty factory or folder restores the default.
    static void setPlayerFactory(MediaPlayerFactory factory);
    static void setSoundFolder(const QString &folder);
    // Releases the shared player and forgets the file paths.
    static void reset();
};

} // namespace orv
