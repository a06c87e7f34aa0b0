/*
 * Tests each kind of detail block view that buildDetailBlockView makes inside a DetailHost window:
 * title and text runs, wrapping, picture grids, image and picture-with-text blocks, buttons,
 * rules, the picture gallery and the video block. Each block is built from JSON through a detail
 * component, placed in the scene at the origin and sized to its heightForWidth, so a scene point
 * is also a viewport point for taps. Button actions collect in the actions list, and video blocks
 * take their players from a fake factory that records every call.
 */
#include "detail_fixture.h"

#include "core/media/abstract_media_player.h"
#include "support/fake_media_player.h"
#include "support/print_capture.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/views/detail/detail_block_view.h"
#include "widgets/component_system/views/detail/detail_gallery.h"
#include "widgets/component_system/views/detail/detail_text_item.h"
#include "widgets/component_system/views/detail/detail_video_block.h"
#include "widgets/component_system/views/media/video_surface.h"
#include "widgets/render_support.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace orv {
namespace {

using test::DetailHost;

class DetailBlocksTest : public DetailHost
{
protected:
    // Puts the one block JSON into the component's blocks array, builds the view for that first
    // block and adds it to the scene at its natural height for the width. The view is released
    // from its unique_ptr, so the scene owns it until a test deletes it. The callback appends
    // every action a button hands on.
    DetailBlockView *block(Json blockJson, double width = 400, Json componentExtra = Json::object())
    {
        componentExtra["blocks"] = Json::array({blockJson});
        auto component = detail(componentExtra);
        DetailBlockView *view = buildDetailBlockView(context, component->blocks.first(), *component,
                                                     [this](const ButtonActionModel &action) {
                                                         actions.append(action);
                                                     }).release();
        scene.addItem(view);
        view->setSize(QSizeF(width, view->heightForWidth(width)));
        return view;
    }
    // The host's view is aligned top-left over a scene rect of the same size, so a scene point
    // lands on the same viewport pixel.
    void tapAt(QPointF scenePoint) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, scenePoint.toPoint()); }

    QList<ButtonActionModel> actions;
};

TEST_F(DetailBlocksTest, TitleAndTextSizesFollowFontSizeLevelAndDefaults)
{
    struct Case
    {
        Json block;
        double size;
        int weight;
    };
    // Title sizes follow level 1 to 3 (26, 21, 17) unless fontSize overrides them. Text defaults
    // to size 15 at weight 400, and bold gives it 600 rather than the 700 of titles.
    const Case cases[] = {
        {{{"type", "title"}, {"content", "T"}, {"level", 1}}, 26, 700},
        {{{"type", "title"}, {"content", "T"}, {"level", 2}}, 21, 700},
        {{{"type", "title"}, {"content", "T"}, {"level", 3}}, 17, 700},
        {{{"type", "title"}, {"content", "T"}, {"level", 2}, {"fontSize", 30}}, 30, 700},
        {{{"type", "text"}, {"content", "T"}}, 15, 400},
        {{{"type", "text"}, {"content", "T"}, {"bold", true}}, 15, 600},
    };
    for (const Case &c : cases) {
        auto *view = qobject_cast<DetailParagraphBlock *>(block(c.block));
        ASSERT_NE(view, nullptr);
        const DetailTextRun run = view->text()->runs().first();
        EXPECT_EQ(run.style.fontSize, c.size) << c.block.dump();
        EXPECT_EQ(run.style.weight, c.weight) << c.block.dump();
        EXPECT_EQ(run.style.color, QColor(0xFF1F2937)) << "fontColor 0 takes the component's text colour";
        // Each view is deleted before the next one is built at the same origin.
        delete view;
    }
    auto *coloured = qobject_cast<DetailParagraphBlock *>(
        block({{"type", "text"}, {"content", "a<b>b</b>"}, {"fontColor", 0xFF00FF00}, {"align", "center"}}));
    EXPECT_EQ(coloured->text()->runs().size(), 2);
    EXPECT_EQ(coloured->text()->runs().last().style.color, QColor(Qt::green));
    EXPECT_EQ(coloured->text()->lineAlignment(), Qt::AlignHCenter);
}

