/*
 * Tests the media views on the "/presentation" route, built from the app's own route table through
 * `AppPages::pages` and the router. The fixture registers the shell's controllers and built-in
 * components, captures printed lines, and `showHome` pushes the presentation route for a home page
 * made of given component JSON. It then links the shell's shown state to whether its route is on
 * top. One test checks that video refuses a filter-graph source, that a blank audio source shows a
 * prompt, and that the video lets go of its player while another route covers it. The other, run
 * only where no capture devices are found, checks that cameras with a filter-graph source or no
 * source report failure and keep the generic source.
 */
#include "app/app_pages.h"
#include "app/app_router.h"
#include "app/presentation_binding.h"
#include "core/camera/camera_device_service.h"
#include "core/camera/camera_query.h"
#include "core/service_registry.h"
#include "models/component_factory.h"
#include "presentation/presentation_page_view.h"
#include "presentation/shell_fixture.h"
#include "support/print_capture.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/views/media/audio_view.h"
#include "widgets/component_system/views/media/camera_view.h"
#include "widgets/component_system/views/media/video_component_view.h"

#include <QFileInfo>
#include <QTest>

namespace orv {
namespace {

using test::ShellTest;

// Returns the message of the placeholder shown in place of a video view's display, or an empty
// string when the view is not a video view or its display is not a placeholder.
QString placeholderText(const ComponentView *view)
{
    auto *video = qobject_cast<const VideoComponentView *>(view);
    auto *placeholder = video ? qobject_cast<ComponentPlaceholder *>(video->display()) : nullptr;
    return placeholder ? placeholder->message() : QString();
}

// "/presentation" of the route table, as the running application builds it: libmpv players,
// the media source rule, the process-wide camera listing and the route's presence on top of
// the navigator.
class MediaViewsWiring : public ShellTest
{
protected:
    // Sets the environment variable, registers built-in components and shares the fixture's
    // controllers and registry before any test builds a page.
    MediaViewsWiring()
    {
        qputenv("ORVANTA_MEDIA_NULL_AUDIO", "1");
        builtIns.registerBuiltInComponents();
        services.put(std::shared_ptr<PresentationController>(&presentation, [](auto *) {}));
        services.put(std::shared_ptr<ProjectController>(&projects, [](auto *) {}));
        services.put(std::shared_ptr<SettingsController>(&settings, [](auto *) {}));
        services.put(std::shared_ptr<ComponentRegistry>(&builtIns, [](auto *) {}));
        // A zero-length transition means push and pop replace the current page right away, so
        // tests can check it straight after.
        router.setTransitionDuration(0);
    }

    // Shows the home page of these components through the route table's own screens and
    // bindings.
    PresentationShellPage *showHome(const std::vector<Json> &components)
    {
        // Builds the components, makes them the only ones on page "home", then goes to the
        // presentation route.
        std::vector<ComponentPtr> built;
        for (const Json &component : components)
            built.push_back(ComponentFactory::fromJson(component));
        projects.setProject(test::shellProgram("prog", {test::shellPage("home", 0xFF000000, built)}));
        // The routes are added on every call, so each test calls this once.
        for (const AppRoute &r : AppPages::pages(services, router))
            router.addRoute(r);
        router.resize(400, 300);
        static_cast<QWidget &>(router).show();
        // Returns nullptr if the push fails, if the route's page is not a presentation shell, or
        // if the shell has no page view after settling.
        if (!router.push("/presentation"))
            return nullptr;
        auto *shell = qobject_cast<PresentationShellPage *>(router.currentPage());
        if (!shell)
            return nullptr;
        // As the root view does: the shell is shown only while its route is on top.
        QObject::connect(&router, &AppRouter::currentRouteChanged, shell,
                         [this, shell] { shell->setShown(router.currentPage() == shell); });
        // Lets pending events run so the page view exists before it is checked.
        settle();
        return shell->pageView() ? shell : nullptr;
    }

    // Component JSON on page "home" at (x, 0) with a 200 by 150 box; keys in `own` replace these,
    // as the audio's height of 80 does.
    static Json componentAt(const char *id, const char *type, double x, Json own)
    {
        Json json = {{"id", id}, {"pageId", "home"}, {"type", type}, {"x", x}, {"y", 0.0},
                     {"width", 200.0}, {"height", 150.0}};
        json.update(own);
        return json;
    }

