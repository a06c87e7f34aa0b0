#pragma once

#include "widgets/component_system/component_build_context.h"

#include <QGraphicsObject>
#include <QGraphicsView>
#include <QPointer>
#include <QStringList>

class QLabel;
class QToolButton;
class QVariantAnimation;

namespace orv {

class ComponentView;

// A full-screen pager on black that shows pictures one at a time: a swipe turns the page,
// pinch and wheel zoom the shown picture between 1x and 4x (a zoomed picture moves with
// the finger), a tap on a page or the close button closes it. A counter "i/n" sits at the
// top centre.
class DetailGalleryView : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr double kMinZoom = 1;
    static constexpr double kMaxZoom = 4;

    DetailGalleryView(const ComponentBuildContext &context, QStringList sources, int startIndex,
                      QWidget *parent = nullptr);
    ~DetailGalleryView() override;

    const QStringList &sources() const { return m_sources; }
    int shownIndex() const { return m_index; }
    QString counterText() const;
    QLabel *counter() const { return m_counter; }
    QToolButton *closeButton() const { return m_close; }
    double zoom() const { return m_zoom; }
    ComponentView *picture(int index) const;

    // Turns to the page (clamped); animated unless told otherwise.
    void showPage(int index, bool animated = true);
    // Multiplies the zoom of the shown picture (kept within 1x..4x) about a point of the view.
    void zoomBy(double factor, QPointF anchor);

signals:
    // A tap on a page or the close button.
    void closeRequested();

protected:
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOutPages();
    void applyZoom();
    void placeStrip(double offset);
    QPointF clampedPan(QPointF pan) const;

    ComponentBuildContext m_context;
    QStringList m_sources;
    int m_index = 0;
    QGraphicsScene m_scene;
    QGraphicsObject *m_strip = nullptr;
    QList<ComponentView *> m_pages;
    QLabel *m_counter = nullptr;
    QToolButton *m_close = nullptr;
    QVariantAnimation *m_turn = nullptr;
    double m_stripOffset = 0;
    double m_zoom = 1;
    QPointF m_pan;
    // The pointer's gesture: down, moved beyond a tap.
    bool m_down = false;
    bool m_dragging = false;
    QPointF m_downPos;
    QPointF m_lastPos;
};

// Opens the gallery over the window of the given widget with the sources (trimmed, blank
// ones dropped) from the start index (clamped); nothing without a source. Returns at once
// with the gallery shown (null when nothing opened).
DetailGalleryView *showDetailGallery(const ComponentBuildContext &context, QWidget *window,
                                     const QStringList &sources, int startIndex = 0);

} // namespace orv
