#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace orv {

class ClockSource;

// One kept diagnostic line.
struct LogEntry
{
    QDateTime time; // local time when it was added
    QString message; // as printed, line breaks included
};

// Keeps the newest diagnostic lines of the run in memory for the settings window's log
// view. Lines arrive through the log tap on the diagnostic print function.
class LogService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxEntries = 1000;

    explicit LogService(ClockSource &clock, QObject *parent = nullptr);
    explicit LogService(QObject *parent = nullptr);

    // Oldest first.
    const QList<LogEntry> &entries() const { return m_entries; }

    // Appends a line stamped with the clock's local time; beyond the cap the oldest goes.
    void add(const QString &message);
    void clear();
    // One "[yyyy-MM-dd HH:mm:ss] message" line per entry, joined by "\n" without a final
    // line break; the year is written without padding.
    QString exportText() const;

signals:
    void entriesChanged();

private:
    ClockSource &m_clock;
    QList<LogEntry> m_entries;
};

} // namespace orv
