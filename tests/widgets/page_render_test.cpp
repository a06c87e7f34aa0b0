/*
 * Builds two test pages of text, art text, image and button components from JSON and places each
 * registry view into a 1280×720 scene in stacking order. It waits for the image views to finish
 * loading or failing, then renders the scene. The render is saved as a PNG in the working
 * directory, and individual pixels are checked against the known geometry. The checks cover
 * placeholder texts, rounded clipping, art-text scaling, rotation about the centre, opacity and
 * stacking by zIndex and list order.
 */
#include "render_support.h"

#include "models/component_factory.h"
#include "models/components/art_text_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_placement.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/component_system/renderers/basic_component_renderers.h"
#include "widgets/component_system/views/basic/art_text_painter.h"
#include "widgets/component_system/views/basic/art_text_view.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Registers only the text, art text, image and button types, each with its basic renderer, so both
// tests draw pages with the same renderers.
ComponentRegistry basicRegistry()
{
    ComponentRegistry registry;
    const std::pair<ComponentType, ComponentRenderFunction> rows[] = {
        {ComponentType::text, &BasicComponentRenderers::text},
        {ComponentType::artText, &BasicComponentRenderers::artText},
        {ComponentType::image, &BasicComponentRenderers::image},
        {ComponentType::button, &BasicComponentRenderers::button},
    };
    for (const auto &[type, render] : rows) {
        ComponentDefinition d;
        d.type = type;
        d.render = render;
        registry.registerDefinition(std::move(d));
    }
    return registry;
}

// Every component sits on page "p1" with zero rotation; keys in own replace these defaults because
// update runs last.
Json component(const char *id, const char *type, double x, double y, double w, double h, Json own = Json::object())
{
    Json j = {{"id", id}, {"pageId", "p1"}, {"type", type},
              {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"rotation", 0.0}};
    j.update(own);
    return j;
}

// A page built the way the page views build it: registry views placed in stacking order.
struct PageScene
{
    // The scene rectangle matches the area that the tests later render, so scene and image pixels
    // coincide.
    QGraphicsScene scene{0, 0, 1280, 720};
    // Views are keyed by component id; the scene owns them after addItem, so these are non-owning
    // pointers.
    std::map<QString, ComponentView *> views;

    PageScene(const ComponentRegistry &registry, const ComponentBuildContext &context,
              const std::vector<ComponentPtr> &components)
    {
        // The backdrop is added before any component so it lies underneath; its colour 0x101216 is
        // what the tests expect where rounded corners clip a component away.
        scene.addRect(scene.sceneRect(), Qt::NoPen, QColor(0x10, 0x12, 0x16));
        const auto ordered = componentStackOrder(components);
        for (int i = 0; i < int(ordered.size()); ++i) {
            // release() hands the view to the scene on the next line; the 1-based index i + 1 is
            // its position in componentStackOrder.
            ComponentView *view = registry.build(context, ordered[i], ComponentRenderContext::editor()).release();
            scene.addItem(view);
            placeComponentView(*view, *ordered[i], DesignOrientation::landscape, i + 1);
            views[ordered[i]->id] = view;
        }
    }
};

} // namespace

