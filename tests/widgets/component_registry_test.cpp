/*
 * Tests ComponentRegistry: registering definitions keyed by type, which definitions it offers,
 * creating components with fresh ids, and building views. The helper definition() builds a test
 * definition whose create makes a SampleText for text and an ExtensionComponent for any other
 * type. Its render returns a MarkerView that records the label. Registry options carry an id
 * source and the current platform, and refusals surface as std::logic_error, whose messages are
 * checked here.
 */
#include "render_support.h"

#include "models/components/extension_component.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/component_system/unsupported_component_view.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Minimal text model: fields exposes its single content field to the ComponentModel base, and the
// defaulted == compares that field.
struct SampleText : ComponentModel<SampleText, ComponentType::text>
{
    QString content = QStringLiteral("双击编辑文本");
    template <class F>
    void fields(F &f)
    {
        f("content", content);
    }
    bool operator==(const SampleText &) const = default;
};

// A view that remembers which definition drew it.
class MarkerView : public ComponentView
{
public:
    explicit MarkerView(QString by) : drawnBy(std::move(by)) {}
    QString drawnBy;
};

ComponentDefinition definition(ComponentType type, QString label, bool enabled = true)
{
    ComponentDefinition d;
    d.type = type;
    d.label = label;
    d.category = QStringLiteral("基础");
    // create copies the id, page and z-index the registry passes, and names the component after
    // the label.
    d.create = [type, label](const QString &id, const QString &pageId, int zIndex) -> ComponentPtr {
        ComponentCommonFields common;
        common.id = id;
        common.pageId = pageId;
        common.zIndex = zIndex;
        common.name = label;
        if (type == ComponentType::text) {
            auto text = std::make_shared<SampleText>();
            // Assigning through the ComponentCommonFields reference sets only the base part,
            // leaving content at its default.
            static_cast<ComponentCommonFields &>(*text) = common;
            return text;
        }
        return std::make_shared<ExtensionComponent>(common, type, std::nullopt, Json::object());
    };
    d.render = [label](const ComponentBuildContext &, const ComponentPtr &, const ComponentRenderContext &) {
        return std::make_unique<MarkerView>(label);
    };
    d.enabled = enabled;
    return d;
}

// Returns the logic_error message, or a marker string when the call returns normally; other
// exception types pass through.
std::string thrownMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::logic_error &e) {
        return e.what();
    }
    return "<nothing thrown>";
}

ComponentRegistry::Options countingIds(int &drawn, OsPlatform platform = OsPlatform::windows)
{
    // Every id drawn increments the counter, so drawn counts the ids the registry has asked for.
    return {[&drawn] { return QStringLiteral("id-%1").arg(++drawn); }, platform};
}

} // namespace

TEST(ComponentRegistry, SecondRegistrationOfATypeFailsAndKeepsTheFirst)
{
    ComponentRegistry registry;
    registry.registerDefinition(definition(ComponentType::text, QStringLiteral("文本")));
    EXPECT_EQ(thrownMessage([&] {
                  registry.registerDefinition(definition(ComponentType::text, QStringLiteral("另一个")));
              }),
              "组件类型已注册：text");
    // The first definition stays registered, and definitions() lists only one.
    ASSERT_NE(registry.definitionOf(ComponentType::text), nullptr);
    EXPECT_EQ(registry.definitionOf(ComponentType::text)->label, "文本");
    EXPECT_EQ(registry.definitions().size(), 1u);
}

TEST(ComponentRegistry, CreateRefusesTypesThatAreNotOfferedWithoutDrawingAnId)
{
    int drawn = 0;
    ComponentRegistry registry(countingIds(drawn, OsPlatform::linux));
    registry.registerDefinition(definition(ComponentType::camera, QStringLiteral("摄像头"), false));
    auto web = definition(ComponentType::webView, QStringLiteral("网页"));
    web.unsupportedPlatforms = {OsPlatform::linux};
    registry.registerDefinition(web);

    // A disabled camera, an unregistered videoCarousel and a webView on an unsupported platform
    // each throw their own message. drawn staying 0 shows that each refusal happens before any id
    // is drawn.
    EXPECT_EQ(thrownMessage([&] { registry.create("p1", ComponentType::camera, 0); }),
              "组件类型不可用：camera");
    EXPECT_EQ(thrownMessage([&] { registry.create("p1", ComponentType::videoCarousel, 0); }),
              "组件类型不可用：videoCarousel");
    EXPECT_EQ(thrownMessage([&] { registry.create("p1", ComponentType::webView, 0); }),
              "组件类型在当前平台不可用：webView");
    EXPECT_EQ(drawn, 0);
}

