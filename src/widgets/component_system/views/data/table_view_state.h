#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// The scroll position of a table's rows and the 50 ms timer that moves it by itself.
class TableViewState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 50;

    struct Cell
    {
        QRectF rect;
        QString text; // cut with an ellipsis to fit
    };

    // stillShown: asked on every tick; false skips it (and may stop the timer).
    TableViewState(ClockSource &clock, std::function<bool()> stillShown);
    ~TableViewState() override;

    // One line of the cells in the box, the width shared equally; each text on one line
    // with 8 units of space left and right, cut with an ellipsis.
    static QList<Cell> buildRow(const QStringList &cells, const QFont &font, const QRectF &line);

    double offset() const { return m_offset; }
    double maxOffset() const { return m_maxOffset; }
    double speed() const { return m_speed; }
    bool timerActive() const;

    // The scroll extent once the rows are laid out (negative: not laid out yet).
    void setMaxOffset(double maxOffset);
    // Moves to the offset, kept within 0..maxOffset.
    void scrollTo(double offset);

    // Cancels the running timer; when speed > 0 starts a new one.
    void startAutoScroll(double speed);
    void stopAutoScroll();
    // One step: speed / 20 further, back to 0 where the step would reach the end.
    void tick();

signals:
    void offsetChanged();

private:
    std::function<bool()> m_stillShown;
    std::unique_ptr<ClockTimer> m_timer;
    double m_offset = 0;
    double m_maxOffset = -1;
    double m_speed = 0;
};

} // namespace orv