TEST(PageRender, BasicViewsPlacedOnAPage)
{
    QTemporaryDir storage;
    // The photo's left 150 columns are yellow and the rest blue, so a sampled pixel shows which
    // part of the image landed there.
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(0x2E, 0x7C, 0xF6));
    QPainter(&photo).fillRect(0, 0, 150, 200, QColor(0xFF, 0xD5, 0x4F));
    photo.save(storage.filePath("photo.png"));

    ComponentBuildContext context;
    // Every asset source resolves inside the temporary directory, where photo.png was saved.
    context.resolveAssetPath = [&](const QString &s) { return storage.filePath(s); };

    // The art text's word is twice as wide as its box.
    ArtTextPainter probe(std::static_pointer_cast<const ArtTextComponent>(ComponentFactory::fromJson(
        component("probe", "artText", 0, 0, 1, 1, {{"content", "ORVANTA"}, {"fontSize", 96}}))));
    // With a width of a million the word cannot wrap, so natural is its one-line size; the art box
    // below gets half that width.
    const QSizeF natural = probe.contentSize(1e6);

    const Json page[] = {
        component("blank", "image", 40, 40, 320, 200, {{"source", "  "}}),
        component("missing", "image", 400, 40, 320, 200, {{"source", "assets/images/gone.png"}}),
        component("photo", "image", 760, 40, 300, 200, {{"source", "photo.png"}, {"radius", 24}}),
        component("art", "artText", 40, 300, natural.width() / 2, 200,
                  {{"content", "ORVANTA"}, {"fontSize", 96}, {"gradientEnabled", true},
                   {"strokeEnabled", true}, {"shadowEnabled", true}}),
        // Listed first but above the next one by zIndex; rotated and half transparent.
        component("top", "text", 560, 320, 300, 120,
                  {{"content", "旋转半透明文本"}, {"fontSize", 32}, {"alignment", "center"},
                   {"backgroundColor", 0xFFFF5B6A}, {"radius", 16}, {"zIndex", 2},
                   {"opacity", 0.5}}),
        component("under", "button", 600, 360, 300, 120,
                  {{"text", "按钮"}, {"zIndex", 1},
                   {"gradient", {{"enabled", true}, {"colors", {0xFF5B8CFF, 0xFF7C4DFF}}}}}),
        // Equal zIndex: the later one lies above.
        component("first", "text", 940, 300, 200, 200, {{"content", ""}, {"backgroundColor", 0xFF00D68F}}),
        component("second", "text", 1040, 400, 200, 200, {{"content", ""}, {"backgroundColor", 0xFFFFD54F}}),
    };
    std::vector<ComponentPtr> components;
    for (Json j : page) {
        // Rotation is given in radians; the view's rotation is then checked in degrees (0.2 rad ≈
        // 11.46°).
        if (j["id"] == "top")
            j["rotation"] = 0.2;
        components.push_back(ComponentFactory::fromJson(j));
    }

    const ComponentRegistry registry = basicRegistry();
    PageScene scene(registry, context, components);
    auto *photoView = dynamic_cast<ConfiguredImageView *>(scene.views["photo"]);
    auto *missingView = dynamic_cast<ConfiguredImageView *>(scene.views["missing"]);
    ASSERT_TRUE(photoView && missingView);
    // Image states change after the views are built, so the scene is rendered only once the photo
    // has loaded and the missing file has failed.
    ASSERT_TRUE(test::waitUntil([&] {
        return photoView->state() == ConfiguredImageView::State::loaded
               && missingView->state() == ConfiguredImageView::State::failed;
    }));

    const QImage shot = test::renderScene(scene.scene, QRectF(0, 0, 1280, 720));
    // The render is kept in the working directory so it can be looked at after the run.
    const QString png = QDir::current().filePath(QStringLiteral("basic_page.png"));
    ASSERT_TRUE(shot.save(png));
    std::cout << "page rendered to " << png.toStdString() << "\n";

    // Placeholders with their texts.
    auto *blank = dynamic_cast<ComponentPlaceholder *>(scene.views["blank"]);
    // A blank source yields a bare placeholder as the view, while a missing file still yields an
    // image view that carries a placeholder.
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->message(), "请选择图片");
    EXPECT_EQ(missingView->placeholder()->message(), "图片文件不存在");
    const QColor surface = context.colors.surfaceContainerHighest;
    // (45, 45) lies 5 px inside the blank box at (40, 40), away from its centre, so only the
    // surface colour shows there.
    EXPECT_EQ(shot.pixel(45, 45), surface.rgb());
    // The sampled rectangles sit around the centres of the blank box (200, 140) and the missing
    // box (560, 140), where the placeholder icon and text are drawn.
    EXPECT_GT(test::inkShare(shot, QRect(160, 110, 80, 70), surface), 0.03);
    EXPECT_GT(test::inkShare(shot, QRect(520, 110, 80, 70), surface), 0.03);

    // The picture, clipped to its rounded corners.
    EXPECT_EQ(shot.pixel(800, 140), qRgb(0xFF, 0xD5, 0x4F));
    EXPECT_EQ(shot.pixel(1000, 140), qRgb(0x2E, 0x7C, 0xF6));
    EXPECT_EQ(shot.pixel(762, 42), qRgb(0x10, 0x12, 0x16));

    // Art text at half size, centred in its box.
    EXPECT_NEAR(dynamic_cast<ArtTextView *>(scene.views["art"])->artPainter().scaleFor(
                    QSizeF(natural.width() / 2, 200)), 0.5, 1e-9);

    // Rotation about the centre and opacity of the text; it lies above the button.
    ComponentView *top = scene.views["top"];
    EXPECT_NEAR(top->rotation(), 0.2 * 180 / M_PI, 1e-9);
    // (150, 60) is the centre of the 300×120 box; rotating about it leaves it at (560 + 150, 320 +
    // 60).
    EXPECT_EQ(top->mapToScene(QPointF(150, 60)), QPointF(710, 380));
    EXPECT_EQ(top->opacity(), 0.5);
    EXPECT_GT(top->zValue(), scene.views["under"]->zValue());
    // (710, 380) also lies inside the button's 600..900 × 360..480 box, so the colour blends both
    // components.
    const QColor overlap = shot.pixelColor(710, 380); // half red over the blue button
    EXPECT_GT(overlap.red(), 150);
    EXPECT_LT(overlap.red(), 220);
    EXPECT_GT(overlap.blue(), 100);

    // Equal zIndex keeps the list order.
    EXPECT_EQ(shot.pixel(1090, 450), qRgb(0xFF, 0xD5, 0x4F));
}

