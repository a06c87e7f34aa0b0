/*
 * Builds every built-in component type through ComponentRenderer, using a fixture whose build
 * context carries a fake clock, fake media players and a camera service whose query lists no
 * devices. The tests run each type in every mode and activity state, with and without animation.
 * They check which concrete view or placeholder each type yields, found by qobject_cast or by
 * meta-object class name, and check the clock's tap area and a countdown keeping its state through
 * an update. The last test covers the helpers that turn a live stream or an HDMI or camera
 * extension into a plain looping video component.
 */
#include "render_support.h"

#include "core/camera/camera_device_service.h"
#include "support/fake_camera_query.h"
#include "support/fake_clock.h"
#include "support/fake_media_player.h"
#include "models/component_factory.h"
#include "models/components/extension_component.h"
#include "models/components/live_stream_component.h"
#include "models/components/video_component.h"
#include "widgets/component_system/component_animation_view.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/component_system/component_renderer.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/renderers/derived_video_component.h"
#include "widgets/component_system/unsupported_component_view.h"
#include "widgets/component_system/views/data/chart_view.h"
#include "widgets/component_system/views/data/gauge_view.h"
#include "widgets/component_system/views/data/table_view.h"
#include "widgets/component_system/views/info/count_up_view.h"
#include "widgets/component_system/views/info/countdown_view.h"
#include "widgets/component_system/views/info/live_time_view.h"
#include "widgets/component_system/views/info/marquee_view.h"
#include "widgets/component_system/views/info/qr_code_view.h"

#include <gtest/gtest.h>

using namespace orv;
using T = ComponentType;

namespace {

// Registers the full built-in set, so these tests see the same rows the application renderer
// would.
ComponentRegistry builtIns()
{
    ComponentRegistry registry;
    registry.registerBuiltInComponents();
    return registry;
}

// The id, page, type and name are written over whatever own holds; the name "我的组件" is what
// unsupported views show back in their message.
ComponentPtr component(T type, Json own = Json::object())
{
    own["id"] = "c-1";
    own["pageId"] = "p-1";
    own["type"] = enumName(type).toStdString();
    own["name"] = "我的组件";
    return ComponentFactory::fromJson(own);
}

// The view under the animation wrapper, if any.
ComponentView *content(ComponentView *view)
{
    // Strips one animation wrapper; any other view, including a placeholder, is returned as it is.
    if (auto *animation = qobject_cast<ComponentAnimationView *>(view))
        return animation->child();
    return view;
}

// Members are initialised in declaration order, so the clock, players and camera service exist
// before the renderer's build context takes their addresses.
class ComponentRendererTypes : public ::testing::Test
{
protected:
    FakeClock clock;
    // Cameras play through fake players and list no devices.
    test::FakeMediaPlayerFactory players;
    // The shared control's sources are emptied, so the camera service lists no devices for the
    // tests to depend on.
    std::shared_ptr<test::FakeCameraQuery::Control> cameraQuery = [] {
        auto control = std::make_shared<test::FakeCameraQuery::Control>();
        control->sources = {};
        return control;
    }();
    // The query shares its control with cameraQuery, and the service reads the same fake clock the
    // views use.
    CameraDeviceService cameras{std::make_unique<test::FakeCameraQuery>(cameraQuery), clock};
    ComponentRegistry registry = builtIns();
    // The immediately-invoked lambda fills the build context with pointers into this fixture, so
    // each renderer view may use them only while the fixture lives.
    ComponentRenderer renderer{registry, [this] {
                                   ComponentBuildContext c;
                                   c.clock = &clock;
                                   c.createPlayer = players.factory();
                                   c.cameraDevices = &cameras;
                                   return c;
                               }()};
};

} // namespace

// Checks only that each build succeeds and wraps correctly, not which view it makes; later tests
// check the views.
TEST_F(ComponentRendererTypes, EveryTypeInEveryModeAndState)
{
    int builds = 0;
    for (T type : enumValues<T>()) {
        for (const char *effect : {"none", "bounce"}) {
            const ComponentPtr c = component(type, {{"animationEffect", effect}});
            for (ComponentRenderMode mode : {ComponentRenderMode::editor, ComponentRenderMode::presentation}) {
                for (bool active : {true, false}) {
                    // The middle member of the context is left default; mode and the active flag
                    // vary.
                    const ComponentRenderContext context{mode, {}, active};
                    ComponentViewPtr view;
                    ASSERT_NO_THROW(view = renderer.build(c, context)) << enumName(type).toStdString();
                    ASSERT_NE(view, nullptr);
                    auto *animation = qobject_cast<ComponentAnimationView *>(view.get());
                    // A wrapper appears exactly when the effect is not "none", here "bounce",
                    // whatever the type, mode or state.
                    EXPECT_EQ(animation != nullptr, std::string(effect) != "none") << enumName(type).toStdString();
                    if (animation)
                        EXPECT_EQ(animation->effect(), ComponentAnimationEffect::bounce);
                    ++builds;
                }
            }
        }
    }
    // 40 types × 2 effects × 2 modes × 2 states gives 320 builds, so a change to the number of
    // ComponentType values makes this fail.
    EXPECT_EQ(builds, 40 * 2 * 2 * 2);
}

