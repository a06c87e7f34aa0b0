/*
 * Checks the image-text detail card and its popup: how the popup is sized, the card's texts with
 * and without content or cover, the editor ignoring taps, the two ways of closing, auto-scroll
 * timing, lazy building of long articles with drag and bounce, and overlays placed in a chosen
 * host widget. card() shows a view at 300×200, tapCard() clicks its centre, and textBlocks() makes
 * count identical text paragraphs to lengthen an article.
 */
#include "detail_fixture.h"

#include "core/service_registry.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/views/detail/detail_article_view.h"
#include "widgets/component_system/views/detail/detail_popup_body.h"
#include "widgets/component_system/views/detail/image_text_detail_view.h"
#include "widgets/render_support.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace orv {
namespace {

using test::DetailHost;

class ImageTextDetailViewTest : public DetailHost
{
protected:
    // Passing interactive as false gives the editor form, whose taps do nothing.
    ImageTextDetailView *card(Json extra = Json::object(), bool interactive = true)
    {
        return show(std::make_unique<ImageTextDetailView>(context, detail(std::move(extra)), interactive),
                    QSizeF(300, 200));
    }
    void tapCard()
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(150, 100));
    }
    static Json textBlocks(int count)
    {
        Json blocks = Json::array();
        for (int i = 0; i < count; ++i)
            blocks.push_back({{"type", "text"}, {"content", "段落文字，用来把文章撑长。"}});
        return blocks;
    }
};

TEST_F(ImageTextDetailViewTest, PopupSizeIsTheRatioOfTheWindowWithinItsMinimum)
{
    // The ratios apply to the window: 1920·0.72 = 1382.4 and 1080·0.84 = 907.2. For 400×300 the
    // ratios give 288×252, which is raised to the 320×280 minimum. For 300×200 the result is the
    // window itself, since the minimum does not fit.
    const QSizeF large = ImageTextDetailView::popupSize(0.72, 0.84, {1920, 1080});
    EXPECT_DOUBLE_EQ(large.width(), 1382.4);
    EXPECT_DOUBLE_EQ(large.height(), 907.2);
    EXPECT_EQ(ImageTextDetailView::popupSize(0.72, 0.84, {400, 300}), QSizeF(320, 280));
    EXPECT_EQ(ImageTextDetailView::popupSize(0.72, 0.84, {300, 200}), QSizeF(300, 200));
}

TEST_F(ImageTextDetailViewTest, AnEmptyDetailShowsTheHintOnTheCardAndTheNoticeInThePopup)
{
    ImageTextDetailView *view = card();
    EXPECT_TRUE(view->isEmpty());
    // An empty detail shows the title, the hint and the button text.
    EXPECT_EQ(view->shownTexts(), QStringList({"图文详情", "请添加图文内容", "查看详情"}));
    // Without a cover the card is filled with the background colour.
    const QImage image = test::renderScene(scene, QRectF(0, 0, 300, 200));
    // A pixel near the bottom-left corner is white, the background colour.
    EXPECT_EQ(image.pixelColor(20, 180), QColor(Qt::white));

    tapCard();
    DetailPopupBody *popup = view->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->article(), nullptr);
    ASSERT_NE(popup->emptyNotice(), nullptr);
    EXPECT_EQ(popup->emptyNotice()->text(), "暂无内容，请在编辑器中添加图文段落");
    EXPECT_EQ(popup->closeButton()->toolTip(), "关闭");
    // The same 1382×907 as the first popupSize case, in whole pixels.
    EXPECT_EQ(popup->size(), QSize(1382, 907));
}

TEST_F(ImageTextDetailViewTest, ACoverCountsOnlyWhenShownAndNotBlank)
{
    const QString cover = picture("cover.png", Qt::green);
    struct Case
    {
        Json json;
        bool cover;
    };
    // A cover counts only when it is shown and its path is not blank. With no blocks, isEmpty() is
    // always the opposite of hasCover().
    const Case cases[] = {
        {{{"cover", cover.toStdString()}}, true},
        {{{"cover", cover.toStdString()}, {"showCover", false}}, false},
        {{{"cover", "   "}}, false},
    };
    for (const Case &c : cases) {
        auto view = std::make_unique<ImageTextDetailView>(context, detail(c.json), true);
        EXPECT_EQ(view->hasCover(), c.cover) << c.json.dump();
        EXPECT_EQ(view->isEmpty(), !c.cover) << c.json.dump();
    }

    // With a cover and no blocks the popup holds the 16:9 cover alone.
    ImageTextDetailView *view = card({{"cover", cover.toStdString()}});
    // Once there is a cover, the empty hint is gone from the card.
    EXPECT_EQ(view->shownTexts(), QStringList({"图文详情", "查看详情"}));
    view->openDetail();
    DetailArticleView *article = view->popup()->article();
    ASSERT_NE(article, nullptr);
    ASSERT_NE(article->cover(), nullptr);
    EXPECT_EQ(article->blockCount(), 0);
    // The cover's height is 9/16 of its width, within 0.01.
    EXPECT_NEAR(article->cover()->size().height(), article->cover()->size().width() * 9 / 16, 0.01);
}

TEST_F(ImageTextDetailViewTest, TheEditorShowsTheCardButTapsDoNothing)
{
    ImageTextDetailView *view = card(Json::object(), false);
    tapCard();
    EXPECT_EQ(view->popup(), nullptr);
    // No overlay exists anywhere under the window after the tap.
    EXPECT_TRUE(window.findChildren<ModalOverlay *>().isEmpty());
}

