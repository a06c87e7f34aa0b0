// The material dialogs. Uploading 100 files of 5 MB through the upload dialog (one by one on
// the thread pool, as the operator's run does) beside `cp` of the same files plus `sync`
// (target: at most 1.3 times the tool); the picker over 1,000 photos of 4000 x 3000 in a
// 1920 x 1080 window, scrolled from top to bottom while the thumbnails decode: the longest
// gap of a 2 ms heartbeat on the UI thread (target: no stall over 16 ms), beside the same
// heartbeat over a bare window in the same run.
//
// `--show` opens the screens in a real window instead, for a look under Xvfb: the picker with
// a selection, the detail dialog of a used material, and the upload rows in their four states,
// each for eight seconds, announced on stdout. `--show manager` opens the material library
// manager over 10,000 materials until it is closed.
//
// Note, figures of runs on 8 shared cores (load average 4 to 7), offscreen:
//   upload: 100 x 5 MB in 590..743 ms beside cp + sync in 618..809 ms (ratio of the means
//   0.86..1.06; of the best runs 1.71..1.80, cp's best being the quickest of all);
//   picker: longest UI-thread gap while the thumbnails decode 15..76 ms beside 4..5 ms for the
//   bare window; the long gaps come and go between runs while eight decoders share the cores.
//   manager, 10,000 materials over six types (load average 6 to 11): a search keystroke's
//   result shown after 92..148 ms at worst of ten (target 150 ms), the longest UI-thread gap
//   meanwhile 15.3..16.7 ms beside 10.0..13.8 ms for the bare window (ratio 1.10..1.67);
//   scrolling a folder of 10,000 from top to bottom: longest gap 24..121 ms beside
//   32..93 ms for the bare window (ratio 0.74..2.82) in three runs; the bare window's own
//   gaps show how far the shared cores were taken, and a timed run of the grid's cell
//   building alone found 7 ms at worst per turn.
// After thumbnails moved to two low-priority decoders (newest first, gone cells dropped),
// painted cards and a kept sidebar, side by side with the earlier build in the same hour
// (load average 5 to 9, offscreen; "cpu" is the UI thread's own time within the gap):
//   picker: 11.2, 14.9, 38.5 ms (cpu 2.3, 7.4, 3.5) beside 46.8..67.8 ms before, the bare
//   window 3.3..6.6 ms; with 8, 4 and 2 decoders the gap was 21..44, 15..21 and 8..10 ms.
//   manager search: shown after 77..171 ms (94..171 beside 90..148 before: the listing of
//   10,000 files on the worker), longest gap 6.0..13.2 ms (cpu 0.5..7.9) beside 10.8..17.9;
//   manager scroll: 13.3..14.8 ms in most runs (cpu about 13), once 76.6 ms all on the UI
//   thread (not found yet), once 56 ms with 6 ms cpu while tests ran beside it.
#include "bench_support.h"
#include "core/material_library/asset_manifest.h"
#include "core/material_library/material_library_service.h"
#include "core/service_registry.h"
#include "core/services/storage_service.h"
#include "side_by_side.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/material_library/material_library_detail_dialog.h"
#include "widgets/material_library/material_library_manager_dialog.h"
#include "widgets/material_library/material_library_picker_dialog.h"
#include "widgets/material_library/material_library_thumbnail.h"
#include "widgets/material_library/material_library_upload_dialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace orv;

namespace {

class NoAssets : public AssetManifest
{
public:
    QStringList keys() const override { return {}; }
    QByteArray read(const QString &) const override { return {}; }
};

// A library under `base` registered as the application registers it.
struct Library
{
    explicit Library(const QString &base)
        : storage(std::make_shared<StorageService>([base] { return base; }))
    {
        storage->initialize();
        registry.put(storage);
        library = registry.put(std::make_shared<MaterialLibraryService>(*storage, std::make_shared<NoAssets>()));
        library->initialize();
        MaterialDialogEnvironment environment;
        environment.services = &registry;
        MaterialDialogEnvironment::setCurrent(environment);
    }
    ~Library()
    {
        QThreadPool::globalInstance()->waitForDone();
        MaterialDialogEnvironment::setCurrent({});
    }