TEST(PageRender, TextsAndButtons)
{
    QTemporaryDir storage;
    // A single-colour picture, so any other colour over the button's image area must come from its
    // label.
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(QColor(0x2E, 0x7C, 0xF6));
    photo.save(storage.filePath("bg.png"));
    ComponentBuildContext context;
    context.resolveAssetPath = [&](const QString &s) { return storage.filePath(s); };

    const Json page[] = {
        component("justify", "text", 40, 40, 360, 240,
                  {{"content", "Justified text fills every wrapped line of the paragraph but the last one, "
                               "which keeps to the left."},
                   {"fontSize", 24}, {"alignment", "justify"}, {"backgroundColor", 0xFF232833},
                   {"padding", {{"left", 16}, {"top", 16}, {"right", 16}, {"bottom", 16}}},
                   {"border", {{"enabled", true}, {"color", 0xFF5B8CFF}, {"width", 3}}}, {"radius", 12}}),
        component("cjk", "text", 440, 40, 360, 240,
                  {{"content", "欢迎参观展厅，本文本居中对齐，行高一点五倍，字重四百五十。"},
                   {"fontSize", 28}, {"alignment", "center"}, {"lineHeight", 1.5}, {"fontWeight", 450},
                   {"letterSpacing", 2}, {"textColor", 0xFFFFD54F}}),
        component("artwrap", "artText", 840, 40, 400, 240,
                  {{"content", "艺术字会在盒子宽度处换行然后缩放"}, {"fontSize", 72}, {"gradientEnabled", true},
                   {"strokeEnabled", true}, {"strokeWidth", 3}, {"shadowEnabled", true}}),
        component("imagebutton", "button", 40, 340, 360, 120,
                  {{"text", "进入展厅"}, {"fontSize", 40}, {"imageSource", "bg.png"}, {"radius", 24},
                   {"border", {{"enabled", true}, {"color", 0xFFFFFFFF}, {"width", 4}}}}),
        component("plainbutton", "button", 440, 340, 360, 120, {{"text", ""}, {"backgroundColor", 0xFF00D68F}}),
    };
    std::vector<ComponentPtr> components;
    for (const Json &j : page)
        components.push_back(ComponentFactory::fromJson(j));
    const ComponentRegistry registry = basicRegistry();
    PageScene scene(registry, context, components);
    // The button with imageSource holds exactly one image view among its child items; the render
    // waits until it has loaded.
    auto images = test::itemsOfType<ConfiguredImageView>(scene.views["imagebutton"]);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_TRUE(test::waitUntil([&] { return images[0]->state() == ConfiguredImageView::State::loaded; }));

    const QImage shot = test::renderScene(scene.scene, QRectF(0, 0, 1280, 720));
    ASSERT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("text_page.png"))));
    // The button's label lies over its picture; its corners are cut round.
    EXPECT_GT(test::inkShare(shot, QRect(140, 370, 160, 60), QColor(0x2E, 0x7C, 0xF6)), 0.1);
    // (42, 342) is 2 px into the button's 24 px rounded corner, so only the backdrop colour shows.
    EXPECT_EQ(shot.pixel(42, 342), qRgb(0x10, 0x12, 0x16));
    // The plain button has empty text, so its centre area shows just its background colour.
    EXPECT_EQ(shot.pixel(620, 400), qRgb(0x00, 0xD6, 0x8F));
}
