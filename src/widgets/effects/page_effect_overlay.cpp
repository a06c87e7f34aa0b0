/*
 * Holds the effect settings, the random source and the particle painter, and ties the frame clock
 * to a LiveItemGate. The gate combines shouldRun() with the item's visibility and starts or stops
 * the clock through the callback given here. Each clock tick requests a repaint while the gate
 * reports the item still shown. paint() then draws the particles at the clock's current seconds.
 */
#include "widgets/effects/page_effect_overlay.h"

#include "widgets/effects/effect_painter.h"
#include "widgets/effects/particle_generator.h"

#include <QPainter>

namespace orv {

PageEffectOverlay::PageEffectOverlay(PageEffectType effect, int intensity, bool active,
                                     QGraphicsItem *parent, std::optional<quint32> seed)
    : QGraphicsObject(parent),
      m_effect(effect),
      m_intensity(intensity),
      m_active(active),
      m_random(seed ? *seed : QRandomGenerator::global()->generate()),
      m_gate(*this, [this] { return shouldRun(); },
             [this](bool running) { running ? m_clock.start() : m_clock.stop(); })
{
    // Pure decoration: input goes to the components below.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
    setFlag(ItemIsFocusable, false);
    // Particles are made before the first paint, because paint() relies on m_painter being set.
    regenerate();
    connect(&m_clock, &EffectClock::ticked, this, &PageEffectOverlay::onFrame);
}

PageEffectOverlay::~PageEffectOverlay() = default;

void PageEffectOverlay::setEffect(PageEffectType effect, int intensity)
{
    if (effect == m_effect && intensity == m_intensity)
        return;
    m_effect = effect;
    m_intensity = intensity;
    regenerate();
    inputsChanged();
}

void PageEffectOverlay::setPageActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    inputsChanged();
}

void PageEffectOverlay::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    // prepareGeometryChange() must come before the change so the scene updates its index from the
    // old box.
    prepareGeometryChange();
    m_size = size;
}

bool PageEffectOverlay::shouldRun() const
{
    return m_active && m_effect != PageEffectType::none;
}

QRectF PageEffectOverlay::boundingRect() const
{
    return shouldRun() ? QRectF(QPointF(), m_size) : QRectF();
}

void PageEffectOverlay::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!shouldRun())
        return;
    // Painted again, so the scene is being shown: resumes a stopped motion.
    m_gate.painting();
    m_painter->paint(*painter, m_size, m_clock.seconds());
}

QVariant PageEffectOverlay::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Visibility and scene changes reach the gate, which may start or stop the clock.
    m_gate.itemChanged(change);
    return QGraphicsObject::itemChange(change, value);
}

void PageEffectOverlay::regenerate()
{
    m_painter = std::make_unique<EffectPainter>(
        ParticleGenerator::generate(m_effect, m_intensity, m_random));
    update();
}

void PageEffectOverlay::inputsChanged()
{
    // The box collapses to nothing while the effect should not run.
    prepareGeometryChange();
    // The gate starts or stops the clock to match the new shouldRun() result.
    m_gate.recheck();
    update();
}

void PageEffectOverlay::onFrame()
{
    if (m_gate.stillShown())
        update();
}

} // namespace orv
