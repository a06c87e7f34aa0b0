// Reading and writing 10,000 components of every type through the component factory.
#include "models/component_factory.h"

#include <benchmark/benchmark.h>

using namespace orv;

namespace {

// Sets the number of objects that objects() builds, and with it the per-iteration item count that
// every benchmark reports.
constexpr int kComponents = 10000;

// Sub-item lists for the list-bearing types, so that their records are part of the cost.
Json sampleLists(ComponentType type)
{
    // Starts empty; each case adds keys that makeObjects copies into the component object after
    // id, pageId, type and x, so none of the keys set here overwrite those four.
    Json extra = Json::object();
    switch (type) {
    case ComponentType::imageTextDetail:
        extra["blocks"] = Json::parse(R"([{"type":"title","content":"标题"},
            {"type":"text","content":"正文内容"},{"type":"image","content":"images/a.png"},
            {"type":"button","content":"返回","action":{"type":"backHome","target":""}}])");
        break;
    case ComponentType::survey:
        extra["questions"] = Json::parse(R"([{"id":"q1","title":"问题一","type":"single",
            "options":["A","B","C"]},{"id":"q2","title":"问题二","type":"judge",
            "options":["对","错"],"correctAnswer":"对"}])");
        break;
    case ComponentType::meetingSchedule:
        extra["meetings"] = Json::parse(R"([{"date":"2024-05-01","startTime":"09:00",
            "endTime":"10:00","title":"例会","location":"一号会议室"},{"date":"2024-05-01",
            "startTime":"14:00","title":"评审"}])");
        break;
    case ComponentType::dutySchedule:
        extra["shifts"] = Json::parse(R"([{"date":"2024-05-01","timeRange":"08:00-20:00",
            "person":"张三"},{"date":"2024-05-02","person":"李四"}])");
        break;
    case ComponentType::calendar:
        extra["events"] = Json::parse(R"([{"date":"2024-05-01","title":"劳动节"}])");
        break;
    case ComponentType::hotspotMap:
        extra["hotspots"] = Json::parse(R"([{"id":"h1","label":"入口","x":0.2,"y":0.3},
            {"id":"h2","label":"展厅","x":0.7,"y":0.6,"action":{"type":"navigatePage",
            "target":"p2"}}])");
        break;
    case ComponentType::timeline:
        extra["entries"] = Json::parse(R"([{"date":"1990","title":"成立"},
            {"date":"2000","title":"扩建","image":"images/b.png"}])");
        break;
    case ComponentType::videoWall:
    case ComponentType::mixedCarousel:
    case ComponentType::photoWall:
    case ComponentType::pageFlip:
        // Chained assignment stores one three-entry array under all four names, so this shared
        // case fills whichever of these names each of the four types reads.
        extra["sources"] = extra["videos"] = extra["images"] = extra["pages"] =
            Json::parse(R"(["media/a.mp4","media/b.png","media/c.pdf"])");
        break;
    // Every type without a list case gets a configuration object instead, so each type contributes
    // at least one extra key.
    default:
        extra["configuration"] = Json::parse(R"({"source":"av://v4l2:/dev/video0","k":1})");
        break;
    }
    return extra;
}

// Component objects in their written form, cycling through all type names.
std::vector<Json> makeObjects()
{
    // Types cycle by index: with N type names, component i takes types[i % N], so the 10,000
    // objects are spread evenly, with counts differing by at most one.
    const auto types = enumValues<ComponentType>();
    std::vector<Json> objects;
    objects.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i) {
        const auto type = types[i % types.size()];
        Json object = Json::object();
        object["id"] = "component-" + std::to_string(i);
        // Groups fifty consecutive components per page: i = 0..49 gives page-0, and i = 120 gives
        // page-2.
        object["pageId"] = "page-" + std::to_string(i / 50);
        object["type"] = enumName(type).toStdString();
        // x cycles from 0 to 990 in steps of 10: i = 123 gives 10 * 23 = 230.
        object["x"] = 10.0 * (i % 100);
        const Json extra = sampleLists(type);
        for (const auto &[key, value] : extra.items())
            object[key] = value;
        // Each hand-built object passes once through fromJson and toJson, so the stored inputs are
        // in the factory's own written form.
        objects.push_back(ComponentFactory::fromJson(object)->toJson());
    }
    return objects;
}

const std::vector<Json> &objects()
{
    // Function-local static, built on the first call and shared by all three benchmarks; each
    // benchmark calls objects() before its timed loop, so the build is never timed.
    static const std::vector<Json> all = makeObjects();
    return all;
}

void BM_ReadComponents(benchmark::State &state)
{
    const auto &input = objects();
    for (auto _ : state) {
        // Declared inside the loop, so each iteration also pays for destroying the previous
        // iteration's 10,000 models.
        std::vector<ComponentPtr> models;
        // Reserving up front keeps vector growth out of the timing.
        models.reserve(input.size());
        for (const auto &object : input)
            models.push_back(ComponentFactory::fromJson(object));
        benchmark::DoNotOptimize(models.data());
    }
    // Items are components: iterations times 10,000.
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_ReadComponents)->Unit(benchmark::kMillisecond);

void BM_WriteComponents(benchmark::State &state)
{
    // Models are built once, outside the loop, so only toJson and the array pushes are timed.
    std::vector<ComponentPtr> models;
    for (const auto &object : objects())
        models.push_back(ComponentFactory::fromJson(object));
    for (auto _ : state) {
        Json list = Json::array();
        for (const auto &model : models)
            list.push_back(model->toJson());
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_WriteComponents)->Unit(benchmark::kMillisecond);

// The whole path of a load and a save: text -> JSON -> models -> JSON -> text.
void BM_TextRoundTrip(benchmark::State &state)
{
    Json list = Json::array();
    for (const auto &object : objects())
        list.push_back(object);
    // Two-space indentation, the same as the write at the end of each iteration, so the parse and
    // the dump handle text of matching shape.
    const std::string text = list.dump(2);
    for (auto _ : state) {
        const Json parsed = Json::parse(text);
        Json out = Json::array();
        for (const auto &object : parsed)
            out.push_back(ComponentFactory::fromJson(object)->toJson());
        std::string written = out.dump(2);
        benchmark::DoNotOptimize(written.data());
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
    // Size of the indented input text; this stays constant and is not multiplied by the iteration
    // count.
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_TextRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
