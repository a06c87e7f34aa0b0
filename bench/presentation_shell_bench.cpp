// The presentation shell showing a program of 20 pages at 1920x1080.
//
// BM_StartToFirstFrame: starts this program again as a child process that builds the
//   services, the program and the shell, shows it and reports the moment its first frame
//   has been painted and flushed; the time counts from just before the child is started
//   (exec, loading the libraries, the application object and fonts included);
//   `from_main_median_ms` counts from the child's main() on.
// BM_TransitionFrames: one entrance onto a page of 30 components, frame by frame: the
//   button navigation that builds the new page (`build_ms`), the first paint of it
//   (`first_frame_ms`), then a synchronous paint of the whole page surface per 16 ms step of
//   the entrance's clock until it ends (`frame_*`; `paints_per_frame` shows that each step
//   was drawn), and the page standing still afterwards (`still_median_ms`) for comparison.
//   Arguments: the effect.
//
// `--show` opens the shell in a window and keeps it until the process is ended (to try it
// under Xvfb); it prints where the navigation button of the first page is.
#include "controllers/presentation_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "support/fake_clock.h"
#include "widgets/common/design_viewport.h"
#include "models/component_factory.h"
#include "presentation/page_entrance.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
#include "widgets/component_system/component_registry.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>

using namespace orv;

namespace {

constexpr int kPages = 20;

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

QString pageId(int index)
{
    return QStringLiteral("page-%1").arg(index + 1);
}

// A page of `count` components: texts, art texts, images, buttons (to the next and previous
// page), a clock, a QR code, a gauge and a chart.
PagePtr benchPage(int index, int count)
{
    auto page = std::make_shared<PageModel>();
    page->id = pageId(index);
    page->name = QStringLiteral("页面 %1").arg(index + 1);
    page->background.type = PageBackgroundType::gradient;
    page->background.gradient.enabled = true;
    page->background.gradient.colors = {0xFF0F2027, 0xFF2C5364};
    const std::string id = page->id.toStdString();
    auto add = [&](Json j, double x, double y, double w, double h) {
        j["pageId"] = id;
        j["id"] = "c" + std::to_string(page->components.size());
        j["x"] = x;
        j["y"] = y;
        j["width"] = w;
        j["height"] = h;
        j["zIndex"] = int(page->components.size());
        page->components.push_back(ComponentFactory::fromJson(j));
    };
    add({{"type", "button"}, {"text", "下一页"}, {"fontSize", 40}, {"radius", 20},
         {"action", {{"type", "navigatePage"}, {"target", pageId((index + 1) % kPages).toStdString()}}}},
        80, 860, 420, 140);
    add({{"type", "artText"}, {"content", "展厅导览 " + std::to_string(index + 1)}, {"fontSize", 96},
         {"gradientEnabled", true}, {"strokeEnabled", true}, {"shadowEnabled", true}},
        80, 40, 1200, 160);
    for (int i = 0; page->components.size() < std::size_t(count); ++i) {
        const double x = 40 + (i % 6) * 310;
        const double y = 220 + ((i / 6) % 5) * 124;
        switch (i % 8) {
        case 0:
        case 1:
        case 2:
            add({{"type", "text"}, {"content", "本馆收藏珍贵文物与现代艺术作品，欢迎触摸屏幕了解更多。"},
                 {"fontSize", 24}, {"backgroundColor", 0x33000000}, {"radius", 12}},
                x, y, 290, 112);
            break;
        case 3:
            add({{"type", "button"}, {"text", "上一页"}, {"fontSize", 32}, {"radius", 16},
                 {"action", {{"type", "navigatePage"},
                             {"target", pageId((index + kPages - 1) % kPages).toStdString()}}}},
                x, y, 290, 112);
            break;
        case 4:
            add({{"type", "image"}, {"source", "photo.png"}, {"fit", "cover"}, {"radius", 16}}, x, y, 290, 112);
            break;
        case 5:
            add({{"type", "time"}, {"fontSize", 36}}, x, y, 290, 112);
            break;
        case 6:
            add({{"type", "qrCode"}, {"content", "https://example.com/" + std::to_string(i)}}, x, y, 112, 112);
            break;
        case 7:
            add({{"type", i % 16 == 7 ? "gauge" : "chart"}}, x, y, 290, 112);
            break;
        }
    }
    return page;
}

ProjectPtr benchProgram(int secondPageComponents)
{
    auto program = std::make_shared<ProjectModel>();
    program->id = QStringLiteral("bench");
    program->name = QStringLiteral("bench");
    for (int i = 0; i < kPages; ++i)
        program->pages.push_back(benchPage(i, i == 1 ? secondPageComponents : 12));
    program->homePageId = program->pages.front()->id;
    AppSettings own;
    own.scheduleEnabled = false;
    program->programSettings = std::make_shared<const AppSettings>(own);
    return program;
}

// Everything the shell needs, without the application's registry.
struct ShellRig
{
    explicit ShellRig(ClockSource *clock = nullptr, int secondPageComponents = 30)
        : presentation(projects, clock ? *clock : ClockSource::system())
    {
        QImage photo(800, 500, QImage::Format_RGB32);
        QPainter p(&photo);
        p.fillRect(photo.rect(), QLinearGradient(0, 0, 800, 500));
        for (int i = 0; i < 20; ++i)
            p.fillRect(i * 40, (i * 97) % 400, 60, 100, QColor::fromHsv(i * 17, 200, 230));
        p.end();
        photo.save(dir.filePath("photo.png"));

        storage.initialize();
        registry.registerBuiltInComponents();
        projects.setProject(benchProgram(secondPageComponents));
        ComponentBuildContext context;
        context.resolveAssetPath = [this](const QString &s) { return dir.filePath(s); };
        shell = std::make_unique<PresentationShellPage>(PresentationShellServices{
            .presentation = presentation,
            .projects = projects,
            .settings = settings,
            .registry = registry,
            .buildContext = context,
            .currentRoute = [] { return QStringLiteral("/presentation"); },
            .pushRoute = [](const QString &) { return true; },
            .playFeedback = [] {},
            .clock = clock,
        });
        shell->resize(1920, 1080);
    }

