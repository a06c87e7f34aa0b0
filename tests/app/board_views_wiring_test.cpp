#include "app/app_binding.h"
#include "app/presentation_binding.h"
#include "controllers/project_controller.h"
#include "models/project_model.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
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

Json component(const char *id, const char *type, double x, double y, Json own)
{
    own["id"] = id;
    own["pageId"] = "p1";
    own["type"] = type;
    own["name"] = id;
    own["x"] = x;
    own["y"] = y;
    own["width"] = 400.0;
    own["height"] = 300.0;
    return own;
}

ProjectPtr boardProgram()
{
    Json entries = Json::array();
    for (int i = 0; i < 5; ++i)
        entries.push_back({{"date", "201" + std::to_string(i)}, {"title", "事件"}});
    Json components = Json::array();
    components.push_back(component("tl", "timeline", 0, 0,
                                   {{"entries", entries}, {"maxVisibleItems", 2}, {"autoScroll", true}}));
    components.push_back(component("cal", "calendar", 420, 0, Json::object()));
    components.push_back(component("duty", "dutySchedule", 840, 0, {{"shifts", {{{"date", "2026-01-01"}}}}}));
    components.push_back(component("meet", "meetingSchedule", 0, 320, {{"meetings", {{{"title", "例会"}}}}}));
    components.push_back(component("wall", "videoWall", 420, 320, {{"videos", {"assets/videos/missing.mp4"}}}));
    components.push_back(component("mix", "mixedCarousel", 840, 320, {{"sources", {"a.png", "b.png"}}}));
    return ProjectModel::fromJson({{"id", "prog"},
                                   {"name", "看板"},
                                   {"homePageId", "p1"},
                                   {"pages", {{{"id", "p1"}, {"name", "首页"}, {"components", components}}}}});
}

using BoardViewsWiring = test::StartupFixture;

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
    PresentationBinding binding(registry);
    ASSERT_TRUE(binding.isComplete());
    std::unique_ptr<QWidget> page(binding.createPage());
    auto *shell = dynamic_cast<PresentationShellPage *>(page.get());
    ASSERT_NE(shell, nullptr);
    page->resize(1280, 720);
    page->show();
    ASSERT_TRUE(test::waitUntil([&] { return shell->pageView() != nullptr; }));
    QGraphicsItem *root = shell->pageView()->pageItem();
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
    EXPECT_EQ(wall->playingTiles().size(), 1u);
    MixedCarouselView *carousel = only<MixedCarouselView>(root);
    EXPECT_TRUE(carousel->state().hasPendingStep());
    EXPECT_EQ(carousel->state().pendingStepMs(), 8000);
}
