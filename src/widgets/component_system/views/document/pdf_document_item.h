#pragma once

#include "widgets/component_system/views/document/pdf_page_layout.h"
#include "widgets/component_system/views/document/pdf_page_renderer.h"

#include <QGraphicsObject>

#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// A PDF document shown in a box: the pages on grey with a margin of 8 between and around
// them, in one column (scrolled up and down) or one row (scrolled sideways). At zoom 1 the
// widest page fills the box's width (column) or the tallest its height (row). Drag, flick
// and the wheel scroll; a pinch and Ctrl+wheel zoom within 1..maximum about the point
// under them. Only visible pages are rendered, off the UI thread. The shown page is the
// one at the centre of the box.
class PdfDocumentItem : public QGraphicsObject
{
    Q_OBJECT
public:
    struct Options
    {
        bool row = false;
        double maxZoom = 8;
        int startPage = 1; // 1-based; clamped to the document
    };

    static constexpr double kMargin = PdfPageLayout::kMargin;
    static constexpr int kMotionStepMs = 16;
    static constexpr int kGoToPageMs = 250;

    PdfDocumentItem(const QString &path, Options options, ClockSource &clock, QGraphicsItem *parent = nullptr);
    ~PdfDocumentItem() override;

    void setSize(const QSizeF &size);
    QSizeF size() const { return m_size; }

    PdfPageRenderer &renderer() { return *m_renderer; }
    bool isReady() const { return m_renderer->isReady(); }
    bool hasFailed() const { return m_renderer->status() == PdfPageRenderer::Status::failed; }
    int pageCount() const { return m_renderer->pageCount(); }
    // The 1-based page at the centre of the box (1 before the document is ready).
    int currentPage() const { return m_currentPage; }
    double zoom() const { return m_zoom; }
    // The top-left of the box in zoomed layout units.
    QPointF offset() const { return m_offset; }
    // The layout at zoom 1 (box units).
    const PdfPageLayout &layout() const { return m_layout; }

    // Moves to the 1-based page (clamped), animated over kGoToPageMs unless told not to.
    void goToPage(int page, bool animated = true);
    // Scrolls by a distance in box units (positive moves the content up / left).
    void scrollBy(const QPointF &delta);
    // Zooms by a factor about a point of the box; a zoom limited to 1 does nothing.
    void zoomBy(double factor, const QPointF &anchor);

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void statusChanged();
    void currentPageChanged(int page);

protected:
    bool sceneEvent(QEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void relayout();
    void setOffset(const QPointF &offset);
    QPointF clampedOffset(const QPointF &offset) const;
    QPointF pageOffset(int index) const;
    void updateCurrentPage();
    void stopMotion();
    void startFlick();
    void stepMotion();
    void pressAt(const QPointF &pos);
    void dragTo(const QPointF &pos);
    void release();
    bool handleTouch(QEvent *event);

    std::unique_ptr<PdfPageRenderer> m_renderer;
    Options m_options;
    ClockSource &m_clock;
    std::unique_ptr<ClockTimer> m_motionTimer;
    QSizeF m_size;
    PdfPageLayout m_layout;
    double m_zoom = 1;
    QPointF m_offset;
    int m_currentPage = 1;
    bool m_startApplied = false;

    // Motion: a go-to-page glide (from, to, start time) or a flick (velocity, px/ms).
    enum class Motion { none, glide, flick };
    Motion m_motion = Motion::none;
    QPointF m_glideFrom;
    QPointF m_glideTo;
    qint64 m_motionStart = 0;
    qint64 m_lastStep = 0;
    QPointF m_velocity;

    // Dragging (mouse or one finger) and pinching (two fingers).
    bool m_dragging = false;
    QPointF m_lastPos;
    qint64 m_lastMoveMs = 0;
    double m_pinchDistance = 0;
};

} // namespace orv
