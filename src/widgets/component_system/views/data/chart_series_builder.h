#pragma once

#include "models/enums/model_enums.h"

#include <QRectF>

#include <optional>

class QAbstractSeries;
class QAreaSeries;
class QBarSeries;
class QBarSet;
class QChart;
class QLineSeries;
class QPieSeries;
class QValueAxis;

namespace orv {

struct ChartComponent;

// The Qt Charts series of a chart component on a chart: built for its type, and updated
// in place while the type stays, so that the chart animates from the old data.
class ChartSeriesBuilder
{
public:
    explicit ChartSeriesBuilder(QChart &chart);
    ~ChartSeriesBuilder();

    // Builds the series of the component's type or updates the ones there.
    void apply(const ChartComponent &component);
    // Sizes that Qt Charts takes relative to the plot area: bar width and pie radii.
    void fitTo(const QRectF &plotArea);

    std::optional<ChartType> type() const { return m_type; }
    QBarSeries *barSeries() const { return m_bars; }
    QBarSet *barSet() const { return m_barSet; }
    QLineSeries *lineSeries() const { return m_line; }
    QAreaSeries *areaSeries() const { return m_area; }
    QPieSeries *pieSeries() const { return m_pie; }
    QValueAxis *verticalAxis() const { return m_axisY; }
    int count() const { return m_count; }

private:
    void clear();
    void build(const ChartComponent &component);
    void updateBars(const ChartComponent &component);
    void updateLine(const ChartComponent &component);
    void updatePie(const ChartComponent &component);
    QValueAxis *hiddenAxis(Qt::Alignment alignment);

    QChart &m_chart;
    std::optional<ChartType> m_type;
    int m_count = 0;
    QBarSeries *m_bars = nullptr;
    QBarSet *m_barSet = nullptr;
    QLineSeries *m_line = nullptr;
    QLineSeries *m_areaUpper = nullptr;
    QAreaSeries *m_area = nullptr;
    QPieSeries *m_pie = nullptr;
    QValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
};

} // namespace orv
