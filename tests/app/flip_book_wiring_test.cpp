#include "app/app_binding.h"
#include "app/presentation_binding.h"
#include "controllers/project_controller.h"
#include "models/project_model.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
#include "startup_fixture.h"
#include "widgets/component_system/views/book/page_flip_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_view.h"
#include "widgets/render_support.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

Json component(const char *id, const char *type, double x, Json own)
{
    own["id"] = id;
    own["pageId"] = "p1";
    own["type"] = type;
    own["name"] = id;
    own["x"] = x;
    own["y"] = 0.0;
    own["width"] = 600.0;
    own["height"] = 400.0;
    return own;
}

using FlipBookWiring = test::StartupFixture;

} // namespace

// The start-up's registry draws the book and the wall on the presentation page: the book's
// missing PDF becomes a failed page, the wall's grid scrolls.
TEST_F(FlipBookWiring, PresentationShowsBooksAndPhotoWalls)
{
    AppBinding::dependencies(registry);
    Json components = Json::array();
    components.push_back(component("b", "pageFlip", 0, {{"pages", {"a.png", "missing.pdf", "../x.pdf"}}}));
    Json images = Json::array();
    for (int i = 0; i < 40; ++i)
        images.push_back("p" + std::to_string(i) + ".png");
    components.push_back(component("w", "photoWall", 620, {{"images", images}}));
    registry.find<ProjectController>()->setProject(ProjectModel::fromJson(
        {{"id", "prog"}, {"name", "书"}, {"homePageId", "p1"}, {"pages", {{{"id", "p1"}, {"name", "首页"}, {"components", components}}}}}));
    PresentationBinding binding(registry);
    ASSERT_TRUE(binding.isComplete());
    std::unique_ptr<QWidget> page(binding.createPage());
    auto *shell = dynamic_cast<PresentationShellPage *>(page.get());
    ASSERT_NE(shell, nullptr);
    page->resize(1280, 720);
    page->show();
    ASSERT_TRUE(test::waitUntil([&] { return shell->pageView() != nullptr; }));
    QGraphicsItem *root = shell->pageView()->pageItem();
    ASSERT_TRUE(test::waitUntil([&] { return !test::itemsOfType<PageFlipView>(root).empty(); }));
    PageFlipView *book = test::itemsOfType<PageFlipView>(root)[0];
    ASSERT_TRUE(test::waitUntil([&] { return !book->state().loading(); }));
    ASSERT_EQ(book->state().items().size(), 3);
    EXPECT_TRUE(book->state().items()[1].isFailedPdf());
    EXPECT_TRUE(book->state().items()[2].isFailedPdf());
    EXPECT_EQ(book->acceptedMouseButtons(), Qt::LeftButton);

    const auto walls = test::itemsOfType<PhotoWallView>(root);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_TRUE(test::waitUntil([&] { return walls[0]->scroll().offset() > 0; }));
}
