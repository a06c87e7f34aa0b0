/*
 * Tests the hold gesture that opens the editor: a left-button press held in the page's top-right
 * corner square for the full hold time, while the pointer stays within the slop. The first fixture
 * drives `EntryHoldGesture` directly with a fake clock, so time only moves when a test advances
 * it, and counts each `completed` signal. The second fixture builds a presentation page with a
 * button in the corner, shows it in a viewport at half scale, and sends real mouse and touch
 * events to check that positions are in page units and the slop is in screen pixels. Together they
 * cover the corner bounds, timing, slop, other buttons and pointers, and destroying a page during
 * a hold.
 */
#include "support/fake_clock.h"
#include "widgets/common/design_viewport.h"
#include "presentation/entry_hold_gesture.h"
#include "presentation/page_view_fixture.h"

#include <QPointingDevice>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace orv;
using namespace std::chrono_literals;

namespace {

// Page width and height in page units.
constexpr double kW = 1920;
constexpr double kH = 1080;

// Feeds pointer events to a gesture over a 1920 by 1080 page and counts completed holds in
// `entries`.
class EntryHoldGestureTest : public ::testing::Test
{
protected:
    EntryHoldGestureTest()
    {
        gesture.setPageSize(QSizeF(kW, kH));
        // Every completed hold adds one, so a test can check both that the entry happened and that
        // it happened only once.
        QObject::connect(&gesture, &EntryHoldGesture::completed, [this] { ++entries; });
    }

    // Down at a page position; the screen position is the page position here.
    void down(int pointer, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        gesture.pointerDown(pointer, at, at, buttons);
    }

    // Declared before the gesture, which takes it by reference, so the clock is built first and
    // destroyed last.
    FakeClock clock;
    // A hold of 3000 ms over a 160 unit corner square; the times and positions used below follow
    // from these two values.
    EntryHoldGesture gesture{clock, 3000ms, 160};
    int entries = 0;
};

TEST_F(EntryHoldGestureTest, OnlyTheCornerSquareStartsAHold)
{
    struct Case
    {
        QPointF at;
        bool starts;
    };
    // The corner is the square from x = kW - 160 to kW and y = 0 to 160, both edges included: (kW
    // - 160, 160) and (kW, 0) start a hold, while a point one unit past any edge does not.
    const Case cases[] = {
        {{kW - 160, 160}, true}, {{kW, 0}, true},    {{kW - 161, 0}, false},
        {{kW, 161}, false},      {{kW + 1, 10}, false}, {{kW - 10, -1}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        // Reset for each case so a hold from one case cannot be counted in the next.
        entries = 0;
        down(1, c.at);
        EXPECT_EQ(gesture.isHolding(), c.starts);
        // A full hold time, so a hold that started must complete during this advance.
        clock.advance(3000);
        EXPECT_EQ(entries, c.starts ? 1 : 0);
        // Ends the pointer so the next case starts with no tracked pointer.
        gesture.pointerEnd(1);
    }
}

TEST_F(EntryHoldGestureTest, TheEntryComesAfterTheFullHoldAndOnlyOnce)
{
    down(1, {kW - 160, 160});
    // One millisecond short of the hold time gives no entry; the last millisecond completes it.
    clock.advance(2999);
    EXPECT_EQ(entries, 0);
    clock.advance(1);
    EXPECT_EQ(entries, 1);
    // After completing, the gesture stops holding, so further time and the lift add nothing.
    EXPECT_FALSE(gesture.isHolding());
    clock.advance(10000);
    gesture.pointerEnd(1);
    EXPECT_EQ(entries, 1);
}

TEST_F(EntryHoldGestureTest, MovingBeyondTheSlopOrLiftingAbandonsTheHold)
{
    const QPointF start(kW - 100, 100);
    // 18 px keeps it (any direction), 19 px ends it.
    down(1, start);
    gesture.pointerMove(1, start + QPointF(0, 18));
    // This move has length sqrt(10.8² + 14.4²) = 18, the same as the straight 18 px move, so the
    // slop is a distance in any direction, not a bound per axis.
    gesture.pointerMove(1, start + QPointF(-18 * 0.6, -18 * 0.8));
    EXPECT_TRUE(gesture.isHolding());
    // 19 px passes the slop, the hold ends, and the full hold time afterwards gives no entry.
    gesture.pointerMove(1, start + QPointF(19, 0));
    EXPECT_FALSE(gesture.isHolding());
    clock.advance(3000);
    EXPECT_EQ(entries, 0);

    down(1, start);
    clock.advance(2900);
    // Lifting at 2900 ms ends the hold before it completes; the further 200 ms passes the 3000 ms
    // mark without an entry.
    gesture.pointerEnd(1);
    clock.advance(200);
    EXPECT_EQ(entries, 0);
}

TEST_F(EntryHoldGestureTest, OtherPointersAndButtonsNeitherStartNorDisturbAHold)
{
    // Only the left button alone starts a hold; the right, the middle and left with right do not.
    for (Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::RightButton), Qt::LeftButton | Qt::RightButton,
                                     Qt::MouseButtons(Qt::MiddleButton)}) {
        down(1, {kW - 10, 10}, buttons);
        EXPECT_FALSE(gesture.isHolding());
    }

