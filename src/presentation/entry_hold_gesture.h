#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <chrono>
#include <memory>
#include <optional>

namespace orv {

class ClockSource;
class ClockTimer;

// The hidden editor entry of a presentation page: one pointer held down in the top-right
// corner of the page for the hold duration. Another pointer, a button other than the
// primary one alone, or a move of the held pointer beyond the slop never start or end a
// hold; lifting or cancelling the held pointer, or moving it too far, abandons it.
class EntryHoldGesture : public QObject
{
    Q_OBJECT
public:
    // The largest movement, in logical screen pixels, that keeps a hold.
    static constexpr double kMoveSlop = 18;

    EntryHoldGesture(ClockSource &clock, std::chrono::milliseconds holdDuration,
                     double cornerSize, QObject *parent = nullptr);
    ~EntryHoldGesture() override;

    // The page's size in its own units; an empty size has no corner.
    void setPageSize(const QSizeF &size) { m_pageSize = size; }
    QSizeF pageSize() const { return m_pageSize; }

    // `pagePosition` in page units decides the corner; `screenPosition` in logical screen
    // pixels measures movement.
    void pointerDown(int pointerId, QPointF pagePosition, QPointF screenPosition,
                     Qt::MouseButtons buttons);
    void pointerMove(int pointerId, QPointF screenPosition);
    // Up or cancel.
    void pointerEnd(int pointerId);

    bool isInEntryCorner(QPointF pagePosition) const;
    bool isHolding() const { return m_pointer.has_value(); }
    std::optional<int> trackedPointer() const { return m_pointer; }
    // Forgets the tracked pointer and stops the timer.
    void clear();

signals:
    // The hold lasted its full duration; emitted once per hold.
    void completed();

private:
    void onTimeout();

    std::unique_ptr<ClockTimer> m_timer;
    std::chrono::milliseconds m_duration;
    double m_cornerSize;
    QSizeF m_pageSize;
    std::optional<int> m_pointer;
    QPointF m_downScreenPosition;
};

} // namespace orv
