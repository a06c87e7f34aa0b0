/*
 * Checks the hostlink plugin, which answers method calls for launch at startup and scheduled
 * shutdown through a channel messenger. Each fixture test registers the plugin with a fake process
 * runner that records requested starts. It also points XDG_CONFIG_HOME and HOME into a temporary
 * folder, so autostart entries land there. Calls go through a client MethodChannel and are
 * answered before invokeMethod returns. Free tests cover the desktop entry text, the argument
 * readers and the system process runner directly.
 */
#include "hostlink_arguments.h"
#include "hostlink_plugin.h"
#include "launch_at_startup.h"
#include "process_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace orv;
using namespace orv::hostlink;

namespace {

// Records each program and argument list instead of starting anything and returns the preset
// result. Tests can then check what would have run, or make a start fail.
struct FakeProcessRunner : ProcessRunner
{
    struct Start
    {
        QString program;
        QStringList arguments;
    };
    QList<Start> starts;
    ProcessStartResult result{true, 0};

    ProcessStartResult startDetached(const QString &program, const QStringList &arguments) override
    {
        starts.append({program, arguments});
        return result;
    }
};

// Sets an environment variable for the fixture's life.
class ScopedEnv
{
public:
    // Notes whether the variable was set, and its old value, before overwriting it, so the
    // destructor can restore it or unset it. Only the name pointer is kept, so the name must
    // outlive the object, as string literals do.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

class Hostlink : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the environment already points at the temporary
    // folder when the plugin is registered. Ownership of the runner passes to
    // registerWithMessenger, and m_runner keeps a non-owning pointer for reading the recorded
    // starts.
    Hostlink()
    {
        auto runner = std::make_unique<FakeProcessRunner>();
        m_runner = runner.get();
        HostlinkPlugin::registerWithMessenger(m_messenger, std::move(runner));
    }

    // Relies on the reply arriving during invokeMethod. If none comes, the check fails and a "no
    // reply" error is returned so the caller's own checks still run.
    MethodReply call(const QString &method, const QVariant &arguments = {})
    {
        std::optional<MethodReply> reply;
        m_client.invokeMethod(method, arguments, [&](const MethodReply &r) { reply = r; });
        EXPECT_TRUE(reply.has_value()) << method.toStdString();
        return reply.value_or(MethodReply::error(QStringLiteral("no reply")));
    }

    QString entryPath(const QString &name = QStringLiteral("orvanta")) const
    {
        return m_root.filePath(QStringLiteral("autostart/") + name + QStringLiteral(".desktop"));
    }

    // Declaration order matters: the temporary folder must exist before the ScopedEnv members read
    // its path. Destruction in reverse order restores the environment before the folder is
    // removed.
    QTemporaryDir m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_root.path().toUtf8()};
    ScopedEnv m_home{"HOME", m_root.filePath(QStringLiteral("home")).toUtf8()};
    ChannelMessenger m_messenger;
    MethodChannel m_client{QStringLiteral("hostlink"), &m_messenger};
    FakeProcessRunner *m_runner = nullptr;
};

// Returns a marker text instead of failing when the file cannot be opened, so comparisons against
// a missing entry still report clearly.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

// The default path contains a space, so the quoting of Exec is exercised.
QVariantMap launchArgs(QVariant enabled, const QString &path = QStringLiteral("/opt/a b/orvanta"))
{
    return {{QStringLiteral("enabled"), enabled},
            {QStringLiteral("appName"), QStringLiteral("orvanta")},
            {QStringLiteral("appPath"), path}};
}

TEST_F(Hostlink, ArgumentsMustBeAMapAndUnknownMethodsAreNotImplemented)
{
    // A QVariantHash is refused like the other kinds, so only a QVariantMap counts as a map.
    // Refused calls start no process and create no autostart folder.
    const QList<QVariant> notMaps = {QVariantList{1, 2}, QVariant(), QVariant(QStringLiteral("x")),
                                     QVariant(true),
                                     QVariant(QVariantHash{{QStringLiteral("enabled"), true}})};
    for (const QString method : {QStringLiteral("setLaunchAtStartup"),
                                 QStringLiteral("scheduleShutdown")}) {
        for (const QVariant &arguments : notMaps) {
            const MethodReply reply = call(method, arguments);
            EXPECT_TRUE(reply.isError()) << method.toStdString();
            EXPECT_EQ(reply.errorCode(), "invalid_arguments");
            EXPECT_EQ(reply.errorMessage(), "arguments must be a map");
        }
    }
    EXPECT_TRUE(m_runner->starts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("autostart"))));

    // initializeCom ignores its arguments and has nothing to do here.
    EXPECT_TRUE(call(QStringLiteral("initializeCom"), QVariantList{1}).isSuccess());
    EXPECT_TRUE(call(QStringLiteral("initializeCom")).isSuccess());

    // Method names match exactly, so a case variant, an unknown name or an empty name gets a
    // not-implemented reply.
    for (const QString method : {QStringLiteral("InitializeCom"), QStringLiteral("setlaunchatstartup"),
                                 QStringLiteral("reboot"), QString()})
        EXPECT_TRUE(call(method, QVariantMap{}).isNotImplemented()) << method.toStdString();
}

