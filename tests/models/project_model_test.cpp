/*
 * Checks how page and project models are read from JSON, written back and copied. fromJson fills
 * defaults and clamps numbers, drops entries of the wrong JSON kind and leaves optional fields
 * unset. toJson writes keys in a fixed order and omits unset optional fields. copyWith builds a
 * new object and leaves its source unchanged, and round trips through toJson and fromJson are
 * expected to compare equal.
 */
#include "component_model_checks.h"
#include "models/errors/app_exception.h"
#include "models/components/text_component.h"
#include "models/project_model.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

using test::keysOf;

TEST(PageModel, NumberClampsAndKinds)
{
    // Duration is clamped to 1..3600 and intensity to 1..10 (0 becomes 1, 11 becomes 10), and 7.9
    // truncates to 7. A numeric string is accepted for the duration ("10" reads as 10) but not for
    // the intensity, where "3" falls back to 5.
    const struct
    {
        const char *json;
        double duration;
        int intensity;
    } cases[] = {
        {R"({"durationSeconds":0,"effectIntensity":0})", 1, 1},
        {R"({"durationSeconds":5000,"effectIntensity":11})", 3600, 10},
        {R"({"durationSeconds":"10","effectIntensity":7.9})", 10, 7},
        {R"({"durationSeconds":2.5,"effectIntensity":"3"})", 2.5, 5},
    };
    for (const auto &c : cases) {
        const auto page = PageModel::fromJson(Json::parse(c.json));
        EXPECT_EQ(page->durationSeconds, c.duration) << c.json;
        EXPECT_EQ(page->effectIntensity, c.intensity) << c.json;
    }
}

TEST(PageModel, TransitionEffectWrittenOnlyWhenSet)
{
    // Only an exact effect name sets the field. Wrong case, unknown names, null and numbers leave
    // it unset, and then toJson writes no transitionEffect key at all.
    const struct
    {
        const char *json;
        std::optional<PageTransitionEffect> effect;
    } cases[] = {
        {R"({"transitionEffect":"none"})", PageTransitionEffect::none},
        {R"({"transitionEffect":"slideUp"})", PageTransitionEffect::slideUp},
        {R"({})", std::nullopt},
        {R"({"transitionEffect":"Fade"})", std::nullopt},
        {R"({"transitionEffect":"rain"})", std::nullopt},
        {R"({"transitionEffect":null})", std::nullopt},
        {R"({"transitionEffect":1})", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto page = PageModel::fromJson(Json::parse(c.json));
        EXPECT_EQ(page->transitionEffect, c.effect) << c.json;
        const Json out = page->toJson();
        EXPECT_EQ(out.contains("transitionEffect"), c.effect.has_value()) << c.json;
        if (c.effect)
            EXPECT_EQ(out["transitionEffect"], enumName(*c.effect).toStdString());
    }
}

TEST(PageModel, DefaultsAndKeyOrder)
{
    // Non-object entries in components are dropped while an object without a type is still kept,
    // and a non-object background reads as the default background.
    const auto page = PageModel::fromJson(
        Json::parse(R"({"components":[{"type":"text","id":"a"},3,"x",null,{"id":"b"}],"background":[]})"));
    EXPECT_EQ(page->name, "未命名页面");
    EXPECT_EQ(page->background, PageBackgroundModel());
    ASSERT_EQ(page->components.size(), 2u);
    EXPECT_EQ(page->components[0]->type(), ComponentType::text);
    EXPECT_EQ(page->components[1]->id, "b");
    EXPECT_EQ(keysOf(page->toJson()),
              (std::vector<std::string>{"id", "name", "background", "durationSeconds", "effect",
                                        "effectIntensity", "components"}));
    EXPECT_EQ(page->toJson()["background"].dump(),
              R"({"type":"color","color":4279243286,"source":"","fit":"cover","gradient":)"
              R"({"enabled":false,"colors":[4284189951,4286336511],"beginX":-1.0,"beginY":0.0,)"
              R"("endX":1.0,"endY":0.0}})");
    // A components value that is an object rather than an array yields no components.
    EXPECT_EQ(PageModel::fromJson(Json::parse(R"({"components":{}})"))->components.size(), 0u);
}

TEST(PageModel, CopyWith)
{
    auto page = PageModel::fromJson(Json::parse(R"({"id":"p","transitionEffect":"fade"})"));
    // clearTransitionEffect takes precedence over the rotate effect set in the same call, so the
    // copy has no transition effect.
    const auto cleared = page->copyWith(
        {.durationSeconds = 0, .transitionEffect = PageTransitionEffect::rotate,
         .clearTransitionEffect = true});
    EXPECT_FALSE(cleared->transitionEffect);
    EXPECT_EQ(cleared->durationSeconds, 0); // no clamps in copies
    EXPECT_EQ(cleared->id, "p");
    const auto text = TextComponent::fromJson(Json::object());
    // Fields not named in the argument keep the source's values, and the copy holds the very same
    // component pointer. The source page keeps its empty component list.
    const auto withText = page->copyWith({.components = std::vector<ComponentPtr>{text}});
    EXPECT_EQ(withText->transitionEffect, PageTransitionEffect::fade);
    EXPECT_EQ(withText->components.front(), text);
    EXPECT_TRUE(page->components.empty());
    EXPECT_FALSE(*withText == *page);
    EXPECT_TRUE(*PageModel::fromJson(withText->toJson()) == *withText);
}

TEST(ProjectModel, EmptyObjectDefaults)
{
    const auto p = ProjectModel::fromJson(Json::object());
    EXPECT_EQ(p->schemaVersion, 1);
    EXPECT_FALSE(p->programSettings);
    EXPECT_EQ(p->name, "未命名项目");
    EXPECT_EQ(p->landscapeResolution, DesignResolution::landscapeDefault());
    // A missing portrait resolution reads with the landscape defaults.
    EXPECT_EQ(p->portraitResolution, DesignResolution::landscapeDefault());
    EXPECT_TRUE(p->pages.empty());
    const Json out = p->toJson();
    // programSettings is missing from the key list because it is unset, and the two timestamps
    // come last.
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"schemaVersion", "id", "name", "homePageId",
                                                     "landscapeResolution", "portraitResolution",
                                                     "pages", "createdAt", "updatedAt"}));
    EXPECT_EQ(out["createdAt"], "1970-01-01T00:00:00.000Z");
    // The resolution is written with floating-point numbers even though its defaults are whole.
    EXPECT_EQ(out["portraitResolution"].dump(), R"({"width":1920.0,"height":1080.0})");
}