TEST_F(ComponentRendererTypes, ViewsOfThisLayerAndPlaceholdersOfTheOthers)
{
    const auto editor = ComponentRenderContext::editor();
    // Every view here is built in the editor context with the given extra JSON.
    auto viewOf = [&](T type, Json own = Json::object()) { return renderer.build(component(type, std::move(own)), editor); };

    EXPECT_NE(qobject_cast<LiveTimeView *>(viewOf(T::time).get()), nullptr);
    EXPECT_NE(qobject_cast<MarqueeView *>(viewOf(T::marquee).get()), nullptr);
    EXPECT_NE(qobject_cast<CountdownView *>(viewOf(T::countdown).get()), nullptr);
    EXPECT_NE(qobject_cast<QrCodeView *>(viewOf(T::qrCode).get()), nullptr);
    EXPECT_NE(qobject_cast<CountUpView *>(viewOf(T::countUp).get()), nullptr);
    EXPECT_NE(qobject_cast<GaugeView *>(viewOf(T::gauge).get()), nullptr);
    // The chart gets one label and the table one column, so they build real views instead of the
    // empty-list placeholders checked below.
    EXPECT_NE(qobject_cast<ChartView *>(viewOf(T::chart, {{"labels", {"a"}}}).get()), nullptr);
    EXPECT_NE(qobject_cast<TableView *>(viewOf(T::tableList, {{"columns", {"a"}}}).get()), nullptr);

    // Types without a row and the extension placeholders: the name and "暂未启用此组件".
    for (T type : {T::unknown, T::videoCarousel, T::svg, T::rtsp, T::weather, T::live2d, T::digitalHuman, T::map}) {
        ComponentViewPtr view = viewOf(type);
        auto *unsupported = qobject_cast<UnsupportedComponentView *>(view.get());
        ASSERT_NE(unsupported, nullptr) << enumName(type).toStdString();
        EXPECT_EQ(unsupported->message(), "我的组件\n暂未启用此组件");
    }

    // Empty lists show their placeholders in both modes; so does an HDMI input without a
    // source (none, blanks or a number under "source").
    const std::tuple<T, Json, AppIconGlyph, const char *> empties[] = {
        {T::chart, Json::object(), AppIconGlyph::barChart, "请配置图表数据"},
        {T::tableList, Json::object(), AppIconGlyph::tableChart, "请配置表格数据"},
        {T::timeline, Json::object(), AppIconGlyph::timeline, "请添加时间轴条目"},
        {T::mixedCarousel, Json::object(), AppIconGlyph::viewCarousel, "请添加图片或视频"},
        {T::photoWall, Json::object(), AppIconGlyph::photoLibrary, "请添加照片"},
        {T::pageFlip, Json::object(), AppIconGlyph::menuBook, "请添加翻书页面"},
        {T::videoWall, Json::object(), AppIconGlyph::videoCollection, "请添加视频源"},
        {T::dutySchedule, Json::object(), AppIconGlyph::eventAvailable, "请添加值班条目"},
        {T::meetingSchedule, Json::object(), AppIconGlyph::meetingRoom, "请添加会议日程"},
        {T::hdmi, Json::object(), AppIconGlyph::settingsInputHdmi, "HDMI 组件\n请在属性中配置视频源"},
        {T::hdmi, {{"configuration", {{"source", "   "}}}}, AppIconGlyph::settingsInputHdmi, "HDMI 组件\n请在属性中配置视频源"},
        {T::hdmi, {{"configuration", {{"source", 3}}}}, AppIconGlyph::settingsInputHdmi, "HDMI 组件\n请在属性中配置视频源"},
    };
    // Each empty case is built in the editor and in an active presentation with a do-nothing
    // action handler, and must give the same icon and message in both.
    for (const auto &[type, own, icon, message] : empties) {
        for (const auto &context : {editor, ComponentRenderContext::presentation([](const ButtonActionModel &) {}, true)}) {
            ComponentViewPtr view = renderer.build(component(type, own), context);
            auto *placeholder = qobject_cast<ComponentPlaceholder *>(view.get());
            ASSERT_NE(placeholder, nullptr) << enumName(type).toStdString();
            EXPECT_EQ(placeholder->icon(), icon);
            EXPECT_EQ(placeholder->message(), QString::fromUtf8(message));
        }
    }

    // The media rows build their own views (their sources are blank here: no player; the
    // camera opens its generic source).
    const std::tuple<T, Json, const char *> media[] = {
        {T::liveStream, {}, "orv::VideoComponentView"},
        {T::video, {}, "orv::VideoComponentView"},
        {T::hdmi, {{"configuration", {{"source", " "}}}}, "orv::ComponentPlaceholder"},
        {T::camera, {}, "orv::CameraView"},
        {T::audio, {}, "orv::AudioView"},
        {T::imageCarousel, {}, "orv::ImageCarouselComponentView"},
        {T::survey, {}, "orv::SurveyView"},
        {T::timeline, {{"entries", {{{"date", "2024"}, {"title", "事件"}}}}}, "orv::TimelineView"},
        {T::mixedCarousel, {{"sources", {"a.png"}}}, "orv::MixedCarouselView"},
        {T::videoWall, {{"videos", {"a.mp4"}}}, "orv::VideoWallView"},
        {T::calendar, {}, "orv::CalendarView"},
        {T::dutySchedule, {{"shifts", {{{"date", "2026-01-01"}}}}}, "orv::DutyScheduleView"},
        {T::meetingSchedule, {{"meetings", {{{"title", "例会"}}}}}, "orv::MeetingScheduleView"},
        {T::imageTextDetail, {}, "orv::ImageTextDetailView"},
        {T::hotspotMap, {}, "orv::HotspotMapView"},
        {T::photoWall, {{"images", {"a.png"}}}, "orv::PhotoWallView"},
        {T::pageFlip, {{"pages", {"a.png"}}}, "orv::PageFlipView"},
    };
    // Views are identified by the meta-object's class name, which carries the orv namespace. An
    // HDMI source of one space counts as blank and still gives the placeholder.
    for (const auto &[type, own, className] : media) {
        // Entries written as {} hold a null Json and are passed on as an empty object.
        ComponentViewPtr view = viewOf(type, own.is_null() ? Json::object() : own);
        EXPECT_STREQ(view->metaObject()->className(), className) << enumName(type).toStdString();
    }
}

