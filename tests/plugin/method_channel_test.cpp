/*
 * Checks MethodChannel and ChannelMessenger. Channels that share a name on one messenger reach
 * each other's handler, and replies come back as MethodReply values. Each call is answered at most
 * once, and handlers and plugins go away with their owners.
 */
#include "channel/channel_plugin.h"
#include "channel/method_channel.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace orv;

namespace {

// Sends one call and returns its reply, which the handlers here give at once.
std::optional<MethodReply> callOnce(MethodChannel &channel, const QString &method,
                                    const QVariant &arguments = {})
{
    // Stays empty if the handler keeps its responder to answer later, which callers can check.
    std::optional<MethodReply> reply;
    channel.invokeMethod(method, arguments, [&](const MethodReply &r) { reply = r; });
    return reply;
}

TEST(MethodChannel, CallReachesTheOtherSideAndReplies)
{
    ChannelMessenger messenger;
    MethodChannel server(QStringLiteral("demo"), &messenger);
    MethodChannel client(QStringLiteral("demo"), &messenger);
    MethodChannel other(QStringLiteral("other"), &messenger);
    // The handler answers by exact method name, and the client sees the matching reply kind. An
    // error carries a code, a message and optional details, which describe() joins as "code:
    // message (details)".
    server.setMethodCallHandler([](const MethodCall &call, const MethodResponder &result) {
        if (call.method == QLatin1String("echo"))
            result.success(call.arguments);
        else if (call.method == QLatin1String("fail"))
            result.error(QStringLiteral("bad"), QStringLiteral("went wrong"), 7);
        else
            result.notImplemented();
    });

    const auto echo = callOnce(client, QStringLiteral("echo"), QVariantList{1, QStringLiteral("a")});
    ASSERT_TRUE(echo && echo->isSuccess());
    EXPECT_EQ(echo->value(), QVariant(QVariantList{1, QStringLiteral("a")}));

    const auto fail = callOnce(client, QStringLiteral("fail"));
    ASSERT_TRUE(fail && fail->isError());
    EXPECT_EQ(fail->errorCode(), "bad");
    EXPECT_EQ(fail->errorMessage(), "went wrong");
    EXPECT_EQ(fail->errorDetails(), QVariant(7));
    EXPECT_EQ(fail->describe(), "bad: went wrong (7)");

    const auto unknown = callOnce(client, QStringLiteral("Echo"));
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->isNotImplemented());

    // Nobody serves "other".
    const auto unserved = callOnce(other, QStringLiteral("echo"));
    // A name that no channel serves still gets a not-implemented reply rather than none.
    ASSERT_TRUE(unserved);
    EXPECT_TRUE(unserved->isNotImplemented());

    // A call without a reply callback is still delivered.
    int seen = 0;
    // Replacing the handler on the same channel takes effect for the next call.
    server.setMethodCallHandler([&](const MethodCall &, const MethodResponder &) { ++seen; });
    client.invokeMethod(QStringLiteral("files"), QStringList{QStringLiteral("/a")});
    EXPECT_EQ(seen, 1);
}

TEST(MethodChannel, EveryCallIsAnsweredOnce)
{
    ChannelMessenger messenger;
    MethodChannel server(QStringLiteral("demo"), &messenger);
    MethodChannel client(QStringLiteral("demo"), &messenger);
    std::optional<MethodResponder> kept;
    // The four paths cover answering twice, keeping the responder to answer later, throwing before
    // answering, and throwing after answering.
    server.setMethodCallHandler([&](const MethodCall &call, const MethodResponder &result) {
        if (call.method == QLatin1String("later")) {
            kept = result;
        } else if (call.method == QLatin1String("twice")) {
            result.success(1);
            result.success(2);
        } else if (call.method == QLatin1String("throw")) {
            throw std::runtime_error("boom");
        } else {
            result.success(QStringLiteral("first"));
            throw std::runtime_error("after the answer");
        }
    });

    int replies = 0;
    QVariant last;
    auto count = [&](const MethodReply &r) { ++replies; last = r.isError() ? r.errorCode() : r.value(); };

    // The second success(2) is dropped, leaving one reply with value 1.
    client.invokeMethod(QStringLiteral("twice"), {}, count);
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(last, QVariant(1));

    client.invokeMethod(QStringLiteral("later"), {}, count);
    EXPECT_EQ(replies, 1);
    ASSERT_TRUE(kept);
    // A kept copy of the responder can answer after the handler has returned, and the error that
    // follows it is dropped.
    kept->success(3);
    kept->error(QStringLiteral("late"));
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(last, QVariant(3));

    // An exception that escapes the handler before any answer becomes an error reply with code
    // "error" and the exception text as its message.
    const auto thrown = callOnce(client, QStringLiteral("throw"));
    ASSERT_TRUE(thrown && thrown->isError());
    EXPECT_EQ(thrown->errorCode(), "error");
    EXPECT_EQ(thrown->errorMessage(), "boom");

    // After an answer, a later exception is swallowed and the success stands.
    const auto answered = callOnce(client, QStringLiteral("answerThenThrow"));
    ASSERT_TRUE(answered && answered->isSuccess());
    EXPECT_EQ(answered->value(), QVariant(QStringLiteral("first")));
}

