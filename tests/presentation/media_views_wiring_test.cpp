#include "app/app_pages.h"
#include "app/app_router.h"
#include "app/presentation_binding.h"
#include "core/service_registry.h"
#include "models/component_factory.h"
#include "presentation/presentation_page_view.h"
#include "presentation/shell_fixture.h"
#include "support/print_capture.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/views/media/audio_view.h"
#include "widgets/component_system/views/media/video_component_view.h"

#include <QFileInfo>

namespace orv {
namespace {

using test::ShellTest;

QString placeholderText(const ComponentView *view)
{
    auto *video = qobject_cast<const VideoComponentView *>(view);
    auto *placeholder = video ? qobject_cast<ComponentPlaceholder *>(video->display()) : nullptr;
    return placeholder ? placeholder->message() : QString();
}

// "/presentation" of the route table, as the running application builds it: libmpv players,
// the media source rule and the route's presence on top of the navigator.
TEST_F(ShellTest, MediaViewsOfTheRouteTableRefuseFilterGraphsAndLetGoUnderAnotherRoute)
{
    qputenv("ORVANTA_MEDIA_NULL_AUDIO", "1");
    test::PrintCapture prints;
    ComponentRegistry builtIns;
    builtIns.registerBuiltInComponents();
    const QString target = dir.filePath("written");
    const Json video = {{"id", "v1"}, {"pageId", "home"}, {"type", "video"}, {"x", 0.0}, {"y", 0.0},
                        {"width", 200.0}, {"height", 150.0},
                        {"source", ("av://lavfi:testsrc,metadata=mode=print:file=" + target).toStdString()}};
    const Json audio = {{"id", "a1"}, {"pageId", "home"}, {"type", "audio"}, {"x", 200.0}, {"y", 0.0},
                        {"width", 200.0}, {"height", 80.0}, {"source", "  "}};
    projects.setProject(test::shellProgram(
        "prog", {test::shellPage("home", 0xFF000000,
                                 {ComponentFactory::fromJson(video), ComponentFactory::fromJson(audio)})}));

    ServiceRegistry services;
    services.put(std::shared_ptr<PresentationController>(&presentation, [](auto *) {}));
    services.put(std::shared_ptr<ProjectController>(&projects, [](auto *) {}));
    services.put(std::shared_ptr<SettingsController>(&settings, [](auto *) {}));
    services.put(std::shared_ptr<ComponentRegistry>(&builtIns, [](auto *) {}));
    AppRouter router;
    router.setTransitionDuration(0);
    // The route table's own screens and bindings, over these services.
    for (const AppRoute &r : AppPages::pages(services, router))
        router.addRoute(r);
    router.resize(400, 300);
    static_cast<QWidget &>(router).show();
    ASSERT_TRUE(router.push("/presentation"));
    auto *shell = qobject_cast<PresentationShellPage *>(router.currentPage());
    ASSERT_NE(shell, nullptr);
    // As the root view does: the shell is shown only while its route is on top.
    QObject::connect(&router, &AppRouter::currentRouteChanged, shell,
                     [&router, shell] { shell->setShown(router.currentPage() == shell); });
    settle();
    ASSERT_NE(shell->pageView(), nullptr);
    ComponentView *item = shell->pageView()->componentItem("v1");
    EXPECT_EQ(placeholderText(item), "视频加载失败");
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(prints.lines.join('\n').contains("不支持的媒体地址"));
    auto *audioView = qobject_cast<AudioView *>(shell->pageView()->componentItem("a1"));
    ASSERT_NE(audioView, nullptr);
    EXPECT_EQ(audioView->placeholderMessage(), "请选择音频");

    ASSERT_TRUE(router.push("/settings"));
    EXPECT_EQ(placeholderText(item), "视频将在页面显示时加载");
    ASSERT_TRUE(router.pop());
    EXPECT_EQ(placeholderText(item), "视频加载失败");
}

} // namespace
} // namespace orv
