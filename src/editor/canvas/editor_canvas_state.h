#pragma once

#include <QObject>
#include <QSizeF>
#include <QTransform>

#include <optional>

namespace orv {

// The canvas's view of the page: a translation and a uniform scale from design units to
// viewport pixels, the lock that stops panning and zooming by gesture and wheel, and the
// sizes of the last fit. Pure arithmetic; the view applies the transform it announces.
class EditorCanvasState : public QObject
{
    Q_OBJECT
public:
    static constexpr double kMinimumScale = 0.1;
    static constexpr double kMaximumScale = 4.0;
    // How far beyond the page, in design units, a gesture pan may show.
    static constexpr double kBoundaryMargin = 1200;
    static constexpr double kZoomInFactor = 1.25;
    static constexpr double kZoomOutFactor = 0.8;

    explicit EditorCanvasState(QObject *parent = nullptr);

    const QTransform &viewTransform() const { return m_transform; }
    double scale() const;
    bool canvasLocked() const { return m_locked; }
    const std::optional<QSizeF> &lastViewportSize() const { return m_lastViewport; }
    const std::optional<QSizeF> &lastDesignSize() const { return m_lastDesign; }

    void setCanvasLocked(bool locked);
    // Replaces the transform (after a view interaction); announces a change.
    void setViewTransform(const QTransform &transform);

    // Fits the design into the viewport unless both sizes are those of the last fit;
    // whether it fitted.
    bool fitCanvas(const QSizeF &viewportSize, const QSizeF &designSize);
    // The fit button: forgets the last viewport, then fits.
    bool refit(const QSizeF &viewportSize, const QSizeF &designSize);
    // Zooms about the viewport centre, the scale kept in 0.1 .. 4.0; whether it changed.
    bool zoomBy(double factor);
    // Zooms about a viewport point (wheel and pinch); whether it changed.
    bool zoomAbout(const QPointF &viewportPoint, double factor);
    // Moves the page by the offset in viewport pixels; whether it moved.
    bool panCanvasBy(const QPointF &offset);
    // A pan by gesture: as panCanvasBy, then held so that no more than the boundary margin
    // beyond the page shows (with the page and its margin smaller than the viewport: kept
    // inside it).
    bool gesturePanBy(const QPointF &offset, const QSizeF &viewportSize, const QSizeF &designSize);

signals:
    void viewTransformChanged(const QTransform &transform);
    void canvasLockedChanged(bool locked);

private:
    QTransform m_transform;
    bool m_locked = false;
    std::optional<QSizeF> m_lastViewport;
    std::optional<QSizeF> m_lastDesign;
};

} // namespace orv