    std::shared_ptr<StorageService> storage;
    ServiceRegistry registry;
    MaterialLibraryService *library = nullptr;
};

template <class Pred>
void spinUntil(Pred pred, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

void BM_UploadBesideCp(benchmark::State &state)
{
    QTemporaryDir base(QDir::currentPath() + "/material-upload-bench-XXXXXX");
    Library library(base.filePath("root"));
    QDir().mkpath(base.filePath("source"));
    QStringList files;
    for (int i = 0; i < 100; ++i) {
        files << base.filePath(QStringLiteral("source/clip%1.mp4").arg(i, 3, 10, QLatin1Char('0')));
        bench::writeRandomFile(files.last(), 5 << 20);
    }
    const QString copies = base.filePath("copies");
    bench::SideBySide steps;
    bool complete = true;
    for (auto _ : state) {
        MaterialLibraryUploadDialog dialog(QStringLiteral("默认"), std::nullopt);
        dialog.addFiles(files);
        bool done = false;
        QObject::connect(&dialog, &MaterialLibraryUploadDialog::runFinished, [&](int succeeded) {
            done = true;
            complete = complete && succeeded == files.size();
        });
        steps.time("upload", [&] {
            dialog.upload();
            spinUntil([&] { return done; }, 600000);
        });
        QDir(copies).removeRecursively();
        QDir().mkpath(copies);
        steps.time("cp_sync", [&] {
            QProcess cp;
            cp.start("cp", QStringList(files) << copies);
            cp.waitForFinished(-1);
            ::sync();
        });
        QDir(library.library->typeDirectory(MaterialLibraryType::video)).removeRecursively();
        AppToast::dismiss();
    }
    if (!complete) {
        state.SkipWithError("not every file uploaded");
        return;
    }
    steps.report(state, "upload", {"cp_sync"});
}
BENCHMARK(BM_UploadBesideCp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// CPU time the calling thread has used, in nanoseconds.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Gaps between the ticks of a 2 ms timer while `work` runs the event loop. Beside the
// longest gap, the UI thread's own CPU time within it: a gap that the thread spent working
// comes from our code, one it spent waiting for a core comes from the machine.
struct Heartbeat
{
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastCpu = 0;
    qint64 longest = 0;
    qint64 longestCpu = 0;

    Heartbeat()
    {
        timer.setInterval(2);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            if (now - last > longest) {
                longest = now - last;
                longestCpu = cpu - lastCpu;
            }
            last = now;
            lastCpu = cpu;
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        lastCpu = threadCpuNs();
        longest = 0;
        longestCpu = 0;
        timer.start();
    }
    double longestMs() const { return longest / 1e6; }
    double longestCpuMs() const { return longestCpu / 1e6; }
};

// Scrolls the grid from top to bottom, a step every 30 ms, then waits for the cells in view.
template <class Dialog>
void scrollThrough(Dialog &picker)
{
    QScrollBar *bar = nullptr;
    for (QScrollArea *area : picker.template findChildren<QScrollArea *>()) {
        if (area->widget() && area->widget()->parentWidget() == area->viewport() && area->verticalScrollBar()->maximum() > 0)
            bar = area->verticalScrollBar();
    }
    if (!bar)
        return;
    // Each step is delivered as an event, as an operator's wheel or drag is: what the grid
    // lets go of while scrolling (deleteLater) is then freed by the following turns, which a
    // call from outside any event would leave to a loop that never comes here.
    const auto scrollTo = [bar](int value) { QTimer::singleShot(0, bar, [bar, value] { bar->setValue(value); }); };
    for (int value = 0; value <= bar->maximum(); value += 220) {
        scrollTo(value);
        spinUntil([] { return false; }, 30);
    }
    scrollTo(bar->maximum());
    spinUntil([] { return false; }, 1);
    spinUntil(
        [&] {
            for (auto *thumbnail : picker.template findChildren<MaterialLibraryThumbnail *>()) {
                if (thumbnail->state() != MaterialLibraryThumbnail::State::image)
                    return false;
            }
            return true;
        },
        60000);
}

// Opens the dialog `make` gives over a bare window once per iteration, waits for its listing
// and the first cells, then scrolls it from top to bottom: reports the longest UI-thread gap
// (and the UI thread's own CPU time within it) beside the bare window's longest gap.
template <class Make>
void measureScrollGaps(benchmark::State &state, const std::string &name, Make make, QSize size, int margin)
{
    double worst = 0, worstCpu = 0, bare = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(1920, 1080);
        window.show();
        Heartbeat reference;
        reference.start();
        spinUntil([] { return false; }, 2000);
        bare = std::max(bare, reference.longestMs());
        reference.timer.stop();

        auto *dialog = make();
        ModalOverlay *overlay = openMaterialDialog(&window, dialog, size, margin, true);
        spinUntil([&] { return !dialog->loading(); }, 30000);
        // The listing is in and the first cells are laid out: from here on the thumbnails load.
        spinUntil([] { return false; }, 100);
        Heartbeat beat;
        beat.start();
        scrollThrough(*dialog);
        if (beat.longestMs() > worst)
            worstCpu = beat.longestCpuMs();
        worst = std::max(worst, beat.longestMs());
        overlay->closeOverlay();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThreadPool::globalInstance()->waitForDone();
    }
    state.counters[name + "_longest_gap_ms"] = worst;
    state.counters[name + "_gap_cpu_ms"] = worstCpu;
    state.counters["bare_longest_gap_ms"] = bare;
    state.counters["ratio"] = bare > 0 ? worst / bare : 0;
}

void BM_PickerThumbnailStalls(benchmark::State &state)
{
    QTemporaryDir base(QDir::currentPath() + "/material-picker-bench-XXXXXX");
    Library library(base.filePath("root"));
    const QString folder = library.library->typeDirectory(MaterialLibraryType::image) + "/默认";
    QDir().mkpath(folder);
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(x * 255 / 4000, y * 255 / 3000, (x ^ y) & 0xFF);
    }
    photo.save(folder + "/photo0000.jpg", "JPEG", 90);
    for (int i = 1; i < 1000; ++i)
        QFile::copy(folder + "/photo0000.jpg", folder + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QLatin1Char('0')));

