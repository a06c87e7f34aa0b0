#pragma once

#include "widgets/component_system/component_view.h"
#include "widgets/component_system/views/data/chart_legend.h"

#include <memory>

class QChart;
class QGraphicsSimpleTextItem;
class QGraphicsRectItem;

namespace orv {

class ChartSeriesBuilder;
struct ChartComponent;

// One data series of a chart component as a bar, line, curve or pie chart drawn by Qt
// Charts, with the title above and the legend on one side. The QChart is a child item
// and stays across component updates, so new data animates (150 ms, linear) from the old.
// Bar labels, the legend and the tooltip are the view's own.
class ChartView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kLabelBand = 22;
    static constexpr double kBarWidth = 22;
    static constexpr double kPieRadius = 42;
    static constexpr double kPieHole = 26;
    static constexpr int kAnimationMs = 150;

    // interactive: presentation, where a bar may be touched for its value.
    ChartView(std::shared_ptr<const ChartComponent> component, bool interactive);
    ~ChartView() override;

    // Whether the component has something to draw (labels and values).
    static bool hasData(const ChartComponent &component);
    // The largest of 1 and all values; bar and line ranges end at 1.2 times it.
    static double rangeTop(const std::vector<double> &values);
    // The colour of pie section (and legend entry) i: the series colour first, then the
    // palette from its second entry on.
    static QColor sectionColor(quint32 color, int index);
    // The value as a whole number, halves away from zero.
    static QString valueText(double value);

    const ChartComponent &component() const { return *m_component; }
    QChart *chart() const { return m_chart; }
    const ChartLegend &legend() const { return m_legend; }
    QRectF titleRect() const { return m_titleRect; }
    QRectF legendRect() const { return m_legendRect; }
    // The chart's box in the view.
    QRectF chartRect() const;
    // The plot area in the view's coordinates.
    QRectF plotRect() const;
    // The label boxes under the bars, one per bar that has a label.
    QList<QRectF> barLabelRects() const;
    // The upper end of the vertical range (bar and line charts).
    double axisTop() const;

    // The value tooltip of a touched bar; empty when none is shown.
    QString tooltipText() const;
    // Shows (or hides, for a negative index) the tooltip of bar i.
    void showBarTooltip(int index);

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    void rebuildLegend();
    void relayout();
    // Lets no chart item take a press unless the bars offer their tooltip.
    void applyInputPolicy();
    bool tooltipsEnabled() const;

    std::shared_ptr<const ChartComponent> m_component;
    bool m_interactive;
    QChart *m_chart = nullptr;
    std::unique_ptr<ChartSeriesBuilder> m_series;
    ChartLegend m_legend;
    QRectF m_titleRect;
    QRectF m_legendRect;
    QGraphicsRectItem *m_tooltip = nullptr;
    QGraphicsSimpleTextItem *m_tooltipText = nullptr;
    int m_tooltipIndex = -1;
};

} // namespace orv
