#pragma once

#include "models/settings/app_settings.h"
#include "models/timestamp.h"

#include <QObject>

#include <functional>
#include <mutex>

namespace orv {

class StorageService;

// Owns settings.json of the storage root: reads it once at start-up, writes it on every
// change and publishes the global settings. Saves run one at a time, each writing the file
// and then publishing, so the published value is always the one last written.
class SettingsService : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<Timestamp()>;
    using Change = std::function<AppSettings(const AppSettings &current)>;

    // The clock stamps the name of a damaged file set aside; default the system clock.
    explicit SettingsService(StorageService &storage, Clock clock = {}, QObject *parent = nullptr);

    // <root>/settings.json; StorageNotInitializedException before the root is set.
    QString settingsFile() const;

    // Null until initialize has run, then the settings read (or the defaults), then the
    // last saved settings.
    SettingsPtr settings() const;
    // settings(), or the built-in defaults while none are published.
    SettingsPtr effectiveSettings() const;

    // Reads the file and publishes what it holds. A missing file gives the defaults and is
    // not created; a file that cannot be used (not UTF-8, not JSON, not an object, refused
    // by the reader) gives the defaults too and stays untouched until the next save, which
    // first copies it aside. Throws StorageNotInitializedException, or
    // FileOperationException "读取文件失败：<path>" when the file cannot be read at all.
    void initialize();

    // Writes the settings (compact JSON, atomically), then publishes them. Throws
    // StorageNotInitializedException or FileOperationException ("原子写入失败：<path>", or
    // "复制文件失败：<path>" when a damaged file could not be set aside); the published
    // value then stays as it was.
    void save(const AppSettings &settings);
    // Applies the change to the effective settings and saves the result, as one step with
    // respect to other saves, so that no concurrent change is lost. Returns what was saved.
    AppSettings update(const Change &change);

signals:
    // Emitted on the service's thread; a value published by another thread is announced
    // there on a later turn of its event loop.
    void settingsChanged(orv::SettingsPtr settings);

private:
    enum class FileState { unknown, usable, unusable };

    void saveLocked(const AppSettings &settings);
    void setAsideUnusableFile(const QString &file);
    void publish(SettingsPtr settings);

    StorageService &m_storage;
    Clock m_clock;
    // Serialises saves; recursive so that an observer of settingsChanged may save again.
    std::recursive_mutex m_saveMutex;
    mutable std::mutex m_valueMutex;
    SettingsPtr m_settings;
    FileState m_fileState = FileState::unknown;
    // The digest of the damaged bytes last copied aside: while the file still holds them,
    // a save that fails again does not copy them once more.
    QByteArray m_setAsideDigest;
};

} // namespace orv
