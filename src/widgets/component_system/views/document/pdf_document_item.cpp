/*
 * Shows a PDF as a scrollable, zoomable strip of pages drawn from a PdfPageRenderer. relayout
 * scales the renderer's page sizes to fit the box across the strip. The view is m_offset, in
 * zoomed content units, together with m_zoom. setOffset clamps the offset, repaints and works out
 * the current page from the box centre. Mouse, wheel and touch input go through pressAt, dragTo
 * and release, which track a smoothed velocity and can start a timer-driven flick. goToPage uses
 * the same timer for an eased glide. Painting asks the renderer for visible pages at device pixel
 * size and keeps only those.
 */
#include "widgets/component_system/views/document/pdf_document_item.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

const QColor kBackground(0x9E, 0x9E, 0x9E);
// A flick slows by this factor every millisecond and ends below the minimum speed.
constexpr double kFlickDecay = 0.996;
constexpr double kMinFlickSpeed = 0.05; // box units per millisecond
// A release starts a flick only if the last move came within 100 ms of it.
constexpr qint64 kFlickReleaseWindowMs = 100;

double length(const QPointF &p)
{
    return std::hypot(p.x(), p.y());
}

} // namespace

PdfDocumentItem::PdfDocumentItem(const QString &path, Options options, ClockSource &clock, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_renderer(std::make_unique<PdfPageRenderer>()), m_options(options),
      m_clock(clock), m_motionTimer(clock.createTimer())
{
    // A maxZoom below 1 is raised to 1, so the zoom range [1, maxZoom] used by std::clamp is never
    // empty.
    m_options.maxZoom = std::max(1.0, m_options.maxZoom);
    setFlag(ItemClipsToShape);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    m_motionTimer->setInterval(kMotionStepMs);
    connect(m_motionTimer.get(), &ClockTimer::timeout, this, [this] { stepMotion(); });
    connect(m_renderer.get(), &PdfPageRenderer::pageRendered, this, [this] { update(); });
    connect(m_renderer.get(), &PdfPageRenderer::statusChanged, this, [this] {
        relayout();
        // The start page is applied once, on the first ready status, so later status changes keep
        // the reader's position.
        if (m_renderer->isReady() && !m_startApplied) {
            m_startApplied = true;
            goToPage(m_options.startPage, false);
        }
        updateCurrentPage();
        update();
        emit statusChanged();
    });
    // The document is opened only after the renderer's signals are connected, so its status
    // changes are seen.
    m_renderer->open(path);
}

PdfDocumentItem::~PdfDocumentItem() = default;

void PdfDocumentItem::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
    relayout();
}

void PdfDocumentItem::relayout()
{
    const QSizeF before = m_layout.size;
    m_layout = {};
    const QList<QSizeF> &points = m_renderer->pageSizes();
    // When the renderer is not ready, has no pages or the box is empty, the layout stays empty and
    // the offset is left as it was.
    if (!m_renderer->isReady() || points.isEmpty() || m_size.isEmpty())
        return;
    double extent = 0;
    for (const QSizeF &page : points)
        extent = std::max(extent, m_options.row ? page.height() : page.width());
    const double room = (m_options.row ? m_size.height() : m_size.width()) - 2 * kMargin;
    // The widest page fills the room between the margins: a 612-wide page in 306 of room scales by
    // 0.5.
    const double base = extent > 0 && room > 0 ? room / extent : 1;
    QList<QSizeF> sizes;
    sizes.reserve(points.size());
    for (const QSizeF &page : points)
        sizes.append(page * base);
    m_layout = m_options.row ? PdfPageLayout::row(sizes) : PdfPageLayout::column(sizes);
    // Keep the same part of the document in view.
    QPointF offset = m_offset;
    if (!before.isEmpty())
        offset = QPointF(offset.x() * m_layout.size.width() / before.width(),
                         offset.y() * m_layout.size.height() / before.height());
    setOffset(offset);
}

QPointF PdfDocumentItem::clampedOffset(const QPointF &offset) const
{
    const QSizeF content = m_layout.size * m_zoom;
    auto axis = [](double value, double contentExtent, double box) {
        // Content smaller than the box gets a negative offset of half the difference, which
        // centres it: 300 of content in a 400 box gives -50.
        if (contentExtent <= box)
            return -(box - contentExtent) / 2;
        return std::clamp(value, 0.0, contentExtent - box);
    };
    return QPointF(axis(offset.x(), content.width(), m_size.width()),
                   axis(offset.y(), content.height(), m_size.height()));
}

