// Cost of the image-text detail popup.
//
// BM_DetailPopup: a popup of 300 blocks (200 marked-up texts, 100 pictures already decoded
//   in the loader's memory) opened over a 1920x1080 window: "first_frame_ms" is the tap's
//   work up to the first drawn frame of the window, "scroll_p95_ms" the 95th percentile of
//   one auto-scroll step and its frame over 200 steps. Beside it, in the same run, the same
//   article as Qt's stock graphics items (rich-text items and pixmap items, all built up
//   front) in a graphics view of the popup's size: "first_ratio" and "scroll_ratio" are ours
//   over the stock article's.
#include "models/component_factory.h"
#include "models/components/image_text_detail_component.h"
#include "support/fake_clock.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/component_system/views/detail/detail_article_view.h"
#include "widgets/component_system/views/detail/detail_popup_body.h"
#include "widgets/component_system/views/detail/image_text_detail_view.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace orv;

namespace {

constexpr int kBlocks = 300;
constexpr int kPictureEvery = 3; // every third block is a picture: 100 of 300
// Number of auto-scroll steps timed per iteration, on our popup and on the stock article alike.
constexpr int kScrollFrames = 200;
// Used for the window, the page view and the popup size.
const QSize kWindow(1920, 1080);

// Text block content in the component's own markup; StockArticle sets the same words and styles as
// HTML, so both sides lay out equivalent text.
const char *kMarkup = "展厅<b>第一部分</b>介绍了城市的发展历程，<color=#FF2E7CF6>重点展品</color>"
                      "包括<i>古代地图</i>与<u>珍贵照片</u>。<size=20>参观时请保持安静</size>，爱护展品。";

struct Article
{
    // Holds the generated pictures and lives as long as the static Article, so the files exist for
    // the whole run.
    QTemporaryDir dir;
    QStringList pictures;
    std::shared_ptr<const ImageTextDetailComponent> component;
};

Article &article()
{
    // Initialized once, so the 100 images are encoded and written to disk only on the first call.
    static Article a = [] {
        Article made;
        Json blocks = Json::array();
        for (int i = 0; i < kBlocks; ++i) {
            // The test i % 3 == 2 picks blocks 2, 5, 8 and so on, 100 of the 300. StockArticle
            // uses the same test and walks the pictures in this order, so both sides interleave
            // text and pictures alike.
            if (i % kPictureEvery == 2) {
                const QString name = QStringLiteral("p%1.jpg").arg(i);
                // Each picture is a 1280x720 solid fill whose hue changes with the block index.
                QImage image(1280, 720, QImage::Format_RGB32);
                image.fill(QColor::fromHsv((i * 7) % 360, 160, 200));
                image.save(made.dir.filePath(name));
                made.pictures << name;
                // imageSource is the bare file name; the build context's resolveAssetPath joins it
                // to dir.
                blocks.push_back({{"type", "image"}, {"imageSource", name.toStdString()}, {"caption", "图片说明"}});
            } else {
                blocks.push_back({{"type", "text"}, {"content", kMarkup}});
            }
        }
        // The static_pointer_cast relies on the factory returning an ImageTextDetailComponent for
        // this type name. autoScroll is set because the scroll loop measures auto-scroll steps.
        made.component = std::static_pointer_cast<const ImageTextDetailComponent>(ComponentFactory::fromJson(
            {{"id", "d"}, {"type", "imageTextDetail"}, {"blocks", blocks}, {"autoScroll", true}}));
        return made;
    }();
    return a;
}

double ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Takes its argument by value, so sorting never reorders the caller's vector. The index is
// min(size - 1, floor(size * 0.95)): 200 values give index 190, and 1 value gives index 0. An
// empty vector makes at() throw.
double p95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(values.size() * 0.95)));
}

// The same article as stock items: rich text as HTML, pictures scaled to the width.
struct StockArticle
{
    QGraphicsScene scene;
    QGraphicsView view;
    double height = 0;

    // Lays items out with a 16 px margin on each side and 12 px gaps, starting at y = 16.
    StockArticle(const QSize &size, const Article &a)
    {
        view.setScene(&scene);
        view.resize(size);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        const double width = size.width() - 32;
        double y = 16;
        int picture = 0;
        for (int i = 0; i < kBlocks; ++i) {
            QGraphicsItem *item = nullptr;
            double itemHeight = 0;
            if (i % kPictureEvery == 2) {
                // Dereferences the cached image, so every picture must already be in the loader's
                // cache, which the wait loop in BM_DetailPopup ensures. picture++ walks the names
                // in creation order.
                const QImage image = *ImageLoader::shared().cachedFile(a.dir.filePath(a.pictures.at(picture++)));
                auto *pixmap = scene.addPixmap(QPixmap::fromImage(image));
                pixmap->setTransformationMode(Qt::SmoothTransformation);
                // Fits the width: a 1280-wide image scales by (W - 32) / 1280, where W is the
                // popup width, and its height becomes 720 times that factor.
                pixmap->setScale(width / image.width());
                item = pixmap;
                itemHeight = image.height() * width / image.width();
            } else {
                auto *text = scene.addText(QString());
                text->setHtml(QStringLiteral("展厅<b>第一部分</b>介绍了城市的发展历程，<font color='#2E7CF6'>重点展品</font>"
                                             "包括<i>古代地图</i>与<u>珍贵照片</u>。<span style='font-size:20px'>"
                                             "参观时请保持安静</span>，爱护展品。"));
                text->setTextWidth(width);
                item = text;
                // Measured after setTextWidth, so the wrapped height is counted.
                itemHeight = text->boundingRect().height();
            }
            item->setPos(16, y);
            y += itemHeight + 12;
        }
        height = y;
        // The scene rect covers every item plus the trailing 12 px gap, so centerOn can scroll
        // through the whole article.
        scene.setSceneRect(0, 0, size.width(), y);
    }
};