    down(1, {kW - 10, 10});
    clock.advance(1000);
    // A second pointer pressed in the corner while pointer 1 holds does not take over, and its
    // moves and release do not end pointer 1's hold.
    down(2, {kW - 20, 20});
    gesture.pointerMove(2, {0, 900});
    gesture.pointerEnd(2);
    EXPECT_EQ(gesture.trackedPointer(), 1);
    // 1000 ms plus 2000 ms completes pointer 1's hold.
    clock.advance(2000);
    EXPECT_EQ(entries, 1);
}

TEST_F(EntryHoldGestureTest, APageWithoutSizeHasNoCorner)
{
    // An empty size leaves no corner square, so even the page origin starts nothing.
    gesture.setPageSize(QSizeF());
    down(1, {0, 0});
    EXPECT_FALSE(gesture.isHolding());
}

// The same gesture through a page shown in a viewport at half size: positions are page
// units, the slop is screen pixels.
class PageEntryTest : public ::testing::Test
{
protected:
    // The button sits in the top-right 300 by 300 square, covering the whole 160 unit corner, so
    // presses there reach both the button and the gesture.
    void SetUp() override
    {
        auto box = test::component("corner", "button", kW - 300, 0, 300, 300,
                                   {{"action", {{"type", "backHome"}}}});
        PresentationPageView::Options options;
        options.onAction = [this](const ButtonActionModel &) { ++taps; };
        options.onEnterEditor = [this] { ++entries; };
        // The page's gesture runs on the fake clock, so holds complete only when the test advances
        // it.
        options.clock = &clock;
        page = std::make_unique<PresentationPageView>(ComponentRenderer(registry, {}),
                                                      test::pageOf(Json::object(), {box}),
                                                      QSizeF(kW, kH), DesignOrientation::landscape,
                                                      options);
        viewport = std::make_unique<DesignViewport>(page.get(), QSizeF(kW, kH));
        // A 960 by 540 viewport over a 1920 by 1080 page gives scale 0.5, checked below; each
        // screen pixel covers two page units.
        viewport->resize(960, 540);
        viewport->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewport.get()));
        ASSERT_DOUBLE_EQ(viewport->scale(), 0.5);
    }

    // Maps a page position to a position on the viewport's surface widget, where mouse events are
    // delivered.
    QPoint at(QPointF pagePoint) const
    {
        return viewport->mapFromScene(pagePoint);
    }
    QWidget *surface() const { return viewport->viewport(); }

    FakeClock clock;
    ComponentRegistry registry = test::presentationRegistry();
    std::unique_ptr<PresentationPageView> page;
    std::unique_ptr<DesignViewport> viewport;
    int taps = 0;
    int entries = 0;
};

