// Decoding and encoding a program of 200 pages x 50 components, beside nlohmann's own
// parse and dump of the same text. The target: the model round trip (decodeProject plus
// encodeProject) costs at most twice the bare parse plus dump.
#include "core/services/json_service.h"
#include "models/component_factory.h"
#include "models/project_model.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace orv;

namespace {

constexpr int kPages = 200;
constexpr int kComponentsPerPage = 50;

// A component object of the given type in its written form (the model's own defaults
// filled in), with a few values of its own.
Json componentObject(ComponentType type, int page, int index)
{
    Json object = Json::object();
    object["id"] = "c-" + std::to_string(page) + "-" + std::to_string(index);
    object["pageId"] = "page-" + std::to_string(page);
    object["type"] = enumName(type).toStdString();
    object["name"] = "组件 " + std::to_string(index);
    object["x"] = 12.5 * index;
    object["y"] = 7.0 * index;
    object["zIndex"] = index;
    object["content"] = "欢迎光临展厅，第 " + std::to_string(page) + " 页";
    object["configuration"] = {{"source", "av://v4l2:/dev/video0"}, {"level", index}};
    return ComponentFactory::fromJson(object)->toJson();
}

std::string programText()
{
    const auto types = enumValues<ComponentType>();
    Json program = Json::object();
    program["schemaVersion"] = 1;
    program["programSettings"] = AppSettings().toJson();
    program["id"] = "5b0a7f3e-2c51-4f0e-9d7a-8e1f2b3c4d5e";
    program["name"] = "基准节目";
    program["homePageId"] = "page-0";
    Json pages = Json::array();
    for (int p = 0; p < kPages; ++p) {
        Json page = {{"id", "page-" + std::to_string(p)}, {"name", "页面 " + std::to_string(p)}};
        Json components = Json::array();
        for (int i = 0; i < kComponentsPerPage; ++i)
            components.push_back(componentObject(types[(p * kComponentsPerPage + i) % types.size()], p, i));
        page["components"] = std::move(components);
        pages.push_back(PageModel::fromJson(page)->toJson());
    }
    program["pages"] = std::move(pages);
    program["createdAt"] = "2024-03-01T08:15:30.123456Z";
    program["updatedAt"] = "2025-11-20T17:04:05.250Z";
    // Canonical text, as the application writes it.
    return JsonService::encodeProject(*ProjectModel::fromJson(program));
}

const std::string &text()
{
    static const std::string value = programText();
    return value;
}

// Builds the text once, outside any timed loop.
[[maybe_unused]] const bool kTextReady = !text().empty();

void setBytes(benchmark::State &state)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text().size()));
}

void BM_BareParse(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text()));
    setBytes(state);
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_BareDump(benchmark::State &state)
{
    const Json parsed = Json::parse(text());
    for (auto _ : state)
        benchmark::DoNotOptimize(parsed.dump(2));
    setBytes(state);
}
BENCHMARK(BM_BareDump)->Unit(benchmark::kMillisecond);

void BM_DecodeProject(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonService::decodeProject(std::string_view(text())));
    setBytes(state);
}
BENCHMARK(BM_DecodeProject)->Unit(benchmark::kMillisecond);

void BM_EncodeProject(benchmark::State &state)
{
    const auto program = JsonService::decodeProject(std::string_view(text()));
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonService::encodeProject(*program));
    setBytes(state);
}
BENCHMARK(BM_EncodeProject)->Unit(benchmark::kMillisecond);

// Parts of the model path without the text layer: JSON -> models and models -> JSON.
void BM_ModelsFromJson(benchmark::State &state)
{
    const Json parsed = Json::parse(text());
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectModel::fromJson(parsed));
}
BENCHMARK(BM_ModelsFromJson)->Unit(benchmark::kMillisecond);

void BM_ModelsToJson(benchmark::State &state)
{
    const auto program = JsonService::decodeProject(std::string_view(text()));
    for (auto _ : state)
        benchmark::DoNotOptimize(program->toJson());
}
BENCHMARK(BM_ModelsToJson)->Unit(benchmark::kMillisecond);

// Both round trips timed side by side in each iteration; "ratio" is model / bare.
void BM_RoundTripRatio(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration bare{}, model{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string bareOut = Json::parse(text()).dump(2);
        const auto t1 = Clock::now();
        std::string modelOut =
            JsonService::encodeProject(*JsonService::decodeProject(std::string_view(text())));
        const auto t2 = Clock::now();
        bare += t1 - t0;
        model += t2 - t1;
        if (bareOut != modelOut)
            state.SkipWithError("the round trip changed the text");
        benchmark::DoNotOptimize(bareOut.data());
        benchmark::DoNotOptimize(modelOut.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / n;
    state.counters["model_ms"] = std::chrono::duration<double, std::milli>(model).count() / n;
    state.counters["ratio"] = static_cast<double>(model.count()) / static_cast<double>(bare.count());
    state.counters["bytes"] = static_cast<double>(text().size());
}
BENCHMARK(BM_RoundTripRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
