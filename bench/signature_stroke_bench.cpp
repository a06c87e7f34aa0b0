// Stroke latency of the signature pad at 1920 x 1080: each pen move is delivered to the
// page's scene and the view repaints, as a visitor's finger would drive it. 50 strokes of
// 200 points; the latency of a segment on a nearly full board is set beside the same on
// an empty one (the finished strokes are cached, so the two should match).

#include "bench_support.h"
#include "core/signature/signature_board.h"
#include "models/component_factory.h"
#include "models/components/signature_component.h"
#include "widgets/component_system/views/signature/signature_pad_view.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

using namespace orv;

namespace {

// Nearest-rank percentile on a sorted copy: index ceil(p*n)-1, clamped to the last; for 199
// samples at 0.95 that is ceil(189.05)-1 = 189.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(std::ceil(p * double(values.size())) - 1)));
}

// Sent synchronously to the scene; the release carries no held buttons, every other event holds
// the left one.
void send(QGraphicsScene &scene, QEvent::Type type, QPointF at)
{
    QGraphicsSceneMouseEvent event(type);
    event.setButton(Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setScenePos(at);
    QCoreApplication::sendEvent(&scene, &event);
}

void BM_SignatureStrokeLatency(benchmark::State &state)
{
    constexpr int kStrokes = 50;
    constexpr int kPoints = 200;
    for (auto _ : state) {
        // Scene and view both 1920x1080 with no frame or scroll bars, so scene points map one to
        // one onto the view.
        QGraphicsScene scene(0, 0, 1920, 1080);
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(1920, 1080);
        view.show();
        auto component = std::static_pointer_cast<const SignatureComponent>(ComponentFactory::fromJson(
            {{"id", "s"}, {"pageId", "p"}, {"type", "signature"}, {"width", 1920.0}, {"height", 1080.0}}));
        auto *pad = new SignaturePadView(component, true, nullptr);
        pad->setSize({1920, 1080});
        scene.addItem(pad);
        // Lets the first show and paint happen before any segment is timed.
        QCoreApplication::processEvents();

        std::vector<double> all, first, last;
        for (int s = 0; s < kStrokes; ++s) {
            // Each stroke is 19 px lower, y0 from 40 to 971; x runs 60 to 1851 and the sine adds
            // up to 30, so every point stays on the board.
            const double y0 = 40 + s * 19.0;
            auto pointAt = [&](int i) { return QPointF(60 + i * 9.0, y0 + 30 * std::sin(i / 7.0)); };
            send(scene, QEvent::GraphicsSceneMousePress, pointAt(0));
            for (int i = 1; i < kPoints; ++i) {
                // Each sample spans the move event and the event pass in which the view repaints.
                const auto start = std::chrono::steady_clock::now();
                send(scene, QEvent::GraphicsSceneMouseMove, pointAt(i));
                QCoreApplication::processEvents();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                all.push_back(ms);
                // The first and last strokes, 199 samples each, are kept apart for the empty-board
                // against full-board comparison.
                if (s == 0)
                    first.push_back(ms);
                if (s == kStrokes - 1)
                    last.push_back(ms);
            }
            // Ends the stroke at its last point and lets the pad finish it before the next
            // stroke's timing starts.
            send(scene, QEvent::GraphicsSceneMouseRelease, pointAt(kPoints - 1));
            QCoreApplication::processEvents();
        }
        state.counters["p50_ms"] = percentile(all, 0.50);
        state.counters["p95_ms"] = percentile(all, 0.95);
        state.counters["first_stroke_p95_ms"] = percentile(first, 0.95);
        state.counters["last_stroke_p95_ms"] = percentile(last, 0.95);
        // Near 1 when latency does not grow with the strokes already on the board.
        state.counters["last_vs_first_p95"] = percentile(last, 0.95) / percentile(first, 0.95);
        state.counters["strokes_kept"] = pad->board()->visibleCount();
    }
}
BENCHMARK(BM_SignatureStrokeLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
