#pragma once

#include "editor/canvas/scale_tracker.h"

#include <QGraphicsView>

#include <functional>

namespace orv {

class EditorCanvasState;

// The zoomable, pannable view of the canvas's page. It shows the page through the canvas
// state's transform (no scroll bars, no anchor of its own) and handles what no item took:
// a drag on the bare page or margin pans within the boundary, a pinch there zooms about
// its focal point, the wheel pans (Ctrl+wheel zooms about the pointer); all of that stops
// while the canvas is locked. A tap on the bare page calls `onBackgroundTap`.
class EditorCanvasView : public QGraphicsView
{
    Q_OBJECT
public:
    // The zoom of one wheel notch with Ctrl held.
    static constexpr double kWheelZoomPerNotch = 1.1;
    // The pan of one wheel notch, in pixels.
    static constexpr double kWheelPanPerNotch = 50;

    EditorCanvasView(EditorCanvasState &state, QWidget *parent = nullptr);

    // The design size whose page the boundary surrounds.
    void setDesignSize(const QSizeF &size) { m_designSize = size; }
    // Called after every interaction that changed the transform (wheel, pan, pinch).
    std::function<void()> onInteraction;
    std::function<void()> onBackgroundTap;

    // Applies the state's transform to the view.
    void applyTransform();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void backgroundPress(const QList<QPointF> &viewportPoints);
    void backgroundStep(const QList<QPointF> &viewportPoints);
    void backgroundRelease();

    EditorCanvasState &m_state;
    QSizeF m_designSize{1920, 1080};
    ScaleTracker m_tracker;
    bool m_panning = false;
    bool m_touchOwned = false;
    bool m_moved = false;
    QPointF m_pressPoint;
};

} // namespace orv
