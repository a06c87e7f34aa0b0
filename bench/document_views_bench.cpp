// Opening a 100-page PDF and painting its first page at 1920 x 1080, beside QtPdf's own
// load and render of that page in the same run; and the longest UI-thread step while
// scrolling through the whole document.
#include "bench_support.h"

#include "models/components/pdf_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/views/document/pdf_component_view.h"
#include "widgets/component_system/views/document/pdf_document_item.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

using namespace orv;

namespace {

const QSize kScreen(1920, 1080);

const QString &hundredPages()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("hundred.pdf");
        QPdfWriter writer(file);
        // At 72 dpi one painter unit is one PDF point.
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font;
        font.setPixelSize(40);
        painter.setFont(font);
        // Writes 100 pages. The writer starts with one page, so newPage comes only before pages 2
        // to 100.
        for (int i = 0; i < 100; ++i) {
            if (i > 0)
                writer.newPage();
            painter.fillRect(QRect(40, 40, 500, 60), QColor(0x33, 0x66, 0xcc));
            // Fourteen lines spaced 44 units apart from y = 160; the last one sits at 160 + 13 *
            // 44 = 732.
            for (int line = 0; line < 14; ++line)
                painter.drawText(40, 160 + line * 44, QStringLiteral("第 %1 页，第 %2 行 text").arg(i + 1).arg(line + 1));
        }
        return file;
    }();
    return path;
}

template <class Condition>
void spinUntil(Condition condition)
{
    // Each pass waits at most 5 ms for events. There is no timeout, so the loop only ends once the
    // condition holds.
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void paintScene(QGraphicsScene &scene, QImage &target)
{
    QPainter painter(&target);
    scene.render(&painter, QRectF(QPointF(), kScreen), QRectF(QPointF(), kScreen));
}

std::unique_ptr<PdfComponentView> makeView(QGraphicsScene &scene)
{
    ComponentBuildContext context;
    // Ignores the source name and always returns the generated file, so every view opens the same
    // PDF.
    context.resolveAssetPath = [](const QString &) { return hundredPages(); };
    Json own{{"id", "pdf"}, {"pageId", "p"}, {"type", "pdf"}, {"source", "hundred.pdf"}};
    auto view = std::make_unique<PdfComponentView>(
        context, PdfComponent::fromJson(own), true, true);
    view->setSize(kScreen);
    // The scene does not own the view, because the unique_ptr does. Callers therefore remove it
    // from the scene before the scene is destroyed; otherwise the scene would delete it a second
    // time.
    scene.addItem(view.get());
    return view;
}

void BM_OpenAndPaintFirstPage(benchmark::State &state)
{
    // Creates the PDF before timing, so the first iteration does not include writing it.
    hundredPages();
    QImage target(kScreen, QImage::Format_ARGB32_Premultiplied);
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            QGraphicsScene scene(QRectF(QPointF(), kScreen));
            auto view = makeView(scene);
            spinUntil([&] { return view->document()->isReady(); });
            // Rendering is asynchronous: this paint only asks for the visible pages. The spin
            // waits until page 0's image exists, and the second paint draws it.
            paintScene(scene, target); // asks for the visible pages
            spinUntil([&] { return !view->document()->renderer().image(0).isNull(); });
            paintScene(scene, target);
            scene.removeItem(view.get());
        }
        ours += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        {
            QPdfDocument document;
            document.load(hundredPages());
            const QSizeF page = document.pagePointSize(0);
            // Fits the page into 1904 px, leaving an 8 px margin on each side: a page 595 points
            // wide scales by about 3.2.
            const double scale = (kScreen.width() - 16) / page.width();
            QImage image = document.render(0, (page * scale).toSize());
            QPainter(&target).drawImage(8, 8, image);
        }
        reference += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ours_ms"] = ours / state.iterations();
    state.counters["qtpdf_ms"] = reference / state.iterations();
    // The floor keeps the division defined if the reference time is zero.
    state.counters["ratio"] = ours / std::max(reference, 1e-9);
}
BENCHMARK(BM_OpenAndPaintFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ScrollThroughTheDocument(benchmark::State &state)
{
    QImage target(kScreen, QImage::Format_ARGB32_Premultiplied);
    double longest = 0;
    for (auto _ : state) {
        QGraphicsScene scene(QRectF(QPointF(), kScreen));
        auto view = makeView(scene);
        spinUntil([&] { return view->document()->isReady(); });
        PdfDocumentItem *document = view->document();
        const double end = document->layout().size.height();
        // One frame per step: scroll, paint, then let finished renders come in.
        for (double y = 0; y < end; y += 60) {
            const auto start = std::chrono::steady_clock::now();
            document->scrollBy(QPointF(0, 60));
            paintScene(scene, target);
            // Delivering finished renders is part of the timed step, because it runs on the same
            // UI thread.
            QCoreApplication::processEvents();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start).count());
        }
        scene.removeItem(view.get());
    }
    // Reports the maximum over every step of every iteration, not a mean.
    state.counters["longest_step_ms"] = longest;
}
BENCHMARK(BM_ScrollThroughTheDocument)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    // The views and their painting need an application object, so the benchmarks run inside a
    // QApplication.
    return orv::bench::runWithApplication(argc, argv);
}
