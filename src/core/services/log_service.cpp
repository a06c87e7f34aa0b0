/*
 * Holds the newest diagnostic lines in a capped list, each stamped by the injected clock, and
 * formats them for export. Each change to the list emits entriesChanged.
 */
#include "core/services/log_service.h"

#include "core/time/clock_source.h"

namespace orv {

namespace {

QString twoDigits(int value)
{
    // Pads to two digits with zeros, e.g. 7 gives "07" and 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString exportLine(const LogEntry &entry)
{
    const QDate date = entry.time.date();
    const QTime time = entry.time.time();
    return QLatin1Char('[') + QString::number(date.year()) + QLatin1Char('-')
        + twoDigits(date.month()) + QLatin1Char('-') + twoDigits(date.day()) + QLatin1Char(' ')
        + twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute())
        + QLatin1Char(':') + twoDigits(time.second()) + QStringLiteral("] ") + entry.message;
}

} // namespace

LogService::LogService(ClockSource &clock, QObject *parent) : QObject(parent), m_clock(clock)
{
}

LogService::LogService(QObject *parent) : LogService(ClockSource::system(), parent)
{
}

void LogService::add(const QString &message)
{
    m_entries.append(LogEntry{m_clock.now(), message});
    // Trimming from the front keeps only the newest kMaxEntries; at 1001 entries the single oldest
    // one goes.
    if (m_entries.size() > kMaxEntries)
        m_entries.remove(0, m_entries.size() - kMaxEntries);
    emit entriesChanged();
}

void LogService::clear()
{
    // Clearing an empty list emits nothing.
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    emit entriesChanged();
}

QString LogService::exportText() const
{
    QStringList lines;
    lines.reserve(m_entries.size());
    for (const LogEntry &entry : m_entries)
        lines.append(exportLine(entry));
    return lines.join(QLatin1Char('\n'));
}

} // namespace orv