void PdfDocumentItem::setOffset(const QPointF &offset)
{
    const QPointF clamped = clampedOffset(offset);
    if (clamped != m_offset) {
        m_offset = clamped;
        update();
    }
    updateCurrentPage();
}

void PdfDocumentItem::updateCurrentPage()
{
    int page = 1;
    if (!m_layout.pages.isEmpty() && m_zoom > 0) {
        // The box centre, taken back to unzoomed layout units, picks the page.
        const QPointF centre = (m_offset + QPointF(m_size.width() / 2, m_size.height() / 2)) / m_zoom;
        page = m_layout.pageAt(centre) + 1;
    }
    if (page != m_currentPage) {
        m_currentPage = page;
        emit currentPageChanged(page);
    }
}

QPointF PdfDocumentItem::pageOffset(int index) const
{
    const QRectF box = m_layout.pages.value(index);
    if (m_options.row)
        return QPointF((box.left() - kMargin) * m_zoom, m_offset.y());
    return QPointF(m_offset.x(), (box.top() - kMargin) * m_zoom);
}

void PdfDocumentItem::goToPage(int page, bool animated)
{
    if (m_layout.pages.isEmpty())
        return;
    // Pages out of range clamp: 0 goes to the first page and too large a number goes to the last.
    const int index = std::clamp(page, 1, int(m_layout.pages.size())) - 1;
    const QPointF target = clampedOffset(pageOffset(index));
    stopMotion();
    if (!animated) {
        setOffset(target);
        return;
    }
    m_motion = Motion::glide;
    m_glideFrom = m_offset;
    m_glideTo = target;
    m_motionStart = m_clock.elapsedMs();
    m_motionTimer->start();
}

void PdfDocumentItem::scrollBy(const QPointF &delta)
{
    setOffset(m_offset + delta);
}

void PdfDocumentItem::zoomBy(double factor, const QPointF &anchor)
{
    const double zoom = std::clamp(m_zoom * factor, 1.0, m_options.maxZoom);
    if (zoom == m_zoom || m_layout.pages.isEmpty())
        return;
    // The layout point under the anchor stays under it. Going from zoom 1 to 2 with offset 0 and
    // anchor (100, 100), the new offset is (100, 100).
    const QPointF underAnchor = (m_offset + anchor) / m_zoom;
    m_zoom = zoom;
    setOffset(underAnchor * zoom - anchor);
    update();
}

void PdfDocumentItem::stopMotion()
{
    m_motion = Motion::none;
    m_motionTimer->stop();
}

void PdfDocumentItem::startFlick()
{
    m_motion = Motion::flick;
    m_lastStep = m_clock.elapsedMs();
    m_motionTimer->start();
}

void PdfDocumentItem::stepMotion()
{
    const qint64 now = m_clock.elapsedMs();
    if (m_motion == Motion::glide) {
        // Progress over kGoToPageMs is eased by a cubic ease-out, so t = 0.5 gives 0.875 of the
        // way.
        const double t = std::clamp(double(now - m_motionStart) / kGoToPageMs, 0.0, 1.0);
        const double eased = 1 - std::pow(1 - t, 3);
        setOffset(m_glideFrom + (m_glideTo - m_glideFrom) * eased);
        if (t >= 1)
            stopMotion();
        return;
    }
    if (m_motion == Motion::flick) {
        // At least 1 ms is counted, so two steps at the same clock reading still move and decay.
        const double elapsed = double(std::max<qint64>(1, now - m_lastStep));
        m_lastStep = now;
        const QPointF before = m_offset;
        setOffset(m_offset + m_velocity * elapsed);
        m_velocity *= std::pow(kFlickDecay, elapsed);
        // The flick also stops when clamping held the offset still, that is, at an edge.
        if (length(m_velocity) < kMinFlickSpeed || m_offset == before)
            stopMotion();
        return;
    }
    stopMotion();
}

void PdfDocumentItem::pressAt(const QPointF &pos)
{
    stopMotion();
    m_dragging = true;
    m_lastPos = pos;
    m_lastMoveMs = m_clock.elapsedMs();
    m_velocity = {};
}

