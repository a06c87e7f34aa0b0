#include "app/app_route.h"
#include "app/orvanta_application.h"
#include "core/ui/desktop_theme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The desktop settings portal, answering "color-scheme" with dark (1), wrapped in one more
// variant than the change signal uses, as the real portal does. It lives on a connection of
// its own, served by this thread's event loop: a caller that blocks this thread waiting for
// it gets no answer until its time-out.
class FakeSettingsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    int reads = 0;

public slots:
    QDBusVariant Read(const QString &group, const QString &key)
    {
        ++reads;
        const uint value = group == "org.freedesktop.appearance" && key == "color-scheme" ? 1 : 0;
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }
};

// A private session bus for this process, started before anything connects to one.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            return;
        m_daemon.start(daemon, {"--session", "--nofork", "--print-address=1"});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return;
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    ~PrivateSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    QString address;

private:
    QProcess m_daemon;
};

TEST(DesktopThemeTest, TheFirstFrameDoesNotWaitForThePortalAndItsAnswerRethemes)
{
    PrivateSessionBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a session bus";
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        GTEST_SKIP() << "this process connected to another session bus earlier";

    FakeSettingsPortal portal;
    QDBusConnection portalConnection = QDBusConnection::connectToBus(bus.address, "fake-portal");
    ASSERT_TRUE(portalConnection.isConnected());
    ASSERT_TRUE(portalConnection.registerService("org.freedesktop.portal.Desktop"));
    ASSERT_TRUE(portalConnection.registerObject("/org/freedesktop/portal/desktop", &portal,
                                                QDBusConnection::ExportAllSlots));

    {
        // The root view as start-up makes it (routes of plain pages), in mode system.
        OrvantaApplication::Options options;
        options.routes = {AppRoute{"/presentation", [](RouteBinding *) { return new QLabel; }, {}}};
        OrvantaApplication app(std::move(options));
        QSignalSpy changed(&DesktopTheme::instance(), &DesktopTheme::preferenceChanged);
        app.setThemeMode(ThemeMode::system);
        // Asked without waiting (a blocking call would time out here, the portal being
        // served by this very thread): light until the answer is in.
        EXPECT_FALSE(app.isDarkTheme());

        ASSERT_TRUE(changed.wait(5000));
        EXPECT_EQ(changed.first().first().toBool(), true);
        EXPECT_EQ(portal.reads, 1);
        EXPECT_TRUE(app.isDarkTheme());
    }
    QDBusConnection::disconnectFromBus("fake-portal");
}

} // namespace

#include "desktop_theme_test.moc"