void BM_DetailPopup(benchmark::State &state)
{
    Article &a = article();
    // Scrolling advances only through clock.advance in the loop, so each step does the same amount
    // of work regardless of wall time.
    FakeClock clock;
    ComponentBuildContext context;
    context.clock = &clock;
    context.resolveAssetPath = [&a](const QString &source) { return a.dir.filePath(source); };
    // Every source counts as local, so all pictures go through the file loader.
    context.isNetworkSource = [](const QString &) { return false; };

    QWidget window;
    window.resize(kWindow);
    QGraphicsScene page;
    QGraphicsView pageView(&page, &window);
    pageView.resize(kWindow);
    window.show();
    auto *card = new ImageTextDetailView(context, a.component, true);
    page.addItem(card);
    card->setSize({300, 200});

    // The pictures are in the loader's memory before the first run, as after an earlier visit.
    for (const QString &picture : a.pictures)
        ImageLoader::shared().loadFile(a.dir.filePath(picture), &window, [](const QImage &) {});
    // Waits until every picture is cached. Each pass processes events for at most 20 ms, which
    // lets the asynchronous loads finish.
    while (std::any_of(a.pictures.begin(), a.pictures.end(), [&](const QString &p) {
        return !ImageLoader::shared().cachedFile(a.dir.filePath(p));
    }))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    // The stock article gets the popup's size, so both sides lay out the same area.
    const QSize popup = ImageTextDetailView::popupSize(0.72, 0.84, QSizeF(kWindow)).toSize();
    double firstSum = 0, scrollSum = 0, stockFirstSum = 0, stockScrollSum = 0;
    // Frame times accumulate over all iterations: after 5 iterations each vector holds 1,000
    // times, and their p95 is element 950 of the sorted list.
    std::vector<double> frames, stockFrames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The timed span covers the tap's work and a full-window grab, which paints the first
        // frame.
        card->openDetail();
        QPixmap shot = window.grab();
        const double first = ms(start);
        benchmark::DoNotOptimize(shot);

        DetailArticleView *view = card->popup()->article();
        for (int i = 0; i < kScrollFrames; ++i) {
            start = std::chrono::steady_clock::now();
            // One tick of the fake clock is one auto-scroll step; the viewport grab then paints
            // its frame.
            clock.advance(DetailPopupBodyState::kTickMs);
            QPixmap frame = view->viewport()->grab();
            frames.push_back(ms(start));
            benchmark::DoNotOptimize(frame);
        }
        firstSum += first;
        card->popup()->closeRequested();
        // Delivers the deferred deletions, so the popup is torn down here, outside both timed
        // sections.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        start = std::chrono::steady_clock::now();
        // Building every stock item counts toward the stock first frame, just as the popup's own
        // build counts toward ours.
        auto stock = std::make_unique<StockArticle>(popup, a);
        QPixmap stockShot = stock->view.viewport()->grab();
        stockFirstSum += ms(start);
        for (int i = 0; i < kScrollFrames; ++i) {
            start = std::chrono::steady_clock::now();
            // Moves the centre 1.5 px per step, starting half a popup height plus 1.5 px down.
            stock->view.centerOn(0, popup.height() / 2.0 + (i + 1) * 1.5);
            QPixmap frame = stock->view.viewport()->grab();
            stockFrames.push_back(ms(start));
            benchmark::DoNotOptimize(frame);
        }
        scrollSum += p95(frames);
        stockScrollSum += p95(stockFrames);
    }
    const double n = double(state.iterations());
    state.counters["first_frame_ms"] = firstSum / n;
    state.counters["scroll_p95_ms"] = p95(frames);
    state.counters["stock_first_ms"] = stockFirstSum / n;
    state.counters["stock_scroll_p95_ms"] = p95(stockFrames);
    // A ratio of sums; both sums cover the same iterations, so this equals the ratio of the means.
    state.counters["first_ratio"] = firstSum / stockFirstSum;
    state.counters["scroll_ratio"] = p95(frames) / p95(stockFrames);
}
BENCHMARK(BM_DetailPopup)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithApplication(argc, argv);
}