TEST(ComponentRegistry, OfferedDefinitionsFollowRegistrationOrderAndThePlatform)
{
    // On windows, webView is left out as unsupported and camera as disabled; on linux, only camera
    // is left out. The rest keep registration order.
    for (const OsPlatform platform : {OsPlatform::windows, OsPlatform::linux}) {
        int drawn = 0;
        ComponentRegistry registry(countingIds(drawn, platform));
        registry.registerDefinition(definition(ComponentType::text, QStringLiteral("文本")));
        auto web = definition(ComponentType::webView, QStringLiteral("网页"));
        web.unsupportedPlatforms = {OsPlatform::windows};
        registry.registerDefinition(web);
        registry.registerDefinition(definition(ComponentType::camera, QStringLiteral("摄像头"), false));
        registry.registerDefinition(definition(ComponentType::image, QStringLiteral("图片")));

        std::vector<ComponentType> offered;
        for (const auto &d : registry.definitions())
            offered.push_back(d.type);
        if (platform == OsPlatform::windows)
            EXPECT_EQ(offered, (std::vector{ComponentType::text, ComponentType::image}));
        else
            EXPECT_EQ(offered, (std::vector{ComponentType::text, ComponentType::webView, ComponentType::image}));
    }
}

TEST(ComponentRegistry, TwoCreatesGiveFreshIdsAndEqualTypeFields)
{
    // The default id source gives 36-character random UUID strings.
    ComponentRegistry registry; // the default UUID source
    registry.registerDefinition(definition(ComponentType::text, QStringLiteral("文本")));
    const ComponentPtr a = registry.create("page-1", ComponentType::text, 4);
    const ComponentPtr b = registry.create("page-1", ComponentType::text, 4);

    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(a->id.size(), 36);
    EXPECT_EQ(QUuid::fromString(a->id).version(), QUuid::Random);
    EXPECT_EQ(a->pageId, "page-1");
    EXPECT_EQ(a->zIndex, 4);
    EXPECT_EQ(a->type(), ComponentType::text);
    // Equal apart from the id.
    EXPECT_TRUE(a->equals(*b->copyWithCommon({.id = a->id})));
}

// build finds the renderer by type even for a disabled definition.
TEST(ComponentRegistry, BuildUsesTheTypesRendererEvenWhenNotOffered)
{
    ComponentRegistry registry;
    registry.registerDefinition(definition(ComponentType::camera, QStringLiteral("摄像头"), false));
    ComponentCommonFields common;
    common.name = QStringLiteral("入口摄像头");
    const ComponentPtr camera =
        std::make_shared<ExtensionComponent>(common, ComponentType::camera, std::nullopt, Json::object());

    // Passes a default-constructed ComponentBuildContext as {}.
    const ComponentViewPtr view = registry.build({}, camera, ComponentRenderContext::editor());
    auto *marker = dynamic_cast<MarkerView *>(view.get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->drawnBy, "摄像头");
}

TEST(ComponentRegistry, BuildWithoutDefinitionShowsTheUnsupportedView)
{
    ComponentRegistry registry;
    ComponentCommonFields common;
    common.name = QStringLiteral("旧组件");
    const ComponentPtr svg =
        std::make_shared<ExtensionComponent>(common, ComponentType::svg, std::nullopt, Json::object());

    const ComponentBuildContext context;
    // svg has no definition, so build falls back to UnsupportedComponentView. Its message is the
    // component name plus a fixed second line, shown with the extensionOff icon.
    ComponentViewPtr view = registry.build(context, svg, ComponentRenderContext::editor());
    auto *unsupported = dynamic_cast<UnsupportedComponentView *>(view.get());
    ASSERT_NE(unsupported, nullptr);
    EXPECT_EQ(unsupported->message(), "旧组件\n暂未启用此组件");
    EXPECT_EQ(unsupported->icon(), AppIconGlyph::extensionOff);

    // Drawn as a placeholder: the theme's surface colour with icon and text in the middle.
    const QImage image = test::renderView(*view, QSizeF(320, 180));
    // The corner pixel must equal the surface colour, and the middle region must have more than 2%
    // ink from the icon and text.
    EXPECT_EQ(image.pixel(2, 2), context.colors.surfaceContainerHighest.rgb());
    EXPECT_GT(test::inkShare(image, QRect(100, 40, 120, 100), context.colors.surfaceContainerHighest), 0.02);
}
