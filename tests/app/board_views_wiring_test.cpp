/*
 * Checks that a registry wired by AppBinding::dependencies shows the board and media views of the
 * current program on the presentation page. boardProgram builds a one-page program with six
 * components, which the test sets on the ProjectController. The test then shows the program
 * through ShownPresentation and finds each view in the graphics item tree by type.
 */
#include "app/app_binding.h"
#include "controllers/project_controller.h"
#include "shown_presentation.h"
#include "startup_fixture.h"
#include "widgets/component_system/views/board/calendar_view.h"
#include "widgets/component_system/views/board/duty_schedule_view.h"
#include "widgets/component_system/views/board/meeting_schedule_view.h"
#include "widgets/component_system/views/board/scroll_viewport.h"
#include "widgets/component_system/views/board/timeline_view.h"
#include "widgets/component_system/views/board/timeline_view_state.h"
#include "widgets/component_system/views/media/mixed_carousel_view.h"
#include "widgets/component_system/views/media/mixed_carousel_view_state.h"
#include "widgets/component_system/views/media/video_wall_view.h"
#include "widgets/render_support.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {


// Six components on a grid of three columns 420 apart and two rows 320 apart. The timeline has
// five entries but shows at most two and scrolls by itself, so a step is pending. The wall's only
// video file does not exist, and the carousel is given no interval.
ProjectPtr boardProgram()
{
    Json entries = Json::array();
    for (int i = 0; i < 5; ++i)
        entries.push_back({{"date", "201" + std::to_string(i)}, {"title", "事件"}});
    Json components = Json::array();
    components.push_back(test::pageComponent("tl", "timeline", 0, 0,
                                   {{"entries", entries}, {"maxVisibleItems", 2}, {"autoScroll", true}}));
    components.push_back(test::pageComponent("cal", "calendar", 420, 0, Json::object()));
    components.push_back(test::pageComponent("duty", "dutySchedule", 840, 0, {{"shifts", {{{"date", "2026-01-01"}}}}}));
    components.push_back(test::pageComponent("meet", "meetingSchedule", 0, 320, {{"meetings", {{{"title", "例会"}}}}}));
    components.push_back(test::pageComponent("wall", "videoWall", 420, 320, {{"videos", {"assets/videos/missing.mp4"}}}));
    components.push_back(test::pageComponent("mix", "mixedCarousel", 840, 320, {{"sources", {"a.png", "b.png"}}}));
    return ProjectModel::fromJson({{"id", "prog"},
                                   {"name", "看板"},
                                   {"homePageId", "p1"},
                                   {"pages", {{{"id", "p1"}, {"name", "首页"}, {"components", components}}}}});
}

using BoardViewsWiring = test::StartupFixture;

// Returns the one item of type T under root, or null when there are none or several, so a
// duplicated view fails the test like a missing one.
template <class T>
T *only(QGraphicsItem *root)
{
    const auto found = test::itemsOfType<T>(root);
    return found.size() == 1 ? found.front() : nullptr;
}

} // namespace

// The start-up's registry builds the board views on the presentation page, interactive and
// on the current page: the timeline steps, the calendar pages, the wall plays its tile and
// the carousel waits its interval.
TEST_F(BoardViewsWiring, PresentationShowsTheBoardViewsOfTheCurrentProgram)
{
    AppBinding::dependencies(registry);
    registry.find<ProjectController>()->setProject(boardProgram());
    test::ShownPresentation shown(registry);
    QGraphicsItem *root = shown.root();
    ASSERT_NE(root, nullptr);
    // Views may appear after showing, so the carousel is waited for before the others are checked.
    ASSERT_TRUE(test::waitUntil([&] { return only<MixedCarouselView>(root) != nullptr; }));

    TimelineView *timeline = only<TimelineView>(root);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->scroll()->isDraggable());
    EXPECT_TRUE(timeline->state().hasPendingStep());
    CalendarView *calendar = only<CalendarView>(root);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->monthButtons().size(), 2);
    EXPECT_NE(only<DutyScheduleView>(root), nullptr);
    EXPECT_NE(only<MeetingScheduleView>(root), nullptr);
    VideoWallView *wall = only<VideoWallView>(root);
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->isPlaying());
    // One tile plays even though the only video path points at a missing file.
    EXPECT_EQ(wall->playingTiles().size(), 1u);
    MixedCarouselView *carousel = only<MixedCarouselView>(root);
    EXPECT_TRUE(carousel->state().hasPendingStep());
    // The carousel's pending step is 8000 ms, though its component data sets no interval.
    EXPECT_EQ(carousel->state().pendingStepMs(), 8000);
}
