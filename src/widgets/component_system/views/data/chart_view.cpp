/*
 * Draws a chart component as a graphics item: a title line, a legend, a child QChart whose series
 * come from ChartSeriesBuilder, and a tooltip item for bar values. relayout() is the centre of it:
 * it splits the box into title, legend and chart rectangles, sets the chart's geometry and plot
 * area, and refits the series. The constructor, updateComponent() and resized() all go through
 * relayout(). paint() draws what the QChart does not: the title, the legend, the labels under the
 * bars and a zero line when the bar axis runs negative. updateComponent() accepts only chart
 * components with data and turns on series animation, so the first build appears without
 * animating.
 */
#include "widgets/component_system/views/data/chart_view.h"

#include "core/ui/argb_color.h"
#include "models/components/chart_component.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/data/chart_series_builder.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace orv {

namespace {

// Colours for pie sections after the first, which takes the component's own colour; see
// sectionColor().
constexpr std::array<quint32, 6> kPalette = {0xFF5B8CFF, 0xFFFFB74D, 0xFF66BB6A, 0xFFEF5350, 0xFFAB47BC, 0xFF26C6DA};
constexpr double kTitleGap = 8;
constexpr double kLabelGap = 4;
// Keeps the dots on the first and last points inside the plot.
constexpr double kLineInset = 4;
constexpr QRgb kSoftWhite = 0xB3FFFFFF;

QFont titleFont()
{
    return componentFont({}, 16, QFont::DemiBold);
}

QFont barLabelFont()
{
    return componentFont({}, 10, QFont::Normal);
}

} // namespace

ChartView::ChartView(std::shared_ptr<const ChartComponent> component, bool interactive)
    : m_component(std::move(component)), m_interactive(interactive)
{
    m_chart = new QChart(this);
    // The chart draws no background, margins or legend of its own; this item paints the title and
    // legend itself.
    m_chart->setBackgroundVisible(false);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setMargins(QMargins());
    m_chart->setContentsMargins(0, 0, 0, 0);
    m_chart->setBackgroundRoundness(0);
    m_chart->legend()->hide();
    // Duration and easing are set here, but animation is only switched on in updateComponent().
    m_chart->setAnimationDuration(kAnimationMs);
    m_chart->setAnimationEasingCurve(QEasingCurve::Linear);
    m_series = std::make_unique<ChartSeriesBuilder>(*m_chart);
    m_series->apply(*m_component);

    // A child item stacked above the chart that accepts no mouse buttons, so it never takes a
    // press from the bars beneath it.
    m_tooltip = new QGraphicsRectItem(this);
    m_tooltip->setBrush(QColor(0x30, 0x30, 0x30, 0xE6));
    m_tooltip->setPen(Qt::NoPen);
    m_tooltip->setZValue(10);
    m_tooltip->setAcceptedMouseButtons(Qt::NoButton);
    m_tooltip->hide();
    m_tooltipText = new QGraphicsSimpleTextItem(m_tooltip);
    m_tooltipText->setBrush(Qt::white);
    m_tooltipText->setFont(componentFont({}, 12, QFont::Normal));

    // Qt Charts can move the plot area by itself; refitting on each move keeps the bar width and
    // pie radii fixed in size.
    connect(m_chart, &QChart::plotAreaChanged, this, [this](const QRectF &plot) { m_series->fitTo(plot); });
    rebuildLegend();
    relayout();
    applyInputPolicy();
}

ChartView::~ChartView() = default;

bool ChartView::hasData(const ChartComponent &c)
{
    // Both labels and values must be present; their counts need not match.
    return !c.labels.isEmpty() && !c.values.empty();
}

double ChartView::rangeTop(const std::vector<double> &values)
{
    // Starting at 1 gives a range even when no value is positive: {−3, 0} gives 1, while {2, 7}
    // gives 7.
    double top = 1.0;
    for (double v : values)
        top = std::max(top, v);
    return top;
}

QColor ChartView::sectionColor(quint32 color, int index)
{
    // Example: index 7 takes kPalette[1], because the palette repeats every six sections.
    return argbColor(index == 0 ? color : kPalette[std::size_t(index) % kPalette.size()]);
}

QString ChartView::valueText(double value)
{
    // Rounds to the nearest whole number, with halves going away from zero: 2.5 shows as 3 and
    // −2.5 as −3.
    return QString::number(std::llround(value));
}

bool ChartView::tooltipsEnabled() const
{
    // Tooltips appear only on bar charts, in interactive views that show values.
    return m_interactive && m_component->showValues && m_component->chartType == ChartType::bar;
}