TEST_F(Hostlink, LaunchAtStartupWritesAndRemovesTheAutostartEntry)
{
    // Exec holds the path in double quotes as one argument.
    ASSERT_TRUE(call(QStringLiteral("setLaunchAtStartup"), launchArgs(true)).isSuccess());
    EXPECT_EQ(readText(entryPath()),
              "[Desktop Entry]\nType=Application\nName=orvanta\nExec=\"/opt/a b/orvanta\"\n");

    // Writing again replaces the entry.
    ASSERT_TRUE(call(QStringLiteral("setLaunchAtStartup"), launchArgs(true, QStringLiteral("/usr/bin/o")))
                    .isSuccess());
    EXPECT_TRUE(readText(entryPath()).contains("\nExec=\"/usr/bin/o\"\n"));

    // Only a boolean enables: the number 1 counts as false and removes the entry.
    ASSERT_TRUE(call(QStringLiteral("setLaunchAtStartup"), launchArgs(1)).isSuccess());
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
    // Removing an absent entry succeeds, also through the defaults of an empty map.
    EXPECT_TRUE(call(QStringLiteral("setLaunchAtStartup"), launchArgs(false)).isSuccess());
    EXPECT_TRUE(call(QStringLiteral("setLaunchAtStartup"), QVariantMap{}).isSuccess());

    // An empty map means enabled false for "orvanta".
    ASSERT_TRUE(call(QStringLiteral("setLaunchAtStartup"), launchArgs(true)).isSuccess());
    EXPECT_TRUE(call(QStringLiteral("setLaunchAtStartup"), QVariantMap{}).isSuccess());
    EXPECT_FALSE(QFileInfo::exists(entryPath()));

    // Texts of the wrong kind take their defaults: name "orvanta", empty path.
    const QVariantMap wrongKinds{{QStringLiteral("enabled"), true},
                                 {QStringLiteral("appName"), 5},
                                 {QStringLiteral("appPath"), QByteArray("/x")}};
    ASSERT_TRUE(call(QStringLiteral("setLaunchAtStartup"), wrongKinds).isSuccess());
    EXPECT_TRUE(readText(entryPath()).contains("\nExec=\"\"\n"));
}

TEST_F(Hostlink, LaunchAtStartupFailuresAndUnsafeNames)
{
    // A name with a path separator would leave the autostart folder.
    QVariantMap escape = launchArgs(true);
    escape[QStringLiteral("appName")] = QStringLiteral("../evil");
    MethodReply reply = call(QStringLiteral("setLaunchAtStartup"), escape);
    EXPECT_EQ(reply.errorCode(), "registry_write_failed");
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath(QStringLiteral("evil.desktop"))));

    // The entry's place is taken by a folder: neither written nor removed.
    ASSERT_TRUE(QDir().mkpath(entryPath() + QStringLiteral("/inside")));
    reply = call(QStringLiteral("setLaunchAtStartup"), launchArgs(true));
    EXPECT_EQ(reply.errorCode(), "registry_write_failed");
    EXPECT_FALSE(reply.errorMessage().isEmpty());
    reply = call(QStringLiteral("setLaunchAtStartup"), launchArgs(false));
    EXPECT_EQ(reply.errorCode(), "registry_write_failed");
    EXPECT_TRUE(QFileInfo(entryPath()).isDir());

    // The autostart folder cannot be made.
    QTemporaryDir other;
    // A plain file named autostart in the new config folder blocks creating the folder. This is
    // reported as registry_open_failed rather than as a write failure. The local ScopedEnv
    // overrides the fixture's value until the test ends.
    QFile blocker(other.filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScopedEnv config("XDG_CONFIG_HOME", other.path().toUtf8());
    reply = call(QStringLiteral("setLaunchAtStartup"), launchArgs(true));
    EXPECT_EQ(reply.errorCode(), "registry_open_failed");
    EXPECT_FALSE(reply.errorMessage().isEmpty());
}

