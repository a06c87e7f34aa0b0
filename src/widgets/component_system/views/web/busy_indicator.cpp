/*
 * Draws a 270-degree arc that the clock's timer turns 30 degrees per step. A show event starts the
 * timer and a hide event stops it, so the arc turns only while the widget is shown. isTurning
 * reports the timer's state.
 */
#include "widgets/component_system/views/web/busy_indicator.h"

#include "core/time/clock_source.h"
#include "core/time/clock_timer.h"

#include <QPainter>

namespace orv {

BusyIndicator::BusyIndicator(ClockSource &clock, QWidget *parent) : QWidget(parent), m_timer(clock.createTimer())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kSide, kSide);
    m_timer->setInterval(kStepMs);
    connect(m_timer.get(), &ClockTimer::timeout, this, [this] {
        // Stays within 0–330 degrees; at 50 ms per step, one full turn takes 12 steps, or 600 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

BusyIndicator::~BusyIndicator() = default;

bool BusyIndicator::isTurning() const
{
    return m_timer->isActive();
}

void BusyIndicator::showEvent(QShowEvent *)
{
    m_timer->start();
}

void BusyIndicator::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Highlight), 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise; negating the angle
    // turns the arc clockwise.
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}

} // namespace orv