TEST_F(DetailBlocksTest, TextWrapsToTheWidthWithItsLineHeight)
{
    auto *view = qobject_cast<DetailParagraphBlock *>(
        block({{"type", "text"}, {"content", std::string(40, 'x') + " " + std::string(40, 'y')}, {"lineHeight", 2.0}},
              200));
    const auto lines = view->text()->lines();
    ASSERT_GE(lines.size(), 2);
    // Height is the base size 15 times lineHeight 2 for each line, so two lines at width 200 give
    // 60.
    EXPECT_DOUBLE_EQ(view->heightForWidth(200), 15 * 2.0 * lines.size());
    for (const auto &line : lines)
        EXPECT_LE(line.second.width(), 200.5);
}

TEST_F(DetailBlocksTest, APictureGridHasTwoColumnsOnlyWhereTilesStayAtLeast80Wide)
{
    // At width 170, two columns with an 8 gap give (170-8)/2 = 81, which is at least 80. At 160
    // they would give 76, so a single column takes the full 160.
    EXPECT_DOUBLE_EQ(DetailPictureGrid::tileSide(170), 81);
    EXPECT_DOUBLE_EQ(DetailPictureGrid::tileSide(160), 160);

    // The blank " " source drops out, so b.png becomes tile 1 and c.png becomes tile 2.
    const Json sources = Json::array({picture("a.png").toStdString(), " ", picture("b.png").toStdString(), picture("c.png").toStdString()});
    auto *grid = qobject_cast<DetailPictureGrid *>(block({{"type", "images"}, {"images", sources}}, 170));
    ASSERT_EQ(grid->sources().size(), 3) << "blank sources drop out";
    // Three tiles in two columns make two rows of 81 with one 8 gap between them. Tile 1 therefore
    // sits at x 81+8 = 89, and tile 2 wraps to y 89.
    EXPECT_DOUBLE_EQ(grid->heightForWidth(170), 2 * 81 + 8);
    EXPECT_EQ(grid->tiles().at(1)->pos(), QPointF(89, 0));
    EXPECT_EQ(grid->tiles().at(2)->pos(), QPointF(0, 89));

    // A tap on the third tile opens the gallery of all three at "3/3".
    tapAt(grid->tiles().at(2)->mapToScene(QPointF(40, 40)));
    auto *gallery = window.findChild<DetailGalleryView *>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->counterText(), "3/3");
    EXPECT_EQ(gallery->counter()->text(), "3/3");
}

TEST_F(DetailBlocksTest, BlankPictureSourcesShowThePlaceholderAndOpenNothing)
{
    auto *grid = qobject_cast<DetailPictureGrid *>(block({{"type", "images"}, {"images", Json::array({" ", ""})}}));
    EXPECT_TRUE(grid->tiles().isEmpty());
    // Neither this tap on the empty grid nor the later tap on the placeholder image may open a
    // gallery; both are checked once, after the second tap.
    tapAt({100, 50});
    auto *image = qobject_cast<DetailImageBlock *>(block({{"type", "image"}, {"imageSource", " "}}));
    EXPECT_NE(qobject_cast<ComponentPlaceholder *>(image->picture()), nullptr);
    tapAt({100, 50});
    EXPECT_EQ(window.findChild<DetailGalleryView *>(), nullptr);
}

TEST_F(DetailBlocksTest, AnImageBlockFallsBackToContentAndShowsItsCaption)
{
    const QString file = picture("p.png");
    // An imageSource made only of spaces counts as blank, so content names the picture. With
    // aspectRatio 2 the picture is 200 high at width 400, and the caption adds more than the 8
    // gap.
    auto *image = qobject_cast<DetailImageBlock *>(block(
        {{"type", "image"}, {"imageSource", "  "}, {"content", file.toStdString()}, {"caption", "说明"},
         {"aspectRatio", 2.0}}));
    EXPECT_EQ(image->source(), file);
    ASSERT_NE(image->caption(), nullptr);
    EXPECT_EQ(image->caption()->plainText(), "说明");
    EXPECT_GT(image->heightForWidth(400), 200 + 8);
    tapAt({200, 100});
    auto *gallery = window.findChild<DetailGalleryView *>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->sources(), QStringList{file});
    EXPECT_EQ(gallery->counterText(), "1/1");
}

