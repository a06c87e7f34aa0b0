/*
 * Animates a child view by driving its opacity and transform from one looping QVariantAnimation
 * whose value goes 0 → 1 → 0 in each loop. frameAt turns a value and a size into a Frame, and
 * apply pushes that frame onto the child on each step, each resize and each change. setAnimation
 * keeps the loop's phase across a change of period. Starting and stopping are handed to
 * runController through runningChanged.
 */
#include "widgets/component_system/component_animation_view.h"

#include <QVariantAnimation>

#include <cmath>

namespace orv {

ComponentAnimationView::ComponentAnimationView(ComponentAnimationEffect effect,
                                               double durationSeconds, ComponentViewPtr child)
    : m_effect(effect), m_duration(durationSeconds)
{
    m_child = addFillingChild(std::move(child));
    // One loop is the run forward and the run back, so a loop lasts two periods.
    m_controller = new QVariantAnimation(this);
    m_controller->setStartValue(0.0);
    // The key value at the midpoint makes one loop rise linearly to 1 and fall back to 0.
    m_controller->setKeyValueAt(0.5, 1.0);
    m_controller->setEndValue(0.0);
    m_controller->setDuration(2 * period());
    // Loops forever; only runningChanged starts and stops it.
    m_controller->setLoopCount(-1);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] {
        // A step while stopped (a new period, a test) still applies.
        if (m_controller->state() != QAbstractAnimation::Running || stillShown())
            apply();
    });
    // Gives the child the frame for v = 0 before any step arrives.
    apply();
}

ComponentAnimationView::~ComponentAnimationView()
{
    // Stops the loop so that no further step reaches apply while the view is being torn down.
    m_controller->stop();
}

void ComponentAnimationView::replaceChild(ComponentViewPtr child)
{
    // The old child is deleted before the new one is added, and apply gives the new child the
    // current frame straight away.
    delete m_child;
    m_child = addFillingChild(std::move(child));
    apply();
}

int ComponentAnimationView::periodFor(double durationSeconds)
{
    // Example: 1.5 s gives 1500 ms, and 0.0004 s rounds to 0 and is raised to 1, so the loop
    // duration is never zero.
    return std::max(1, int(std::lround(durationSeconds * 1000)));
}

int ComponentAnimationView::period() const
{
    return periodFor(m_duration);
}

double ComponentAnimationView::value() const
{
    return m_controller->currentValue().toDouble();
}

void ComponentAnimationView::setAnimation(ComponentAnimationEffect effect, double durationSeconds)
{
    if (effect == m_effect && durationSeconds == m_duration)
        return;
    const int oldLoop = m_controller->duration();
    // Example: at 500 ms into a 2000 ms loop the phase is 0.25; with a new period of 3 s the loop
    // is 6000 ms and the time is set to 1500.
    const double phase = oldLoop > 0 ? double(m_controller->currentLoopTime()) / oldLoop : 0;
    m_effect = effect;
    m_duration = durationSeconds;
    const int newLoop = 2 * period();
    m_controller->stop();
    m_controller->setDuration(newLoop);
    // start() resets the current time, so the phase is restored only after the restart.
    if (isRunning())
        m_controller->start();
    m_controller->setCurrentTime(int(std::lround(phase * newLoop)));
    apply();
}

ComponentAnimationView::Frame ComponentAnimationView::frameAt(ComponentAnimationEffect effect,
                                                              double v, const QSizeF &size)
{
    // b maps v from 0..1 onto -1..1, so bounce, shake and rotate swing evenly about the rest
    // position.
    const double b = 2 * v - 1;
    const QPointF c(size.width() / 2, size.height() / 2);
    Frame f;
    switch (effect) {
    case ComponentAnimationEffect::none:
        break;
    case ComponentAnimationEffect::fade:
        // The opacity runs from 0.35 at v = 0 to full at v = 1.
        f.opacity = 0.35 + 0.65 * v;
        break;
    case ComponentAnimationEffect::pulse: {
        const double s = 1 + 0.08 * v;
        // Scales about the centre, up to 8% larger at v = 1.
        f.transform.translate(c.x(), c.y()).scale(s, s).translate(-c.x(), -c.y());
        break;
    }
    case ComponentAnimationEffect::bounce:
        // At v = 0 the child is 10 px down, and at v = 1 it is 10 px up.
        f.transform.translate(0, -10 * b);
        break;
    case ComponentAnimationEffect::shake:
        f.transform.translate(6 * b, 0);
        break;
    case ComponentAnimationEffect::slideUp:
        // The child starts 24 px below its place and arrives there at v = 1.
        f.transform.translate(0, 24 * (1 - v));
        break;
    case ComponentAnimationEffect::slideDown:
        f.transform.translate(0, -24 * (1 - v));
        break;
    case ComponentAnimationEffect::rotate:
        f.transform.translate(c.x(), c.y()).rotateRadians(0.05 * b).translate(-c.x(), -c.y());
        break;
    case ComponentAnimationEffect::blink:
        // The child is fully visible while v is below 0.5 and dim above it, so it flashes once per
        // loop around the midpoint.
        f.opacity = v < 0.5 ? 1 : 0.12;
        break;
    }
    return f;
}

void ComponentAnimationView::resized()
{
    // Pulse and rotate pivot on the centre, so the frame depends on the size.
    apply();
}

void ComponentAnimationView::runningChanged(bool running)
{
    runController(*m_controller, running);
}

void ComponentAnimationView::apply()
{
    const Frame f = frameAt(m_effect, value(), size());
    m_child->setOpacity(f.opacity);
    m_child->setTransform(f.transform);
}

} // namespace orv
