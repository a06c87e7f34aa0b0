/*
 * Checks how an EngineProject is derived from an executable's folder and how command-line
 * arguments are cleaned. It also checks that appMain refuses hosts it cannot fill and otherwise
 * puts the application's root view into the host's layout. The last test redirects HOME so that
 * start-up writes its settings into a temporary folder, and restores the environment afterwards.
 */
#include "engine_project.h"

#include "app/orvanta_application.h"
#include "channel/channel_messenger.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orv;

TEST(EngineProject, InstalledProgramTakesAssetsBesideTheExecutableAndTheApplicationEntry)
{
    const EngineProject project = EngineProject::forExecutable(QStringLiteral("/opt/orvanta"),
                                                               {QStringLiteral("x")});
    // The assets path is the executable's folder followed by data/assets.
    EXPECT_EQ(project.assetsPath, QStringLiteral("/opt/orvanta/data/assets"));
    EXPECT_EQ(project.entrypointArguments, QStringList{QStringLiteral("x")});
    ASSERT_TRUE(project.entry);
    // target yields the stored function pointer only when the entry holds exactly that pointer
    // type.
    EXPECT_EQ(*project.entry.target<bool (*)(const AppLaunchContext &)>(), &appMain);
}

TEST(EngineProject, ArgumentsLeaveOutTheProgramAndBlankInvalidText)
{
    // A lone high surrogate is invalid text and is expected back as an empty string, while the
    // emoji, a valid surrogate pair, passes through. The first element, the program, is dropped,
    // so a list holding only the program gives nothing.
    const QString loneSurrogate(QChar(0xD800));
    const QString emoji = QStringLiteral("\U0001F600");
    EXPECT_EQ(commandLineArguments({QStringLiteral("orvanta"), QStringLiteral("--a"), loneSurrogate,
                                    emoji}),
              (QStringList{QStringLiteral("--a"), QString(), emoji}));
    EXPECT_TRUE(commandLineArguments({QStringLiteral("orvanta")}).isEmpty());
    EXPECT_TRUE(commandLineArguments({}).isEmpty());
}

TEST(AppEntry, PutsTheRootViewIntoTheHostOnceStartUpHasRun)
{
    // The application's files go to a home of the test's own.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    const QByteArray realConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");

    ChannelMessenger messenger;
    QWidget bare;
    // Both a host without a layout and a null host are refused.
    EXPECT_FALSE(appMain({QStringLiteral("/tmp/assets"), {}, &messenger, &bare}));
    EXPECT_FALSE(appMain({QStringLiteral("/tmp/assets"), {}, &messenger, nullptr}));

    QWidget host;
    new QVBoxLayout(&host);
    ASSERT_TRUE(appMain({QStringLiteral("/tmp/assets"), {}, &messenger, &host}));
    // The root view arrives asynchronously, so the test waits up to ten seconds for the layout to
    // hold one item.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.layout()->count() == 1; }, 10000));
    QWidget *root = host.layout()->count() ? host.layout()->itemAt(0)->widget() : nullptr;
    EXPECT_TRUE(qobject_cast<OrvantaApplication *>(root));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(home.filePath(QStringLiteral("Documents/orvdata/settings.json"))); },
        10000));

    qputenv("HOME", realHome);
    // XDG_CONFIG_HOME is put back only if it had a non-empty value before.
    if (!realConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", realConfig);
}