    measureScrollGaps(state, "picker", [] {
        return new MaterialLibraryPickerDialog(MaterialLibraryType::image, {MaterialLibraryType::image}, true);
    }, QSize(900, 620), 22);
}
BENCHMARK(BM_PickerThumbnailStalls)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void announce(const char *what)
{
    std::printf("SHOW %s\n", what);
    std::fflush(stdout);
}

// A library of `count` small PNGs: all in image / 默认 (`oneFolder`), else spread over the
// "默认" folders of the six types under the extensions each takes.
void fillLibrary(MaterialLibraryService &library, int count, bool oneFolder)
{
    QImage tile(64, 48, QImage::Format_RGB32);
    tile.fill(QColor(0x5B8CFF));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
    }
    const MaterialLibraryType types[] = {MaterialLibraryType::background, MaterialLibraryType::button,
                                         MaterialLibraryType::image,      MaterialLibraryType::music,
                                         MaterialLibraryType::video,      MaterialLibraryType::pdf};
    const char *extensions[] = {"png", "png", "png", "mp3", "mp4", "pdf"};
    for (int i = 0; i < count; ++i) {
        const int kind = oneFolder ? 2 : i % 6;
        const QString folder = library.typeDirectory(types[kind]) + QStringLiteral("/默认");
        if (i < 6)
            QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/素材%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(extensions[kind]));
        file.open(QIODevice::WriteOnly);
        file.write(png);
    }
}

