#include "widgets/component_system/views/data/table_view_state.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QFontMetricsF>

#include <algorithm>

namespace orv {

namespace {
constexpr double kCellPaddingX = 8;
}

TableViewState::TableViewState(ClockSource &clock, std::function<bool()> stillShown)
    : m_stillShown(std::move(stillShown)), m_timer(clock.createTimer())
{
    m_timer->setInterval(kTickMs);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] { tick(); });
}

TableViewState::~TableViewState()
{
    m_timer->stop();
}

QList<TableViewState::Cell> TableViewState::buildRow(const QStringList &cells, const QFont &font, const QRectF &line)
{
    QList<Cell> row;
    if (cells.isEmpty())
        return row;
    const QFontMetricsF metrics(font);
    const double width = line.width() / double(cells.size());
    row.reserve(cells.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRectF rect(line.left() + width * double(i), line.top(), width, line.height());
        QString text = cells[i];
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        row.append({rect, metrics.elidedText(text, Qt::ElideRight, std::max(0.0, width - 2 * kCellPaddingX))});
    }
    return row;
}

bool TableViewState::timerActive() const
{
    return m_timer->isActive();
}

void TableViewState::setMaxOffset(double maxOffset)
{
    m_maxOffset = maxOffset;
    if (m_maxOffset >= 0 && m_offset > std::max(0.0, m_maxOffset))
        scrollTo(m_maxOffset);
}

void TableViewState::scrollTo(double offset)
{
    const double bounded = std::clamp(offset, 0.0, std::max(0.0, m_maxOffset));
    if (bounded == m_offset)
        return;
    m_offset = bounded;
    emit offsetChanged();
}

void TableViewState::startAutoScroll(double speed)
{
    m_timer->stop();
    m_speed = speed;
    if (speed > 0)
        m_timer->start();
}

void TableViewState::stopAutoScroll()
{
    m_timer->stop();
}

void TableViewState::tick()
{
    if (m_stillShown && !m_stillShown())
        return;
    if (m_maxOffset <= 0)
        return; // not laid out yet, or the rows fit
    double next = m_offset + m_speed * kTickMs / 1000.0;
    if (next >= m_maxOffset)
        next = 0;
    m_offset = next;
    emit offsetChanged();
}

} // namespace orv
