#pragma once

#include <QWidget>

#include <memory>

namespace orv {

class ClockSource;
class ClockTimer;

// A circular progress indicator: an arc turning while the widget is shown, on the
// clock's timer.
class BusyIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSide = 40;
    static constexpr int kStepMs = 50;

    explicit BusyIndicator(ClockSource &clock, QWidget *parent = nullptr);
    ~BusyIndicator() override;

    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::unique_ptr<ClockTimer> m_timer;
    int m_angle = 0;
};

} // namespace orv
