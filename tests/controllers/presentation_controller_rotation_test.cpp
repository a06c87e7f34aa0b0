/*
 * Checks page auto-rotation in PresentationController with a fake clock. Each page arms a one-shot
 * timer, whose length comes from the program's interval or, when the interval is 0, from the
 * page's own duration. Tests load a program and arm with resetAutoRotate or another entry point.
 * They advance the clock to one millisecond before, and then to, the expected firing, and read the
 * shown index and the count of active timers.
 */
#include "controllers/presentation_controller_fixture.h"

#include "models/shared_records.h"

using namespace orv;

namespace {

using PresentationRotation = orv::test::PresentationControllerTest;

TEST_F(PresentationRotation, PageDurationArmsTheOneShotTimer)
{
    // Interval 0: page a's 2.5 s becomes 2500 ms, and page b, with no duration of its own, uses 10
    // s.
    load({"a", "b"}, rotation(0));
    projects.updatePageDuration("a", 2.5);
    controller.resetAutoRotate();
    EXPECT_EQ(clock.activeTimerCount(), 1);
    clock.advance(2499);
    EXPECT_EQ(controller.currentIndex(), 0);
    clock.advance(1);
    EXPECT_EQ(controller.currentIndex(), 1);
    EXPECT_TRUE(controller.pageHistory().isEmpty()) << "rotation records no history";

    clock.advance(9999); // page b keeps the default 10 s
    EXPECT_EQ(controller.currentIndex(), 1);
    clock.advance(1);
    EXPECT_EQ(controller.currentIndex(), 0) << "the last page is followed by the first";
}

TEST_F(PresentationRotation, IntervalInMilliseconds)
{
    struct Case
    {
        int intervalSeconds;
        double pageSeconds;
        qint64 expectedMs;
    };
    // 1.0005 s rounds to 1001 ms and 1.0004 s to 1000 ms. A nonzero interval of 3 s overrides the
    // page's 7 s, and an hour gives 3 600 000 ms.
    for (const Case &c : {Case{0, 1.0005, 1001}, Case{0, 1.0004, 1000}, Case{3, 7, 3000},
                          Case{3600, 1, 3600000}}) {
        load({"a", "b"}, rotation(c.intervalSeconds));
        projects.updatePageDuration("a", c.pageSeconds);
        controller.resetAutoRotate();
        clock.advance(c.expectedMs - 1);
        EXPECT_EQ(controller.currentIndex(), 0) << c.pageSeconds;
        clock.advance(1);
        EXPECT_EQ(controller.currentIndex(), 1) << c.pageSeconds;
        // Returns to a, so the next case starts from the first page.
        controller.navigateToPage("a");
    }
}

TEST_F(PresentationRotation, NoTimerWithOnePageOrRotationOff)
{
    // A single page has nothing to rotate to, so no timer is armed; default settings have rotation
    // off.
    load({"a"}, rotation(5));
    controller.resetAutoRotate();
    EXPECT_EQ(clock.activeTimerCount(), 0);

    load({"a", "b"});
    controller.resetAutoRotate();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(PresentationRotation, TurnedOffWhileArmedStopsAtTheNextFiring)
{
    load({"a", "b"}, rotation(5));
    controller.resetAutoRotate();
    // The armed timer still fires, but with rotation now off it neither moves nor re-arms.
    projects.updateProgramSettings(AppSettings{});
    clock.advance(5000);
    EXPECT_EQ(controller.currentIndex(), 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(PresentationRotation, WithoutCurrentPageWaitsTenSeconds)
{
    load({"a", "b", "c"}, rotation(0));
    controller.navigateToPage("c");
    // Index 2 lies beyond the two new pages, so there is no current page: the wait is 10 s, then
    // index 1 is shown.
    load({"x", "y"}, rotation(0)); // index 2 lies beyond the new pages
    controller.resetAutoRotate();
    clock.advance(9999);
    EXPECT_EQ(controller.currentIndex(), 2);
    clock.advance(1);
    EXPECT_EQ(controller.currentIndex(), 1);
}

TEST_F(PresentationRotation, ButtonNavigationDoesNotRearm)
{
    load({"a", "b", "c"}, rotation(5));
    controller.resetAutoRotate();
    // At 4 s a button shows b, but the timer armed at 0 s still fires at 5 s and moves b on to c.
    clock.advance(4000);
    ButtonActionModel toB;
    toB.type = ButtonActionType::navigatePage;
    toB.target = "b";
    controller.handleButtonAction(toB);
    clock.advance(1000);
    EXPECT_EQ(shownId(), "c") << "B -> C by rotation";

    // Rotation left no history, so back returns to a, the page the button left.
    EXPECT_TRUE(controller.backPrevious());
    EXPECT_EQ(shownId(), "a");
}

TEST_F(PresentationRotation, RearmedByPageChangeEntryAndSynchronize)
{
    load({"a", "b", "c"}, rotation(5));
    controller.resetAutoRotate();
    clock.advance(4000);
    // onPageChanged, enterPresentation and synchronizeProject each re-arm a full 5 s, so nothing
    // moves 4999 ms after each; enterPresentation also returns to home, a.
    controller.onPageChanged(1);
    clock.advance(4999);
    EXPECT_EQ(shownId(), "b");
    controller.enterPresentation();
    clock.advance(4999);
    EXPECT_EQ(shownId(), "a");
    controller.synchronizeProject();
    clock.advance(4999);
    EXPECT_EQ(shownId(), "a");
    clock.advance(1);
    EXPECT_EQ(shownId(), "b");
}

TEST_F(PresentationRotation, StartArmsAfterTheFirstTurnAndCloseStopsTimers)
{
    load({"a", "b"}, rotation(5));
    // onStart arms only the schedule timer at once; the rotation timer comes from a posted call,
    // so it appears only after flush.
    controller.onStart();
    EXPECT_EQ(clock.activeTimerCount(), 1) << "only the schedule timer before the first frame";
    flush();
    EXPECT_EQ(clock.activeTimerCount(), 2);
    clock.advance(5000);
    EXPECT_EQ(controller.currentIndex(), 1);
    controller.onClose();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
