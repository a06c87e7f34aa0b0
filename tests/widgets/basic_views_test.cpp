/*
 * Tests the basic component views (text, art text, button) and their renderers, mostly by painting
 * a view into an image with test::renderView and inspecting pixels. inkBounds finds where anything
 * differs from a black background, so the checks can assert placement, centring, scaling and
 * effects without exact pixel images. Art text scaling is checked through ArtTextPainter::scaleFor
 * and contentSize. Button taps are driven with real mouse events on a QGraphicsView. The renderer
 * test checks when a view gets wrapped in a ComponentTapArea.
 */
#include "render_support.h"

#include "models/components/art_text_component.h"
#include "models/components/button_component.h"
#include "models/components/image_component.h"
#include "models/components/text_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/renderers/basic_component_renderers.h"
#include "widgets/component_system/views/basic/art_text_painter.h"
#include "widgets/component_system/views/basic/art_text_view.h"
#include "widgets/component_system/views/basic/button_component_view.h"
#include "widgets/component_system/views/basic/text_component_view.h"

#include <QGraphicsView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The bounding box of the pixels that differ from the background.
QRect inkBounds(const QImage &image, QColor background)
{
    // A pixel joins the box when the summed distance of its red, green and blue channels from the
    // background exceeds 60, and alpha is ignored. QRect's |= grows the box to include it. An
    // image that matches the background everywhere leaves the QRect empty, which the tests read as
    // nothing drawn.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue()) > 60)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Colours are ARGB, so 0xFFFFFFFF is opaque white and stands out against the black background that
// inkBounds compares with.
std::shared_ptr<const ArtTextComponent> artText(const QString &content, double fontSize = 80)
{
    auto art = std::make_shared<ArtTextComponent>();
    art->content = content;
    art->fontSize = fontSize;
    art->color = 0xFFFFFFFF;
    return art;
}

} // namespace