TEST(ProjectModel, FieldReading)
{
    // Wrong-kind or unreadable values fall back without failing the read. An array for
    // programSettings leaves it unset, an unparseable createdAt becomes the epoch, a portrait
    // resolution with only a width keeps the default height of 1080, and the array entry in pages
    // is dropped.
    const auto p = ProjectModel::fromJson(Json::parse(
        R"({"schemaVersion":7,"programSettings":[1],"createdAt":"last week",)"
        R"("updatedAt":"2024-03-01T08:15:30.5+01:00","portraitResolution":{"width":720},)"
        R"("pages":[{"id":"a"},[],{"id":"b"}]})"));
    EXPECT_EQ(p->schemaVersion, 7);
    EXPECT_FALSE(p->programSettings);
    EXPECT_EQ(p->portraitResolution, (DesignResolution{{}, 720, 1080}));
    ASSERT_EQ(p->pages.size(), 2u);
    EXPECT_EQ(p->pages[1]->id, "b");
    const Json out = p->toJson();
    EXPECT_FALSE(out.contains("programSettings"));
    EXPECT_EQ(out["createdAt"], "1970-01-01T00:00:00.000Z");
    // The +01:00 offset is taken out and the fraction padded to milliseconds, so 08:15:30.5+01:00
    // is written as 07:15:30.500Z.
    EXPECT_EQ(out["updatedAt"], "2024-03-01T07:15:30.500Z");
    EXPECT_FALSE(ProjectModel::fromJson(Json::parse(R"({"programSettings":"x"})"))->programSettings);
    // An object, even an empty one, yields default settings. Once present, the key is written
    // second, right after schemaVersion.
    const auto withSettings = ProjectModel::fromJson(Json::parse(R"({"programSettings":{}})"));
    ASSERT_TRUE(withSettings->programSettings);
    EXPECT_EQ(*withSettings->programSettings, AppSettings());
    EXPECT_EQ(keysOf(withSettings->toJson())[1], "programSettings");
}

TEST(ProjectModel, BadSettingsTextMakesTheProgramUnreadable)
{
    // Settings that are an object holding a wrongly typed field fail the whole read, unlike the
    // non-object settings above, which are silently dropped. The exception carries a cause.
    try {
        ProjectModel::fromJson(Json::parse(R"({"programSettings":{"storagePath":5}})"));
        // Reached only if fromJson returns instead of throwing.
        ADD_FAILURE() << "read should fail";
    } catch (const JsonDataException &e) {
        EXPECT_STREQ(e.what(), "JsonDataException: 项目数据结构无效");
        EXPECT_TRUE(e.cause());
    }
}

TEST(ProjectModel, CopyWithKeepsIdentity)
{
    auto original = std::make_shared<ProjectModel>();
    original->id = QStringLiteral("prog");
    original->createdAt = Timestamp::fromMicroseconds(42);
    original->programSettings = std::make_shared<const AppSettings>();
    const auto page = PageModel::fromJson(Json::parse(R"({"id":"p1"})"));
    const auto copy = original->copyWith({.homePageId = QStringLiteral("p1"),
                                          .pages = std::vector<PagePtr>{page},
                                          .updatedAt = Timestamp::fromMicroseconds(99)});
    // id and createdAt come from the source because the argument does not name them, while
    // updatedAt takes the given value.
    EXPECT_EQ(copy->id, "prog");
    EXPECT_EQ(copy->createdAt, Timestamp::fromMicroseconds(42));
    EXPECT_EQ(copy->updatedAt, Timestamp::fromMicroseconds(99));
    // A default-constructed project has portraitDefault here, unlike fromJson on an empty object,
    // which gives the portrait resolution the landscape defaults.
    EXPECT_EQ(copy->portraitResolution, DesignResolution::portraitDefault());
    EXPECT_EQ(copy->programSettings, original->programSettings); // kept, shared
    EXPECT_EQ(copy->pages.front(), page);
    EXPECT_TRUE(original->pages.empty());
    // The round trip shows that toJson and fromJson carry every field that copyWith set.
    EXPECT_TRUE(*ProjectModel::fromJson(copy->toJson()) == *copy);
}

} // namespace
