#include "core/services/settings_service.h"

#include "core/debug_print.h"
#include "core/errors/app_exceptions.h"
#include "core/services/file_service.h"
#include "core/services/json_service.h"
#include "core/services/storage_service.h"
#include "core/utils/corrupted_file_name.h"

#include <QCryptographicHash>
#include <QFile>
#include <QThread>

namespace orv {

namespace {

struct SettingsFileContent
{
    bool exists = false;
    std::optional<AppSettings> settings; // none when missing or unusable
    QString problem;                     // why an existing file cannot be used
};

bool readsAsBytes(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    in.readAll();
    return in.error() == QFileDevice::NoError;
}

// What the file holds. Throws FileOperationException only when it cannot be read at all;
// bytes that are not UTF-8 count as content that cannot be used.
SettingsFileContent readSettingsFile(const QString &file)
{
    std::optional<QString> text;
    try {
        text = FileService::readUtf8IfExists(file);
    } catch (const FileOperationException &) {
        if (!readsAsBytes(file))
            throw;
        return {true, std::nullopt, QStringLiteral("不是有效的 UTF-8 文本")};
    }
    if (!text)
        return {};
    try {
        return {true, AppSettings::fromJson(JsonService::decodeMap(*text)), {}};
    } catch (const std::exception &e) {
        return {true, std::nullopt, describeException(e)};
    }
}

// The SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray fileDigest(const QString &file)
{
    QFile in(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!in.open(QIODevice::ReadOnly) || !hash.addData(&in))
        return {};
    return hash.result();
}

} // namespace

SettingsService::SettingsService(StorageService &storage, Clock clock, QObject *parent)
    : QObject(parent), m_storage(storage), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = &Timestamp::nowUtc;
}

QString SettingsService::settingsFile() const
{
    const std::optional<QString> root = m_storage.root();
    if (!root)
        throw StorageNotInitializedException();
    return *root + QStringLiteral("/settings.json");
}

SettingsPtr SettingsService::settings() const
{
    std::lock_guard lock(m_valueMutex);
    return m_settings;
}

SettingsPtr SettingsService::effectiveSettings() const
{
    return settingsOrDefaults(settings());
}

void SettingsService::initialize()
{
    const QString file = settingsFile();
    std::lock_guard lock(m_saveMutex);
    SettingsFileContent content = readSettingsFile(file);
    if (content.exists && !content.settings) {
        debugPrint(QStringLiteral("设置文件无法使用，已改用默认设置：") + file
                   + QStringLiteral("（") + content.problem + QStringLiteral("）"));
        m_fileState = FileState::unusable;
    } else {
        m_fileState = FileState::usable;
    }
    publish(std::make_shared<const AppSettings>(content.settings.value_or(AppSettings{})));
}

void SettingsService::save(const AppSettings &settings)
{
    std::lock_guard lock(m_saveMutex);
    saveLocked(settings);
}

AppSettings SettingsService::update(const Change &change)
{
    std::lock_guard lock(m_saveMutex);
    AppSettings next = change(*effectiveSettings());
    saveLocked(next);
    return next;
}

void SettingsService::saveLocked(const AppSettings &settings)
{
    const QString file = settingsFile();
    const QByteArray text = QByteArray::fromStdString(JsonService::encodeCompact(settings.toJson()));
    if (m_fileState != FileState::usable)
        setAsideUnusableFile(file);
    FileService::writeUtf8Atomically(file, text);
    m_fileState = FileState::usable;
    publish(std::make_shared<const AppSettings>(settings));
}

void SettingsService::setAsideUnusableFile(const QString &file)
{
    // Checked again now: the file may have changed since it was read, and a service that
    // never read it must not overwrite what it has not seen.
    const SettingsFileContent content = readSettingsFile(file);
    if (!content.exists || content.settings)
        return;
    const QByteArray digest = fileDigest(file);
    if (!digest.isEmpty() && digest == m_setAsideDigest)
        return;
    const QString target = corruptedFileName(file, m_clock());
    FileService::copyFileAtomically(target, file);
    m_setAsideDigest = digest;
    debugPrint(QStringLiteral("无法使用的设置文件已另存为：") + target);
}

void SettingsService::publish(SettingsPtr settings)
{
    {
        std::lock_guard lock(m_valueMutex);
        m_settings = settings;
    }
    if (QThread::currentThread() == thread()) {
        emit settingsChanged(std::move(settings));
        return;
    }
    // Published by a worker (start-up reads the file off the UI thread): observers hear of
    // it on the service's own thread, with the value current by then.
    QMetaObject::invokeMethod(
        this, [this] { emit settingsChanged(this->settings()); }, Qt::QueuedConnection);
}

} // namespace orv
