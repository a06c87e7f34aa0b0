#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/live_component_view.h"

#include <QImage>
#include <QStaticText>

class QVariantAnimation;

namespace orv {

struct MarqueeComponent;

// One line of text scrolling endlessly across its box at the marquee's speed, entering
// at one edge as soon as it has left at the other. A controller runs a value v from 0 to 1
// once per period; the text moves by the travel (text extent E plus box length A) per
// period. It runs only while the view is shown. The line is rasterised once at the device
// scale into an image, and each frame copies that image to the new place: a frame costs a
// fill and a copy of the strip, not the shaping and drawing of the text.
class MarqueeView : public LiveComponentView
{
    Q_OBJECT
public:
    explicit MarqueeView(std::shared_ptr<const MarqueeComponent> component);
    ~MarqueeView() override;

    // Milliseconds to travel extent + available at speed pixels per second, rounded.
    static int periodFor(double extent, double available, double speed);
    // Where the text lies along the axis at v: from just beyond the far edge to just
    // beyond the near one for left and up, the other way for right and down.
    static double offsetAt(MarqueeDirection direction, double extent, double available, double v);

    // The period last recorded by restartWithPeriod (0: none yet).
    int period() const { return m_recordedPeriod; }
    // The period the controller runs with (0: not yet applied).
    int appliedPeriod() const { return m_appliedPeriod; }
    double value() const;
    QVariantAnimation *controller() const { return m_controller; }
    // The text line's measured extent along the axis and the box's length along it.
    double extent() const { return m_extent; }
    double available() const { return m_available; }
    // The measured size of the text line.
    QSizeF textSize() const { return m_textSize; }
    // Top-left of the text line in the box at the current value.
    QPointF textPosition() const;

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

protected:
    void resized() override;
    void runningChanged(bool running) override;
    bool hasWork() const override;

private:
    bool vertical() const;
    void relayout();
    // Records a new period and applies it once the current frame has been drawn.
    void restartWithPeriod(int period);
    void applyPeriod(int period);

    std::shared_ptr<const MarqueeComponent> m_component;
    QVariantAnimation *m_controller = nullptr;
    // The text line rendered at m_imageScale device pixels per unit (null: not yet).
    const QImage &textImage(double scale);

    QStaticText m_text;
    QImage m_textImage;
    double m_imageScale = 0;
    QSizeF m_textSize;
    double m_extent = 0;
    double m_available = 0;
    int m_recordedPeriod = 0;
    int m_appliedPeriod = 0;
};

} // namespace orv
