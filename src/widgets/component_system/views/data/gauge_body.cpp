/*
 * Paints a gauge card with QPainter from a component and a separately supplied shown value: a
 * rounded background with a border, an optional elided title, then a body that the component's
 * style selects. The circular styles hand the dial to a GaugePainter built from the component and
 * add the value and unit in the middle. The linear style stacks a value row, a LinearGaugePainter
 * bar and an optional min/max row. The digital style centres value, unit, a thin bar and min/max
 * as one block. Every number shown goes through format, and the progress colour always comes from
 * resolveColor.
 */
#include "widgets/component_system/views/data/gauge_body.h"

#include "core/ui/argb_color.h"
#include "models/components/gauge_component.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/data/gauge_painter.h"
#include "widgets/component_system/views/data/linear_gauge_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double kTitleGap = 6;
constexpr double kMinMaxGap = 6;
// Heights of the progress bar in the linear and digital bodies; the digital bar's corner radius of
// 4 is half of its 8 pixels, so its ends are fully rounded.
constexpr double kLinearBarHeight = 18;
constexpr double kDigitalBarHeight = 8;

QColor withAlpha(Argb argb, double alpha)
{
    return orv::withAlpha(argbColor(argb), alpha);
}

// The height of one line of the font at line height 1.0.
double lineHeight(const QFont &font)
{
    // The pixel size stands in for the line height, so the value lines are stacked by the
    // requested size, while the unit, title and min/max lines use QFontMetricsF heights.
    return font.pixelSize();
}

} // namespace

GaugeBody::GaugeBody(const GaugeComponent &component, double shownValue)
    : m_component(component), m_shown(shownValue)
{
}

QString GaugeBody::format(double value, int decimals)
{
    // Decimals are clamped to 0..3, so 5 asks for three digits and -1 for none.
    const int digits = std::clamp(decimals, 0, 3);
    // Exact halves round away from zero (printf would round them to even).
    const double scale = std::pow(10.0, digits);
    // When the scaled value lies exactly halfway it is rounded here first, so the fixed formatting
    // sees no tie: 2.5 with 0 digits becomes 3, -2.5 becomes -3, and 1.25 with 1 digit becomes
    // 1.3.
    const double scaled = value * scale;
    if (std::abs(scaled - std::trunc(scaled)) == 0.5)
        value = std::round(scaled) / scale;
    // The 'f' format always writes exactly `digits` decimals; -0.004 at 2 digits gives "-0.00",
    // which the next step turns into "0.00".
    QString text = QString::number(value, 'f', digits);
    // A small negative value rounded to zero reads as zero, not "-0".
    if (text.startsWith(QLatin1Char('-')) && text.mid(1) == QString::number(0.0, 'f', digits))
        text.remove(0, 1);
    return text;
}

Argb GaugeBody::resolveColor(const GaugeComponent &c)
{
    // Without threshold colours the progress colour is used whatever the value.
    if (!c.useThresholdColors)
        return c.progressColor;
    // Danger is tested before warning, so a value at or above both limits takes the danger colour
    // even when warningValue is above dangerValue; both tests read the component's value, not the
    // shown one.
    if (c.value >= c.dangerValue)
        return c.dangerColor;
    if (c.value >= c.warningValue)
        return c.warningColor;
    return c.progressColor;
}

double GaugeBody::fraction() const
{
    const GaugeComponent &c = m_component;
    // The negated test also sends equal limits, reversed limits and NaN limits to the midpoint.
    if (!(c.minValue < c.maxValue))
        return 0.5;
    // Example: min 0, max 200 and shown 50 give 0.25; shown 250 or -10 is clamped to 1 or 0.
    return std::clamp((m_shown - c.minValue) / (c.maxValue - c.minValue), 0.0, 1.0);
}

QString GaugeBody::formatted(double value) const
{
    // decimals is converted to int here and clamped to 0..3 inside format.
    return format(value, int(m_component.decimals));
}

QString GaugeBody::valueText() const
{
    return formatted(m_shown);
}

GaugePainter GaugeBody::circularPainter() const
{
    const GaugeComponent &c = m_component;
    // forStyle supplies the angles, factors and needle of the style; the lines below fill in the
    // component's colours, flags and end texts.
    GaugePainter p = GaugePainter::forStyle(c.style);
    p.fraction = fraction();
    p.trackColor = argbColor(c.trackColor);
    p.progressColor = argbColor(resolveColor(c));
    p.textColor = argbColor(c.textColor);
    p.ticks = c.showTicks;
    p.labels = c.showMinMax;
    // The end labels use the same formatting as the centre value.
    p.minText = formatted(c.minValue);
    p.maxText = formatted(c.maxValue);
    return p;
}