// The view is 200×100 with a 4 px red border and no text. Red must show at x=1 on the left edge
// and at y=98 on the bottom edge, and the 0xFF204080 fill, opaque rgb(0x20,0x40,0x80), must show
// in the middle.
TEST(TextComponentView, BoxBorderAndPaddingShowEvenWithoutText)
{
    auto text = std::make_shared<TextComponent>();
    text->content.clear();
    text->backgroundColor = 0xFF204080;
    text->border.enabled = true;
    text->border.color = 0xFFFF0000;
    text->border.width = 4;
    text->radius = 0;
    TextComponentView view(text);
    const QImage shot = test::renderView(view, QSizeF(200, 100));
    EXPECT_EQ(shot.pixel(1, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(100, 98), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(100, 50), qRgb(0x20, 0x40, 0x80));
}

TEST(TextComponentView, AlignmentAndVerticalCentre)
{
    struct Case
    {
        TextHorizontalAlign align;
        QString content;
        const char *where; // where the first line's ink starts
    };
    const QString paragraph = QStringLiteral("The quick brown fox jumps over the lazy dog again and again");
    // With 10 px padding in a 300 px wide view, left text must start before x=20 and right text
    // must end after x=280. Centred text must centre within 4 px of x=150. Every case must also
    // centre vertically within 6 px of y=50. A single justified line behaves like left alignment.
    const Case cases[] = {
        {TextHorizontalAlign::left, QStringLiteral("Hi"), "left"},
        {TextHorizontalAlign::justify, QStringLiteral("Hi"), "left"},
        {TextHorizontalAlign::center, QStringLiteral("Hi"), "centre"},
        {TextHorizontalAlign::right, QStringLiteral("Hi"), "right"},
    };
    for (const Case &c : cases) {
        auto text = std::make_shared<TextComponent>();
        text->content = c.content;
        text->alignment = c.align;
        text->fontSize = 20;
        text->padding = PaddingModel::all(10);
        TextComponentView view(text);
        const QImage shot = test::renderView(view, QSizeF(300, 100));
        const QRect ink = inkBounds(shot, Qt::black);
        ASSERT_FALSE(ink.isEmpty()) << c.where;
        if (std::string(c.where) == "left")
            EXPECT_LT(ink.left(), 20) << int(c.align);
        else if (std::string(c.where) == "right")
            EXPECT_GT(ink.right(), 280) << int(c.align);
        else
            EXPECT_NEAR(ink.center().x(), 150, 4);
        EXPECT_NEAR(ink.center().y(), 50, 6) << int(c.align);
    }

    // Justified paragraphs fill every wrapped line but the last.
    auto text = std::make_shared<TextComponent>();
    text->content = paragraph;
    text->alignment = TextHorizontalAlign::justify;
    text->fontSize = 20;
    TextComponentView view(text);
    // setSize lays the text out, so textLayout already has its lines before anything is rendered.
    view.setSize(QSizeF(300, 200));
    const QTextLayout &layout = view.textLayout();
    ASSERT_GE(layout.lineCount(), 2);
    const QImage shot = test::renderView(view, QSizeF(300, 200));
    // The first wrapped line's strip is found by adding the line's y inside the layout to
    // textRect's top. Only that strip is searched, so the last, unstretched line cannot satisfy
    // the x > 290 check.
    const QTextLine first = layout.lineAt(0);
    const QRect firstLine(0, int(view.textRect().top() + first.y()), 300, int(first.height()));
    EXPECT_GT(inkBounds(shot.copy(firstLine), Qt::black).right(), 290);
}

TEST(TextComponentView, LineHeightAndWeight)
{
    auto text = std::make_shared<TextComponent>();
    text->content = QStringLiteral("一\n二\n三");
    text->fontSize = 20;
    text->lineHeight = 2;
    text->fontWeight = 450;
    TextComponentView view(text);
    view.setSize(QSizeF(200, 200));
    EXPECT_DOUBLE_EQ(view.textRect().height(), 120); // three lines of 2 x 20
    // lineHeight multiplies the font size. The 120 px block is centred in 200, leaving (200 − 120)
    // / 2 = 40 above it.
    EXPECT_DOUBLE_EQ(view.textRect().top(), 40);
    EXPECT_EQ(view.textLayout().font().weight(), QFont::Medium); // 450 -> 500
}

// Unlike the text view, which maps 450 to Medium, artWeight maps a stored 450 to 900. The other
// listed weights pass through unchanged.
TEST(ArtTextPainter, WeightsByExactValue)
{
    const std::pair<std::int64_t, int> cases[] = {{100, 100}, {450, 900}, {800, 800}, {900, 900}, {700, 700}};
    for (const auto &[stored, drawn] : cases)
        EXPECT_EQ(ArtTextPainter::artWeight(stored), drawn) << stored;
}

// contentSize with a width of 1e6 gives the unwrapped natural size. A box half as wide and twice
// as tall lets the width decide, so the scale is 0.5. The painted ink must be centred within 3 px,
// fill more than 80% of the box width without exceeding it, and stay under 55% of the natural
// height.
TEST(ArtTextPainter, AWordTwiceAsWideAsTheBoxIsDrawnAtHalfSizeCentred)
{
    const auto art = artText(QStringLiteral("WIDEWORD"));
    ArtTextView view(art);
    const QSizeF natural = view.artPainter().contentSize(1e6);
    const QSizeF box(natural.width() / 2, natural.height() * 2);
    EXPECT_NEAR(view.artPainter().scaleFor(box), 0.5, 1e-9);

    const QImage shot = test::renderView(view, box);
    const QRect ink = inkBounds(shot, Qt::black);
    EXPECT_NEAR(ink.center().x(), box.width() / 2, 3);
    EXPECT_NEAR(ink.center().y(), box.height() / 2, natural.height() * 0.25);
    EXPECT_LE(ink.width(), box.width() + 1);
    EXPECT_GT(ink.width(), box.width() * 0.8);
    EXPECT_LT(ink.height(), natural.height() * 0.55);
}

TEST(ArtTextPainter, TallTextShrinksToTheHeightButNeverBelowTheFloor)
{
    const auto fits = artText(QStringLiteral("AB"), 40);
    ArtTextPainter painter(fits);
    EXPECT_EQ(painter.scaleFor(QSizeF(400, 400)), 1.0); // never enlarged

    QString lines;
    for (int i = 0; i < 4; ++i)
        lines += QStringLiteral("A\n");
    // Four lines, with the final newline trimmed, are laid out at width 400. A box half their
    // height gives scale 0.5.
    ArtTextPainter four(artText(lines.trimmed(), 40));
    const double h = four.contentSize(400).height();
    EXPECT_NEAR(four.scaleFor(QSizeF(400, h / 2)), 0.5, 1e-9);

    // With 200 more lines the height would call for a scale far below 0.05, but scaleFor stops at
    // 0.05.
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("A\n");
    ArtTextPainter many(artText(lines.trimmed(), 40));
    EXPECT_DOUBLE_EQ(many.scaleFor(QSizeF(400, 10)), 0.05);

    // A single huge word in a sliver: the width decides, and painting does not fail.
    ArtTextPainter word(artText(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 400));
    // When the width decides, the scale falls below the 0.05 seen for height, yet stays positive.
    // paint must then complete on a 10×1 image.
    const double s = word.scaleFor(QSizeF(10, 1));
    EXPECT_GT(s, 0);
    EXPECT_LT(s, 0.05);
    QImage image(10, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    word.paint(p, QSizeF(10, 1));
}

TEST(ArtTextPainter, PassesDrawShadowOutlineAndGradient)
{
    // Each variant copies the plain green glyph and changes one feature, so each rendering differs
    // from the base only by that feature.
    auto plain = std::make_shared<ArtTextComponent>(*artText(QStringLiteral("字")));
    plain->color = 0xFF00FF00;
    auto zeroStroke = std::make_shared<ArtTextComponent>(*plain);
    zeroStroke->strokeEnabled = true;
    zeroStroke->strokeWidth = 0;
    auto stroked = std::make_shared<ArtTextComponent>(*plain);
    stroked->strokeEnabled = true;
    stroked->strokeWidth = 6;
    stroked->strokeColor = 0xFFFF0000;
    auto shadowed = std::make_shared<ArtTextComponent>(*plain);
    shadowed->shadowEnabled = true;
    shadowed->shadowColor = 0xFFFFFFFF;
    shadowed->shadowOffsetX = 20;
    shadowed->shadowOffsetY = 0;
    shadowed->shadowBlur = 2;
    auto gradient = std::make_shared<ArtTextComponent>(*plain);
    gradient->gradientEnabled = true;

    const QSizeF box(200, 200);
    auto render = [&](std::shared_ptr<const ArtTextComponent> c) {
        ArtTextView view(std::move(c));
        return test::renderView(view, box);
    };
    const QImage base = render(plain);
    EXPECT_EQ(render(zeroStroke), base); // a zero-width outline draws nothing
    const QRect baseInk = inkBounds(base, Qt::black);
    const QRect strokeInk = inkBounds(render(stroked), Qt::black);
    // A 6 px red outline widens the ink by at least 5 px on each side. A white shadow offset 20 px
    // right with blur 2 pushes the right edge out by at least 15 px.
    EXPECT_GE(baseInk.left() - strokeInk.left(), 5);
    EXPECT_GE(strokeInk.right() - baseInk.right(), 5);
    EXPECT_GE(inkBounds(render(shadowed), Qt::black).right() - baseInk.right(), 15);
    // The gradient runs from amber at the top left to orange-red at the bottom right.
    const QImage warm = render(gradient);
    const QRect ink = inkBounds(warm, Qt::black);
    // No pixel inside the ink may stay strongly green (green over 200, red under 100), which shows
    // that the gradient replaces the component's green fill colour.
    bool hasGreen = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            hasGreen |= warm.pixelColor(x, y).green() > 200 && warm.pixelColor(x, y).red() < 100;
    EXPECT_FALSE(hasGreen);
}

TEST(ArtTextPainter, BlankContentDrawsNothing)
{
    // Content made only of spaces and a newline paints nothing, so inkBounds comes back empty.
    ArtTextView view(artText(QStringLiteral("  \n ")));
    EXPECT_TRUE(inkBounds(test::renderView(view, QSizeF(100, 100)), Qt::black).isEmpty());
}

TEST(ButtonComponentView, BackgroundGradientImageAndLabel)
{
    const ComponentBuildContext context;
    auto button = std::make_shared<ButtonComponent>();
    button->text.clear();
    button->backgroundColor = 0xFF00FF00;
    button->radius = 0;
    button->gradient.enabled = true;
    button->gradient.colors = {0xFFFF0000, 0xFF0000FF};
    // On the 200×50 button the red-to-blue gradient runs left to right. Red tops 240 at x=2 and
    // blue tops 240 at x=197, while green stays under 20 in the middle even though the solid
    // background is green.
    ButtonComponentView gradientView(context, button, ComponentRenderContext::editor());
    const QImage shot = test::renderView(gradientView, QSizeF(200, 50));
    EXPECT_GT(qRed(shot.pixel(2, 25)), 240);
    EXPECT_GT(qBlue(shot.pixel(197, 25)), 240);
    EXPECT_LT(qGreen(shot.pixel(100, 25)), 20); // the solid colour is ignored

    // Neither image nor text: only background and border.
    auto bare = std::make_shared<ButtonComponent>(*button);
    // The copy keeps the green background but drops the gradient. With no image source, no image
    // child view is created. The 2 px white border shows at x=0, and the interior is checked with
    // inkShare against the green fill, expecting 0.
    bare->gradient.enabled = false;
    bare->border.enabled = true;
    bare->border.width = 2;
    bare->border.color = 0xFFFFFFFF;
    ButtonComponentView bareView(context, bare, ComponentRenderContext::editor());
    EXPECT_EQ(bareView.imageView(), nullptr);
    const QImage bareShot = test::renderView(bareView, QSizeF(200, 50));
    EXPECT_EQ(bareShot.pixel(0, 25), qRgb(255, 255, 255));
    EXPECT_EQ(test::inkShare(bareShot, QRect(10, 10, 180, 30), QColor(0, 255, 0)), 0.0);

    // An image under the label: the label stays over the failure placeholder.
    auto withImage = std::make_shared<ButtonComponent>(*bare);
    withImage->imageSource = QStringLiteral("/no/such/file.png");
    withImage->text = QStringLiteral("进入展厅");
    ButtonComponentView imageView(context, withImage, ComponentRenderContext::editor());
    ASSERT_NE(imageView.imageView(), nullptr);
    // A missing file makes the image view fail. waitUntil polls until the image view has added a
    // child item. Only then is the 400×120 button painted and the centre area checked against
    // surfaceContainerHighest for a share above 0.1.
    test::waitUntil([&] { return !imageView.imageView()->childItems().isEmpty(); });
    const QImage labelled = test::renderView(imageView, QSizeF(400, 120));
    EXPECT_GT(test::inkShare(labelled, QRect(140, 40, 120, 40), context.colors.surfaceContainerHighest), 0.1);
}

// The same button and callback are built twice: once with an editor-mode context that still
// carries the callback, and once in presentation. Only presentation gets a tapArea. Across both
// passes the callback fires exactly once, with the default action type none, so a tap is delivered
// even for an action that does nothing.
TEST(ButtonComponentView, TapsOnlyInPresentationAndAlwaysWithTheAction)
{
    const ComponentBuildContext context;
    auto button = std::make_shared<ButtonComponent>(); // action type none
    std::vector<ButtonActionModel> received;
    const auto callback = [&](const ButtonActionModel &a) { received.push_back(a); };

    for (const bool presentation : {false, true}) {
        // Each pass owns its own scene and view. The item added to the scene is deleted together
        // with the scene at the end of the pass.
        QGraphicsScene scene(0, 0, 300, 200);
        QGraphicsView view(&scene);
        view.setFixedSize(300, 200);
        view.setFrameShape(QFrame::NoFrame);
        const auto renderContext = presentation ? ComponentRenderContext::presentation(callback, true)
                                                : ComponentRenderContext{ComponentRenderMode::editor, callback, true};
        auto *item = new ButtonComponentView(context, button, renderContext);
        scene.addItem(item);
        item->setSize(QSizeF(300, 200));
        view.show();
        EXPECT_EQ(item->tapArea() != nullptr, presentation);

        // A real press at the viewport centre. In presentation the ripple must begin spreading
        // within 1000 ms.
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(150, 100));
        if (presentation) {
            test::waitUntil([&] { return item->rippleProgress() > 0; }, 1000);
            EXPECT_GT(item->rippleProgress(), 0); // the ink spreads from the press
        }
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(150, 100));
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, ButtonActionType::none);
}