TEST_F(ImageTextDetailViewTest, TheCloseButtonAndATapBesideThePopupCloseIt)
{
    ImageTextDetailView *view = card({{"blocks", textBlocks(1)}});
    tapCard();
    ASSERT_NE(view->popup(), nullptr);
    view->popup()->closeButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->popup(), nullptr);

    tapCard();
    ASSERT_NE(view->popup(), nullptr);
    auto *overlay = window.findChild<ModalOverlay *>();
    // A click on the overlay outside the popup closes it.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(100, 500)); // beside the popup
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->popup(), nullptr);
}

TEST_F(ImageTextDetailViewTest, AutoScrollStepsPausesOnPressAndResumesAfterRelease)
{
    // 200 paragraphs make the article long enough to scroll more than 100 units.
    ImageTextDetailView *view = card({{"blocks", textBlocks(200)}, {"autoScroll", true}});
    view->openDetail();
    DetailArticleView *article = view->popup()->article();
    ASSERT_TRUE(article->hasPosition());
    ASSERT_GT(article->maxExtent(), 100);

    // Four 80 ms steps bring the offset to 6.
    clock.advance(80 * 4);
    EXPECT_DOUBLE_EQ(article->offset(), 6);

    // A finger down stops it; it goes on 800 ms after the finger left.
    QWidget *surface = article->viewport();
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(50, 50));
    clock.advance(800);
    EXPECT_DOUBLE_EQ(article->offset(), 6);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(50, 50));
    // 720 ms after release is still inside the 800 ms wait, so the offset has not moved.
    clock.advance(720);
    EXPECT_DOUBLE_EQ(article->offset(), 6);
    // Pressed again within the 800 ms: the pending resume is cancelled.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(50, 50));
    clock.advance(400);
    EXPECT_DOUBLE_EQ(article->offset(), 6);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(50, 50));
    // The 800 ms wait after the second release, plus one 80 ms step, moves the offset past 6.
    clock.advance(800 + 80);
    EXPECT_GT(article->offset(), 6);

    // At the end it starts again at the top.
    article->block(article->blockCount() - 1);
    // One unit short of the end: the next step reaches the end and wraps back to the top.
    article->jumpTo(article->maxExtent() - 1);
    clock.advance(80);
    EXPECT_DOUBLE_EQ(article->offset(), 0);
}

TEST_F(ImageTextDetailViewTest, ShortContentOrAutoScrollOffNeverMoves)
{
    // One case is short content with auto-scroll on, the other long content with auto-scroll off.
    // Neither moves within 2 s.
    for (const Json &json : {Json{{"blocks", textBlocks(1)}, {"autoScroll", true}}, Json{{"blocks", textBlocks(200)}}}) {
        auto *view = card(json);
        view->openDetail();
        clock.advance(2000);
        EXPECT_DOUBLE_EQ(view->popup()->article()->offset(), 0) << json.dump();
        view->popup()->closeButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // After both popups are closed and deleted, no timer remains on the fake clock.
    EXPECT_EQ(clock.activeTimerCount(), 0) << "closing the popup stops its timers";
}

TEST_F(ImageTextDetailViewTest, LongArticlesBuildTheirBlocksAsTheyComeNear)
{
    ImageTextDetailView *view = card({{"blocks", textBlocks(300)}});
    view->openDetail();
    DetailArticleView *article = view->popup()->article();
    // Right after opening, fewer than the 300 blocks are built. Jumping to the end builds more, so
    // the extent grows.
    EXPECT_LT(article->builtCount(), 300);
    const double extent = article->maxExtent();
    article->jumpTo(extent);
    EXPECT_GT(article->maxExtent(), extent);

    // A drag scrolls; beyond the end it bounces back.
    article->jumpTo(0);
    QWidget *surface = article->viewport();
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(200, 600));
    QTest::mouseMove(surface, QPoint(200, 400));
    QTest::mouseMove(surface, QPoint(200, 300));
    // The press at 600 and the moves to 400 and then 300 scroll by the full 300 units, so the
    // first move counts as well.
    EXPECT_DOUBLE_EQ(article->offset(), 300) << "the content follows the finger from the press on";
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(200, 300));
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(surface, QPoint(200, 300));
    QTest::mouseMove(surface, QPoint(200, 800));
    // Dragging down from the top pulls the offset below 0. After release it springs back to
    // exactly 0 within 2 s.
    EXPECT_LT(article->offset(), 0);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(200, 800));
    EXPECT_TRUE(test::waitUntil([&] { return article->offset() == 0; }, 2000));
}

TEST_F(ImageTextDetailViewTest, PopupsLieInsideTheHostViewSoLaterLayersCoverThem)
{
    // The host covers the whole window, and the page view is moved into it before the host is set
    // as the overlay parent.
    QWidget host(&window);
    host.setGeometry(window.rect());
    view.setParent(&host);
    host.show();
    view.show();
    ModalOverlay::setHost(&host);
    // The page view goes back to the window (and the host away) however the test ends.
    const auto restore = qScopeGuard([this] {
        ModalOverlay::setHost(nullptr);
        view.setParent(&window);
    });
    ImageTextDetailView *card = this->card();
    card->openDetail();
    auto *overlay = window.findChild<ModalOverlay *>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parentWidget(), &host);
    // The overlay is a child of the host and fills it.
    EXPECT_EQ(overlay->geometry(), host.rect());
    // A widget outside the host gets its own window covered.
    QWidget other;
    // A widget outside the host is a window of its own, so its overlay host is the widget itself.
    EXPECT_EQ(ModalOverlay::hostWindow(&other), &other);
    overlay->closeOverlay();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace orv
