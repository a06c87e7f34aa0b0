/*
 * Shows the page through EditorCanvasState's transform and turns input that no scene item accepted
 * into panning, zooming and taps. The state announces each new transform with
 * viewTransformChanged, and applyTransform copies it into the view. A left-button press or a touch
 * begin that no item took starts a gesture in ScaleTracker through backgroundPress. Moves and
 * touch updates go to backgroundStep, which zooms and pans through the state, and the release goes
 * to backgroundRelease, which may report a tap. m_touchOwned marks a gesture driven by touch, so
 * the mouse handlers leave it alone.
 */
#include "editor/canvas/editor_canvas_view.h"

#include "editor/canvas/editor_canvas_state.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace orv {

EditorCanvasView::EditorCanvasView(EditorCanvasState &state, QWidget *parent)
    : QGraphicsView(parent), m_state(state)
{
    // With no scroll bars and no anchors (the next lines), QGraphicsView never shifts the view by
    // itself on a resize or a transform change, so the state's transform alone places the page.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTransformationAnchor(NoAnchor);
    setResizeAnchor(NoAnchor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameShape(QFrame::NoFrame);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setViewportUpdateMode(SmartViewportUpdate);
    // Without this attribute the viewport gets no TouchBegin and viewportEvent never sees several
    // touch points, so there could be no pinch.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    connect(&m_state, &EditorCanvasState::viewTransformChanged, this, [this] { applyTransform(); });
}

void EditorCanvasView::applyTransform()
{
    // The view's scene rect is exactly what the viewport shows, so the transform alone
    // places the page, to the fraction of a pixel.
    const QTransform &transform = m_state.viewTransform();
    // Inverting the transform on the viewport rect gives the scene area on screen. For example,
    // scale 0.5 and translation (100, 50) on an 800×600 viewport give the scene rect (-200, -100,
    // 1600, 1200).
    const QRectF visible = transform.inverted().mapRect(QRectF(viewport()->rect()));
    setTransform(transform);
    setSceneRect(visible);
}

void EditorCanvasView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The transform stays the same, but the viewport now shows a different scene area, so the
    // scene rect must be worked out again.
    applyTransform();
}

void EditorCanvasView::wheelEvent(QWheelEvent *event)
{
    // The event is accepted even when the canvas is locked, so the wheel does not pass on to the
    // parent widget.
    event->accept();
    if (m_state.canvasLocked())
        return;
    bool changed = false;
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        // angleDelta counts 120 per standard notch and may be fractional on fine wheels. For
        // example, 240 zooms by 1.1² = 1.21, and -120 zooms by about 0.909.
        const double notches = event->angleDelta().y() / 120.0;
        changed = m_state.zoomAbout(event->position(), std::pow(kWheelZoomPerNotch, notches));
    } else {
        // Trackpads report pixelDelta, which is used as it is. A plain wheel gives only
        // angleDelta, so 120 becomes 50 pixels. This pan is not held to the boundary the way
        // gesture pans are.
        const QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                            : QPointF(event->angleDelta()) * (kWheelPanPerNotch / 120.0);
        changed = m_state.panCanvasBy(delta);
    }
    if (changed && onInteraction)
        onInteraction();
}

void EditorCanvasView::backgroundPress(const QList<QPointF> &points)
{
    m_panning = true;
    m_moved = false;
    m_tracker.begin(points);
    m_pressPoint = m_tracker.focalPoint();
}

void EditorCanvasView::backgroundStep(const QList<QPointF> &points)
{
    if (!m_panning)
        return;
    const double before = m_tracker.scale();
    const ScaleTracker::Step step = m_tracker.update(points);
    // This check runs before the lock test, so even a locked canvas can tell a drag or pinch from
    // a tap when the gesture is released.
    if ((m_tracker.focalPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()
        || step.scale != 1)
        m_moved = true;
    if (m_state.canvasLocked())
        return;
    bool changed = false;
    // The tracker's scale counts from the start of the gesture, so each step zooms by the ratio to
    // the previous scale. For example, 1.2 followed by 1.5 gives a factor of 1.25.
    if (step.scale != before && before > 0)
        changed |= m_state.zoomAbout(m_tracker.focalPoint(), step.scale / before);
    if (!step.focalDelta.isNull())
        changed |= m_state.gesturePanBy(step.focalDelta, QSizeF(viewport()->size()), m_designSize);
    if (changed && onInteraction)
        onInteraction();
}

void EditorCanvasView::backgroundRelease()
{
    if (!m_panning)
        return;
    m_panning = false;
    m_tracker.end();
    // A tap counts only if its press point falls inside the design rect in scene coordinates, so a
    // tap in the margin around the page calls nothing.
    const QPointF scenePoint = mapToScene(m_pressPoint.toPoint());
    if (!m_moved && QRectF(QPointF(), m_designSize).contains(scenePoint) && onBackgroundTap)
        onBackgroundTap();
}

void EditorCanvasView::mousePressEvent(QMouseEvent *event)
{
    // Scene items get the press first. Only a left press that none of them accepted becomes a
    // background gesture.
    QGraphicsView::mousePressEvent(event);
    if (event->isAccepted() || event->button() != Qt::LeftButton)
        return;
    // Nothing on the page took it: the bare page or the margin.
    event->accept();
    backgroundPress({event->position()});
}

void EditorCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    // While touch owns the gesture, mouse events go to the base class, so only the touch path
    // steps the gesture.
    if (m_panning && !m_touchOwned) {
        backgroundStep({event->position()});
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void EditorCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_panning && !m_touchOwned) {
        // The pan ends only when no button is still held.
        if (event->buttons() == Qt::NoButton)
            backgroundRelease();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}

bool EditorCanvasView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin: {
        // The base class runs first, so a component under the finger can claim the touch.
        QGraphicsView::viewportEvent(event);
        if (event->isAccepted())
            return true; // a component took it
        auto *touch = static_cast<QTouchEvent *>(event);
        m_touchOwned = true;
        QList<QPointF> points;
        for (const QEventPoint &point : touch->points())
            points.append(point.position());
        backgroundPress(points);
        event->accept();
        return true;
    }
    case QEvent::TouchUpdate:
        if (!m_touchOwned)
            break;
        {
            QList<QPointF> points;
            for (const QEventPoint &point : static_cast<QTouchEvent *>(event)->points()) {
                // Lifted fingers are left out. The point count then changes, and ScaleTracker
                // starts its measure again instead of jumping.
                if (point.state() != QEventPoint::Released)
                    points.append(point.position());
            }
            backgroundStep(points);
        }
        event->accept();
        return true;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (!m_touchOwned)
            break;
        m_touchOwned = false;
        if (event->type() == QEvent::TouchCancel)
            m_moved = true; // a cancelled touch is no tap
        backgroundRelease();
        event->accept();
        return true;
    default:
        break;
    }
    // Everything else ends up here, including the touch updates of a gesture that a component
    // took.
    return QGraphicsView::viewportEvent(event);
}

} // namespace orv