TEST_F(ComponentRendererTypes, AnimationWrapsPlaceholdersToo)
{
    // A timeline with no entries gives its placeholder, and the "fade" effect still wraps it.
    ComponentViewPtr view =
        renderer.build(component(T::timeline, {{"animationEffect", "fade"}}), ComponentRenderContext::editor());
    auto *placeholder = qobject_cast<ComponentPlaceholder *>(content(view.get()));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->message(), "请添加时间轴条目");
}

TEST_F(ComponentRendererTypes, ClockTapsOnlyInPresentationWithAnAction)
{
    const Json navigate = {{"action", {{"type", "navigatePage"}, {"target", "p-2"}}}};
    std::vector<QString> fired;
    const auto presentation =
        ComponentRenderContext::presentation([&](const ButtonActionModel &a) { fired.push_back(a.target); }, true);

    // In the editor the action is ignored and the bare clock view is returned.
    ComponentViewPtr editor = renderer.build(component(T::time, navigate), ComponentRenderContext::editor());
    EXPECT_NE(qobject_cast<LiveTimeView *>(editor.get()), nullptr);
    // In presentation without an action there is nothing to tap, so the clock is not wrapped.
    ComponentViewPtr none = renderer.build(component(T::time), presentation);
    EXPECT_NE(qobject_cast<LiveTimeView *>(none.get()), nullptr);

    // With an action in presentation the clock sits in a ComponentTapArea, and a tap calls the
    // context's handler with the action's target, here "p-2".
    ComponentViewPtr tappable = renderer.build(component(T::time, navigate), presentation);
    auto *area = qobject_cast<ComponentTapArea *>(tappable.get());
    ASSERT_NE(area, nullptr);
    emit area->tapped(QPointF(1, 1));
    EXPECT_EQ(fired, std::vector<QString>({"p-2"}));
}