    QTemporaryDir dir;
    StorageService storage{[this] { return dir.path(); }};
    SettingsService settingsService{storage};
    SettingsController settings{settingsService};
    ProjectController projects{&settings};
    ComponentRegistry registry;
    PresentationController presentation;
    std::unique_ptr<PresentationShellPage> shell;
};

// Child mode: prints the monotonic time once the first frame of the shell is on screen.
int firstFrame(int argc, char **argv)
{
    const double entered = monotonicMs();
    QApplication app(argc, argv);
    ShellRig rig;
    QWidget *surface = rig.shell->viewport()->viewport();
    struct FirstPaint : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !seen) {
                seen = true;
                // Runs after this paint has been flushed to the window.
                QTimer::singleShot(0, [this] {
                    std::printf("%.3f %.3f\n", entered, monotonicMs());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            }
            return false;
        }
        bool seen = false;
        double entered = 0;
    } watcher;
    watcher.entered = entered;
    surface->installEventFilter(&watcher);
    rig.shell->show();
    return app.exec();
}

// Child mode: the shell in a window until the process ends.
int showShell(int argc, char **argv)
{
    QApplication app(argc, argv);
    ShellRig rig;
    rig.shell->setWindowTitle(QStringLiteral("presentation shell"));
    rig.shell->showFullScreen();
    const PagePtr home = rig.projects.pages().front();
    const ComponentGeometry &g = home->components.front()->geometry;
    std::printf("button %s at design %.0f,%.0f size %.0fx%.0f\n", qPrintable(home->id), g.x, g.y, g.width,
                g.height);
    std::fflush(stdout);
    return app.exec();
}

