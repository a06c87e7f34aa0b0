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

    // True when the desktop asks applications for a dark look, as far as known now. The
    // first call asks the desktop without waiting (light until it answers);
    // preferenceChanged follows when the answer differs.
    bool prefersDark();

signals:
    void preferenceChanged(bool dark);

private slots:
    void onPortalSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    DesktopTheme();
    void askPreference();
    void learn(bool dark);

    bool m_asked = false;
    bool m_known = false;
    bool m_dark = false;
};

} // namespace orv