LinearGaugePainter GaugeBody::linearPainter() const
{
    const GaugeComponent &c = m_component;
    // The braces follow LinearGaugePainter's field order: fraction, track colour, progress colour,
    // tick colour (the text colour at 35% alpha) and the tick flag.
    return {fraction(), argbColor(c.trackColor), argbColor(resolveColor(c)), withAlpha(c.textColor, 0.35),
            c.showTicks};
}

QRectF GaugeBody::bodyRect(const QRectF &box) const
{
    // bodyRect must use the same padding, font and gap as the title drawn in paint, or the body
    // would overlap the title or leave a gap under it.
    QRectF content = box.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (!m_component.title.isEmpty()) {
        // Without a title the body starts right under the top padding.
        const QFontMetricsF metrics(componentFont({}, 15, QFont::DemiBold));
        content.setTop(content.top() + metrics.height() + kTitleGap);
    }
    return content;
}

void GaugeBody::paint(QPainter &painter, const QRectF &box) const
{
    const GaugeComponent &c = m_component;
    // save and restore around the whole card keep the caller's pen, brush, font and render hints
    // intact.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(argbColor(0x1FFFFFFF), 1));
    painter.setBrush(argbColor(c.backgroundColor));
    // The border is inset by half a pixel so the 1-pixel stroke lies fully inside the box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);

    const QRectF content = box.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (!c.title.isEmpty()) {
        const QFont font = componentFont({}, 15, QFont::DemiBold);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(withAlpha(c.textColor, 0.85));
        const QRectF line(content.left(), content.top(), content.width(), metrics.height());
        // A long title is cut with an ellipsis to the content width rather than wrapped.
        painter.drawText(line, Qt::AlignCenter, metrics.elidedText(c.title, Qt::ElideRight, line.width()));
    }
    const QRectF body = bodyRect(box);
    // A box too small for the padding and title leaves an empty body, and then no body is drawn.
    if (body.width() > 0 && body.height() > 0)
        buildBody(painter, body);
    painter.restore();
}

void GaugeBody::buildBody(QPainter &painter, const QRectF &body) const
{
    switch (m_component.style) {
    case GaugeStyle::linear: buildLinear(painter, body); break;
    case GaugeStyle::digital: buildDigital(painter, body); break;
    // Every style other than linear and digital goes to the circular dial, whose shape
    // GaugePainter::forStyle picks.
    default: buildCircular(painter, body); break;
    }
}

void GaugeBody::buildCircular(QPainter &painter, const QRectF &body) const
{
    circularPainter().paint(painter, body);
    centerValue(painter, body);
}

void GaugeBody::centerValue(QPainter &painter, const QRectF &body) const
{
    const GaugeComponent &c = m_component;
    const QFont valueFont = componentFont({}, 30, QFont::Bold);
    const QFont unitFont = componentFont({}, 13, QFont::Normal);
    const double valueHeight = lineHeight(valueFont);
    // The unit line adds a 4-pixel gap to its font height, and value and unit are centred
    // together: top = centre - (value height + unit height) / 2.
    const double unitHeight = c.unit.isEmpty() ? 0 : 4 + QFontMetricsF(unitFont).height();
    const double top = body.center().y() - (valueHeight + unitHeight) / 2;
    painter.setFont(valueFont);
    painter.setPen(argbColor(c.textColor));
    // TextDontClip lets a wide value spill past the body width instead of being cut.
    painter.drawText(QRectF(body.left(), top, body.width(), valueHeight), Qt::AlignCenter | Qt::TextDontClip,
                     valueText());
    if (!c.unit.isEmpty()) {
        painter.setFont(unitFont);
        painter.setPen(withAlpha(c.textColor, 0.6));
        // The unit box starts 4 pixels below the value line and drops that gap from its height.
        painter.drawText(QRectF(body.left(), top + valueHeight + 4, body.width(), unitHeight - 4), Qt::AlignCenter,
                         c.unit);
    }
}

void GaugeBody::minMaxRow(QPainter &painter, const QRectF &row) const
{
    painter.setFont(componentFont({}, 11, QFont::Normal));
    painter.setPen(withAlpha(m_component.textColor, 0.6));
    // Both ends are drawn into the same row, one aligned left and one right, so on a narrow row
    // they can overlap.
    painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, formatted(m_component.minValue));
    painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, formatted(m_component.maxValue));
}

