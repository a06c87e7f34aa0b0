/*
 * Exercises five component models read through fromJson. It checks their own keys in written order
 * after the common keys, and round trips from both defaults and filled objects. It also checks how
 * malformed list items are dropped, how out-of-range numbers clamp, and that copyWithCommon keeps
 * the same list storage. Round trips and copy checks go through expectRoundTrip and
 * expectCopySharesLists, which compare keys, values and written text.
 */
#include "component_model_checks.h"

#include "models/components/hotspot_map_component.h"
#include "models/components/mixed_carousel_component.h"
#include "models/components/page_flip_component.h"
#include "models/components/photo_wall_component.h"
#include "models/components/timeline_component.h"

using namespace orv;
using namespace orv::test;

namespace {

Json parse(const char *text) { return Json::parse(text); }

// Own keys of the hotspot map and the timeline in written order, reused by the filled-object round
// trips below.
const std::vector<std::string> kHotspotMapKeys = {"source", "imageFit", "showLabels",
                                                  "hotspotSize", "hotspots"};
const std::vector<std::string> kTimelineKeys = {
    "entries", "alternate", "horizontal", "maxVisibleItems", "itemSizeRatio", "dateFontSize",
    "dateBold", "fontFamily", "autoScroll", "scrollIntervalSeconds", "animate", "lineColor",
    "nodeColor", "textColor", "cardColor"};

TEST(AdvancedComponents, KeyOrderAndRoundTripFromDefaults)
{
    // An empty object makes every reader fall back to defaults, so these checks pin the defaults
    // and show that writing them still gives every own key.
    const Json empty = Json::object();
    const auto map = expectRoundTrip<HotspotMapComponent>(empty, kHotspotMapKeys);
    EXPECT_EQ(map->imageFit, ComponentFit::fill);
    EXPECT_TRUE(map->hotspots.isEmpty());
    const auto carousel = expectRoundTrip<MixedCarouselComponent>(
        empty, {"sources", "intervalSeconds", "fit", "indicatorStyle"});
    EXPECT_EQ(carousel->indicatorStyle, CarouselIndicatorStyle::dots);
    const auto wall = expectRoundTrip<PhotoWallComponent>(
        empty, {"images", "columns", "spacing", "fit", "animated", "horizontal", "scrollSpeed",
                "intervalSeconds", "effect"});
    EXPECT_EQ(wall->effect, PhotoWallEffect::grid);
    const auto flip = expectRoundTrip<PageFlipComponent>(empty, {"pages", "fit", "doublePage"});
    EXPECT_EQ(flip->fit, ComponentFit::contain);
    const auto timeline = expectRoundTrip<TimelineComponent>(empty, kTimelineKeys);
    EXPECT_EQ(timeline->maxVisibleItems, 0);
    EXPECT_EQ(timeline->cardColor, 0x22000000);
    EXPECT_TRUE(timeline->entries.isEmpty());
}

TEST(AdvancedComponents, FilledObjectsRoundTripAndShareListsOnCopy)
{
    // The hotspot list holds an object, the number 5 and another object; the number is dropped,
    // leaving two hotspots, and the nested action's target is read.
    const auto map = expectRoundTrip<HotspotMapComponent>(
        parse(R"({"source":"m.png","hotspots":[{"id":"h1","x":0.2,"action":{"type":"navigatePage",
                 "target":"p2"}},5,{"id":"h2","label":""}]})"),
        kHotspotMapKeys);
    ASSERT_EQ(map->hotspots.size(), 2);
    EXPECT_EQ(map->hotspots[0].action.target, "p2");
    EXPECT_EQ(map->hotspots[1].label, "");
    // The copy made by copyWithCommon must point at the same hotspot list data as the original.
    expectCopySharesLists(map, &HotspotMapComponent::hotspots);

    // The bare string "1990" is dropped, so the first entry is the filled object and the empty
    // object becomes a default TimelineEntry.
    const auto timeline = expectRoundTrip<TimelineComponent>(
        parse(R"({"entries":["1990",{"date":"1990","title":"t","image":"i.png"},{}],
                 "animate":false})"),
        kTimelineKeys);
    ASSERT_EQ(timeline->entries.size(), 2);
    EXPECT_EQ(timeline->entries[0].image, "i.png");
    EXPECT_EQ(timeline->entries[1], TimelineEntry{});
    EXPECT_FALSE(timeline->animate);
    expectCopySharesLists(timeline, &TimelineComponent::entries);
    // Changing only the name through copyWithCommon must keep the own field animate at false.
    EXPECT_FALSE(dynamic_cast<const TimelineComponent &>(
                     *timeline->copyWithCommon({.name = QStringLiteral("n")}))
                     .animate);

    expectCopySharesLists(
        MixedCarouselComponent::fromJson(parse(R"({"sources":["a.png","b.mp4"]})")),
        &MixedCarouselComponent::sources);
    expectCopySharesLists(PhotoWallComponent::fromJson(parse(R"({"images":["a.png"]})")),
                          &PhotoWallComponent::images);
    expectCopySharesLists(PageFlipComponent::fromJson(parse(R"({"pages":["a.pdf"]})")),
                          &PageFlipComponent::pages);
}