// A text view comes back unwrapped. An image whose action is backHome is wrapped in a
// ComponentTapArea in presentation but not in the editor.
TEST(BasicComponentRenderers, TapWrapperOnlyForActionsThatDoSomething)
{
    const ComponentBuildContext context;
    int calls = 0;
    const auto presentation = ComponentRenderContext::presentation([&](const ButtonActionModel &) { ++calls; }, true);

    auto text = std::make_shared<TextComponent>();
    EXPECT_NE(dynamic_cast<TextComponentView *>(BasicComponentRenderers::text(context, text, presentation).get()),
              nullptr);
    auto image = std::make_shared<ImageComponent>();
    image->action.type = ButtonActionType::backHome;
    ComponentViewPtr wrapped = BasicComponentRenderers::image(context, image, presentation);
    EXPECT_NE(dynamic_cast<ComponentTapArea *>(wrapped.get()), nullptr);
    ComponentViewPtr editor = BasicComponentRenderers::image(context, image, ComponentRenderContext::editor());
    EXPECT_EQ(dynamic_cast<ComponentTapArea *>(editor.get()), nullptr);

    // A mismatched pairing shows the unsupported view rather than failing.
    EXPECT_NE(BasicComponentRenderers::button(context, text, presentation), nullptr);
    // Building views never calls the action callback.
    EXPECT_EQ(calls, 0);
}