    // Declared first, so it is constructed before the registry, services and router and destroyed
    // after them.
    test::PrintCapture prints;
    ComponentRegistry builtIns;
    ServiceRegistry services;
    AppRouter router;
};

TEST_F(MediaViewsWiring, MediaViewsRefuseFilterGraphsAndLetGoUnderAnotherRoute)
{
    // The filter graph's metadata filter would print to this path, so the file's absence shows the
    // graph never ran.
    const QString target = dir.filePath("written");
    PresentationShellPage *shell = showHome(
        {componentAt("v1", "video", 0, {{"source", ("av://lavfi:testsrc,metadata=mode=print:file=" + target).toStdString()}}),
         componentAt("a1", "audio", 200, {{"height", 80.0}, {"source", "  "}})});
    ASSERT_NE(shell, nullptr);
    ComponentView *item = shell->pageView()->componentItem("v1");
    // The video shows its failed-load placeholder instead of playing the graph.
    EXPECT_EQ(placeholderText(item), "视频加载失败");
    EXPECT_FALSE(QFileInfo::exists(target));
    // The refused address is also reported in the printed output.
    EXPECT_TRUE(prints.lines.join('\n').contains("不支持的媒体地址"));
    auto *audioView = qobject_cast<AudioView *>(shell->pageView()->componentItem("a1"));
    ASSERT_NE(audioView, nullptr);
    // A source of only spaces counts as no source, so the audio view shows its prompt to choose a
    // file.
    EXPECT_EQ(audioView->placeholderMessage(), "请选择音频");

    // With the settings route on top, the shell is no longer shown and the video shows the
    // placeholder for loading when the page is shown.
    ASSERT_TRUE(router.push("/settings"));
    EXPECT_EQ(placeholderText(item), "视频将在页面显示时加载");
    ASSERT_TRUE(router.pop());
    // Back on top, the video loads its source again and is refused again.
    EXPECT_EQ(placeholderText(item), "视频加载失败");
}

TEST_F(MediaViewsWiring, CamerasTryTheirSourcesAndReportWhenNoneOpens)
{
    // Real capture devices would change which sources are tried, so the test runs only where the
    // listing is empty.
    if (!CameraQuery::forPlatform()->run().isEmpty())
        GTEST_SKIP() << "this machine has capture devices";
    const QString target = dir.filePath("written");
    PresentationShellPage *shell = showHome(
        {componentAt("c1", "camera", 0, {{"configuration", {{"source", ("av://lavfi:testsrc,metadata=mode=print:file=" + target).toStdString()}}}}),
         componentAt("c2", "camera", 200, {{"configuration", Json::object()}})});
    ASSERT_NE(shell, nullptr);
    auto *graph = qobject_cast<CameraView *>(shell->pageView()->componentItem("c1"));
    auto *none = qobject_cast<CameraView *>(shell->pageView()->componentItem("c2"));
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(none, nullptr);
    // The camera's video refuses the filter graph like the plain video view, and the file is never
    // written.
    EXPECT_EQ(placeholderText(graph->video()), "视频加载失败");
    EXPECT_FALSE(QFileInfo::exists(target));
    // Without cameras the generic device fails in the player, and the empty listing
    // changes nothing.
    EXPECT_EQ(none->state().source, CameraQuery::genericSource());
    // Failure of the generic device comes from the player, so the test waits up to 10 seconds for
    // the placeholder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return placeholderText(none->video()) == "视频加载失败"; }, 10000));
    // The shared device listing runs in the background; waiting for it to finish, plus a short
    // pause, lets any listing result arrive before the source is checked again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !CameraDeviceService::shared().isQuerying(); }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(none->state().source, CameraQuery::genericSource());
    // Two cameras are on the page, and the banner for all candidate sources failing is expected
    // exactly twice.
    EXPECT_EQ(prints.lines.count("==== 摄像头所有候选源均打开失败 ===="), 2);
}

} // namespace
} // namespace orv
