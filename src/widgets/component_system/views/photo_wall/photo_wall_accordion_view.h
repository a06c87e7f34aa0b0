#pragma once

#include "widgets/component_system/views/photo_wall/photo_wall_effect_view.h"
#include "widgets/component_system/views/photo_wall/photo_wall_layout.h"

namespace orv {

// A row of photo panels, one wide and the others narrow (AccordionLayout); a tap widens
// the panel tapped and every 3 s the next one widens, each change over 320 ms.
class PhotoWallAccordionView : public PhotoWallEffectView
{
    Q_OBJECT
public:
    static constexpr int kWidenMs = 320;
    static constexpr double kRadius = 6;

    PhotoWallAccordionView(const ComponentBuildContext &context, std::shared_ptr<const PhotoWallComponent> component,
                           bool interactive);
    ~PhotoWallAccordionView() override;

    int expandedIndex() const { return m_expanded; }
    void tapPanel(int index);
    // The panels' boxes as shown now.
    QList<QRectF> panelRects() const;

protected:
    void cycleStep(int count) override;
    void componentChanged(bool countChanged) override;
    bool frameStep(qint64 now) override;
    void resized() override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void rebuildPanels();
    void expand(int index);
    QList<double> targetWidths() const;
    void placePanels();

    int m_expanded = 0;
    QList<ComponentView *> m_panels;
    QList<double> m_from;
    QList<double> m_widths;
    qint64 m_start = 0;
    bool m_animating = false;
};

} // namespace orv
