/*
 * Tests the property controller's writes against the component, page and program that the
 * fixture's project and selection controllers hold. Each write goes through `properties` to the
 * primary selection or to a captured target, and each check reads the result back through `find`
 * or `projects`. Writes that would change a component's identity, owning page or type throw
 * `std::invalid_argument`. Writes that change nothing, or that have no valid target, return false
 * and leave the project pointer as it was. Out-of-range values are clamped rather than refused.
 */
#include "command_fixture.h"

#include "models/components/art_text_component.h"
#include "models/components/button_component.h"
#include "models/page_model.h"

using namespace orv;
using orv::test::geometryAt;
using orv::test::pageWith;
using orv::test::placed;

namespace {

// Opens page "home" with an art-text "title", a button "go" that has a text colour and an action
// aimed at "p2", and a bare button "plain", plus an empty page "p2".
class PropertyControllerTest : public test::CommandFixture
{
protected:
    PropertyControllerTest()
    {
        openPages({pageWith("home", {placed("title", "home", 100, 100, 400, 100, 0, {}, "artText"),
                                     placed("go", "home", 100, 300, 200, 80, 1,
                                            {{"textColor", 0xFF112233u},
                                             {"action", {{"type", "backHome"}, {"target", "p2"}}}},
                                            "button"),
                                     placed("plain", "home", 100, 500, 200, 80, 2, {}, "button")}),
                   pageWith("p2", {})});
        // Every test starts with "title" as the primary selection, so writes without an explicit
        // target land on it.
        select("home", {"title"});
    }
    // Looks only on page "home" and returns null when the stored component is not a `T`, so a
    // write that changed the type would make the dereferencing checks crash.
    template <class T>
    std::shared_ptr<const T> as(const QString &id) const
    {
        return std::dynamic_pointer_cast<const T>(find("home", id));
    }
    // The message a write throws; empty when it throws nothing.
    template <class Fn>
    static QString thrown(Fn &&write)
    {
        try {
            write();
        } catch (const std::invalid_argument &error) {
            // Only `std::invalid_argument` is caught; any other exception escapes and fails the
            // test.
            return QString::fromUtf8(error.what());
        }
        return {};
    }
};

TEST_F(PropertyControllerTest, PatchesPassTheReaderAndNeverTouchIdentity)
{
    const ProjectPtr program = projects.project();
    // A patch is refused when it holds any identity key, even alongside a valid field such as
    // fontSize, and the message is the same for all three.
    for (const Json &patch : {Json{{"id", "x"}}, Json{{"fontSize", 20}, {"type", "text"}},
                              Json{{"pageId", "p2"}}}) {
        EXPECT_EQ(thrown([&] { properties.patchComponent(patch); }),
                  "属性更新不得修改组件标识、归属页面或类型")
            << patch.dump();
    }
    // An empty patch has nothing to write, so it returns false, and the shared project pointer
    // stays the same object.
    EXPECT_FALSE(properties.patchComponent(Json::object()));
    EXPECT_EQ(projects.project(), program);

    ASSERT_TRUE(properties.patchComponent({{"fontSize", 1000}}));
    // The stored font size of 1000 comes back as 400, so the write is clamped.
    EXPECT_EQ(as<ArtTextComponent>("title")->fontSize, 400);

    select("home", {"go"});
    // A null value resets the field to the default a fresh ButtonComponent has, while the
    // unrelated action keeps its backHome type.
    ASSERT_TRUE(properties.patchComponent({{"textColor", nullptr}}));
    EXPECT_EQ(as<ButtonComponent>("go")->textColor, ButtonComponent().textColor);
    EXPECT_EQ(as<ButtonComponent>("go")->action.type, ButtonActionType::backHome);
}

TEST_F(PropertyControllerTest, MergeKeepsKeysInPlaceAndAppendsNewOnes)
{
    // A type this version does not know keeps its configuration object as stored, so
    // the order of its keys shows.
    const ComponentPtr future = ComponentFactory::fromJson(
        {{"type", "hologram"},
         {"id", "h"},
         {"pageId", "p2"},
         {"configuration", {{"beam", 1}, {"tint", "red"}, {"spin", 3}}}});
    ASSERT_TRUE(projects.addComponent("p2", future));
    select("p2", {"h"});
    // beam is replaced in its own slot, spin is written as null rather than removed, and glow is
    // new, so it goes after tint and spin.
    ASSERT_TRUE(properties.patchNested("configuration", {{"glow", true}, {"beam", 2}, {"spin", nullptr}}));
    const Json stored = find("p2", "h")->toJson();
    EXPECT_EQ(stored["configuration"].dump(), R"({"beam":2,"tint":"red","spin":null,"glow":true})");
    EXPECT_EQ(stored["type"], "hologram");
}

TEST_F(PropertyControllerTest, NestedPatchesKeepTheNestedValuesOtherFields)
{
    select("home", {"go"});
    // Only type is in the nested patch, so the target "p2" already stored in go's action survives
    // the merge.
    ASSERT_TRUE(properties.patchNested("action", {{"type", "navigatePage"}}));
    EXPECT_EQ(as<ButtonComponent>("go")->action.type, ButtonActionType::navigatePage);
    EXPECT_EQ(as<ButtonComponent>("go")->action.target, "p2");

    select("home", {"plain"});
    ASSERT_TRUE(properties.patchNested("action", {{"type", "navigatePage"}}));
    EXPECT_EQ(as<ButtonComponent>("plain")->action.type, ButtonActionType::navigatePage);
    // plain was created with no action, so the merge starts from its default and the target stays
    // empty.
    EXPECT_EQ(as<ButtonComponent>("plain")->action.target, "");
    // An empty nested patch still rewrites the component.
    const ComponentPtr before = find("home", "plain");
    ASSERT_TRUE(properties.patchNested("border", Json::object()));
    // Compares pointers, so a new component object was stored even though no value changed.
    EXPECT_NE(find("home", "plain"), before);
    // The nested path is checked against the same identity rule as a flat patch.
    EXPECT_THROW(properties.patchNested("id", {{"x", 1}}), std::invalid_argument);
}

TEST_F(PropertyControllerTest, CommonFieldsAndGeometryForAnOrientation)
{
    // Opacity is clamped into 0..1: 1.5 becomes 1.0 and -0.2 becomes 0.0, and an update with no
    // fields set leaves the stored value alone.
    ASSERT_TRUE(properties.updateCommon({.opacity = 1.5}));
    EXPECT_EQ(find("home", "title")->opacity, 1.0);
    ASSERT_TRUE(properties.updateCommon({.opacity = -0.2}));
    EXPECT_EQ(find("home", "title")->opacity, 0.0);
    ASSERT_TRUE(properties.updateCommon({}));
    EXPECT_EQ(find("home", "title")->opacity, 0.0);

    const ComponentGeometry landscape = find("home", "title")->geometry;
    // A portrait write touches only portraitGeometry and a landscape write touches only geometry;
    // each keeps the other orientation's value.
    ASSERT_TRUE(properties.updateGeometryForOrientation(geometryAt(10, 20, 300, 90),
                                                        DesignOrientation::portrait));
    EXPECT_EQ(find("home", "title")->portraitGeometry, geometryAt(10, 20, 300, 90));
    EXPECT_EQ(find("home", "title")->geometry, landscape);
    ASSERT_TRUE(properties.updateGeometryForOrientation(geometryAt(5, 6, 300, 90),
                                                        DesignOrientation::landscape));
    EXPECT_EQ(find("home", "title")->geometry, geometryAt(5, 6, 300, 90));
    EXPECT_EQ(find("home", "title")->portraitGeometry, geometryAt(10, 20, 300, 90));

    // Several selected: only the primary one is written.
    select("home", {"go", "plain"});
    // plain is the primary here, as the last id given to `select`, so only it is locked.
    ASSERT_TRUE(properties.updateCommon({.locked = true}));
    EXPECT_TRUE(find("home", "plain")->locked);
    EXPECT_FALSE(find("home", "go")->locked);
}

TEST_F(PropertyControllerTest, PageWritesAreClamped)
{
    const auto page = [&] { return projects.findPage("home"); };
    // Duration is clamped to 1..3600 seconds and effect intensity to 1..10.
    ASSERT_TRUE(properties.updatePageDuration(0.5));
    EXPECT_EQ(page()->durationSeconds, 1.0);
    ASSERT_TRUE(properties.updatePageDuration(7200));
    EXPECT_EQ(page()->durationSeconds, 3600.0);
    ASSERT_TRUE(properties.updatePageEffect(PageEffectType::snow, 0));
    EXPECT_EQ(page()->effectIntensity, 1);
    ASSERT_TRUE(properties.updatePageEffect(PageEffectType::snow, 11));
    EXPECT_EQ(page()->effectIntensity, 10);
    ASSERT_TRUE(properties.updatePageTransitionEffect(PageTransitionEffect::fade));
    EXPECT_EQ(page()->transitionEffect, PageTransitionEffect::fade);
    // A nullopt transition clears the stored transition instead of being ignored.
    ASSERT_TRUE(properties.updatePageTransitionEffect(std::nullopt));
    EXPECT_FALSE(page()->transitionEffect);

    selection.clearAll();
    // With no page selected, page writes and component writes both have no target and return
    // false.
    EXPECT_FALSE(properties.updatePageDuration(5));
    EXPECT_FALSE(properties.patchComponent({{"fontSize", 20}}));
}

TEST_F(PropertyControllerTest, ACapturedTargetIsWrittenWhereverTheSelectionWent)
{
    // A captured target names a page and component at capture time, so later writes ignore where
    // the selection moved.
    const std::optional<PropertyTarget> title = properties.captureComponent();
    const std::optional<PropertyTarget> home = properties.capturePage();
    ASSERT_TRUE(title && home);
    select("p2", {});

    ASSERT_TRUE(properties.patchComponent({{"fontSize", 90}}, title));
    EXPECT_EQ(as<ArtTextComponent>("title")->fontSize, 90);
    ASSERT_TRUE(properties.updatePageDuration(30, home));
    EXPECT_EQ(projects.findPage("home")->durationSeconds, 30);
    // The selected page p2 keeps its 10 seconds, which shows the write went only to the captured
    // page.
    EXPECT_EQ(projects.findPage("p2")->durationSeconds, 10);

    // Targets that no longer fit change nothing.
    const PropertyTarget otherType{"home", "go", ComponentType::text};
    // A page-only target has no component id, so component writes have nothing to write to.
    const PropertyTarget pageOnly{"home", {}, std::nullopt};
    select("home", {"title"});
    // Deleting title leaves the captured title target pointing at nothing.
    ASSERT_TRUE(commands.deleteSelectedComponents());
    const ProjectPtr program = projects.project();
    EXPECT_FALSE(properties.patchComponent({{"fontSize", 20}}, title));
    EXPECT_FALSE(properties.updateCommon({.visible = false}, title));
    EXPECT_FALSE(properties.patchNested("action", {{"type", "backHome"}}, title));
    EXPECT_FALSE(properties.updateCommon({.visible = false}, otherType));
    EXPECT_FALSE(properties.updateCommon({.visible = false}, pageOnly));
    EXPECT_FALSE(properties.updatePageDuration(30, PropertyTarget{"gone", {}, std::nullopt}));
    // None of the refused writes produced a new project.
    EXPECT_EQ(projects.project(), program);
}

} // namespace
