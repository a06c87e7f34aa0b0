#pragma once

#include "models/enums/model_enums.h"

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <memory>

class QGraphicsEffect;
class QGraphicsItem;

namespace orv {

class ClockSource;
class ClockTimer;

// The entrance of a page that has just been shown: 420 ms on a cubic ease-out, the page
// item fading in while it slides, grows or turns into place. While the entrance runs the
// page is drawn from one picture of itself, moved and faded as it is drawn: nothing is laid
// out again and no component is drawn again unless it changes (a frame would otherwise
// redraw every component under the new opacity or transform).
//
// Time spent on the first paint of the new page beyond one frame does not count. The
// entrance belongs to the page's scene: destroying the scene ends it.
class PageEntrance : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDurationMs = 420;
    static constexpr int kFrameMs = 16;

    // The page's placement at one moment.
    struct Frame
    {
        double opacity = 1;
        // Design units.
        QPointF offset;
        // About the page's centre.
        double scale = 1;
        // Degrees, clockwise on screen, about the page's centre.
        double rotation = 0;

        // Offset, then scale and rotation about the centre of a page of that size.
        QTransform transform(const QSizeF &pageSize) const;
        bool operator==(const Frame &) const = default;
    };

    // Cubic ease-out: 1 - (1 - t)^3.
    static double ease(double t);
    // The frame of the effect at eased progress 0 (start) .. 1 (end) on a page of that size.
    static Frame frameAt(PageTransitionEffect effect, double progress, const QSizeF &pageSize);

    // Applies the effect's first frame to the item (`none`: the final frame) and runs on
    // the clock's timers until the end.
    PageEntrance(QGraphicsItem &page, const QSizeF &pageSize, PageTransitionEffect effect,
                 ClockSource &clock, QObject *parent);
    ~PageEntrance() override;

    PageTransitionEffect effect() const { return m_effect; }
    bool isRunning() const;
    const Frame &frame() const { return m_frame; }
    // A page that changed size (the window turned) keeps its progress.
    void setPageSize(const QSizeF &size);
    // Jumps to the end.
    void finish();

signals:
    void finished();

private:
    class SnapshotEffect;

    void step();
    void apply(double progress);
    void dropSnapshot();

    QGraphicsItem &m_page;
    QSizeF m_pageSize;
    PageTransitionEffect m_effect;
    ClockSource &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    // Ends the entrance on time, whatever the frame steps.
    std::unique_ptr<ClockTimer> m_end;
    // Goes with the item when the item goes first.
    QPointer<QGraphicsEffect> m_snapshot;
    qint64 m_startMs = 0;
    double m_progress = 0;
    bool m_stepped = false;
    Frame m_frame;
};

} // namespace orv
