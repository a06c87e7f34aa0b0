// Detail cards and hotspot maps on the presentation route of the start-up wiring: the
// popup's buttons act on the registered presentation controller, hotspots on the page's
// action callback.

#include "app/app_binding.h"
#include "app/presentation_binding.h"
#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "models/project_model.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
#include "startup_fixture.h"
#include "widgets/common/design_viewport.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/views/detail/detail_article_view.h"
#include "widgets/component_system/views/detail/detail_block_view.h"
#include "widgets/component_system/views/detail/detail_popup_body.h"
#include "widgets/component_system/views/detail/image_text_detail_view.h"
#include "widgets/component_system/views/hotspot/hotspot_map_view.h"
#include "widgets/render_support.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Stamps id, page, type and position onto the component's own fields and gives every placed
// component the same 400 by 300 size, overwriting any of those keys already in own. With that size
// the card at (0, 0) covers scene 0–400 by 0–300 and the map at x 600 covers 600–1000, which is
// where the taps below land.
Json placed(const char *id, const char *page, const char *type, double x, double y, Json own)
{
    own["id"] = id;
    own["pageId"] = page;
    own["type"] = type;
    own["x"] = x;
    own["y"] = y;
    own["width"] = 400.0;
    own["height"] = 300.0;
    return own;
}

// Page p1 holds a card whose block 0 navigates to p2 and whose block 1 goes back home, and a
// hotspot map whose hotspot at relative (0.25, 0.5) navigates to p2 while the one at (0.75, 0.5)
// carries only detail text. Page p2 is empty. Since p1 is the home page, presentation starts at
// index 0, and a navigation to p2 shows as index 1.
ProjectPtr detailProgram()
{
    const Json go = {{"type", "navigatePage"}, {"target", "p2"}};
    Json home = Json::array();
    home.push_back(placed("card", "p1", "imageTextDetail", 0, 0,
                          {{"blocks", Json::array({{{"type", "button"}, {"content", "去第二页"}, {"action", go}},
                                                   {{"type", "button"}, {"content", "回首页"},
                                                    {"action", {{"type", "backHome"}}}}})}}));
    home.push_back(placed("map", "p1", "hotspotMap", 600, 0,
                          {{"source", "http://127.0.0.1:9/map.png"},
                           {"hotspots", Json::array({{{"x", 0.25}, {"y", 0.5}, {"action", go}},
                                                     {{"x", 0.75}, {"y", 0.5}, {"detail", "说明"}}})}}));
    return ProjectModel::fromJson({{"id", "prog"},
                                   {"name", "详情"},
                                   {"homePageId", "p1"},
                                   {"pages", {{{"id", "p1"}, {"name", "首页"}, {"components", home}},
                                              {{"id", "p2"}, {"name", "二"}, {"components", Json::array()}}}}});
}

class DetailViewsWiring : public test::StartupFixture
{
protected:
    DetailViewsWiring()
    {
        AppBinding::dependencies(registry);
        // The program is set on the project controller before the binding creates the page, so the
        // page is built over this program.
        registry.find<ProjectController>()->setProject(detailProgram());
        presentation = registry.find<PresentationController>();
        binding = std::make_unique<PresentationBinding>(registry);
        // page owns the created widget, and shell is a non-owning cast of it. The tests rely on
        // createPage returning a PresentationShellPage.
        page.reset(binding->createPage());
        shell = dynamic_cast<PresentationShellPage *>(page.get());
        page->resize(1920, 1080);
        page->show();
        // The page's 420 ms entrance ends before the taps.
        QTest::qWait(600);
    }

    template <class T>
    T *item(const char *id)
    {
        // Waits until the page view has built the component's item, then returns the first child
        // of type T beneath it. A timeout gives nullptr, which the tests assert against.
        if (!test::waitUntil([&] { return shell->pageView() && shell->pageView()->componentItem(id); }))
            return nullptr;
        return test::itemsOfType<T>(shell->pageView()->componentItem(id)).front();
    }
    void tapScene(QPointF at)
    {
        // Taps are given in design (scene) coordinates and mapped through the viewport's scaling
        // to widget pixels, so they hit components by their JSON geometry at any window size.
        DesignViewport *viewport = shell->viewport();

        QTest::mouseClick(viewport->viewport(), Qt::LeftButton, {}, viewport->mapFromScene(at));
    }

    PresentationController *presentation = nullptr;
    std::unique_ptr<PresentationBinding> binding;
    std::unique_ptr<QWidget> page;
    PresentationShellPage *shell = nullptr;
};

} // namespace

TEST_F(DetailViewsWiring, APopupButtonChangesThePageThroughThePresentationControllerAndCloses)
{
    auto *card = item<ImageTextDetailView>("card");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->interactive());
    // (200, 150) is the centre of the 400 by 300 card at (0, 0), which opens its popup.
    tapScene({200, 150});
    DetailPopupBody *popup = card->popup();
    ASSERT_NE(popup, nullptr);

    // Back home while at home: nothing changes, the popup stays.
    auto *home = qobject_cast<DetailButtonBlock *>(popup->article()->block(1));
    ASSERT_NE(home, nullptr);
    // press() triggers the block without a mouse event. The overlay is then looked up as a child
    // of the page to show it is still there and not closing.
    home->press();
    EXPECT_EQ(presentation->currentIndex(), 0);
    EXPECT_FALSE(page->findChild<ModalOverlay *>()->isClosing());

    auto *go = qobject_cast<DetailButtonBlock *>(popup->article()->block(0));
    QWidget *article = popup->article()->viewport();
    // The button's centre is taken from block to scene and from scene into the article view, so
    // this click reaches the block through the article's own mouse handling rather than through
    // press().
    QTest::mouseClick(article, Qt::LeftButton, {},
                      popup->article()->mapFromScene(go->mapToScene(go->buttonRect().center())));
    EXPECT_EQ(presentation->currentIndex(), 1);
    // The closed overlay goes away through deferred deletion. Flushing those events is what lets
    // findChild return null below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->findChild<ModalOverlay *>(), nullptr);
}

TEST_F(DetailViewsWiring, AHotspotActionGoesThroughThePagesActionCallback)
{
    auto *map = item<HotspotMapView>("map");
    ASSERT_NE(map, nullptr);
    // The map starts at x 600 and is 400 by 300, so the second hotspot at (0.75, 0.5) sits at 600
    // + 0.75 × 400 = 900, 0.5 × 300 = 150. The tap lands just below that point, and the hotspot's
    // detail text opens a dialog instead of an action.
    tapScene({600 + 300, 155});
    ASSERT_NE(map->detailDialog(), nullptr);
    map->detailDialog()->closeOverlay();
    // After the dialog is closed, the tap at 600 + 0.25 × 400 = 700 hits the first hotspot, whose
    // navigate action runs through the page's callback and moves the presentation to p2, index 1.
    tapScene({600 + 100, 155});
    EXPECT_EQ(presentation->currentIndex(), 1);
}
