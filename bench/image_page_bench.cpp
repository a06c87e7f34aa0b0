// Opening a page of 32 photos (2400 x 1600 JPEG files, each its own): the time the UI thread
// spends building the image views (the decodes run on worker threads), the time until every
// photo is shown, and a rebuild of the same page from the decoded-image cache (32 photos
// at 1920 x 1280 hold about 315 MB, within the cache's 384 MB).
// The target: building the views of a cold page takes under 20 ms of the UI thread.
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/component_system/rendering_helpers.h"

#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace orv;

namespace {

constexpr int kPhotos = 32;

const QTemporaryDir &photoFolder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        for (int i = 0; i < kPhotos; ++i) {
            QImage photo(2400, 1600, QImage::Format_RGB32);
            QPainter p(&photo);
            p.fillRect(photo.rect(), QColor::fromHsv(i * 7 % 360, 160, 200));
            for (int k = 0; k < 40; ++k)
                p.fillRect((k * 97 + i * 13) % 2300, (k * 53) % 1500, 100, 100, QColor::fromHsv(k * 9, 200, 150));
            p.end();
            photo.save(dir.filePath(QStringLiteral("photo_%1.jpg").arg(i)), "JPEG", 85);
        }
        return true;
    }();
    (void)written;
    return dir;
}

std::vector<ComponentViewPtr> buildPage(const ComponentBuildContext &context)
{
    std::vector<ComponentViewPtr> views;
    for (int i = 0; i < kPhotos; ++i)
        views.push_back(buildConfiguredImage(context, 8, ComponentFit::cover,
                                             photoFolder().filePath(QStringLiteral("photo_%1.jpg").arg(i))));
    return views;
}

bool allShown(const std::vector<ComponentViewPtr> &views)
{
    for (const auto &v : views) {
        if (static_cast<ConfiguredImageView *>(v.get())->state() == ConfiguredImageView::State::loading)
            return false;
    }
    return true;
}

void waitShown(const std::vector<ComponentViewPtr> &views)
{
    while (!allShown(views)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

void BM_ColdPage(benchmark::State &state)
{
    photoFolder();
    double buildMs = 0, shownMs = 0;
    for (auto _ : state) {
        ImageLoader loader; // empty cache each time
        ComponentBuildContext context;
        context.imageLoader = &loader;
        QElapsedTimer timer;
        timer.start();
        auto views = buildPage(context);
        buildMs += timer.nsecsElapsed() / 1e6;
        waitShown(views);
        shownMs += timer.nsecsElapsed() / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["ui_build_ms"] = buildMs / n;
    state.counters["all_shown_ms"] = shownMs / n;
}
BENCHMARK(BM_ColdPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CachedRebuild(benchmark::State &state)
{
    ImageLoader loader;
    ComponentBuildContext context;
    context.imageLoader = &loader;
    waitShown(buildPage(context));
    for (auto _ : state) {
        auto views = buildPage(context);
        if (!allShown(views))
            state.SkipWithError("a cached photo was decoded again");
    }
}
BENCHMARK(BM_CachedRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