void ChartView::rebuildLegend()
{
    const ChartComponent &c = *m_component;
    QList<ChartLegend::Entry> entries;
    if (c.legendPosition != ChartLegendPosition::none) {
        for (qsizetype i = 0; i < c.labels.size(); ++i) {
            // Pie entries match their slice colours; every other type uses one colour for all
            // entries. With no legend position, the list stays empty and no legend is laid out.
            const QColor color = c.chartType == ChartType::pie ? sectionColor(c.color, int(i)) : argbColor(c.color);
            entries.append({color, c.labels[i]});
        }
    }
    m_legend = ChartLegend(std::move(entries));
}

QRectF ChartView::chartRect() const
{
    return m_chart->geometry();
}

QRectF ChartView::plotRect() const
{
    // plotArea() is in the chart's own coordinates; adding the chart's position gives this item's
    // coordinates.
    return m_chart->plotArea().translated(m_chart->pos());
}

double ChartView::axisTop() const
{
    QValueAxis *axis = m_series->verticalAxis();
    // Answers 0 for pie charts, which have no axes.
    return axis ? axis->max() : 0;
}

void ChartView::relayout()
{
    const ChartComponent &c = *m_component;
    QRectF rest = boxRect();
    m_titleRect = QRectF();
    if (!c.title.isEmpty()) {
        const double h = QFontMetricsF(titleFont()).height();
        m_titleRect = QRectF(rest.left(), rest.top(), rest.width(), h);
        // The title takes its line height plus a gap, but never more than the height that is left.
        rest.setTop(rest.top() + std::min(rest.height(), h + kTitleGap));
    }
    m_legendRect = QRectF();
    if (!m_legend.isEmpty()) {
        switch (c.legendPosition) {
        case ChartLegendPosition::top:
        case ChartLegendPosition::bottom: {
            // A top or bottom legend spans the full width, and its height is capped at what is
            // left.
            const double h = std::min(rest.height(), m_legend.layout(rest.width()));
            const bool top = c.legendPosition == ChartLegendPosition::top;
            m_legendRect = QRectF(rest.left(), top ? rest.top() : rest.bottom() - h, rest.width(), h);
            (top ? rest.setTop(rest.top() + h) : rest.setBottom(rest.bottom() - h));
            break;
        }
        case ChartLegendPosition::left:
        case ChartLegendPosition::right: {
            // A side legend is as wide as its widest entry, but at most 40% of the room (120 of
            // 300), and it is centred vertically. The chart also gives up the entry spacing beside
            // it.
            const double w = std::min(m_legend.widestEntry(), rest.width() * 0.4);
            const double h = std::min(rest.height(), m_legend.layout(w));
            const bool left = c.legendPosition == ChartLegendPosition::left;
            m_legendRect = QRectF(left ? rest.left() : rest.right() - w, rest.center().y() - h / 2, w, h);
            (left ? rest.setLeft(rest.left() + w + ChartLegend::kEntrySpacing)
                  : rest.setRight(rest.right() - w - ChartLegend::kEntrySpacing));
            break;
        }
        case ChartLegendPosition::none: break;
        }
    }
    // The side legend's spacing can drive the remaining width negative, so both sides are clamped
    // to zero before the chart is sized.
    rest.setWidth(std::max(0.0, rest.width()));
    rest.setHeight(std::max(0.0, rest.height()));
    m_chart->setGeometry(rest);
    // The plot area is given in the chart's own coordinates, starting at its origin.
    QRectF plot(QPointF(), rest.size());
    if (c.chartType == ChartType::bar)
        plot.setBottom(std::max(0.0, plot.bottom() - kLabelBand));
    else if (c.chartType != ChartType::pie)
        plot.adjust(kLineInset, kLineInset, -kLineInset, 0);
    m_chart->setPlotArea(plot);
    m_series->fitTo(plot);
    // Hides any tooltip placed for the old geometry.
    showBarTooltip(-1);
    update();
}

QList<QRectF> ChartView::barLabelRects() const
{
    QList<QRectF> rects;
    const ChartComponent &c = *m_component;
    if (c.chartType != ChartType::bar || c.values.empty())
        return rects;
    const QRectF plot = plotRect();
    const double category = plot.width() / double(c.values.size());
    // Only categories with both a value and a label get a box, so paint() can index the labels by
    // box.
    const qsizetype labelled = std::min(c.labels.size(), qsizetype(c.values.size()));
    for (qsizetype i = 0; i < labelled; ++i)
        rects.append(QRectF(plot.left() + category * double(i), plot.bottom() + kLabelGap, category, kLabelBand - kLabelGap));
    return rects;
}

QString ChartView::tooltipText() const
{
    return m_tooltip->isVisible() ? m_tooltipText->text() : QString();
}

