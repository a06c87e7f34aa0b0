/*
 * Keeps one chart component's Qt Charts series on a QChart. apply() rebuilds through clear() and
 * build() only when the chart type changes, or on first use when m_type is empty. Otherwise it
 * hands the component to updateBars, updateLine or updatePie, which edit the existing series so Qt
 * Charts can animate from the old values. Bar and line charts get two hidden value axes that fix
 * the data range; pies get none. The pointers kept here do not own anything: the chart owns what
 * was added to it, and clear() drops it all at once. fitTo() must follow every plot-area change,
 * because bar width and pie sizes are fractions of that area.
 */
#include "widgets/component_system/views/data/chart_series_builder.h"

#include "core/ui/argb_color.h"
#include "models/components/chart_component.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/data/chart_view.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplineSeries>
#include <QValueAxis>

#include <algorithm>

namespace orv {

namespace {

constexpr double kDotRadius = 3;

double opacityOf(const ChartComponent &c)
{
    // Opacity is held between 0.1 and 1, so the data never becomes fully invisible.
    return std::clamp(c.dataOpacity, 0.1, 1.0);
}

// The dot drawn on every point: filled with the colour, outlined in white.
QImage dotMarker(const QColor &fill)
{
    // One pixel of margin around the radius keeps the white outline from being cut: 2 × (3 + 1) =
    // 8 pixels a side.
    const int side = int(2 * (kDotRadius + 1));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(fill);
    p.drawEllipse(QPointF(side / 2.0, side / 2.0), kDotRadius, kDotRadius);
    return image;
}

QList<QPointF> pointsOf(const std::vector<double> &values)
{
    QList<QPointF> points;
    points.reserve(qsizetype(values.size()));
    // Each point's x is its index, 0, 1, 2 and so on, which the horizontal axis ranges below are
    // built around.
    for (std::size_t i = 0; i < values.size(); ++i)
        points.append(QPointF(double(i), values[i]));
    return points;
}

double smallest(const std::vector<double> &values)
{
    // An empty list answers 0, which keeps the bar axis minimum at zero.
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

} // namespace

ChartSeriesBuilder::ChartSeriesBuilder(QChart &chart) : m_chart(chart) {}

ChartSeriesBuilder::~ChartSeriesBuilder() = default;

void ChartSeriesBuilder::clear()
{
    m_chart.removeAllSeries();
    // Axes stay on the chart after its series are gone, so each one is removed, which hands
    // ownership back, and then deleted.
    for (QAbstractAxis *axis : m_chart.axes()) {
        m_chart.removeAxis(axis);
        delete axis;
    }
    // The pointers are reset because their objects are gone. m_type is left for build() to set.
    m_bars = nullptr;
    m_barSet = nullptr;
    m_line = nullptr;
    m_areaUpper = nullptr;
    m_area = nullptr;
    m_pie = nullptr;
    m_axisX = nullptr;
    m_axisY = nullptr;
    m_count = 0;
}

QValueAxis *ChartSeriesBuilder::hiddenAxis(Qt::Alignment alignment)
{
    auto *axis = new QValueAxis;
    // A hidden axis still sets the value range the series are drawn in.
    axis->setVisible(false);
    axis->setGridLineVisible(false);
    m_chart.addAxis(axis, alignment);
    return axis;
}

void ChartSeriesBuilder::build(const ChartComponent &c)
{
    clear();
    m_type = c.chartType;
    switch (c.chartType) {
    case ChartType::bar:
        m_bars = new QBarSeries;
        // One unnamed set holds all values, giving one bar per category.
        m_barSet = new QBarSet(QString());
        m_barSet->setPen(Qt::NoPen);
        m_bars->append(m_barSet);
        m_chart.addSeries(m_bars);
        m_axisX = hiddenAxis(Qt::AlignBottom);
        m_axisY = hiddenAxis(Qt::AlignLeft);
        m_bars->attachAxis(m_axisX);
        m_bars->attachAxis(m_axisY);
        break;
    case ChartType::line:
    case ChartType::curve:
        // Qt Charts fills an area below straight segments, also under a curve.
        m_areaUpper = new QLineSeries;
        m_area = new QAreaSeries(m_areaUpper);
        m_areaUpper->setParent(m_area); // the area does not own its line
        m_area->setPen(Qt::NoPen);
        // Added after the area, the line is drawn over it.
        m_line = c.chartType == ChartType::curve ? new QSplineSeries : new QLineSeries;
        m_line->setPointsVisible(true);
        m_line->setMarkerSize(2 * (kDotRadius + 1));
        m_chart.addSeries(m_area);
        m_chart.addSeries(m_line);
        m_axisX = hiddenAxis(Qt::AlignBottom);
        m_axisY = hiddenAxis(Qt::AlignLeft);
        // Both series share the axes, so the fill lines up under the line.
        for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(m_area), static_cast<QAbstractSeries *>(m_line)}) {
            s->attachAxis(m_axisX);
            s->attachAxis(m_axisY);
        }
        break;
    case ChartType::pie:
        m_pie = new QPieSeries;
        m_chart.addSeries(m_pie);
        break;
    }
}