TEST(AdvancedComponents, HotspotMapReadsImageFitOnly)
{
    // Only imageFit is read, so "fit":"cover" is ignored and imageFit stays fill; hotspotSize 4
    // clamps up to 8, and 100 clamps down to 60.
    const auto map = HotspotMapComponent::fromJson(parse(R"({"fit":"cover","hotspotSize":4})"));
    EXPECT_EQ(map->imageFit, ComponentFit::fill);
    EXPECT_EQ(map->hotspotSize, 8.0);
    const Json out = map->toJson();
    EXPECT_TRUE(out.contains("imageFit"));
    EXPECT_FALSE(out.contains("fit"));
    EXPECT_EQ(HotspotMapComponent::fromJson(parse(R"({"hotspotSize":100})"))->hotspotSize, 60.0);
    EXPECT_EQ(HotspotMapComponent::fromJson(parse(R"({"imageFit":"contain"})"))->imageFit,
              ComponentFit::contain);
    // A hotspots value that is an object rather than a list yields an empty list.
    EXPECT_TRUE(
        HotspotMapComponent::fromJson(parse(R"({"hotspots":{"id":"h"}})"))->hotspots.isEmpty());
}

TEST(AdvancedComponents, MixedCarouselIntervalUnclamped)
{
    // intervalSeconds is taken as written, negatives and zero included; only a non-number (the
    // text "3") falls back to the default 8.
    for (auto [json, seconds] : {std::pair{R"({"intervalSeconds":2.5})", 2.5},
                                 {R"({"intervalSeconds":-1})", -1.0},
                                 {R"({"intervalSeconds":0})", 0.0},
                                 {R"({"intervalSeconds":"3"})", 8.0}})
        EXPECT_EQ(MixedCarouselComponent::fromJson(parse(json))->intervalSeconds, seconds) << json;
    // An integer -1 read into a double is written back as -1.0.
    EXPECT_EQ(MixedCarouselComponent::fromJson(parse(R"({"intervalSeconds":-1})"))
                  ->toJson()["intervalSeconds"]
                  .dump(),
              "-1.0");
}

TEST(AdvancedComponents, PhotoWallClamps)
{
    struct Case
    {
        const char *json;
        int columns;
        double spacing, scrollSpeed;
        int interval;
        PhotoWallEffect effect;
    };
    // Columns clamp 0 to 1 and 9 to 8, scrollSpeed 500 to 300 and -1 to 0, and intervalSeconds -5
    // to 0 and 4000 to 3600, while spacing -10 is kept. An unknown effect name falls back to grid,
    // and missing keys give 3, 6, 40 and 5.
    const Case cases[] = {
        {R"({"columns":0,"spacing":-10,"scrollSpeed":500,"intervalSeconds":-5})", 1, -10, 300, 0,
         PhotoWallEffect::grid},
        {R"({"columns":9,"scrollSpeed":-1,"intervalSeconds":4000,"effect":"book"})", 8, 6, 0, 3600,
         PhotoWallEffect::book},
        {R"({"effect":"carousel"})", 3, 6, 40, 5, PhotoWallEffect::grid},
    };
    for (const auto &c : cases) {
        const auto w = PhotoWallComponent::fromJson(parse(c.json));
        EXPECT_EQ(w->columns, c.columns) << c.json;
        EXPECT_EQ(w->spacing, c.spacing) << c.json;
        EXPECT_EQ(w->scrollSpeed, c.scrollSpeed) << c.json;
        EXPECT_EQ(w->intervalSeconds, c.interval) << c.json;
        EXPECT_EQ(w->effect, c.effect) << c.json;
    }
}

TEST(AdvancedComponents, TimelineClamps)
{
    struct Case
    {
        const char *json;
        int maxVisible, interval;
        double ratio, dateFont;
    };
    // maxVisibleItems clamps to 0..20, scrollIntervalSeconds to 1..3600, itemSizeRatio to 0.2..1
    // and dateFontSize to 8..64. Missing keys give an interval of 4, a ratio of 1 and a date font
    // size of 14.
    const Case cases[] = {
        {R"({"maxVisibleItems":-1,"scrollIntervalSeconds":0,"itemSizeRatio":0.1,"dateFontSize":4})",
         0, 1, 0.2, 8},
        {R"({"maxVisibleItems":25,"itemSizeRatio":2,"dateFontSize":100})", 20, 4, 1, 64},
        {R"({"maxVisibleItems":3,"scrollIntervalSeconds":99999})", 3, 3600, 1, 14},
    };
    for (const auto &c : cases) {
        const auto t = TimelineComponent::fromJson(parse(c.json));
        EXPECT_EQ(t->maxVisibleItems, c.maxVisible) << c.json;
        EXPECT_EQ(t->scrollIntervalSeconds, c.interval) << c.json;
        EXPECT_EQ(t->itemSizeRatio, c.ratio) << c.json;
        EXPECT_EQ(t->dateFontSize, c.dateFont) << c.json;
    }
}

} // namespace
