// Cost of the page particle effects on a 1920x1080 page.
//
// BM_EffectPaint: one frame of an effect at intensity 10 painted into a 1920x1080 image.
// BM_EffectFirstPaint: the first frame of a new particle list, which renders its sprites.
// BM_EffectSceneFrame: one clock step plus rendering a page scene (background + overlay).
// BM_ShownPageCpu: a real view showing the page for two seconds; reports the process CPU
//   time spent per second of animation (the page's repaint included) and the frames
//   ticked per second. The inactive case shows what a page that is not current costs.
#include "widgets/effects/effect_clock.h"
#include "widgets/effects/effect_painter.h"
#include "widgets/effects/page_effect_overlay.h"
#include "widgets/effects/particle_generator.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>


using namespace orv;

namespace {

constexpr QSize kPage(1920, 1080);
constexpr int kIntensity = 10;

PageEffectType effectArg(const benchmark::State &state)
{
    return static_cast<PageEffectType>(state.range(0));
}

void effectArgs(benchmark::internal::Benchmark *b)
{
    for (auto e : {PageEffectType::rain, PageEffectType::snow, PageEffectType::redPacket,
                   PageEffectType::star, PageEffectType::confetti})
        b->Arg(int(e));
    b->ArgName("effect");
}

void BM_EffectPaint(benchmark::State &state)
{
    QRandomGenerator random(7);
    EffectPainter painter(ParticleGenerator::generate(effectArg(state), kIntensity, random));
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    double t = 0;
    for (auto _ : state) {
        QPainter p(&image);
        painter.paint(p, QSizeF(kPage), t);
        t += 1.0 / 60;
    }
    state.SetLabel(enumName(effectArg(state)).toStdString() + " x" +
                   std::to_string(painter.particles().size()));
}
BENCHMARK(BM_EffectPaint)->Apply(effectArgs)->Unit(benchmark::kMicrosecond);

// The vector fallback at design size (a transform with a hint of shear forces it).
void BM_EffectPaintVectors(benchmark::State &state)
{
    QRandomGenerator random(7);
    EffectPainter painter(ParticleGenerator::generate(effectArg(state), kIntensity, random));
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        QPainter p(&image);
        p.setTransform(QTransform(1, 1e-9, 0, 1, 0, 0));
        painter.paint(p, QSizeF(kPage), t);
        t += 1.0 / 60;
    }
}
BENCHMARK(BM_EffectPaintVectors)->Apply(effectArgs)->Unit(benchmark::kMicrosecond);

// An editor canvas zoomed in: a 1920x1080 viewport showing the page's middle at 4x or
// 8x (at 8x the sprites would be too large and vectors are drawn).
void BM_EffectPaintZoomed(benchmark::State &state)
{
    QRandomGenerator random(7);
    EffectPainter painter(ParticleGenerator::generate(effectArg(state), kIntensity, random));
    const double zoom = double(state.range(1));
    QTransform device = QTransform::fromScale(zoom, zoom);
    device.translate(-kPage.width() / 2.0 + kPage.width() / (2 * zoom),
                     -kPage.height() / 2.0 + kPage.height() / (2 * zoom));
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        QPainter p(&image);
        p.setTransform(device);
        painter.paint(p, QSizeF(kPage), t);
        t += 1.0 / 60;
    }
}
BENCHMARK(BM_EffectPaintZoomed)
    ->ArgsProduct({{int(PageEffectType::rain), int(PageEffectType::confetti)}, {4, 8}})
    ->ArgNames({"effect", "zoom"})
    ->Unit(benchmark::kMicrosecond);

// The first frame of a new particle list also renders its sprites.
void BM_EffectFirstPaint(benchmark::State &state)
{
    QRandomGenerator random(7);
    const auto particles = ParticleGenerator::generate(effectArg(state), kIntensity, random);
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        EffectPainter painter(particles);
        QPainter p(&image);
        painter.paint(p, QSizeF(kPage), 0);
    }
}
BENCHMARK(BM_EffectFirstPaint)->Apply(effectArgs)->Unit(benchmark::kMicrosecond);

struct PageScene
{
    explicit PageScene(PageEffectType effect)
        : overlay(new PageEffectOverlay(effect, kIntensity, true, nullptr, 7))
    {
        scene.setSceneRect(QRectF(QPointF(), QSizeF(kPage)));
        auto *background = scene.addRect(scene.sceneRect(), Qt::NoPen, QColor(20, 30, 60));
        background->setZValue(0);
        overlay->setSize(QSizeF(kPage));
        overlay->setZValue(1000);
        scene.addItem(overlay);
    }
    QGraphicsScene scene;
    PageEffectOverlay *overlay;
};

void BM_EffectSceneFrame(benchmark::State &state)
{
    PageScene page(effectArg(state));
    std::chrono::nanoseconds now{0};
    page.overlay->clock().setTimeSource([&now] { return now; });
    page.overlay->clock().start();
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        now += std::chrono::nanoseconds(16'666'667);
        page.overlay->clock().tick();
        QPainter p(&image);
        page.scene.render(&p);
    }
}
BENCHMARK(BM_EffectSceneFrame)->Apply(effectArgs)->Unit(benchmark::kMicrosecond);

// A real view shows the page for two seconds at a given width (1920 = design size; less
// scales the page down as the presentation's viewport does on a smaller screen).
void BM_ShownPageCpu(benchmark::State &state)
{
    const bool active = state.range(1) != 0;
    const int viewWidth = int(state.range(2));
    PageScene page(effectArg(state));
    page.overlay->setPageActive(active);
    QGraphicsView view(&page.scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(viewWidth, viewWidth * kPage.height() / kPage.width());
    const double scale = double(viewWidth) / kPage.width();
    view.setTransform(QTransform::fromScale(scale, scale));
    view.show();
    QCoreApplication::processEvents();

    int frames = 0;
    QObject::connect(&page.overlay->clock(), &EffectClock::ticked, [&frames] { ++frames; });
    constexpr int kRunMs = 2000;
    double cpu = 0;
    for (auto _ : state) {
        cpu = bench::cpuSecondsOfEventLoop(kRunMs);
    }
    state.counters["cpu_ms_per_s"] = cpu * 1000 / (kRunMs / 1000.0);
    state.counters["frames_per_s"] = frames / (kRunMs / 1000.0);
    state.counters["timer_running"] = page.overlay->clock().isRunning() ? 1 : 0;
}

void shownPageArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"effect", "active", "width"});
    for (auto e : {PageEffectType::rain, PageEffectType::snow, PageEffectType::redPacket,
                   PageEffectType::star, PageEffectType::confetti})
        b->Args({int(e), 1, 1920});
    b->Args({int(PageEffectType::confetti), 1, 1280});
    b->Args({int(PageEffectType::rain), 1, 1280});
    b->Args({int(PageEffectType::confetti), 0, 1920});
}
BENCHMARK(BM_ShownPageCpu)->Apply(shownPageArgs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