TEST_F(DetailBlocksTest, PictureWithTextPutsTheHalvesInLayoutOrder)
{
    for (const char *layout : {"imageLeft", "imageRight"}) {
        auto *row = qobject_cast<DetailImageTextBlock *>(
            block({{"type", "imageText"}, {"imageSource", picture("r.png").toStdString()}, {"content", "文字"},
                   {"layout", layout}},
                  412));
        const bool left = std::string(layout) == "imageLeft";
        // At width 412 the half that goes on the right starts at x 212 and the other half starts
        // at 0.
        EXPECT_EQ(row->picture()->pos().x(), left ? 0 : 212) << layout;
        EXPECT_EQ(row->text()->pos().x(), left ? 212 : 0) << layout;
        // Text in this block uses size 14, not the 15 of plain text blocks.
        EXPECT_EQ(row->text()->runs().first().style.fontSize, 14);
        delete row;
    }
}

TEST_F(DetailBlocksTest, ButtonsAreDisabledWithoutActionAndHandTheirActionOn)
{
    // Content made only of spaces and no action give a disabled button with the default label, and
    // a tap on it hands nothing on.
    auto *none = qobject_cast<DetailButtonBlock *>(block({{"type", "button"}, {"content", "  "}}));
    EXPECT_FALSE(none->isEnabled());
    EXPECT_EQ(none->label(), "点击跳转");
    tapAt(none->buttonRect().center());
    EXPECT_TRUE(actions.isEmpty());
    delete none;

    auto *go = qobject_cast<DetailButtonBlock *>(
        block({{"type", "button"}, {"content", " 去看看 "}, {"action", {{"type", "navigatePage"}, {"target", "p2"}}}}));
    EXPECT_TRUE(go->isEnabled());
    // The label keeps its surrounding spaces as written.
    EXPECT_EQ(go->label(), " 去看看 ");
    tapAt(go->buttonRect().center());
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().target, "p2");
}

TEST_F(DetailBlocksTest, DividersAndSpacersTakeTheirHeightAndColour)
{
    auto *divider = qobject_cast<DetailRuleBlock *>(block({{"type", "divider"}}));
    // A divider takes 18 of height and a grey of 0x9E at alpha 0.55; a spacer takes its
    // spaceHeight.
    EXPECT_EQ(divider->color(), QColor::fromRgbF(0x9E / 255.0, 0x9E / 255.0, 0x9E / 255.0, 0.55));
    EXPECT_DOUBLE_EQ(divider->heightForWidth(400), 18);
    auto *spacer = qobject_cast<DetailRuleBlock *>(block({{"type", "spacer"}, {"spaceHeight", 40}}));
    EXPECT_DOUBLE_EQ(spacer->heightForWidth(400), 40);
}

TEST_F(DetailBlocksTest, GalleryStartsWithinRangeAndZoomsBetween1xAnd4x)
{
    const QStringList three{picture("1.png"), picture("2.png"), picture("3.png")};
    // With only blank sources there is no gallery to show, and no overlay is left behind either.
    EXPECT_EQ(showDetailGallery(context, &window, {" ", ""}), nullptr);
    EXPECT_EQ(window.findChild<ModalOverlay *>(), nullptr);

    // Start index 7 shows as the last picture, and further down -1 shows as the first.
    DetailGalleryView *gallery = showDetailGallery(context, &window, three, 7);
    EXPECT_EQ(gallery->counterText(), "3/3");
    EXPECT_EQ(gallery->closeButton()->toolTip(), "关闭");
    gallery->closeButton()->click();
    // Closing goes through deferred deletion, so the posted deletes must run before the gallery
    // leaves the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<DetailGalleryView *>(), nullptr);

    gallery = showDetailGallery(context, &window, three, -1);
    EXPECT_EQ(gallery->counterText(), "1/3");
    EXPECT_EQ(gallery->size(), window.size());
    // Ten steps of 1.5 would overshoot, and the zoom stops at 4x; ten steps of 0.5 then stop at
    // 1x.
    for (int i = 0; i < 10; ++i)
        gallery->zoomBy(1.5, {100, 100});
    EXPECT_DOUBLE_EQ(gallery->zoom(), 4);
    for (int i = 0; i < 10; ++i)
        gallery->zoomBy(0.5, {100, 100});
    EXPECT_DOUBLE_EQ(gallery->zoom(), 1);

    // A swipe to the left turns to the next picture; a tap closes.
    QWidget *surface = gallery->viewport();
    // Press to release moves 600 pixels to the left; the later click at a single point closes the
    // gallery.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(1500, 500));
    QTest::mouseMove(surface, QPoint(1000, 500));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(900, 500));
    EXPECT_EQ(gallery->counterText(), "2/3");
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(500, 500));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<DetailGalleryView *>(), nullptr);
}

