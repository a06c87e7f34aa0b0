/*
 * Tests for the component rendering helpers: font-weight rounding, duration text cut at a display
 * precision, type icons, the wrapper that turns a component into an action trigger, and the
 * placeholder's retry button. The tap tests send real mouse clicks to a view shown by TapBench, so
 * hits go through Qt's normal event delivery.
 */
#include "render_support.h"

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using namespace std::chrono;

TEST(ComponentFontWeight, RoundsToTheNearestStandardWeight)
{
    // The pairs pin rounding to the nearest hundred, with a tie going up (150 to 200, 450 to 500),
    // and clamping to 100 through 900, so 0 and -5 give 100 and 1000 gives 900.
    const std::pair<int, int> cases[] = {{149, 100}, {150, 200}, {449, 400}, {450, 500}, {0, 100},
                                         {1000, 900}, {-5, 100}, {900, 900}, {851, 900}, {849, 800}};
    for (const auto &[stored, weight] : cases)
        EXPECT_EQ(int(componentFontWeight(stored)), weight) << stored;
}

TEST(FormatPrecisionDuration, CutsAfterThePrecisionsUnit)
{
    const auto d1h2m3s4 = days(1) + hours(2) + minutes(3) + seconds(4);
    struct Case
    {
        microseconds duration;
        TimeDisplayPrecision precision;
        const char *text;
    };
    // Smaller units are dropped, not rounded: 59 999 ms shows 59 seconds, and 25 hours at day
    // precision shows 1 day. Days do not wrap, so 400 days stays 400.
    const Case cases[] = {
        {d1h2m3s4, TimeDisplayPrecision::second, "1天 2时 3分 4秒"},
        {d1h2m3s4, TimeDisplayPrecision::minute, "1天 2时 3分"},
        {d1h2m3s4, TimeDisplayPrecision::hour, "1天 2时"},
        {d1h2m3s4, TimeDisplayPrecision::day, "1天"},
        {minutes(90), TimeDisplayPrecision::hour, "0天 1时"},
        {microseconds(0), TimeDisplayPrecision::second, "0天 0时 0分 0秒"},
        {hours(25), TimeDisplayPrecision::day, "1天"},
        {minutes(-90), TimeDisplayPrecision::minute, "0天 23时 30分"},
        {milliseconds(59999), TimeDisplayPrecision::second, "0天 0时 0分 59秒"},
        {days(-2) - hours(3), TimeDisplayPrecision::hour, "-2天 21时"},
        {days(400), TimeDisplayPrecision::day, "400天"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatPrecisionDuration(c.duration, c.precision), QString::fromUtf8(c.text))
            << c.text;
}

TEST(ComponentTypeIcon, NamedTypesAndTheFallback)
{
    EXPECT_EQ(componentTypeIcon(ComponentType::text), AppIconGlyph::textFields);
    EXPECT_EQ(componentTypeIcon(ComponentType::imageCarousel), AppIconGlyph::image);
    EXPECT_EQ(componentTypeIcon(ComponentType::videoCarousel), AppIconGlyph::videoCollection);
    EXPECT_EQ(componentTypeIcon(ComponentType::qrCode), AppIconGlyph::qrCode);
    EXPECT_EQ(componentTypeIcon(ComponentType::survey), AppIconGlyph::extension);
}

namespace {

// A scene shown in a view, for sending real mouse input.
struct TapBench
{
    // The scene rect matches the fixed, frameless view with no scroll bars, so viewport pixels
    // equal scene coordinates.
    QGraphicsScene scene{0, 0, 400, 300};
    QGraphicsView view{&scene};
    ComponentView *item = nullptr;

    explicit TapBench(ComponentViewPtr root)
    {
        view.setFixedSize(400, 300);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // release hands the item to the scene, which deletes it along with the bench. At (50, 50)
        // with size 200×100, its box spans x 50–250 and y 50–150, and the default tap point (150,
        // 100) is its centre.
        item = root.release();
        scene.addItem(item);
        item->setPos(50, 50);
        item->setSize(QSizeF(200, 100));
        view.show();
    }

    void tap(QPoint at = QPoint(150, 100))
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST(WrapComponentAction, ReturnsTheChildUnlessItCanAct)
{
    const ButtonActionModel navigate{{}, ButtonActionType::navigatePage, QStringLiteral("p2")};
    const ButtonActionModel none{};
    int calls = 0;
    const ComponentActionCallback callback = [&](const ButtonActionModel &) { ++calls; };

    struct Case
    {
        ButtonActionModel action;
        bool interactive;
        bool withCallback;
    };
    // Each case drops one condition: no interactivity, no action, or no callback. The tap is still
    // sent, to show that nothing fires.
    for (const Case &c : {Case{navigate, false, true}, Case{none, true, true}, Case{navigate, true, false}}) {
        auto child = std::make_unique<ComponentView>();
        ComponentView *raw = child.get();
        ComponentViewPtr wrapped =
            wrapComponentAction(c.action, std::move(child), c.interactive, c.withCallback ? callback : nullptr);
        EXPECT_EQ(wrapped.get(), raw);
        TapBench bench(std::move(wrapped));
        bench.tap();
    }
    EXPECT_EQ(calls, 0);
}

TEST(WrapComponentAction, InPresentationEachTapCallsOnceWithTheAction)
{
    const ButtonActionModel navigate{{}, ButtonActionType::navigatePage, QStringLiteral("p2")};
    std::vector<ButtonActionModel> received;
    auto child = std::make_unique<ComponentView>();
    ComponentView *raw = child.get();
    ComponentViewPtr wrapped = wrapComponentAction(
        navigate, std::move(child), true, [&](const ButtonActionModel &a) { received.push_back(a); });
    // With every condition present, the wrapper is a new item that becomes the child's parent.
    ASSERT_NE(wrapped.get(), raw);
    EXPECT_EQ(raw->parentItem(), wrapped.get());

    TapBench bench(std::move(wrapped));
    EXPECT_EQ(raw->size(), QSizeF(200, 100)); // the child follows the wrapper's box
    bench.tap();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], navigate);
    bench.tap(QPoint(245, 145)); // near the far corner, still inside
    EXPECT_EQ(received.size(), 2u);
    bench.tap(QPoint(300, 200)); // outside the box
    EXPECT_EQ(received.size(), 2u);

    // A press that drags away is no tap.
    QTest::mousePress(bench.view.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    // The move carries the left button as held and ends 60 pixels from the press, so the release
    // at that spot follows a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 100), bench.view.viewport()->mapToGlobal(QPointF(160, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bench.view.viewport(), &move);
    QTest::mouseRelease(bench.view.viewport(), Qt::LeftButton, {}, QPoint(160, 100));
    EXPECT_EQ(received.size(), 2u);
}

TEST(ComponentPlaceholder, RetryButtonOnlyWithLabelAndAction)
{
    const ComponentBuildContext context;
    int retries = 0;
    // This placeholder has a retry label but no callback, and it is never added to a scene.
    ComponentPlaceholder labelOnly(context, AppIconGlyph::brokenImage, QStringLiteral("加载失败"),
                                   QStringLiteral("重试"));
    EXPECT_FALSE(labelOnly.hasActionButton());

    auto withAction = std::make_unique<ComponentPlaceholder>(
        context, AppIconGlyph::brokenImage, QStringLiteral("加载失败"), QStringLiteral("重试"),
        [&] { ++retries; });
    ComponentPlaceholder *placeholder = withAction.get();
    TapBench bench(std::move(withAction));
    const QRectF button = placeholder->actionButtonRect();
    ASSERT_FALSE(button.isEmpty());
    // The button centre is mapped from item to scene to viewport, so the click lands on it
    // wherever the layout placed it.
    bench.tap(bench.view.mapFromScene(placeholder->mapToScene(button.center())));
    EXPECT_EQ(retries, 1);
    bench.tap(QPoint(55, 55)); // the placeholder's corner: not the button
    EXPECT_EQ(retries, 1);
}