TEST(MethodChannel, HandlersEndWithTheirChannel)
{
    ChannelMessenger messenger;
    MethodChannel client(QStringLiteral("demo"), &messenger);
    {
        // The handler registration is removed when its channel is destroyed.
        MethodChannel server(QStringLiteral("demo"), &messenger);
        server.setMethodCallHandler(
            [](const MethodCall &, const MethodResponder &r) { r.success(1); });
        EXPECT_TRUE(messenger.hasHandler(QStringLiteral("demo")));
    }
    EXPECT_FALSE(messenger.hasHandler(QStringLiteral("demo")));

    // A channel that was replaced does not remove its successor's handler.
    auto first = std::make_unique<MethodChannel>(QStringLiteral("demo"), &messenger);
    // Destroying the first channel after the second took over its name leaves the second handler
    // in place, so the call gets 2.
    first->setMethodCallHandler([](const MethodCall &, const MethodResponder &r) { r.success(1); });
    MethodChannel second(QStringLiteral("demo"), &messenger);
    second.setMethodCallHandler([](const MethodCall &, const MethodResponder &r) { r.success(2); });
    first.reset();
    const auto reply = callOnce(client, QStringLiteral("any"));
    ASSERT_TRUE(reply && reply->isSuccess());
    EXPECT_EQ(reply->value(), QVariant(2));

    // Setting an empty handler unregisters the name.
    second.setMethodCallHandler({});
    EXPECT_FALSE(messenger.hasHandler(QStringLiteral("demo")));
}

TEST(MethodChannel, MessengerReleasesPluginsLastFirst)
{
    struct Recorder : ChannelPlugin
    {
        // channel is declared before name, so it is built from the parameter before
        // name(std::move(name)) takes the string. Reordering these members would build the channel
        // from a moved-from string.
        Recorder(ChannelMessenger &m, QString name, QStringList &log)
            : channel(name, &m), name(std::move(name)), log(log)
        {
            channel.setMethodCallHandler(
                [](const MethodCall &, const MethodResponder &r) { r.success(); });
        }
        // Logs its name when the messenger destroys the plugin, which records the release order.
        ~Recorder() override { log << name; }
        MethodChannel channel;
        QString name;
        QStringList &log;
    };

    QStringList released;
    {
        ChannelMessenger messenger;
        messenger.addPlugin(std::make_unique<Recorder>(messenger, QStringLiteral("a"), released));
        messenger.addPlugin(std::make_unique<Recorder>(messenger, QStringLiteral("b"), released));
        EXPECT_TRUE(messenger.hasHandler(QStringLiteral("a")));
    }
    // Plugins are destroyed in reverse order of adding, so b goes before a.
    EXPECT_EQ(released, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

TEST(MethodChannel, DescribeReplies)
{
    // Success and not-implemented replies describe themselves as fixed words, and an error without
    // details omits the part in parentheses.
    EXPECT_EQ(MethodReply::success(5).describe(), "success");
    EXPECT_EQ(MethodReply::notImplemented().describe(), "not implemented");
    EXPECT_EQ(MethodReply::error(QStringLiteral("shutdown_failed"), QStringLiteral("2")).describe(),
              "shutdown_failed: 2");
}

} // namespace
