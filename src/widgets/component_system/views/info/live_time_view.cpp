/*
 * Draws the current local date and time of a time component as text in its box. refresh, called
 * each second by the tick base, formats the clock's now in local time through formatDateTime. It
 * stores the text and repaints only when the text changed. paint fills the background and draws
 * the stored text centred and word-wrapped in the component's font and colour.
 */
#include "widgets/component_system/views/info/live_time_view.h"

#include "core/time/clock_source.h"
#include "core/ui/argb_color.h"
#include "models/components/time_component.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/text_style.h"

#include <QPainter>

namespace orv {

LiveTimeView::LiveTimeView(std::shared_ptr<const TimeComponent> component, ClockSource &clock)
    : SecondTickView(clock), m_component(std::move(component))
{
    refresh();
}

LiveTimeView::~LiveTimeView() = default;

QString LiveTimeView::formatDateTime(const QDateTime &instant, const QString &format)
{
    const QDate date = instant.date();
    const QTime time = instant.time();
    // Zero-pads to a minimum width: padded(7, 2) gives "07", and a value wider than the width
    // keeps all its digits.
    auto padded = [](int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
    QString text = format;
    // Matching is case-sensitive, so "MM" (month) and "mm" (minute) never take each other's place.
    // The digits put in can't form a later token because tokens are letters.
    text.replace(QStringLiteral("yyyy"), padded(date.year(), 4));
    text.replace(QStringLiteral("MM"), padded(date.month(), 2));
    text.replace(QStringLiteral("dd"), padded(date.day(), 2));
    text.replace(QStringLiteral("HH"), padded(time.hour(), 2));
    text.replace(QStringLiteral("mm"), padded(time.minute(), 2));
    text.replace(QStringLiteral("ss"), padded(time.second(), 2));
    return text;
}

bool LiveTimeView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                   const ComponentRenderContext &)
{
    auto time = std::dynamic_pointer_cast<const TimeComponent>(component);
    if (!time)
        return false;
    m_component = std::move(time);
    refresh();
    // refresh repaints only on a text change, so this update is what shows edits to colour, font
    // or background that leave the text the same.
    update();
    return true;
}

void LiveTimeView::refresh()
{
    QString text = formatDateTime(clock().now().toLocalTime(), m_component->format);
    // Skipping equal text means a format without "ss" repaints only when a shown field changes,
    // not every second.
    if (text == m_text)
        return;
    m_text = std::move(text);
    update();
}

void LiveTimeView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painting();
    const TimeComponent &c = *m_component;
    painter->fillRect(boxRect(), argbColor(c.backgroundColor));
    painter->setFont(componentFont(c.fontFamily, c.fontSize, componentFontWeight(c.fontWeight)));
    painter->setPen(argbColor(c.textColor));
    painter->drawText(boxRect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

} // namespace orv
