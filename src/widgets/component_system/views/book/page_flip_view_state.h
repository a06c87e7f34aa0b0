#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/views/book/flip_item.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// What a page-flip book shows and how it may be turned.
struct PageFlipConfig
{
    QStringList pages;
    ComponentFit fit = ComponentFit::contain;
    bool doublePage = false;
    bool interactive = false;
    int autoFlipIntervalMs = 0; // 0 or less: no automatic turns
};

// The state of a page-flip book, free of any drawing: the items loaded from the page list
// (PDFs opened through the backend, a superseded load releasing what it opened), the
// spread shown, and the turn: a 780 ms animation of the value 0..1 on the clock, moved by
// commands, drags, taps and the auto-flip timer. The view hands it the input and draws
// from it on every changed().
class PageFlipViewState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTurnMs = 780;
    static constexpr int kFrameMs = 16;
    static constexpr double kDragGain = 1.45;

    struct Services
    {
        ClockSource &clock;
        PdfBookBackend &pdf;
        std::function<bool(const QString &)> isNetworkSource;
        // The file of a stored source; empty (or a throw) when the storage refuses it.
        std::function<QString(const QString &)> resolvePath;
    };

    PageFlipViewState(PageFlipConfig config, Services services);
    ~PageFlipViewState() override;

    // A rebuild with a new configuration: a new page list (even with equal contents) or
    // page mode reloads from the first spread; the auto-flip follows its settings.
    void update(const PageFlipConfig &config);
    // The view is shown (true) or not: the turn and the auto-flip timer run only when shown.
    void setRunning(bool running);

    const PageFlipConfig &config() const { return m_config; }
    const FlipItems &items() const { return m_items; }
    // Counts the times the item list was replaced.
    int itemsVersion() const { return m_itemsVersion; }
    int currentSpread() const { return m_currentSpread; }
    int loadGeneration() const { return m_loadGeneration; }
    bool flipForward() const { return m_flipForward; }
    bool dragging() const { return m_dragging; }
    bool loading() const { return m_loading; }
    bool animating() const { return m_animating; }
    bool turning() const { return m_dragging || m_animating; }
    // The animation's value and the same through the ease-in-out cubic curve.
    double value() const { return m_value; }
    double pageProgress() const;
    // Time left of the running animation.
    double remainingMs() const;
    bool autoFlipActive() const;

    int spreadCount() const { return spreadCount(int(m_items.size()), m_config.doublePage); }
    int targetSpread(bool forward) const;
    static int spreadCount(int itemCount, bool doublePage);
    // "1-2/10", "9/9" (double page), "3/5" (single page).
    static QString pageLabel(int spread, int itemCount, bool doublePage);

    void flip(bool forward);
    void onDragStart();
    void onDragUpdate(double dx, double width);
    void onDragEnd();
    void cancelDrag();
    void onTap(double x, double width);

signals:
    void changed();

private:
    struct LoadRun;

    void load();
    void continueLoad(const std::shared_ptr<LoadRun> &run);
    void finishLoad(const std::shared_ptr<LoadRun> &run);
    void startAutoFlip();
    void autoFlipTick();
    void animateTo(double target);
    void frame();
    void scheduleFrame();
    void stopAnimation();
    void onFlipStatus(double value);
    void disposeItems();

    PageFlipConfig m_config;
    Services m_services;
    // Expires with the state: a load that resumes after it only releases what it opened.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    FlipItems m_items;
    int m_currentSpread = 0;
    int m_itemsVersion = 0;
    int m_loadGeneration = 0;
    bool m_flipForward = true;
    bool m_dragging = false;
    bool m_loading = true;
    bool m_running = true;

    double m_value = 0;
    double m_target = 0;
    bool m_animating = false;
    qint64 m_lastFrameMs = 0;
    std::unique_ptr<ClockTimer> m_frame;
    std::unique_ptr<ClockTimer> m_autoFlip;
};

} // namespace orv
