#pragma once

#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <memory>

namespace orv {

class ScrollViewport;
class TimelineCard;
class TimelineViewState;
struct TimelineComponent;

// Dated cards threaded on a line, vertical or horizontal, a fixed number of entries per
// visible length. The list may step on by itself (editor too); in presentation a visitor
// drags it and taps a card to highlight it.
class TimelineView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kPadding = 18;

    TimelineView(const ComponentBuildContext &context, std::shared_ptr<const TimelineComponent> timeline,
                 bool interactive);
    ~TimelineView() override;

    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    // dateFontSize × 8 within 140..260.
    static double dateWidth(double dateFontSize);

    TimelineViewState &state() const { return *m_state; }
    ScrollViewport *scroll() const { return m_scroll; }
    // The item views in entry order (VerticalTimelineItem or HorizontalTimelineItem).
    const QList<ComponentView *> &items() const { return m_items; }
    TimelineCard *card(int index) const;
    // The length of one entry along the axis.
    double extent() const;
    // The fixed line behind the list.
    QRectF lineRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    void rebuildItems();
    void layoutItems();
    void tapAt(QPointF contentPos);

    ComponentBuildContext m_context;
    std::shared_ptr<const TimelineComponent> m_timeline;
    bool m_interactive;
    std::unique_ptr<TimelineViewState> m_state;
    ScrollViewport *m_scroll = nullptr;
    QList<ComponentView *> m_items;
};

} // namespace orv
