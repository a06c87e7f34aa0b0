#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"

#include <QGraphicsObject>
#include <QGraphicsView>

#include <memory>

class QVariantAnimation;

namespace orv {

struct ImageTextDetailComponent;
class ComponentView;
class DetailBlockView;

// The scrolling body of a detail popup: the cover at 16:9 (when there is one) and a view per
// block, stretched to the width and 12 pixels apart. Blocks are built as they come near the
// viewport, so long articles open at once. A drag scrolls it (tapping stays with the block
// under the finger unless the finger moves) with a bounce beyond either end; the wheel
// scrolls too. Every press and release is reported, for the auto-scroll.
class DetailArticleView : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr double kPadding = 16;
    static constexpr double kGap = 12;

    DetailArticleView(const ComponentBuildContext &context, std::shared_ptr<const ImageTextDetailComponent> component,
                      ComponentActionCallback onAction, QWidget *parent = nullptr);
    ~DetailArticleView() override;

    // The scroll position: 0 at the top, up to maxExtent() (beyond while bouncing).
    double offset() const { return m_offset; }
    // Moves the content at once, without animation.
    void jumpTo(double offset);
    // How far the content can scroll; 0 when it fits.
    double maxExtent() const;
    // Whether the list has been laid out in a viewport yet.
    bool hasPosition() const { return m_laidOut; }

    ComponentView *cover() const { return m_cover; }
    int blockCount() const;
    int builtCount() const { return int(m_blocks.size()); }
    DetailBlockView *block(int index);
    // The block's top in the content (builds up to it).
    double blockTop(int index);

signals:
    void pointerDown();
    void pointerUp();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void layOut();
    void buildUntil(double bottom);
    void buildNext();
    void settle();
    double contentWidth() const;

    ComponentBuildContext m_context;
    std::shared_ptr<const ImageTextDetailComponent> m_component;
    ComponentActionCallback m_onAction;
    QGraphicsScene m_scene;
    QGraphicsObject *m_column = nullptr;
    ComponentView *m_cover = nullptr;
    std::vector<DetailBlockView *> m_blocks;
    double m_builtBottom = kPadding; // bottom of the last built item plus its gap
    double m_offset = 0;
    bool m_laidOut = false;
    QVariantAnimation *m_bounce = nullptr;
    bool m_down = false;
    bool m_dragging = false;
    QPointF m_downPos;
    double m_lastY = 0;
};

} // namespace orv
