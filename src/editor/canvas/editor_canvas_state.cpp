#include "editor/canvas/editor_canvas_state.h"

#include "core/utils/screen_adapter.h"

#include <algorithm>

namespace orv {

namespace {

// The translation `current + delta` on one axis, held such that the boundary [low, high]
// (scaled, relative to the page origin) covers the viewport's [0, length], or lies inside
// it when it is the smaller. A translation already beyond that (after a wheel pan) may
// come back but not go further.
double clampAxis(double current, double delta, double low, double high, double length)
{
    const double first = length - high; // the boundary's far end on the viewport's far edge
    const double second = -low;          // the boundary's near end on the viewport's near edge
    const double lowest = std::min({first, second, current});
    const double highest = std::max({first, second, current});
    return std::clamp(current + delta, lowest, highest);
}

} // namespace

EditorCanvasState::EditorCanvasState(QObject *parent) : QObject(parent) {}

double EditorCanvasState::scale() const
{
    return ScreenAdapter::transformScale(m_transform);
}

void EditorCanvasState::setCanvasLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit canvasLockedChanged(locked);
}

void EditorCanvasState::setViewTransform(const QTransform &transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    emit viewTransformChanged(m_transform);
}

bool EditorCanvasState::fitCanvas(const QSizeF &viewportSize, const QSizeF &designSize)
{
    if (m_lastViewport == viewportSize && m_lastDesign == designSize)
        return false;
    m_lastViewport = viewportSize;
    m_lastDesign = designSize;
    setViewTransform(ScreenAdapter::initialCanvasTransform(designSize, viewportSize));
    return true;
}

bool EditorCanvasState::refit(const QSizeF &viewportSize, const QSizeF &designSize)
{
    m_lastViewport.reset();
    return fitCanvas(viewportSize, designSize);
}

bool EditorCanvasState::zoomBy(double factor)
{
    if (!m_lastViewport || m_lastViewport->width() <= 0 || m_lastViewport->height() <= 0)
        return false;
    return zoomAbout(QPointF(m_lastViewport->width() / 2, m_lastViewport->height() / 2), factor);
}

bool EditorCanvasState::zoomAbout(const QPointF &point, double factor)
{
    const double current = scale();
    const double target = std::clamp(factor * current, kMinimumScale, kMaximumScale);
    if (!(target != current) || !m_transform.isInvertible())
        return false;
    // The page point under `point` stays there.
    const QPointF anchor = m_transform.inverted().map(point);
    setViewTransform(QTransform::fromTranslate(point.x() - anchor.x() * target, point.y() - anchor.y() * target)
                         .scale(target, target));
    return true;
}

bool EditorCanvasState::panCanvasBy(const QPointF &offset)
{
    if (offset.isNull())
        return false;
    QTransform moved = m_transform;
    moved.setMatrix(moved.m11(), moved.m12(), moved.m13(), moved.m21(), moved.m22(), moved.m23(),
                    moved.dx() + offset.x(), moved.dy() + offset.y(), moved.m33());
    setViewTransform(moved);
    return true;
}

bool EditorCanvasState::gesturePanBy(const QPointF &offset, const QSizeF &viewport, const QSizeF &design)
{
    const double s = scale();
    const double dx = clampAxis(m_transform.dx(), offset.x(), -kBoundaryMargin * s,
                                (design.width() + kBoundaryMargin) * s, viewport.width());
    const double dy = clampAxis(m_transform.dy(), offset.y(), -kBoundaryMargin * s,
                                (design.height() + kBoundaryMargin) * s, viewport.height());
    return panCanvasBy(QPointF(dx - m_transform.dx(), dy - m_transform.dy()));
}

} // namespace orv
