#pragma once

#include <QObject>

class QDBusVariant;

namespace orv {

// The desktop's light or dark preference, behind one function. Linux: the freedesktop
// settings portal's "color-scheme" (no portal counts as light); Windows: the personalisation
// value AppsUseLightTheme. The watcher announces changes where the desktop reports them.
class DesktopTheme : public QObject
{
    Q_OBJECT
public:
    // The one process-wide watcher, created on first use.
    static DesktopTheme &instance();

    // True when the desktop asks applications for a dark look.
    bool prefersDark();

signals:
    void preferenceChanged(bool dark);

private slots:
    void onPortalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    DesktopTheme();
    static bool readPreference();

    bool m_known = false;
    bool m_dark = false;
};

} // namespace orv