class DetailVideoBlockTest : public DetailBlocksTest
{
protected:
    // Every player the blocks create comes from this factory and is recorded in players.created.
    DetailVideoBlockTest() { context.createPlayer = players.factory(); }
    test::FakeMediaPlayerFactory players;
};

TEST_F(DetailVideoBlockTest, TapsWhileOpeningOpenOnePlayerThatPlaysOnceAtFullVolume)
{
    // Creates an empty v.mp4 in the storage root so the trimmed local source resolves to an
    // existing file.
    QFile(m_root.filePath("v.mp4")).open(QIODevice::WriteOnly);
    auto *video = qobject_cast<DetailVideoBlock *>(block({{"type", "video"}, {"content", " v.mp4 "}, {"radius", 20}}));
    // The video block is 16:9, so a width of 400 gives 225.
    EXPECT_DOUBLE_EQ(video->heightForWidth(400), 225);
    // The cover is clipped to the rounded corners.
    const QImage cover = test::renderScene(scene, QRectF(0, 0, 400, 225), Qt::magenta);
    // Pixel (1,1) lies outside the corner of radius 20, so the magenta background shows there;
    // (200,200) lies on the cover.
    EXPECT_EQ(cover.pixelColor(1, 1), QColor(Qt::magenta));
    EXPECT_NE(cover.pixelColor(200, 200), QColor(Qt::magenta));
    tapAt({200, 100});
    // This second tap comes while the first is still opening and must not make a second player.
    tapAt({200, 100});
    ASSERT_EQ(players.created->size(), 1);
    test::FakeMediaPlayer *player = players.created->first();
    EXPECT_TRUE(player->calls.contains("volume 100"));
    EXPECT_TRUE(player->calls.contains("repeat off"));
    EXPECT_TRUE(player->calls.contains("open " + m_root.filePath("v.mp4") + " play"));
    EXPECT_EQ(video->state(), DetailVideoBlock::State::opening);

    // Once the player reports that it has loaded, the block plays on a surface that shows
    // controls, and a further tap creates no new player.
    player->reportLoaded(true);
    EXPECT_EQ(video->state(), DetailVideoBlock::State::playing);
    ASSERT_NE(video->surface(), nullptr);
    EXPECT_TRUE(video->surface()->showsControls());
    tapAt({200, 100});
    EXPECT_EQ(players.created->size(), 1);
}

TEST_F(DetailVideoBlockTest, ABrokenSourceLogsAndLeavesTheBrokenCover)
{
    test::PrintCapture printed;
    auto *video = qobject_cast<DetailVideoBlock *>(block({{"type", "video"}, {"content", "av://lavfi:testsrc"}}));
    video->play();
    EXPECT_EQ(video->state(), DetailVideoBlock::State::failed);
    ASSERT_GE(printed.lines.size(), 2);
    EXPECT_EQ(printed.lines.at(0), "==== 图文详情视频打开失败: av://lavfi:testsrc ====");
    EXPECT_EQ(video->player(), nullptr);
    video->play();
    EXPECT_EQ(players.created->size(), 1) << "a failed block stays failed";

    auto *late = qobject_cast<DetailVideoBlock *>(block({{"type", "video"}, {"content", "gone.mp4"}}));
    late->play();
    // A player that reports an error after opening also leaves the block failed.
    players.created->last()->reportError("no such file");
    EXPECT_EQ(late->state(), DetailVideoBlock::State::failed);
}

TEST_F(DetailVideoBlockTest, ClosingWhileOpeningReleasesThePlayer)
{
    auto *video = qobject_cast<DetailVideoBlock *>(block({{"type", "video"}, {"content", "v.mp4"}}));
    video->play();
    QPointer<AbstractMediaPlayer> player = players.created->first();
    // Deleting the block while it is still opening destroys its player, which the QPointer shows
    // by becoming null.
    delete video;
    EXPECT_TRUE(player.isNull());

    auto *blank = qobject_cast<DetailVideoBlock *>(block({{"type", "video"}, {"content", "  "}}));
    // Blank content gives the empty state, in which neither play nor a tap creates a player; the
    // count stays at the one from the deleted block.
    EXPECT_EQ(blank->state(), DetailVideoBlock::State::empty);
    blank->play();
    tapAt({200, 100});
    EXPECT_EQ(players.created->size(), 1);
}

} // namespace
} // namespace orv