void PdfDocumentItem::dragTo(const QPointF &pos)
{
    if (!m_dragging || pos == m_lastPos)
        return;
    // The offset moves opposite to the pointer, so the content follows the finger.
    const QPointF delta = m_lastPos - pos;
    const qint64 now = m_clock.elapsedMs();
    const double elapsed = double(std::max<qint64>(1, now - m_lastMoveMs));
    // The velocity is 80% the latest sample and 20% the previous value, which smooths jittery
    // moves.
    m_velocity = m_velocity * 0.2 + (delta / elapsed) * 0.8;
    m_lastPos = pos;
    m_lastMoveMs = now;
    scrollBy(delta);
}

void PdfDocumentItem::release()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_clock.elapsedMs() - m_lastMoveMs <= kFlickReleaseWindowMs && length(m_velocity) >= kMinFlickSpeed)
        startFlick();
}

void PdfDocumentItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    pressAt(event->pos());
    event->accept();
}

void PdfDocumentItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    dragTo(event->pos());
}

void PdfDocumentItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    dragTo(event->pos());
    release();
}

void PdfDocumentItem::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        // Zooming; swallowed when zoom is limited to 1.
        zoomBy(std::pow(1.0015, event->delta()), event->pos());
        return;
    }
    stopMotion();
    // A wheel delta of 120 scrolls back by 120 units.
    const double step = -event->delta();
    // In a row layout the vertical wheel scrolls sideways.
    if (event->orientation() == Qt::Horizontal || m_options.row)
        scrollBy(QPointF(step, 0));
    else
        scrollBy(QPointF(0, step));
}

bool PdfDocumentItem::sceneEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return handleTouch(event);
    default:
        return QGraphicsObject::sceneEvent(event);
    }
}

bool PdfDocumentItem::handleTouch(QEvent *event)
{
    auto *touch = static_cast<QTouchEvent *>(event);
    QList<QPointF> held;
    for (const QEventPoint &point : touch->points()) {
        if (point.state() != QEventPoint::Released)
            held.append(mapFromScene(point.scenePosition()));
    }
    event->accept();
    // Touch points that have all been released count as an end.
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel || held.isEmpty()) {
        m_pinchDistance = 0;
        release();
        return true;
    }
    if (held.size() == 1) {
        m_pinchDistance = 0;
        if (!m_dragging)
            pressAt(held.first());
        else
            dragTo(held.first());
        return true;
    }
    // Two or more fingers pinch about their centre.
    m_dragging = false;
    stopMotion();
    const QPointF centre = (held[0] + held[1]) / 2;
    const double distance = length(held[0] - held[1]);
    // The zoom is the ratio to the last distance, so the first two-finger event only records the
    // distance.
    if (m_pinchDistance > 0 && distance > 0)
        zoomBy(distance / m_pinchDistance, centre);
    m_pinchDistance = distance;
    return true;
}

void PdfDocumentItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boundingRect(), kBackground);
    if (m_layout.pages.isEmpty())
        return;
    const QTransform world = painter->worldTransform();
    // The scale is the world transform's x scale times the device pixel ratio.
    const double deviceScale = std::hypot(world.m11(), world.m12())
                               * (painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    const QRectF box = boundingRect();
    QList<int> visible;
    for (int i = 0; i < m_layout.pages.size(); ++i) {
        const QRectF page(m_layout.pages[i].topLeft() * m_zoom - m_offset, m_layout.pages[i].size() * m_zoom);
        if (!page.intersects(box))
            continue;
        visible.append(i);
        painter->fillRect(page, Qt::white);
        const QSize pixels(std::max(1, int(std::lround(page.width() * deviceScale))),
                           std::max(1, int(std::lround(page.height() * deviceScale))));
        const QImage image = m_renderer->image(i);
        // The image is drawn unscaled only at scale 1 with a matching size; otherwise it is
        // resampled to the page rectangle.
        if (image.size() == pixels && std::abs(deviceScale - 1.0) < 1e-9) {
            // Rendered for exactly this size: drawn pixel for pixel, without resampling.
            painter->drawImage(page.topLeft(), image);
        } else if (!image.isNull()) {
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(page, image);
            painter->restore();
        }
        // Each paint requests every visible page at its current pixel size.
        m_renderer->request(i, pixels);
    }
    // Pages that have left the box are released by the renderer.
    m_renderer->retainOnly(visible);
}

} // namespace orv