TEST_F(ComponentRendererTypes, TimeViewsKeepTheirStateThroughAnUpdate)
{
    const auto editor = ComponentRenderContext::editor();
    // The pulse effect makes the update pass through the wrapper before it reaches the countdown.
    ComponentViewPtr view = renderer.build(component(T::countdown, {{"animationEffect", "pulse"}}), editor);
    auto *countdown = qobject_cast<CountdownView *>(content(view.get()));
    ASSERT_NE(countdown, nullptr);
    const QDateTime target = countdown->target();
    // The clock moves between build and update, so an unchanged target shows the update kept the
    // view's state instead of starting over from the new time.
    clock.advance(5000);
    EXPECT_TRUE(renderer.update(*view, component(T::countdown, {{"animationEffect", "pulse"}, {"title", "距离开幕"}}), editor));
    // The same countdown object stays under the wrapper, and only the new title is applied to its
    // face.
    EXPECT_EQ(content(view.get()), countdown);
    EXPECT_EQ(countdown->target(), target);
    EXPECT_EQ(countdown->face().title, "距离开幕");
}

// videoOfLiveStream keeps the identity, geometry, layer, source and playback choices of the
// stream. It resets portrait geometry, opacity, visibility, locking and animation to defaults, and
// always loops from a local source type.
TEST(DerivedVideo, LiveStreamAndHdmiPlayAsPlainLoopingVideos)
{
    auto stream = LiveStreamComponent::fromJson({{"id", "s"}, {"pageId", "p"}, {"name", "直播"}, {"x", 10.0}, {"y", 20.0},
                                                 {"width", 300.0}, {"height", 200.0}, {"zIndex", 4},
                                                 {"portraitGeometry", {{"x", 1.0}}}, {"opacity", 0.5},
                                                 {"locked", true}, {"animationEffect", "blink"},
                                                 {"source", "rtmp://live/a"}, {"autoPlay", false},
                                                 {"showControls", true}, {"volume", 0.3}});
    // Opacity 0.5, locked and "blink" on the stream become 1, unlocked and none on the video, and
    // the duration falls back to 2.
    auto video = videoOfLiveStream(*stream);
    EXPECT_EQ(video->id, "s");
    EXPECT_EQ(video->pageId, "p");
    EXPECT_EQ(video->name, "直播");
    EXPECT_EQ(video->geometry, stream->geometry);
    EXPECT_EQ(video->zIndex, 4);
    EXPECT_FALSE(video->portraitGeometry);
    EXPECT_EQ(video->opacity, 1);
    EXPECT_TRUE(video->visible);
    EXPECT_FALSE(video->locked);
    EXPECT_EQ(video->animationEffect, ComponentAnimationEffect::none);
    EXPECT_EQ(video->animationDuration, 2);
    EXPECT_EQ(video->sourceType, MediaSourceType::local);
    EXPECT_EQ(video->source, "rtmp://live/a");
    EXPECT_FALSE(video->autoPlay);
    EXPECT_TRUE(video->loop);
    EXPECT_TRUE(video->showControls);
    EXPECT_EQ(video->volume, 0.3);

    // The configured source is trimmed of surrounding spaces, and other configuration keys such as
    // "other" are ignored.
    auto hdmi = std::static_pointer_cast<const ExtensionComponent>(ComponentFactory::fromJson(
        {{"id", "h"}, {"type", "hdmi"}, {"configuration", {{"source", "  av://v4l2:/dev/video2 "}, {"other", 1}}}}));
    const QString source = configuredVideoSource(*hdmi);
    EXPECT_EQ(source, "av://v4l2:/dev/video2");
    // A video made from an external source always plays at once, loops, hides its controls and
    // plays at full volume.
    auto input = videoOfExternalSource(*hdmi, source);
    EXPECT_EQ(input->id, "h");
    EXPECT_EQ(input->source, source);
    EXPECT_TRUE(input->autoPlay);
    EXPECT_TRUE(input->loop);
    EXPECT_FALSE(input->showControls);
    EXPECT_EQ(input->volume, 1);

    // A missing, numeric or null "source" gives an empty string, the blank source that leads to
    // the placeholder.
    for (const Json &configuration : {Json::object(), Json{{"source", 5}}, Json{{"source", nullptr}}}) {
        auto camera = std::static_pointer_cast<const ExtensionComponent>(
            ComponentFactory::fromJson({{"type", "camera"}, {"configuration", configuration}}));
        EXPECT_EQ(configuredVideoSource(*camera), "");
    }
}
