#include "core/ui/desktop_theme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QSettings>

namespace orv {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
constexpr int kPortalTimeoutMs = 2000;

// The portal's values: 0 no preference, 1 dark, 2 light. Read() wraps the value in one
// more variant than the change signal does.
bool isDarkScheme(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt() == 1;
}

} // namespace

DesktopTheme &DesktopTheme::instance()
{
    // Owned by the application object; made again should that be replaced.
    static QPointer<DesktopTheme> watcher;
    if (!watcher)
        watcher = new DesktopTheme;
    return *watcher;
}

DesktopTheme::DesktopTheme() : QObject(QCoreApplication::instance())
{
#ifndef Q_OS_WIN
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"),
                    this, SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
#endif
}

bool DesktopTheme::prefersDark()
{
    if (!m_known && !m_asked) {
        m_asked = true;
        askPreference();
    }
    return m_dark;
}

void DesktopTheme::askPreference()
{
#ifdef Q_OS_WIN
    QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    learn(personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0);
#else
    // Asked without waiting: the portal may take its time (or never answer) and the first
    // frame must not wait for it. Until the answer the preference counts as light.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface,
                                                       QStringLiteral("Read"));
    call << kAppearance << kColorScheme;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kPortalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // A change announced meanwhile is newer than this answer.
        if (m_known || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        learn(isDarkScheme(reply.arguments().first()));
    });
#endif
}

void DesktopTheme::learn(bool dark)
{
    const bool changed = dark != m_dark;
    m_dark = dark;
    m_known = true;
    if (changed)
        emit preferenceChanged(dark);
}

void DesktopTheme::onPortalSettingChanged(const QString &group, const QString &key,
                                          const QDBusVariant &value)
{
    if (group != kAppearance || key != kColorScheme)
        return;
    learn(isDarkScheme(value.variant()));
}

} // namespace orv
