// Frame times of the page-flip book and the photo wall on a 1920 x 1080 page shown in a real
// view, each beside a bare Qt scene that draws the same pictures in the same run.
//
// BM_BookDrag: a double-page book of four photos (1600x1200 JPEGs) or of a four-page PDF
//   (QPdfWriter, A4) over the whole page. A finger presses on the right page, drags left over
//   the book in 60 moves and lets go; the release runs the turn to its end in 16 ms steps of
//   the clock; eight turns. A frame is one move (or one step of the turn) plus a repaint of
//   the whole view. The reference scene holds the same two page pictures and draws a third
//   through the same perspective turn each frame. Target: frame p95 <= 16 ms;
//   "ratio" is ours over the reference at the 95th percentile.
// BM_PhotoWallFrames: a wall of 200 photos (640x480 JPEGs, 5 columns) over the page in each
//   effect, in presentation mode, for 300 frames of 16 ms on the clock: the grid scrolls at
//   40 units/s and its tiles zoom, threeD and accordion step every 3 s, a flip card is tapped
//   every 20 frames, the book turns every second. The reference is a bare scene of the grid's
//   visible photos as pixmap items, moved and zoomed each frame. Target: frame p95 <= 16 ms.
// BM_GridScrollCpu: the same grid scrolling at 40 units/s with its tiles zooming on the system
//   clock, shown in turns of half a second (four each); the process CPU per second beside a
//   bare scene whose 16 ms QTimer moves the same visible photos 2 units every 50 ms and zooms
//   them; "ratio" is ours over the bare scene's.
//
// Figures (8 cores, offscreen raster; p95 ms, in brackets the ratio to the bare scene's p95
// of the same run; the machine is shared, so the bare scene's own p95 shows the load):
// 1. First build, load average about 11:
//   book drag 42.0 (1.90) images, 37.1 (1.86) PDF; wall grid 13.2 (1.06), threeD 81.8
//   (5.16), accordion 16.9 (0.95), flip 18.8 (1.30), book 27.4 (1.93). threeD after its cards
//   kept one tilted picture: 9.96 (1.11).
// 2. After image views kept their picture at the drawn size, PDF pages were flattened onto
//   white and halves drew their part without a clip (load 6..14), then after an upright
//   picture was made at its drawn size also when larger than the photo (load about 2):
//   book drag 16.2 / 18.9 (1.37 / 1.44) images, 16.4 / 16.1 (1.32 / 1.34) PDF; wall book
//   15.4 / 14.8 (1.66 / 1.60); grid 15.5 (0.99), threeD 12.6 (0.92), accordion 13.6 (1.00),
//   flip 11.7 (0.89). What was left per turning frame: the sheet's face drawn through a
//   perspective by the raster engine (about 6 ms wall, 15 ms CPU over its threads for a
//   960 x 720 photo: a division and a bilinear sample per pixel), its shading (1.2 ms) and
//   its antialiased edges (1 ms). A gutter row stretched down the page instead of the
//   gradients measured slower (wall book 20.4 / 20.7 against 16.3 / 16.5).
// 3. After the sheet draws its face upright once per turn and turns it column by column (a
//   turn about a vertical axis keeps screen columns vertical: each is a scaled copy of one
//   face column, no division per pixel), shading included, on a few worker threads (load
//   about 1..2; before = the build of 2. in the same hour):
//   book drag, images:  before 18.2 / 18.7 (1.61 / 1.46), after 9.93 / 12.2 (0.94 / 1.05)
//   book drag, PDF:     before 14.6 / 17.2 (1.36 / 1.45), after 10.2 / 13.4 (0.98 / 1.08)
//   wall book:          before 16.3 (1.69),               after 10.5 / 11.2 (1.21 / 1.25)
//   wall grid 7.74 (0.89), threeD 9.27 (1.15), accordion 7.20 (0.92), flip 7.65 (0.96)
//   grid scroll CPU: 871 ms per second shown beside 894 for the bare scene (ratio 0.97).
#include "bench_support.h"

#include "core/time/clock_source.h"
#include "models/components/page_flip_component.h"
#include "support/fake_clock.h"
#include "models/components/photo_wall_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/component_system/renderers/advanced_component_renderers.h"
#include "widgets/component_system/views/book/page_flip_view.h"
#include "widgets/component_system/views/book/perspective_turn.h"
#include "widgets/component_system/views/photo_wall/photo_grid_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace orv;

