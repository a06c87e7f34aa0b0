#include "presentation/page_entrance.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QGraphicsEffect>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

namespace orv {

// Draws the page from one picture in page units, made when the entrance starts and made
// again only when something on the page changes. The frame's transform and opacity are
// applied as the picture is drawn, never to the item: a new transform, a new opacity or a
// repaint asked through the item would each drop the picture, and the page would then be
// drawn twice per frame. The area drawn is the page's at rest joined with its area at the
// start of the entrance, which holds every frame between (each effect moves one way).
class PageEntrance::SnapshotEffect : public QGraphicsEffect
{
public:
    explicit SnapshotEffect(const QTransform &start) : m_start(start) {}

    // Takes the frame for the next draw; the entrance asks the scene for the repaint.
    void setFrame(const QTransform &transform, double opacity)
    {
        m_transform = transform;
        m_opacity = opacity;
    }
    // The page changed size: a new start area.
    void setStart(const QTransform &start)
    {
        m_start = start;
        updateBoundingRect();
    }

    QRectF boundingRectFor(const QRectF &rect) const override { return rect | m_start.mapRect(rect); }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (picture.isNull())
            return;
        painter->save();
        painter->setTransform(m_transform, true);
        painter->setOpacity(painter->opacity() * m_opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

private:
    QTransform m_start;
    QTransform m_transform;
    double m_opacity = 1;
};

QTransform PageEntrance::Frame::transform(const QSizeF &pageSize) const
{
    const QPointF centre(pageSize.width() / 2, pageSize.height() / 2);
    QTransform t;
    t.translate(offset.x() + centre.x(), offset.y() + centre.y());
    t.scale(scale, scale);
    t.rotate(rotation);
    t.translate(-centre.x(), -centre.y());
    return t;
}

double PageEntrance::ease(double t)
{
    const double rest = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - rest * rest * rest;
}

PageEntrance::Frame PageEntrance::frameAt(PageTransitionEffect effect, double progress,
                                          const QSizeF &pageSize)
{
    Frame f;
    if (effect == PageTransitionEffect::none)
        return f;
    const double rest = 1 - progress; // share of the way still to go
    f.opacity = progress;
    const double w = pageSize.width();
    const double h = pageSize.height();
    switch (effect) {
    case PageTransitionEffect::fade:
        f.offset = QPointF(0.04 * w * rest, 0);
        break;
    case PageTransitionEffect::slideLeft:
        f.offset = QPointF(w * rest, 0);
        break;
    case PageTransitionEffect::slideRight:
        f.offset = QPointF(-w * rest, 0);
        break;
    case PageTransitionEffect::slideUp:
        f.offset = QPointF(0, h * rest);
        break;
    case PageTransitionEffect::slideDown:
        f.offset = QPointF(0, -h * rest);
        break;
    case PageTransitionEffect::scale:
        f.scale = 0.82 + 0.18 * progress;
        break;
    case PageTransitionEffect::rotate:
        f.rotation = 0.05 * 360 * rest;
        break;
    case PageTransitionEffect::none:
        break;
    }
    return f;
}

PageEntrance::PageEntrance(QGraphicsItem &page, const QSizeF &pageSize, PageTransitionEffect effect,
                           ClockSource &clock, QObject *parent)
    : QObject(parent), m_page(page), m_pageSize(pageSize), m_effect(effect), m_clock(clock),
      m_timer(clock.createTimer()), m_end(clock.createTimer())
{
    m_timer->setInterval(kFrameMs);
    connect(m_timer.get(), &ClockTimer::timeout, this, &PageEntrance::step);
    m_end->setSingleShot(true);
    m_end->setInterval(kDurationMs);
    connect(m_end.get(), &ClockTimer::timeout, this, &PageEntrance::finish);
    if (effect == PageTransitionEffect::none) {
        apply(1);
        return;
    }
    {
        m_snapshot = new SnapshotEffect(frameAt(effect, 0, pageSize).transform(pageSize));
        m_page.setGraphicsEffect(m_snapshot);
    }
    m_startMs = clock.elapsedMs();
    apply(0);
    m_end->start();
    m_timer->start();
}

PageEntrance::~PageEntrance()
{
    dropSnapshot();
}

void PageEntrance::dropSnapshot()
{
    if (m_snapshot)
        m_page.setGraphicsEffect(nullptr); // deletes it
}

bool PageEntrance::isRunning() const
{
    return m_timer->isActive();
}

void PageEntrance::setPageSize(const QSizeF &size)
{
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    if (m_snapshot)
        static_cast<SnapshotEffect *>(m_snapshot.data())->setStart(frameAt(m_effect, 0, size).transform(size));
    apply(m_progress);
}

void PageEntrance::finish()
{
    if (!isRunning())
        return;
    m_timer->stop();
    m_end->stop();
    apply(1);
    dropSnapshot();
    emit finished();
}

void PageEntrance::step()
{
    if (!m_stepped) {
        m_stepped = true;
        // The first paint of a new page can take longer than a frame: that time does not
        // count, so the entrance is seen from its start.
        const qint64 late = m_clock.elapsedMs() - m_startMs - kFrameMs;
        if (late > 0) {
            m_startMs += late;
            m_end->start(int(kDurationMs - kFrameMs));
        }
    }
    const double t = double(m_clock.elapsedMs() - m_startMs) / kDurationMs;
    if (t >= 1)
        finish();
    else
        apply(ease(t));
}

void PageEntrance::apply(double progress)
{
    m_progress = progress;
    m_frame = frameAt(m_effect, progress, m_pageSize);
    if (m_snapshot) {
        static_cast<SnapshotEffect *>(m_snapshot.data())->setFrame(m_frame.transform(m_pageSize), m_frame.opacity);
        m_page.setTransform(QTransform());
        m_page.setOpacity(1);
        // A repaint of the drawn area that keeps the picture.
        if (QGraphicsScene *scene = m_page.scene())
            scene->update(m_page.mapRectToScene(m_snapshot->boundingRect()));
    } else {
        m_page.setTransform(m_frame.transform(m_pageSize));
        m_page.setOpacity(m_frame.opacity);
    }
}

} // namespace orv
