// A presentation page of 1920x1080 (gradient background, a photo, texts, an art text,
// buttons and a clock) with a particle effect at intensity 10, shown 1:1 in a design
// viewport. Arguments: the effect; `layer` 1 is the page view as built (what lies under
// the effect is drawn as one cached layer while the effect runs), 0 switches that off to
// show what it saves; `live` 1 adds a marquee, so the content changes every frame.
//
// BM_PageFrame: one effect step plus one synchronous paint of the whole viewport, the
//   frame time a visitor's screen sees.
// BM_PageShownCpu: the page shown for two seconds with the effect running on its own
//   timer; reports process CPU milliseconds per second of showing and frames per second.
#include "widgets/common/design_viewport.h"
#include "models/component_factory.h"
#include "widgets/page/page_layer.h"
#include "presentation/presentation_page_view.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/effects/effect_clock.h"
#include "widgets/effects/page_effect_overlay.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>


using namespace orv;

namespace {

constexpr QSize kPage(1920, 1080);

ComponentRegistry builtInRegistry()
{
    ComponentRegistry registry;
    registry.registerBuiltInComponents();
    return registry;
}

PagePtr showcasePage(PageEffectType effect, bool live)
{
    auto page = std::make_shared<PageModel>();
    page->id = QStringLiteral("p1");
    page->background.type = PageBackgroundType::gradient;
    page->background.gradient.colors = {0xFF0F2027, 0xFF2C5364};
    page->effect = effect;
    page->effectIntensity = 10;
    auto add = [&](Json j) {
        j["pageId"] = "p1";
        j["id"] = "c" + std::to_string(page->components.size());
        page->components.push_back(ComponentFactory::fromJson(j));
    };
    add({{"type", "image"}, {"x", 80}, {"y", 80}, {"width", 880}, {"height", 560},
         {"source", "photo.png"}, {"fit", "cover"}, {"radius", 24}});
    add({{"type", "artText"}, {"x", 1000}, {"y", 80}, {"width", 840}, {"height", 200},
         {"content", "欢迎参观展厅"}, {"fontSize", 120}, {"gradientEnabled", true},
         {"strokeEnabled", true}, {"shadowEnabled", true}});
    for (int i = 0; i < 4; ++i) {
        add({{"type", "text"}, {"x", 1000}, {"y", 320 + i * 80}, {"width", 840}, {"height", 70},
             {"content", "展厅介绍文字：本馆收藏珍贵文物与现代艺术作品，欢迎触摸屏幕了解更多。"},
             {"fontSize", 28}, {"backgroundColor", 0x33000000}, {"radius", 12}});
    }
    for (int i = 0; i < 4; ++i) {
        add({{"type", "button"}, {"x", 80 + i * 460}, {"y", 760}, {"width", 400}, {"height", 140},
             {"text", "进入展区"}, {"fontSize", 44}, {"radius", 20},
             {"gradient", {{"enabled", true}, {"colors", {0xFF5B8CFF, 0xFF7C4DFF}}}},
             {"action", {{"type", "navigatePage"}, {"target", "p2"}}}});
    }
    add({{"type", "time"}, {"x", 1500}, {"y", 960}, {"width", 380}, {"height", 80}, {"fontSize", 40}});
    if (live) {
        add({{"type", "marquee"}, {"x", 0}, {"y", 1000}, {"width", 1400}, {"height", 60},
             {"text", "欢迎光临，今日开放时间九点至十七点，请勿触摸展品。"}, {"fontSize", 36}});
    }
    return page;
}

struct ShownPage
{
    ShownPage(PageEffectType effect, bool layer, bool live)
    {
        QImage photo(1600, 1000, QImage::Format_RGB32);
        QPainter p(&photo);
        p.fillRect(photo.rect(), QLinearGradient(0, 0, 1600, 1000));
        for (int i = 0; i < 40; ++i)
            p.fillRect(i * 40, (i * 97) % 900, 60, 100, QColor::fromHsv(i * 9, 200, 230));
        p.end();
        photo.save(storage.filePath("photo.png"));
        ComponentBuildContext context;
        context.resolveAssetPath = [this](const QString &s) { return storage.filePath(s); };

        PresentationPageView::Options options;
        options.onAction = [](const ButtonActionModel &) {};
        options.effectSeed = 7;
        view = std::make_unique<PresentationPageView>(ComponentRenderer(registry, context),
                                                      showcasePage(effect, live),
                                                      QSizeF(kPage), DesignOrientation::landscape,
                                                      options);
        if (!layer)
            view->contentLayer()->setFlattened(false);
        viewport = std::make_unique<DesignViewport>(view.get(), QSizeF(kPage));
        viewport->resize(kPage);
        viewport->show();
        // Let the photo load and the first frames settle.
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QTemporaryDir storage;
    ComponentRegistry registry = builtInRegistry();
    std::unique_ptr<PresentationPageView> view;
    std::unique_ptr<DesignViewport> viewport;
};

void pageArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"effect", "layer", "live"});
    for (auto e : {PageEffectType::rain, PageEffectType::snow, PageEffectType::redPacket,
                   PageEffectType::star, PageEffectType::confetti})
        b->Args({int(e), 1, 0});
    b->Args({int(PageEffectType::confetti), 0, 0});
    b->Args({int(PageEffectType::confetti), 1, 1});
    b->Args({int(PageEffectType::confetti), 0, 1});
}

void BM_PageFrame(benchmark::State &state)
{
    ShownPage page(PageEffectType(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    PageEffectOverlay *overlay = page.view->effectOverlay();
    overlay->clock().stop(); // frames are stepped here, not by the timer
    std::chrono::nanoseconds now{0};
    overlay->clock().setTimeSource([&now] { return now; });
    overlay->clock().start();
    QWidget *surface = page.viewport->viewport();
    for (auto _ : state) {
        now += std::chrono::nanoseconds(16'666'667);
        overlay->clock().tick();
        surface->repaint();
    }
    overlay->clock().stop();
    state.SetLabel(enumName(overlay->effect()).toStdString());
}
BENCHMARK(BM_PageFrame)->Apply(pageArgs)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PageShownCpu(benchmark::State &state)
{
    ShownPage page(PageEffectType(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    int frames = 0;
    QObject::connect(&page.view->effectOverlay()->clock(), &EffectClock::ticked, [&frames] { ++frames; });
    constexpr int kRunMs = 2000;
    double cpu = 0;
    for (auto _ : state) {
        frames = 0;
        cpu = bench::cpuSecondsOfEventLoop(kRunMs);
    }
    state.counters["cpu_ms_per_s"] = cpu * 1000 / (kRunMs / 1000.0);
    state.counters["frames_per_s"] = frames / (kRunMs / 1000.0);
}
BENCHMARK(BM_PageShownCpu)->Apply(pageArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
