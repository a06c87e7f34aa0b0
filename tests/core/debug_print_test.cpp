/*
 * Tests debugPrint, which passes each message and optional wrap width to a replaceable print
 * function, along with the hooks around it: a log tap that copies lines into a LogService once a
 * provider returns one, the routing of Qt messages through debugPrint, and wrapDebugText. The
 * fixture captures every call in printed and sets an empty function afterwards.
 */
#include "core/debug_print.h"
#include "core/services/log_service.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <thread>

using namespace orv;

namespace {

// One captured call, compared field by field so that an absent message and an absent width are
// checked too.
struct Printed
{
    std::optional<QString> message;
    std::optional<int> wrapWidth;
    bool operator==(const Printed &) const = default;
};

// Replaces the print function for one test and restores the console print after it.
class DebugPrint : public ::testing::Test
{
protected:
    DebugPrint()
    {
        setDebugPrintFunction([this](const std::optional<QString> &message, std::optional<int> width) {
            printed.append({message, width});
        });
    }
    ~DebugPrint() override { setDebugPrintFunction({}); }

    QList<Printed> printed;
};

TEST_F(DebugPrint, GoesThroughTheCurrentFunction)
{
    debugPrint(QStringLiteral("hello"));
    debugPrint("width", 40);
    debugPrint(std::nullopt);
    EXPECT_EQ(printed, (QList<Printed>{{QStringLiteral("hello"), std::nullopt},
                                       {QStringLiteral("width"), 40},
                                       {std::nullopt, std::nullopt}}));
}

TEST_F(DebugPrint, LogTapKeepsLinesAndPassesEverythingOn)
{
    FakeClock clock;
    LogService log(clock);
    bool registered = false;
    // The provider returns no log until registered is set, so the first line reaches the print
    // function but not the log.
    installLogTap([&]() -> LogService * { return registered ? &log : nullptr; });

    debugPrint(QStringLiteral("before the log exists"));
    registered = true;
    debugPrint(QStringLiteral("==== 应用启动：/opt/orvanta ===="), 80);
    debugPrint(std::nullopt);

    // Only the line printed after registration is kept; the absent message adds no entry.
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().first().message, "==== 应用启动：/opt/orvanta ====");
    EXPECT_EQ(printed, (QList<Printed>{{QStringLiteral("before the log exists"), std::nullopt},
                                       {QStringLiteral("==== 应用启动：/opt/orvanta ===="), 80},
                                       {std::nullopt, std::nullopt}}));
}

// A category named like Qt's own, so its info and debug lines are treated as Qt's.
Q_LOGGING_CATEGORY(engineContext, "qt.webenginecontext")

TEST_F(DebugPrint, QtMessagesComeThroughOnTheUiThread)
{
    // Returns the handler it replaced, which is put back at the end of the test.
    const QtMessageHandler previous = routeQtMessagesToDebugPrint();
    // Qt's own information and debug lines stay out; its warnings and ours come through.
    qCInfo(engineContext, "GL Type: software");
    qCDebug(engineContext, "Sharing context");
    qInfo("ours");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.first().message, "ours");
    printed.clear();
    qWarning("from Qt");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.first().message, "from Qt");

    // Lines from another thread wait for the UI thread.
    std::thread worker([] {
        qWarning("from a worker");
        debugPrint(QStringLiteral("direct from a worker"));
    });
    worker.join();
    // After join only the earlier line is there; the worker's two lines arrive, in order, when the
    // event loop runs.
    EXPECT_EQ(printed.size(), 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[1].message, "from a worker");
    EXPECT_EQ(printed[2].message, "direct from a worker");

    // A print function that itself warns does not come round again.
    setDebugPrintFunction([this](const std::optional<QString> &message, std::optional<int>) {
        printed.append({message, std::nullopt});
        qWarning("inside the print function");
    });
    debugPrint(QStringLiteral("once"));
    // The three earlier lines plus once; the warning raised inside the function is not printed
    // again.
    EXPECT_EQ(printed.size(), 4);
    qInstallMessageHandler(previous);
}

TEST(DebugPrintWrap, BreaksAtSpacesWithinTheWidth)
{
    struct Case
    {
        QString text;
        int width;
        QStringList lines;
    };
    // With width 9, "one two" fits in 7 characters but adding "three" would make 13, so it breaks
    // there; a word longer than the width is cut into width-sized pieces, a newline always breaks,
    // and width 0 leaves the text whole.
    const QList<Case> cases = {
        {QStringLiteral("short"), 10, {QStringLiteral("short")}},
        {QStringLiteral("one two three four"), 9, {"one two", "three", "four"}},
        {QStringLiteral("abcdefghij xy"), 4, {"abcd", "efgh", "ij", "xy"}},
        {QStringLiteral("a\nb c d"), 3, {"a", "b c", "d"}},
        {QStringLiteral("no width"), 0, {"no width"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wrapDebugText(c.text, c.width), c.lines) << c.text.toStdString();
}

} // namespace
