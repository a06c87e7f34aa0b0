#include "engine_project.h"

#include "channel/channel_messenger.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace orv;

TEST(EngineProject, InstalledProgramTakesAssetsBesideTheExecutableAndTheApplicationEntry)
{
    const EngineProject project = EngineProject::forExecutable(QStringLiteral("/opt/orvanta"),
                                                               {QStringLiteral("x")});
    EXPECT_EQ(project.assetsPath, QStringLiteral("/opt/orvanta/data/assets"));
    EXPECT_EQ(project.entrypointArguments, QStringList{QStringLiteral("x")});
    ASSERT_TRUE(project.entry);
    EXPECT_EQ(*project.entry.target<bool (*)(const AppLaunchContext &)>(), &appMain);
}

TEST(EngineProject, ArgumentsLeaveOutTheProgramAndBlankInvalidText)
{
    const QString loneSurrogate(QChar(0xD800));
    const QString emoji = QStringLiteral("\U0001F600");
    EXPECT_EQ(commandLineArguments({QStringLiteral("orvanta"), QStringLiteral("--a"), loneSurrogate,
                                    emoji}),
              (QStringList{QStringLiteral("--a"), QString(), emoji}));
    EXPECT_TRUE(commandLineArguments({QStringLiteral("orvanta")}).isEmpty());
    EXPECT_TRUE(commandLineArguments({}).isEmpty());
}

TEST(AppEntry, PutsTheRootViewIntoTheHost)
{
    ChannelMessenger messenger;
    QWidget host;
    new QVBoxLayout(&host);
    ASSERT_TRUE(appMain({QStringLiteral("/tmp/assets"), {}, &messenger, &host}));
    ASSERT_EQ(host.layout()->count(), 1);
    EXPECT_EQ(host.layout()->itemAt(0)->widget()->parentWidget(), &host);

    QWidget bare;
    EXPECT_FALSE(appMain({QStringLiteral("/tmp/assets"), {}, &messenger, &bare}));
    EXPECT_FALSE(appMain({QStringLiteral("/tmp/assets"), {}, &messenger, nullptr}));
}