void ChartSeriesBuilder::apply(const ChartComponent &c)
{
    // On the first call m_type is empty, so the series are built.
    if (m_type != c.chartType)
        build(c);
    switch (c.chartType) {
    case ChartType::bar: updateBars(c); break;
    case ChartType::line:
    case ChartType::curve: updateLine(c); break;
    case ChartType::pie: updatePie(c); break;
    }
    // The value count is kept for fitTo()'s bar width.
    m_count = int(c.values.size());
}

void ChartSeriesBuilder::updateBars(const ChartComponent &c)
{
    const qsizetype n = qsizetype(c.values.size());
    const qsizetype old = m_barSet->count();
    // Existing bars are reused with replace(), then trimmed or extended, so each bar can animate
    // from its old height.
    for (qsizetype i = 0; i < std::min(n, old); ++i)
        m_barSet->replace(i, c.values[std::size_t(i)]);
    if (n < old)
        m_barSet->remove(n, old - n);
    for (qsizetype i = old; i < n; ++i)
        m_barSet->append(c.values[std::size_t(i)]);
    m_barSet->setBrush(withAlpha(argbColor(c.color), opacityOf(c)));
    // One category per value, the bars in their middles.
    m_axisX->setRange(-0.5, double(n) - 0.5);
    // Leaves 20% headroom. rangeTop() never answers below 1, so all-zero data still has a range.
    const double top = 1.2 * ChartView::rangeTop(c.values);
    // Negative bars hang below the zero line, mirrored in scale.
    m_axisY->setRange(std::min(0.0, 1.2 * smallest(c.values)), top);
}

void ChartSeriesBuilder::updateLine(const ChartComponent &c)
{
    const QList<QPointF> points = pointsOf(c.values);
    const double opacity = opacityOf(c);
    const QColor color = argbColor(c.color);
    m_line->replace(points);
    m_areaUpper->replace(points);
    m_line->setPen(QPen(withAlpha(color, opacity), 2));
    m_line->setLightMarker(dotMarker(withAlpha(color, opacity)));
    m_area->setBrush(withAlpha(color, opacity * 0.2));
    // Example: 5 points make the axis span 0 to 4, putting the first and last points on the plot's
    // edges.
    const double last = std::max(1.0, double(points.size()) - 1);
    // A single point sits in the middle instead of on an empty range.
    if (points.size() <= 1)
        m_axisX->setRange(-0.5, 0.5);
    else
        m_axisX->setRange(0, last);
    // The line chart's axis always starts at zero.
    m_axisY->setRange(0, 1.2 * ChartView::rangeTop(c.values));
}

void ChartSeriesBuilder::updatePie(const ChartComponent &c)
{
    const qsizetype n = qsizetype(c.values.size());
    // Surplus slices are removed from the end, so the remaining ones keep their places and
    // colours.
    while (m_pie->count() > n)
        m_pie->remove(m_pie->slices().last());
    // New slices are set up before they join the series, which then lays out once.
    QList<QPieSlice *> slices = m_pie->slices();
    const qsizetype existing = slices.size();
    while (slices.size() < n)
        slices.append(new QPieSlice);
    const double opacity = opacityOf(c);
    const QFont font = componentFont({}, 11, QFont::Normal);
    // Every slice, old or new, is restyled, because colour, opacity and showValues may all have
    // changed.
    for (qsizetype i = 0; i < n; ++i) {
        QPieSlice *slice = slices[i];
        const double value = c.values[std::size_t(i)];
        // Zero and negative values take no angle.
        slice->setValue(std::max(0.0, value));
        slice->setPen(Qt::NoPen);
        slice->setBrush(withAlpha(ChartView::sectionColor(c.color, int(i)), opacity));
        slice->setLabel(c.showValues ? ChartView::valueText(value) : QString());
        slice->setLabelVisible(c.showValues);
        slice->setLabelColor(Qt::white);
        slice->setLabelFont(font);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
    }
    if (n > existing)
        m_pie->append(slices.mid(existing));
}

void ChartSeriesBuilder::fitTo(const QRectF &plotArea)
{
    // m_count > 0 keeps the division below from dividing by zero.
    if (m_bars && m_count > 0 && plotArea.width() > 0) {
        const double category = plotArea.width() / m_count;
        // setBarWidth takes a fraction of a category, so the fixed ChartView::kBarWidth is divided
        // by the category's width and capped at a full category.
        m_bars->setBarWidth(std::min(1.0, ChartView::kBarWidth / category));
    }
    if (m_pie) {
        // The pie fits the shorter side. Its sizes are fractions of that side, so the fixed radii
        // become diameters over it, and the hole never exceeds the pie.
        const double side = std::min(plotArea.width(), plotArea.height());
        if (side > 0) {
            m_pie->setPieSize(std::min(1.0, 2 * ChartView::kPieRadius / side));
            m_pie->setHoleSize(std::min(m_pie->pieSize(), 2 * ChartView::kPieHole / side));
        }
    }
}

} // namespace orv