void BM_StartToFirstFrame(benchmark::State &state)
{
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> runs;
    std::vector<double> inMain; // from main() on: without loading the program and its libraries
    for (auto _ : state) {
        QProcess child;
        const double before = monotonicMs();
        child.start(self, {QStringLiteral("--first-frame")});
        if (!child.waitForFinished(60000)) {
            state.SkipWithError("the child did not finish");
            return;
        }
        const QList<QByteArray> times = child.readAllStandardOutput().trimmed().split(' ');
        if (times.size() != 2) {
            state.SkipWithError("the child reported no frame");
            return;
        }
        const double ms = times[1].toDouble() - before;
        runs.push_back(ms);
        inMain.push_back(times[1].toDouble() - times[0].toDouble());
        state.SetIterationTime(ms / 1000);
    }
    std::sort(runs.begin(), runs.end());
    state.counters["median_ms"] = runs[runs.size() / 2];
    state.counters["max_ms"] = runs.back();
    std::sort(inMain.begin(), inMain.end());
    state.counters["from_main_median_ms"] = inMain[inMain.size() / 2];
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_TransitionFrames(benchmark::State &state)
{
    const auto effect = PageTransitionEffect(state.range(0));
    FakeClock clock;
    ShellRig rig(&clock);
    rig.shell->show();
    QCoreApplication::processEvents();
    // The page's surface: a repaint of the shell itself would not draw it again.
    QWidget *window = rig.shell->viewport()->viewport();
    // Counts the paints of the page's surface, to be sure that every step is drawn.
    struct PaintCounter : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
        int paints = 0;
    } counter;
    rig.shell->viewport()->viewport()->installEventFilter(&counter);
    int framePaints = 0;
    std::vector<double> frames;
    std::vector<double> still;
    double build = 0;
    double first = 0;
    for (auto _ : state) {
        // Back on the home page, settled, then the tap that enters the 30-component page.
        rig.presentation.backHome();
        clock.advance(1000);
        QCoreApplication::processEvents();
        window->repaint();

        auto own = std::make_shared<ProjectModel>(*rig.projects.project());
        auto target = std::make_shared<PageModel>(*own->pages[1]);
        target->transitionEffect = effect;
        own->pages[1] = target;
        rig.projects.setProject(own);
        QCoreApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        rig.shell->handleButtonAction({{}, ButtonActionType::navigatePage, pageId(1)});
        build += timer.nsecsElapsed() / 1e6;
        timer.restart();
        window->repaint();
        first += timer.nsecsElapsed() / 1e6;
        while (rig.shell->entrance() && rig.shell->entrance()->isRunning()) {
            clock.advance(PageEntrance::kFrameMs);
            const int before = counter.paints;
            timer.restart();
            window->repaint();
            frames.push_back(timer.nsecsElapsed() / 1e6);
            framePaints += counter.paints - before;
        }
        // The same page standing still, for comparison.
        for (int i = 0; i < 10; ++i) {
            timer.restart();
            window->repaint();
            still.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const double iterations = double(state.iterations());
    state.counters["build_ms"] = build / iterations;
    state.counters["first_frame_ms"] = first / iterations;
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        double sum = 0;
        for (double f : frames)
            sum += f;
        state.counters["frame_mean_ms"] = sum / double(frames.size());
        state.counters["frame_p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
        state.counters["frame_max_ms"] = frames.back();
        state.counters["frames"] = double(frames.size()) / iterations;
        state.counters["paints_per_frame"] = double(framePaints) / double(frames.size());
        std::sort(still.begin(), still.end());
        state.counters["still_median_ms"] = still[still.size() / 2];
    }
    state.SetLabel(enumName(effect).toStdString());
}
BENCHMARK(BM_TransitionFrames)
    ->DenseRange(int(PageTransitionEffect::none), int(PageTransitionEffect::rotate))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--first-frame")
            return firstFrame(argc, argv);
        if (std::string_view(argv[i]) == "--show")
            return showShell(argc, argv);
    }
    return orv::bench::runWithApplication(argc, argv);
}