void ChartView::showBarTooltip(int index)
{
    const ChartComponent &c = *m_component;
    if (index < 0 || !tooltipsEnabled() || index >= int(c.values.size())) {
        m_tooltipIndex = -1;
        m_tooltip->hide();
        return;
    }
    m_tooltipIndex = index;
    const double value = c.values[std::size_t(index)];
    m_tooltipText->setText(valueText(value));
    const QRectF text = m_tooltipText->boundingRect();
    // Padding of 8 on each side and 4 above and below the text.
    const QSizeF size(text.width() + 16, text.height() + 8);
    m_tooltipText->setPos((size.width() - text.width()) / 2, (size.height() - text.height()) / 2);
    m_tooltip->setRect(QRectF(QPointF(), size));
    // Centred over the bar's top.
    const QRectF plot = plotRect();
    const double category = plot.width() / double(c.values.size());
    // A negative bar uses the zero line as its top.
    const QPointF top = m_chart->mapToPosition(QPointF(index, std::max(0.0, value)), m_series->barSeries());
    const double x = plot.left() + category * (index + 0.5) - size.width() / 2;
    // The chart's position is added because mapToPosition answers in chart coordinates. The
    // tooltip sits 4 above the bar and never above the item's top.
    const double y = std::max(0.0, m_chart->pos().y() + top.y() - size.height() - 4);
    // Clamped so the tooltip stays inside the box horizontally.
    m_tooltip->setPos(std::clamp(x, 0.0, std::max(0.0, boxRect().width() - size.width())), y);
    m_tooltip->show();
}

void ChartView::applyInputPolicy()
{
    // Chart items take presses by default; outside the bars' tooltip they must let them
    // through (in the editor to the canvas).
    const bool tooltips = tooltipsEnabled();
    m_chart->setAcceptedMouseButtons(Qt::NoButton);
    // Without tooltips, the chart takes its children's events itself and, accepting no buttons,
    // passes presses on; with tooltips, the bars receive them.
    m_chart->setHandlesChildEvents(!tooltips);
    if (QBarSeries *bars = m_series->barSeries()) {
        // Old connections are dropped first, so repeated updates do not connect twice, and turning
        // tooltips off removes them.
        disconnect(bars, nullptr, this, nullptr);
        if (tooltips) {
            connect(bars, &QBarSeries::pressed, this, [this](int index, QBarSet *) { showBarTooltip(index); });
            connect(bars, &QBarSeries::hovered, this,
                    [this](bool on, int index, QBarSet *) { showBarTooltip(on ? index : -1); });
        }
    }
}

bool ChartView::updateComponent(const std::shared_ptr<const BaseComponent> &component, const ComponentRenderContext &)
{
    auto chart = std::dynamic_pointer_cast<const ChartComponent>(component);
    // Returns false and changes nothing for a component that is not a chart or has no data.
    if (!chart || !hasData(*chart))
        return false;
    m_component = std::move(chart);
    // From the first change on, the chart animates to the new data.
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    // The series come first, then the legend that relayout() measures, and last the input policy,
    // which looks up the bar series.
    m_series->apply(*m_component);
    rebuildLegend();
    relayout();
    applyInputPolicy();
    return true;
}

void ChartView::resized()
{
    relayout();
}

void ChartView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const ChartComponent &c = *m_component;
    if (!m_titleRect.isEmpty()) {
        const QFont font = titleFont();
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(m_titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetricsF(font).elidedText(c.title, Qt::ElideRight, m_titleRect.width()));
    }
    if (!m_legendRect.isEmpty()) {
        painter->save();
        // Clipped to the legend's box, since relayout() may cap the box below the height the
        // legend's layout needs.
        painter->setClipRect(m_legendRect);
        m_legend.paint(*painter, m_legendRect.topLeft());
        painter->restore();
    }
    if (c.chartType != ChartType::bar)
        return;
    const QFont font = barLabelFont();
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(QColor::fromRgba(kSoftWhite));
    const QList<QRectF> rects = barLabelRects();
    for (qsizetype i = 0; i < rects.size(); ++i)
        painter->drawText(rects[i], Qt::AlignHCenter | Qt::AlignTop,
                          metrics.elidedText(c.labels[i], Qt::ElideRight, rects[i].width()));
    if (QValueAxis *axis = m_series->verticalAxis(); axis && axis->min() < 0) {
        const QRectF plot = plotRect();
        // The zero line lies at the fraction max / (max − min) down the plot. For an axis from −6
        // to 12 and a plot 180 high, it is 120 below the top.
        const double y = plot.top() + plot.height() * axis->max() / (axis->max() - axis->min());
        painter->setPen(QPen(QColor(255, 255, 255, 0x4D), 1));
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
}

} // namespace orv