void GaugeBody::buildLinear(QPainter &painter, const QRectF &body) const
{
    const GaugeComponent &c = m_component;
    const double minMaxHeight = c.showMinMax ? QFontMetricsF(componentFont({}, 11, QFont::Normal)).height() : 0;
    // The bar and, when shown, the gap and min/max line are reserved at the bottom, and the value
    // row takes the rest; a body height of 100 with a 14-pixel min/max line leaves 100 - (18 + 6 +
    // 14) = 62, and a body lower than the reserve gives a zero-height row with the bar at the
    // body's top.
    const double below = kLinearBarHeight + (c.showMinMax ? kMinMaxGap + minMaxHeight : 0);
    const QRectF row(body.left(), body.top(), body.width(), std::max(0.0, body.height() - below));

    // The value and the unit, vertically centred in the row; the value gives way first.
    const QFont valueFont = componentFont({}, 34, QFont::Bold);
    const QFont unitFont = componentFont({}, 14, QFont::Normal);
    const QFontMetricsF valueMetrics(valueFont);
    const QFontMetricsF unitMetrics(unitFont);
    // The unit's text width plus an 8-pixel gap is set aside before the value's width is fixed;
    // without a unit the value may take the whole row.
    const double unitWidth = c.unit.isEmpty() ? 0 : 8 + unitMetrics.horizontalAdvance(c.unit);
    const double valueWidth = std::max(0.0, row.width() - unitWidth);
    const QString value = valueMetrics.elidedText(valueText(), Qt::ElideRight, valueWidth);
    // The unit is placed after the width the value actually takes, so a short value keeps its unit
    // right beside it.
    const double shownValueWidth = std::min(valueMetrics.horizontalAdvance(value), valueWidth);
    painter.setFont(valueFont);
    painter.setPen(argbColor(c.textColor));
    painter.drawText(QRectF(row.left(), row.center().y() - valueMetrics.height() / 2, valueWidth, valueMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, value);
    if (!c.unit.isEmpty()) {
        // This works out to centre - height / 2 + 4, placing the unit box 4 pixels lower than a
        // centred one.
        const double unitTop = row.center().y() - (8 + unitMetrics.height()) / 2 + 8;
        painter.setFont(unitFont);
        painter.setPen(withAlpha(c.textColor, 0.6));
        painter.drawText(QRectF(row.left() + shownValueWidth + 8, unitTop, unitWidth, unitMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, c.unit);
    }

    // The bar starts exactly where the value row ends.
    const QRectF bar(body.left(), row.bottom(), body.width(), kLinearBarHeight);
    linearPainter().paint(painter, bar);
    if (c.showMinMax)
        minMaxRow(painter, QRectF(body.left(), bar.bottom() + kMinMaxGap, body.width(), minMaxHeight));
}

void GaugeBody::buildDigital(QPainter &painter, const QRectF &body) const
{
    const GaugeComponent &c = m_component;
    const QFont valueFont = componentFont({}, 42, QFont::Bold);
    const QFont unitFont = componentFont({}, 14, QFont::Normal);
    const double valueHeight = lineHeight(valueFont);
    // The unit line includes a 6-pixel gap above it.
    const double unitHeight = c.unit.isEmpty() ? 0 : 6 + QFontMetricsF(unitFont).height();
    const double minMaxHeight = c.showMinMax ? QFontMetricsF(componentFont({}, 11, QFont::Normal)).height() : 0;
    // The whole stack (value, optional unit, a 12-pixel gap, the bar and the optional min/max
    // line) is measured first so it can be centred as one block on the body's centre.
    const double total = valueHeight + unitHeight + 12 + kDigitalBarHeight + (c.showMinMax ? kMinMaxGap + minMaxHeight : 0);
    double y = body.center().y() - total / 2;

    painter.setFont(valueFont);
    painter.setPen(argbColor(c.textColor));
    painter.drawText(QRectF(body.left(), y, body.width(), valueHeight), Qt::AlignCenter | Qt::TextDontClip, valueText());
    y += valueHeight;
    if (!c.unit.isEmpty()) {
        painter.setFont(unitFont);
        painter.setPen(withAlpha(c.textColor, 0.6));
        painter.drawText(QRectF(body.left(), y + 6, body.width(), unitHeight - 6), Qt::AlignCenter, c.unit);
        y += unitHeight;
    }
    y += 12;
    const QRectF bar(body.left(), y, body.width(), kDigitalBarHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(c.trackColor));
    painter.drawRoundedRect(bar, 4, 4);
    const double p = fraction();
    // At zero progress only the track is drawn; otherwise the fill is bar width times the
    // fraction, so 0.25 of 200 pixels is 50.
    if (p > 0) {
        painter.setBrush(argbColor(resolveColor(c)));
        painter.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(bar.width() * p, bar.height())), 4, 4);
    }
    y += kDigitalBarHeight;
    if (c.showMinMax)
        minMaxRow(painter, QRectF(body.left(), y + kMinMaxGap, body.width(), minMaxHeight));
}

} // namespace orv
