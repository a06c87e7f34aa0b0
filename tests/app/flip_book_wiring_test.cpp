/*
 * Checks that a presentation page holding a page-flip book and a photo wall shows both.
 * AppBinding::dependencies fills the fixture's registry, the project is set on ProjectController,
 * and ShownPresentation displays it. The test then searches the scene under the root item for each
 * view and polls their state.
 */
#include "app/app_binding.h"
#include "controllers/project_controller.h"
#include "shown_presentation.h"
#include "startup_fixture.h"
#include "widgets/component_system/views/book/page_flip_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_view.h"
#include "widgets/render_support.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {


using FlipBookWiring = test::StartupFixture;

} // namespace

// The start-up's registry draws the book and the wall on the presentation page: the book's
// missing PDF becomes a failed page, the wall's grid scrolls.
TEST_F(FlipBookWiring, PresentationShowsBooksAndPhotoWalls)
{
    AppBinding::dependencies(registry);
    Json components = Json::array();
    // There are three pages: one image and two PDFs, the second of which climbs out of its folder.
    // The test expects both PDF entries to end as failed items while the count stays at three.
    components.push_back(test::pageComponent("b", "pageFlip", 0, 0, {{"pages", {"a.png", "missing.pdf", "../x.pdf"}}}, 600, 400));
    Json images = Json::array();
    // Forty images give the wall a long list; the last check waits for its scroll offset to move
    // above zero.
    for (int i = 0; i < 40; ++i)
        images.push_back("p" + std::to_string(i) + ".png");
    components.push_back(test::pageComponent("w", "photoWall", 620, 0, {{"images", images}}, 600, 400));
    registry.find<ProjectController>()->setProject(ProjectModel::fromJson(
        {{"id", "prog"}, {"name", "书"}, {"homePageId", "p1"}, {"pages", {{{"id", "p1"}, {"name", "首页"}, {"components", components}}}}}));
    test::ShownPresentation shown(registry);
    QGraphicsItem *root = shown.root();
    ASSERT_NE(root, nullptr);
    // The views appear after the presentation is shown, so the test polls until a PageFlipView
    // exists before indexing it.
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