namespace {

constexpr QSize kPage(1920, 1080);
constexpr int kWallPhotos = 200;
constexpr int kWallColumns = 5;

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(std::ceil(p * double(values.size())) - 1)));
}

QImage photo(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 160, 220));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(size.height() / 5);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(seed + 1));
    return image;
}

// The media of the run, made once in a temporary folder.
struct Media
{
    Media()
    {
        for (int i = 0; i < 4; ++i)
            photo(QSize(1600, 1200), i).save(dir.filePath(QStringLiteral("page%1.jpg").arg(i)), "JPG", 85);
        for (int i = 0; i < kWallPhotos; ++i)
            photo(QSize(640, 480), i).save(dir.filePath(QStringLiteral("w%1.jpg").arg(i)), "JPG", 85);
        QPdfWriter writer(dir.filePath("book.pdf"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font;
        font.setPixelSize(28);
        painter.setFont(font);
        for (int page = 0; page < 4; ++page) {
            if (page > 0)
                writer.newPage();
            painter.fillRect(QRect(40, 40, 500, 80), QColor::fromHsv(page * 80, 180, 200));
            for (int line = 0; line < 20; ++line)
                painter.drawText(40, 170 + line * 32, QStringLiteral("第 %1 页 第 %2 行 text").arg(page + 1).arg(line + 1));
        }
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

const Media &media()
{
    static Media made;
    return made;
}

// A 1920x1080 page in a shown view without frame or scroll bars.
struct Stage
{
    Stage()
    {
        scene.setSceneRect(QRectF(QPointF(), QSizeF(kPage)));
        scene.addRect(scene.sceneRect(), Qt::NoPen, QColor(20, 30, 60));
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(kPage);
        view.show();
        QCoreApplication::processEvents();
    }

    // One frame: the step and a repaint of the whole view, in milliseconds.
    template <class Step>
    double frame(Step &&step)
    {
        QElapsedTimer timer;
        timer.start();
        step();
        view.viewport()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents(); // answers from other threads (decodes, PDF pages)
        return ms;
    }

    // Lets loads and renders come in, drawing meanwhile.
    void settle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms || ImageLoader::shared().pendingCount() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            view.viewport()->repaint();
            if (timer.elapsed() > 20000)
                break;
        }
    }

    void mouse(QEvent::Type type, QPointF at)
    {
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    QGraphicsScene scene;
    QGraphicsView view;
};

ComponentBuildContext contextOn(ClockSource &clock)
{
    ComponentBuildContext context;
    context.clock = &clock;
    context.isNetworkSource = [](const QString &) { return false; };
    context.resolveAssetPath = [](const QString &source) { return media().path(source); };
    return context;
}

ComponentRenderContext presentation()
{
    return ComponentRenderContext::presentation(nullptr, true);
}

template <class View>
View *place(Stage &stage, ComponentViewPtr built)
{
    auto *view = qobject_cast<View *>(built.get());
    if (!view)
        return nullptr;
    built.release();
    view->setSize(QSizeF(kPage));
    stage.scene.addItem(view);
    return view;
}

void reportFrames(benchmark::State &state, const std::vector<double> &ours, const std::vector<double> &bare)
{
    state.counters["frame_p95_ms"] = percentile(ours, 0.95);
    state.counters["frame_p50_ms"] = percentile(ours, 0.50);
    state.counters["frame_max_ms"] = *std::max_element(ours.begin(), ours.end());
    state.counters["bare_p95_ms"] = percentile(bare, 0.95);
    state.counters["ratio"] = percentile(ours, 0.95) / percentile(bare, 0.95);
    state.counters["frames"] = double(ours.size());
}

// Book -------------------------------------------------------------------------------------

// The pictures of the two resting pages and the sheet, drawn by plain pixmap items.
std::vector<QPixmap> bookPictures(bool pdf)
{
    std::vector<QPixmap> pictures;
    if (pdf) {
        QPdfDocument document;
        document.load(media().path("book.pdf"));
        const QSize pixels = document.pagePointSize(0).scaled(QSizeF(960, 1080), Qt::KeepAspectRatio).toSize();
        for (int i = 0; i < 3; ++i)
            pictures.push_back(QPixmap::fromImage(document.render(i, pixels)));
    } else {
        for (int i = 0; i < 3; ++i)
            pictures.push_back(QPixmap::fromImage(ImageLoader::decodeFile(media().path(QStringLiteral("page%1.jpg").arg(i)))));
    }
    return pictures;
}

// The bare scene's book: two resting page pictures and a sheet drawn through the turn.
struct BareBook
{
    explicit BareBook(bool pdf)
    {
        const std::vector<QPixmap> pictures = bookPictures(pdf);
        auto add = [&](const QPixmap &picture, double x) {
            auto *item = stage.scene.addPixmap(picture);
            item->setTransformationMode(Qt::SmoothTransformation);
            item->setPos(x, 0);
            item->setScale(std::min(kHalf.width() / picture.width(), kHalf.height() / picture.height()));
            return item;
        };
        add(pictures[0], 0);
        add(pictures[2], kHalf.width());
        sheet = add(pictures[1], kHalf.width());
        scale = sheet->scale();
        sheet->setScale(1); // the scale goes into the transform, ahead of the turn
    }

    double frame(double progress)
    {
        const PerspectiveTurn turn(progress * std::numbers::pi, 0.0017, QPointF(0, kHalf.height() / 2));
        return stage.frame([&] { sheet->setTransform(QTransform::fromScale(scale, scale) * turn.transform()); });
    }

    static constexpr QSizeF kHalf{kPage.width() / 2.0, double(kPage.height())};
    Stage stage;
    QGraphicsPixmapItem *sheet = nullptr;
    double scale = 1;
};

void BM_BookDrag(benchmark::State &state)
{
    const bool pdf = state.range(0) != 0;
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        BareBook reference(pdf);
        Stage stage;
        FakeClock clock;
        const ComponentBuildContext context = contextOn(clock);
        Json pages = pdf ? Json{"book.pdf"} : Json{"page0.jpg", "page1.jpg", "page2.jpg", "page3.jpg"};
        auto *book = place<PageFlipView>(
            stage, AdvancedComponentRenderers::pageFlip(
                       context,
                       PageFlipComponent::fromJson({{"id", "b"}, {"pageId", "p"}, {"type", "pageFlip"},
                                                    {"pages", pages}, {"doublePage", true}}),
                       presentation()));
        stage.settle(300);
        while (book->state().loading())
            stage.settle(50);
        // Each frame of ours is followed by one of the reference at the same progress.
        auto frame = [&](auto &&step) {
            ours.push_back(stage.frame(step));
            bare.push_back(reference.frame(book->state().pageProgress()));
        };
        for (int turn = 0; turn < 8; ++turn) {
            stage.frame([&] { stage.mouse(QEvent::MouseButtonPress, QPointF(1700, 540)); });
            for (int step = 1; step <= 60; ++step)
                frame([&] { stage.mouse(QEvent::MouseMove, QPointF(1700 - step * 25.0, 540)); });
            frame([&] { stage.mouse(QEvent::MouseButtonRelease, QPointF(200, 540)); });
            while (book->state().turning())
                frame([&] { clock.advance(16); });
            stage.settle(100); // pages of the new spread render
        }
    }
    reportFrames(state, ours, bare);
    state.SetLabel(pdf ? "pdf" : "images");
}
BENCHMARK(BM_BookDrag)->DenseRange(0, 1)->ArgName("pdf")->Iterations(1)->Unit(benchmark::kMillisecond);

// Photo wall -------------------------------------------------------------------------------

std::shared_ptr<const PhotoWallComponent> wallOf(PhotoWallEffect effect)
{
    Json images = Json::array();
    for (int i = 0; i < kWallPhotos; ++i)
        images.push_back("w" + std::to_string(i) + ".jpg");
    return PhotoWallComponent::fromJson({{"id", "w"},
                                         {"pageId", "p"},
                                         {"type", "photoWall"},
                                         {"images", images},
                                         {"columns", kWallColumns},
                                         {"intervalSeconds", 1},
                                         {"effect", enumName(effect).toStdString()}});
}

// The photos of the grid's first rows (plus one row of margin) as pixmap items, laid out as
// the grid lays them; returns them so a frame can move and zoom them.
std::vector<QGraphicsPixmapItem *> bareGrid(Stage &stage)
{
    PhotoGridLayout layout;
    layout.viewport = QSizeF(kPage);
    layout.count = kWallPhotos;
    layout.columns = kWallColumns;
    const auto [first, last] = layout.visibleRange(0, layout.cellSize() + layout.gap());
    std::vector<QGraphicsPixmapItem *> items;
    for (int i = first; i < last; ++i) {
        const QPixmap picture =
            QPixmap::fromImage(ImageLoader::decodeFile(media().path(QStringLiteral("w%1.jpg").arg(i))));
        auto *item = stage.scene.addPixmap(picture);
        item->setTransformationMode(Qt::SmoothTransformation);
        const QRectF cell = layout.cellRect(i);
        item->setPos(cell.topLeft());
        item->setScale(std::max(cell.width() / picture.width(), cell.height() / picture.height()));
        items.push_back(item);
    }
    return items;
}

// One frame of the bare grid: every photo moves on and zooms a little.
double bareGridFrame(Stage &stage, const std::vector<QGraphicsPixmapItem *> &items, int f)
{
    return stage.frame([&] {
        for (QGraphicsPixmapItem *item : items) {
            item->moveBy(0, -0.64);
            const double zoom = 1 + 0.16 * (f % 100) / 100.0;
            const QPointF c = item->boundingRect().center();
            item->setTransform(QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(zoom, zoom)
                               * QTransform::fromTranslate(c.x(), c.y()));
        }
    });
}

void BM_PhotoWallFrames(benchmark::State &state)
{
    const auto effect = PhotoWallEffect(state.range(0));
    constexpr int kFrames = 300;
    std::vector<double> ours;
    std::vector<double> bare;
    for (auto _ : state) {
        Stage reference;
        const std::vector<QGraphicsPixmapItem *> items = bareGrid(reference);
        Stage stage;
        FakeClock clock;
        const ComponentBuildContext context = contextOn(clock);
        auto *wall = place<PhotoWallView>(stage, AdvancedComponentRenderers::photoWall(context, wallOf(effect), presentation()));
        stage.settle(300);
        for (int f = 0; f < kFrames; ++f) {
            ours.push_back(stage.frame([&] {
                clock.advance(16);
                if (effect == PhotoWallEffect::flip && f % 20 == 0) {
                    const QPointF card(180 + (f / 20 % kWallColumns) * 384.0, 200);
                    stage.mouse(QEvent::MouseButtonPress, card);
                    stage.mouse(QEvent::MouseButtonRelease, card);
                }
            }));
            bare.push_back(bareGridFrame(reference, items, f));
        }
        state.counters["items"] = double(stage.scene.items().size());
        (void)wall;
    }
    reportFrames(state, ours, bare);
    state.SetLabel(enumName(effect).toStdString());
}
BENCHMARK(BM_PhotoWallFrames)
    ->DenseRange(int(PhotoWallEffect::grid), int(PhotoWallEffect::book))
    ->ArgName("effect")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_GridScrollCpu(benchmark::State &state)
{
    constexpr int kRunMs = 500;
    constexpr int kRounds = 4;
    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        Stage reference;
        const std::vector<QGraphicsPixmapItem *> items = bareGrid(reference);
        // As the wall: a 50 ms step of 2 units and each tile zooming, redrawn every 16 ms.
        QTimer timer;
        timer.setInterval(16);
        QElapsedTimer since;
        since.start();
        QObject::connect(&timer, &QTimer::timeout, [&items, &since] {
            const double t = double(since.elapsed());
            const double zoom = 1 + 0.16 * std::abs(std::fmod(t / 7000, 2.0) - 1);
            for (QGraphicsPixmapItem *item : items) {
                item->setY(item->data(0).toDouble() - std::floor(t / 50) * 2);
                const QPointF c = item->boundingRect().center();
                item->setTransform(QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(zoom, zoom)
                                   * QTransform::fromTranslate(c.x(), c.y()));
            }
        });
        for (QGraphicsPixmapItem *item : items)
            item->setData(0, item->y());
        Stage stage;
        const ComponentBuildContext context = contextOn(ClockSource::system());
        place<PhotoWallView>(stage, AdvancedComponentRenderers::photoWall(context, wallOf(PhotoWallEffect::grid),
                                                                           presentation()));
        stage.settle(300);
        // Turn about, so that the machine's load falls on both alike: the wall's view hidden
        // stops its scroll, the reference's timer stopped stops it.
        for (int round = 0; round < kRounds; ++round) {
            stage.view.show();
            ours += bench::cpuSecondsOfEventLoop(kRunMs);
            stage.view.hide();
            timer.start();
            bare += bench::cpuSecondsOfEventLoop(kRunMs);
            timer.stop();
        }
    }
    const double seconds = double(state.iterations()) * kRounds * kRunMs / 1000.0;
    state.counters["grid_cpu_ms_per_s"] = ours * 1000 / seconds;
    state.counters["bare_cpu_ms_per_s"] = bare * 1000 / seconds;
    state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_GridScrollCpu)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return orv::bench::runWithApplication(argc, argv);
}