// A search keystroke in the manager over 10,000 materials of six types: the time until its
// result is shown (target: 150 ms) and the longest UI-thread gap meanwhile (target: 16 ms),
// beside the same heartbeat over a bare window in the same run.
void BM_ManagerSearchKeystroke(benchmark::State &state)
{
    QTemporaryDir base(QDir::currentPath() + "/material-manager-bench-XXXXXX");
    Library library(base.filePath("root"));
    fillLibrary(*library.library, 10000, false);
    QWidget window;
    window.resize(1920, 1080);
    window.show();
    auto *manager = new MaterialLibraryManagerDialog;
    ModalOverlay *overlay = openMaterialDialog(&window, manager, QSize(1080, 700), 20, true);
    spinUntil([&] { return !manager->loading(); }, 30000);
    double worstShown = 0, worstGap = 0, worstGapCpu = 0, bare = 0;
    int keystroke = 0;
    for (auto _ : state) {
        Heartbeat reference;
        reference.start();
        spinUntil([] { return false; }, 300);
        bare = std::max(bare, reference.longestMs());
        reference.timer.stop();

        Heartbeat beat;
        beat.start();
        QElapsedTimer shown;
        shown.start();
        // Alternating texts of 1,000 matches each over the six types, so that every
        // keystroke changes the result.
        manager->searchField()->setText(++keystroke % 2 ? QStringLiteral("素材01") : QStringLiteral("素材02"));
        spinUntil([&] { return !manager->loading(); }, 30000);
        worstShown = std::max(worstShown, shown.nsecsElapsed() / 1e6);
        // The cells of the first screen follow on the next turns.
        spinUntil([] { return false; }, 200);
        if (beat.longestMs() > worstGap)
            worstGapCpu = beat.longestCpuMs();
        worstGap = std::max(worstGap, beat.longestMs());
    }
    overlay->closeOverlay();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.counters["result_shown_ms"] = worstShown;
    state.counters["longest_gap_ms"] = worstGap;
    state.counters["gap_cpu_ms"] = worstGapCpu;
    state.counters["bare_longest_gap_ms"] = bare;
    state.counters["gap_ratio"] = bare > 0 ? worstGap / bare : 0;
}
BENCHMARK(BM_ManagerSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Scrolling a folder of 10,000 materials from top to bottom in the manager: the longest
// UI-thread gap (target: no frame over 16 ms), beside the bare window's in the same run.
void BM_ManagerScrollTenThousand(benchmark::State &state)
{
    QTemporaryDir base(QDir::currentPath() + "/material-manager-bench-XXXXXX");
    Library library(base.filePath("root"));
    fillLibrary(*library.library, 10000, true);
    measureScrollGaps(state, "manager", [] { return new MaterialLibraryManagerDialog; }, QSize(1080, 700), 20);
}
BENCHMARK(BM_ManagerScrollTenThousand)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The manager over 10,000 materials in a real window until it is closed.
int showManager()
{
    QTemporaryDir base;
    Library library(base.filePath("root"));
    fillLibrary(*library.library, 10000, false);
    const QString activity = library.library->typeDirectory(MaterialLibraryType::image) + QStringLiteral("/活动");
    QDir().mkpath(activity);
    QFile::copy(library.library->typeDirectory(MaterialLibraryType::image) + QStringLiteral("/默认/素材00002.png"),
                activity + QStringLiteral("/海报.png"));
    QWidget window;
    window.resize(1920, 1080);
    window.setWindowTitle(QStringLiteral("素材库"));
    window.show();
    AppToast::setHost(&window);
    ModalOverlay::setHost(&window);
    announce("manager");
    showMaterialLibraryManager(&window);
    announce("manager-closed");
    return 0;
}


// The screens in a real window, each for a while, for screenshots.
int show()
{
    QTemporaryDir base;
    Library library(base.filePath("root"));
    const QString backgrounds = library.library->typeDirectory(MaterialLibraryType::background);
    const QColor colors[] = {QColor(0x5B8CFF), QColor(0xFF8A65), QColor(0x66BB6A), QColor(0xAB47BC), QColor(0xFFCA28),
                             QColor(0x26C6DA), QColor(0xEC407A), QColor(0x8D6E63)};
    for (int i = 0; i < 8; ++i) {
        const QString group = i < 6 ? QStringLiteral("默认") : QStringLiteral("活动");
        QDir().mkpath(backgrounds + "/" + group);
        QImage image(640, 400, QImage::Format_RGB32);
        image.fill(colors[i]);
        image.save(backgrounds + "/" + group + QStringLiteral("/背景%1.png").arg(i + 1));
    }
    const auto items = library.library->listItems(MaterialLibraryType::background, QStringLiteral("默认"));
    library.library->setTags(items[0], {QStringLiteral("首页"), QStringLiteral("蓝色")});
    QDir().mkpath(library.storage->programsDirectory());
    QFile program(library.storage->programsDirectory() + "/show.json");
    program.open(QIODevice::WriteOnly);
    program.write(QStringLiteral(R"({"name":"展厅节目","pages":[{"name":"首页","background":{"source":"%1"},
        "components":[{"name":"欢迎图","imageSource":"%1"}]}]})")
                      .arg(items[0].relativePath)
                      .toUtf8());
    program.close();

    // The upload's files, the video large enough to be seen uploading.
    const QString source = base.filePath("source");
    QDir().mkpath(source);
    QImage poster(320, 200, QImage::Format_RGB32);
    poster.fill(Qt::darkCyan);
    poster.save(source + "/海报.png");
    poster.save(source + "/已删除.png");
    poster.save(source + "/等待中.png");
    bench::writeRandomFile(source + "/宣传片.mp4", qint64(2) << 30);

    QWidget window;
    window.resize(1920, 1080);
    window.setWindowTitle(QStringLiteral("素材对话框"));
    window.show();
    AppToast::setHost(&window);
    ModalOverlay::setHost(&window);

    announce("picker");
    QTimer::singleShot(0, [&] {
        auto *picker = window.findChild<MaterialLibraryPickerDialog *>();
        spinUntil([&] { return !picker->loading(); }, 5000);
        picker->toggle(picker->items()[1]);
        picker->toggle(picker->items()[3]);
        QTimer::singleShot(8000, picker, [picker] { picker->cancelButton()->click(); });
    });
    showMaterialLibraryPicker(&window, {MaterialLibraryType::background, MaterialLibraryType::image},
                              MaterialLibraryType::background, true);

    announce("detail");
    QTimer::singleShot(8000, [&] {
        if (auto *detail = window.findChild<MaterialLibraryDetailDialog *>())
            detail->closeButton()->click();
    });
    showMaterialLibraryDetailDialog(&window, library.library->listItems(MaterialLibraryType::background,
                                                                        QStringLiteral("默认"))[0]);

    QTimer::singleShot(0, [&] {
        auto *upload = window.findChild<MaterialLibraryUploadDialog *>();
        upload->addFiles({source + "/海报.png", source + "/已删除.png", source + "/宣传片.mp4", source + "/等待中.png"});
        QFile::remove(source + "/已删除.png");
        QObject::connect(upload, &MaterialLibraryUploadDialog::runFinished, [] {
            announce("upload-done");
            QTimer::singleShot(8000, [] { QCoreApplication::exit(0); });
        });
        upload->upload();
        announce("upload");
    });
    showMaterialLibraryUploadDialog(&window, QStringLiteral("默认"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (QByteArrayView(argv[i]) == "--show") {
            QApplication app(argc, argv);
            // `--show manager`: the manager over 10,000 materials until it is closed.
            if (i + 1 < argc && QByteArrayView(argv[i + 1]) == "manager")
                return showManager();
            return show();
        }
    }
    return bench::runWithApplication(argc, argv);
}