TEST_F(Hostlink, AutostartFolderFollowsXdgConfigHome)
{
    EXPECT_EQ(LaunchAtStartup::autostartDirectory(), m_root.filePath(QStringLiteral("autostart")));
    const QString home = m_root.filePath(QStringLiteral("home"));
    // An empty or relative XDG_CONFIG_HOME is ignored, and the folder falls back to
    // .config/autostart under HOME.
    for (const QByteArray value : {QByteArray(), QByteArray("relative/dir")}) {
        ScopedEnv config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(LaunchAtStartup::autostartDirectory(), home + QStringLiteral("/.config/autostart"));
    }
}

TEST(LaunchAtStartupEntry, ExecQuotesThePathAsOneArgument)
{
    struct Case
    {
        QString path;
        QString exec;
    };
    const QList<Case> cases = {
        {QStringLiteral("/opt/a b/orvanta"), QStringLiteral(R"("/opt/a b/orvanta")")},
        {QStringLiteral(R"(/opt/x$y"z)"), QStringLiteral(R"("/opt/x\\$y\\"z")")},
        {QStringLiteral("/opt/a`b"), QStringLiteral(R"("/opt/a\\`b")")},
        {QStringLiteral(R"(/opt/back\slash)"), QStringLiteral(R"("/opt/back\\\\slash")")},
        {QStringLiteral("/opt/100%/run %f"), QStringLiteral(R"("/opt/100%%/run %%f")")},
        {QStringLiteral("/opt/a;b|c&d 'e' (f)"), QStringLiteral(R"x("/opt/a;b|c&d 'e' (f)")x")},
        {QStringLiteral("/opt/line\nbreak"), QStringLiteral(R"("/opt/line\nbreak")")},
        {QStringLiteral("/opt/中文/程序"), QStringLiteral(R"("/opt/中文/程序")")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LaunchAtStartup::desktopExecValue(c.path), c.exec) << c.path.toStdString();
    // A multi-line name cannot add keys to the entry.
    EXPECT_EQ(LaunchAtStartup::desktopEntry(QStringLiteral("a\nExec=x"), QStringLiteral("/b")),
              QByteArray("[Desktop Entry]\nType=Application\nName=a\\nExec=x\nExec=\"/b\"\n"));
}

TEST(HostlinkArguments, OnlyTheExpectedKindCounts)
{
    // Each reader accepts only its own kind and otherwise returns the fallback. boolArgument takes
    // only a bool, so 1 reads as false. intArgument takes int, qlonglong and unsigned values but
    // not doubles, strings or bools, and returns nullopt for an integer that does not fit an int,
    // so callers can tell a refused value from a missing one. stringArgument takes QString but not
    // QByteArray.
    const QVariantMap map{{QStringLiteral("bool"), true},
                          {QStringLiteral("one"), 1},
                          {QStringLiteral("int"), 42},
                          {QStringLiteral("negative"), -7},
                          {QStringLiteral("long"), qlonglong(90)},
                          {QStringLiteral("unsigned"), 12u},
                          {QStringLiteral("huge"), qlonglong(1) << 40},
                          {QStringLiteral("hugeNegative"), -(qlonglong(1) << 40)},
                          {QStringLiteral("real"), 5.0},
                          {QStringLiteral("text"), QStringLiteral("60")},
                          {QStringLiteral("bytes"), QByteArray("60")}};
    EXPECT_TRUE(boolArgument(map, QStringLiteral("bool"), false));
    EXPECT_FALSE(boolArgument(map, QStringLiteral("one"), false));
    EXPECT_TRUE(boolArgument(map, QStringLiteral("missing"), true));

    const auto intOf = [&](const char *key) { return intArgument(map, QString::fromLatin1(key), -1); };
    EXPECT_EQ(intOf("int"), 42);
    EXPECT_EQ(intOf("negative"), -7);
    EXPECT_EQ(intOf("long"), 90);
    EXPECT_EQ(intOf("unsigned"), 12);
    EXPECT_EQ(intOf("huge"), std::nullopt);
    EXPECT_EQ(intOf("hugeNegative"), std::nullopt);
    EXPECT_EQ(intOf("real"), -1);
    EXPECT_EQ(intOf("text"), -1);
    EXPECT_EQ(intOf("bool"), -1);
    EXPECT_EQ(intOf("missing"), -1);

    EXPECT_EQ(stringArgument(map, QStringLiteral("text"), QStringLiteral("d")), "60");
    EXPECT_EQ(stringArgument(map, QStringLiteral("bytes"), QStringLiteral("d")), "d");
    EXPECT_EQ(stringArgument(map, QStringLiteral("int"), QStringLiteral("d")), "d");
}

#ifndef Q_OS_WIN
TEST_F(Hostlink, ScheduleShutdownRunsTheShutdownProgramWithArguments)
{
    struct Case
    {
        QVariantMap arguments;
        QStringList expected;
    };
    // seconds become whole minutes rounded up, with negatives taken as 0. 90 and 120 give +2, 60
    // gives +1, and 2147483647 is 35791394 minutes with 7 seconds left over, so it gives
    // +35791395. Only a boolean true cancels, and then oversized seconds are not checked. cancel 1
    // is ignored and the delay is used.
    const QList<Case> cases = {
        {{{QStringLiteral("cancel"), true}}, {QStringLiteral("-c")}},
        {{{QStringLiteral("cancel"), true}, {QStringLiteral("seconds"), qlonglong(1) << 40}},
         {QStringLiteral("-c")}},
        {{{QStringLiteral("seconds"), 90}}, {QStringLiteral("-P"), QStringLiteral("+2")}},
        {{{QStringLiteral("seconds"), 120}}, {QStringLiteral("-P"), QStringLiteral("+2")}},
        {{{QStringLiteral("seconds"), -5}}, {QStringLiteral("-P"), QStringLiteral("+0")}},
        {{{QStringLiteral("cancel"), 1}, {QStringLiteral("seconds"), 60}},
         {QStringLiteral("-P"), QStringLiteral("+1")}},
        {{{QStringLiteral("seconds"), 2147483647}},
         {QStringLiteral("-P"), QStringLiteral("+35791395")}},
    };
    for (const Case &c : cases) {
        m_runner->starts.clear();
        EXPECT_TRUE(call(QStringLiteral("scheduleShutdown"), c.arguments).isSuccess());
        ASSERT_EQ(m_runner->starts.size(), 1);
        const auto &start = m_runner->starts.first();
        // The program is given as an absolute path whose file name is shutdown.
        EXPECT_TRUE(QFileInfo(start.program).isAbsolute());
        EXPECT_EQ(QFileInfo(start.program).fileName(), "shutdown");
        EXPECT_EQ(start.arguments, c.expected);
    }
}
#endif

TEST_F(Hostlink, ScheduleShutdownFailures)
{
    // A delay that does not fit 32 bits is refused rather than taken as "now".
    MethodReply reply = call(QStringLiteral("scheduleShutdown"),
                             QVariantMap{{QStringLiteral("seconds"), qlonglong(1) << 40}});
    EXPECT_EQ(reply.errorCode(), "invalid_arguments");
    EXPECT_TRUE(m_runner->starts.isEmpty());

    // A runner that reports a failed start turns into shutdown_failed, with the runner's error
    // code as the message text.
    m_runner->result = {false, 2};
    reply = call(QStringLiteral("scheduleShutdown"), QVariantMap{{QStringLiteral("cancel"), true}});
    EXPECT_EQ(reply.errorCode(), "shutdown_failed");
    EXPECT_EQ(reply.errorMessage(), "2");
}

#ifndef Q_OS_WIN
TEST(SystemProcessRunner, StartsDetachedOrReportsTheSystemError)
{
    // A missing program and a plain file that was never made executable both report not started,
    // each with its system error number. An existing program starts even when given an argument
    // containing a semicolon.
    SystemProcessRunner runner;
    const ProcessStartResult missing =
        runner.startDetached(QStringLiteral("/nonexistent/shutdown"), {QStringLiteral("-c")});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.errorCode, 2u);

    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(runner.startDetached(plain, {}).errorCode, 13u);

    EXPECT_TRUE(runner.startDetached(QStringLiteral("/bin/true"), {QStringLiteral("a; b")}).started);
}
#endif

} // namespace
