#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/live_item_gate.h"
#include "widgets/effects/effect_clock.h"

#include <QGraphicsObject>
#include <QRandomGenerator>

#include <memory>
#include <optional>

namespace orv {

class EffectPainter;

// A page's particle effect, laid over all components of the page. The page view adds it
// with a z value above every component, gives it the page's size (setSize), passes the
// page's effect and intensity (setEffect) when the page is republished and whether the
// page is the current one (setPageActive). It takes no mouse or touch input. It repaints
// its whole box on every frame, so the component items below do best with a cache mode.
//
// It animates only while it should run (active and an effect other than none) and its
// LiveItemGate lets it (visible, in a scene marked shown that a visible view shows);
// otherwise its frame timer is stopped and resumes later from where it stopped, with the
// same particles. Particles are made once per effect and intensity.
class PageEffectOverlay : public QGraphicsObject
{
    Q_OBJECT
public:
    // `seed` fixes the random source for reproducible particles; without it every
    // overlay draws different ones.
    PageEffectOverlay(PageEffectType effect, int intensity, bool active,
                      QGraphicsItem *parent = nullptr, std::optional<quint32> seed = {});
    ~PageEffectOverlay() override;

    PageEffectType effect() const { return m_effect; }
    int intensity() const { return m_intensity; }
    bool isPageActive() const { return m_active; }
    QSizeF size() const { return m_size; }

    // New page values: a changed effect or intensity makes new particles at once.
    void setEffect(PageEffectType effect, int intensity);
    // Whether the page is the one shown (the editor's page always is); keeps the
    // particles. Named apart from QGraphicsItem's panel activation.
    void setPageActive(bool active);
    void setSize(const QSizeF &size);

    bool shouldRun() const;
    const EffectPainter &painter() const { return *m_painter; }
    EffectClock &clock() { return m_clock; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void regenerate();
    void inputsChanged();
    void onFrame();

    PageEffectType m_effect;
    int m_intensity;
    bool m_active;
    QSizeF m_size;
    QRandomGenerator m_random;
    std::unique_ptr<EffectPainter> m_painter;
    EffectClock m_clock;
    LiveItemGate m_gate;
};

} // namespace orv
