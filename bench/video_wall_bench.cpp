// Video walls of libmpv players on generated 1280x720, 30 fps test pictures, shown in a
// 1920x1080 view. Arguments: columns, videos. Each run shows, side by side, a reference
// wall with one video at the same tile size, so the figures read as a ratio too.
//
// BM_VideoWall: three seconds of playing (after a second to open). Reports painted frames
// per playing tile per second (a tile counts a frame when a repaint of the view shows a new
// picture of its player), the same for the one-tile reference and their ratio, and the
// 95th percentile of the time the UI thread spends painting the view (ms).
#include "models/component_factory.h"
#include "models/components/video_wall_component.h"
#include "core/media/abstract_media_player.h"
#include "widgets/component_system/views/media/video_item_view.h"
#include "widgets/component_system/views/media/video_wall_view.h"

#include "bench_support.h"

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>

using namespace orv;

namespace {

const QString kSource = QStringLiteral("av://lavfi:testsrc=size=1280x720:rate=30");

std::shared_ptr<const VideoWallComponent> wallOf(int columns, int videos)
{
    Json list = Json::array();
    for (int i = 0; i < videos; ++i)
        list.push_back(kSource.toStdString());
    return std::static_pointer_cast<const VideoWallComponent>(ComponentFactory::fromJson(
        {{"id", "w"}, {"pageId", "p"}, {"type", "videoWall"}, {"columns", columns}, {"spacing", 8}, {"videos", list}}));
}

// Counts the new pictures each repaint shows and times the repaints.
class PaintProbe : public QObject
{
public:
    PaintProbe(QGraphicsView &view, VideoWallView &wall) : m_wall(wall) { view.viewport()->installEventFilter(this); }

    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !m_counting || m_inside)
            return false;
        QElapsedTimer timer;
        timer.start();
        m_inside = true; // the paint itself passes this filter once more
        QCoreApplication::sendEvent(target, event);
        m_inside = false;
        m_paintMs.push_back(timer.nsecsElapsed() / 1e6);
        for (const auto &[index, tile] : m_wall.playingTiles()) {
            if (!tile->player())
                continue;
            const qint64 key = tile->player()->currentFrame().cacheKey();
            if (key != m_lastKey[index] && !tile->player()->currentFrame().isNull())
                ++m_frames;
            m_lastKey[index] = key;
        }
        return true;
    }

    void start() { m_counting = true; }
    qint64 frames() const { return m_frames; }
    double p95() const
    {
        if (m_paintMs.empty())
            return 0;
        std::vector<double> sorted = m_paintMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[size_t(0.95 * double(sorted.size() - 1))];
    }

private:
    VideoWallView &m_wall;
    bool m_counting = false;
    bool m_inside = false;
    qint64 m_frames = 0;
    std::map<int, qint64> m_lastKey;
    std::vector<double> m_paintMs;
};

struct WallRun
{
    double framesPerTileSecond = 0;
    double p95Ms = 0;
    int tiles = 0;
};

WallRun runWall(int columns, int videos, int seconds)
{
    ComponentBuildContext context;
    context.allowFilterGraphs = true;
    context.isNetworkSource = [](const QString &s) { return s.startsWith(QLatin1String("av://")); };
    context.resolveAssetPath = [](const QString &s) { return s; };
    QGraphicsScene scene(0, 0, 1920, 1080);
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(1920, 1080);
    auto *wall = new VideoWallView(context, wallOf(columns, videos), true, true);
    wall->setSize(QSizeF(1920, 1080));
    scene.addItem(wall);
    view.show();
    PaintProbe probe(view, *wall);
    bench::cpuSecondsOfEventLoop(1000);
    probe.start();
    bench::cpuSecondsOfEventLoop(seconds * 1000);
    WallRun run;
    run.tiles = int(wall->playingTiles().size());
    run.framesPerTileSecond = double(probe.frames()) / std::max(1, run.tiles) / seconds;
    run.p95Ms = probe.p95();
    delete wall;
    return run;
}

void BM_VideoWall(benchmark::State &state)
{
    const int columns = int(state.range(0));
    const int videos = int(state.range(1));
    WallRun wall, reference;
    for (auto _ : state) {
        wall = runWall(columns, videos, 3);
        reference = runWall(columns, 1, 3);
    }
    state.counters["tiles"] = wall.tiles;
    state.counters["frames_per_tile_s"] = wall.framesPerTileSecond;
    state.counters["ref_frames_per_tile_s"] = reference.framesPerTileSecond;
    state.counters["ratio_to_one_tile"] =
        reference.framesPerTileSecond > 0 ? wall.framesPerTileSecond / reference.framesPerTileSecond : 0;
    state.counters["ui_paint_p95_ms"] = wall.p95Ms;
    state.counters["ref_ui_paint_p95_ms"] = reference.p95Ms;
}

} // namespace

BENCHMARK(BM_VideoWall)->Args({2, 4})->Args({3, 9})->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("ORVANTA_MEDIA_NULL_AUDIO", "1");
    return bench::runWithApplication(argc, argv);
}