TEST_F(PageEntryTest, HoldOverAButtonOpensTheEditorAndATapStillTaps)
{
    // (kW - 100, 100) lies inside both the button and the corner square.
    const QPoint corner = at({kW - 100, 100});
    QTest::mousePress(surface(), Qt::LeftButton, {}, corner);
    // The button under the press does not stop the page's gesture from starting.
    EXPECT_TRUE(page->entryGesture().isHolding());
    clock.advance(3000);
    EXPECT_EQ(entries, 1);
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, corner);

    // A quick click neither completes a hold nor adds a second entry, as the 5000 ms advance
    // shows.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(taps, 2); // the hold's release over the button was a tap too
    clock.advance(5000);
    EXPECT_EQ(entries, 1);
}

TEST_F(PageEntryTest, TheSlopIsMeasuredInScreenPixels)
{
    // Nothing beneath takes the press.
    page->setPage(test::pageOf(Json::object()));
    // The same corner point as above, on a page that now has no components.
    const QPoint start = at({kW - 100, 100});
    QTest::mousePress(surface(), Qt::LeftButton, {}, start);
    // At scale 0.5, 18 screen pixels are 36 page units; the hold survives, so the slop is compared
    // in screen pixels.
    QTest::mouseMove(surface(), start + QPoint(0, 18)); // 36 page units
    EXPECT_TRUE(page->entryGesture().isHolding());
    QTest::mouseMove(surface(), start + QPoint(0, 19));
    EXPECT_FALSE(page->entryGesture().isHolding());
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, start + QPoint(0, 19));
    clock.advance(3000);
    EXPECT_EQ(entries, 0);

    // Without anything beneath, the release still reaches the page and ends the hold.
    QTest::mousePress(surface(), Qt::LeftButton, {}, start);
    // A release straight after the press ends the hold, so the following 3000 ms gives no entry.
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, start);
    clock.advance(3000);
    EXPECT_EQ(entries, 0);
}

TEST_F(PageEntryTest, ARightButtonAndASecondFingerAreIgnored)
{
    const QPoint corner = at({kW - 100, 100});
    // A right-button press in the corner starts no hold.
    QTest::mousePress(surface(), Qt::RightButton, {}, corner);
    EXPECT_FALSE(page->entryGesture().isHolding());
    QTest::mouseRelease(surface(), Qt::RightButton, {}, corner);

    // Fingers go to the window; the primary one reaches the page as the mouse.
    QPointingDevice *touch = QTest::createTouchDevice();
    // Touch events are sent to the window; the viewport is the top-level widget, so page points
    // are mapped from the surface to it.
    QWindow *window = viewport->windowHandle();
    auto inWindow = [&](QPointF pagePoint) { return surface()->mapTo(viewport.get(), at(pagePoint)); };
    // With auto-commit off, each step is sent only by its explicit `commit()`.
    QTest::QTouchEventSequence fingers = QTest::touchEvent(window, touch, false);
    // The first finger acts as the mouse, so it starts the hold.
    fingers.press(0, inWindow({kW - 100, 100})).commit();
    ASSERT_TRUE(page->entryGesture().isHolding());
    clock.advance(1000);
    // The second finger presses in the corner, moves far and lifts while the first stays still;
    // the hold survives.
    fingers.stationary(0).press(1, inWindow({kW - 50, 50})).commit();
    fingers.stationary(0).move(1, inWindow({200, 900})).commit();
    fingers.stationary(0).release(1, inWindow({200, 900})).commit();
    EXPECT_TRUE(page->entryGesture().isHolding());
    // 1000 ms plus 2000 ms completes the first finger's hold.
    clock.advance(2000);
    EXPECT_EQ(entries, 1);
    // Lifts the first finger so no touch point stays pressed after the test.
    fingers.release(0, inWindow({kW - 100, 100})).commit();
}

TEST_F(PageEntryTest, APendingHoldDiesWithThePage)
{
    QTest::mousePress(surface(), Qt::LeftButton, {}, at({kW - 100, 100}));
    ASSERT_TRUE(page->entryGesture().isHolding());
    // The viewport that shows the page is destroyed first, then the page with its gesture.
    viewport.reset();
    page.reset();
    // No timer is left on the fake clock, so the pending hold's timer went with the page and
    // advancing it fires nothing.
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(3000);
    EXPECT_EQ(entries, 0);
}

} // namespace
