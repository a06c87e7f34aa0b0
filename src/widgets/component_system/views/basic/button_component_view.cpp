/*
 * Builds and paints a button as a stack of scene items. The parent fills the rounded background. A
 * picture child is added when a source is set, then a label child for the text and border. In
 * interactive mode a tap-area child goes on top and draws the ripple. The ripple child writes its
 * progress into the parent, which exposes it, and its taps go to the render context's action
 * callback.
 */
#include "widgets/component_system/views/basic/button_component_view.h"

#include "core/ui/argb_color.h"
#include "models/components/button_component.h"
#include "widgets/component_system/component_tap_area.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/text_style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace orv {

namespace {

// Length of one ripple, from press to fade-out.
constexpr int kRippleMs = 450;

QPainterPath roundedBox(const QRectF &box, double radius)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

} // namespace

// The label and the border, above the picture.
class ButtonComponentView::Label final : public ComponentView
{
public:
    explicit Label(std::shared_ptr<const ButtonComponent> button) : m_button(std::move(button)) {}

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ButtonComponent &b = *m_button;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (!b.text.trimmed().isEmpty()) {
            painter->setFont(componentFont(b.fontFamily, b.fontSize, componentFontWeight(b.fontWeight)));
            painter->setPen(argbColor(b.textColor));
            painter->drawText(boxRect(), Qt::AlignCenter | Qt::TextWordWrap, b.text);
        }
        if (b.border.enabled && b.border.width > 0) {
            // The pen is centred on the path, so insetting by half its width keeps the border
            // inside the box. The radius shrinks by the same amount to stay concentric.
            const double half = b.border.width / 2;
            const double r = std::max(0.0, b.radius - half);
            painter->setPen(QPen(argbColor(b.border.color), b.border.width));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(boxRect().adjusted(half, half, -half, -half), r, r);
        }
        painter->restore();
    }

private:
    std::shared_ptr<const ButtonComponent> m_button;
};

// The tap area that draws the ink ripple from the press position.
class ButtonComponentView::Ink final : public ComponentTapArea
{
public:
    Ink(ButtonComponentView &owner, QColor color) : m_owner(owner), m_color(color)
    {
        // Progress runs from 0 to 1 over kRippleMs and each step repaints. When the animation
        // finishes, progress goes back to -1, which hides the ripple.
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setDuration(kRippleMs);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_owner.m_rippleProgress = v.toDouble();
            update();
        });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            m_owner.m_rippleProgress = -1;
            update();
        });
        connect(this, &ComponentTapArea::pressed, this, [this](QPointF at) {
            m_centre = at;
            // Stopping first makes a press in the middle of a ripple restart it from zero at the
            // new point.
            m_animation->stop();
            m_animation->start();
        });
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const double t = m_owner.m_rippleProgress;
        if (t < 0)
            return;
        const QRectF box = boxRect();
        // Distance to the farthest corner, so the circle covers the box at t = 1. For example, a
        // press at (10,10) in a 100×40 box gives hypot(90, 30) ≈ 94.9.
        const double reach = std::hypot(std::max(m_centre.x(), box.width() - m_centre.x()),
                                        std::max(m_centre.y(), box.height() - m_centre.y()));
        QColor color = m_color;
        // The alpha fades from 0.3 to 0 as the circle grows.
        color.setAlphaF(float(0.3 * (1 - t)));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawEllipse(m_centre, reach * t, reach * t);
        painter->restore();
    }

private:
    ButtonComponentView &m_owner;
    QColor m_color;
    QPointF m_centre;
    QVariantAnimation *m_animation = nullptr;
};

ButtonComponentView::ButtonComponentView(const ComponentBuildContext &context,
                                         std::shared_ptr<const ButtonComponent> component,
                                         const ComponentRenderContext &renderContext)
    : m_component(std::move(component))
{
    // Picture, label and ripple are clipped to the rounded corners.
    setFlag(ItemClipsChildrenToShape);
    const ButtonComponent &b = *m_component;
    // The picture is added before the label, so the label is drawn above it. It uses radius 0
    // because the button clips its children to its rounded shape.
    if (!b.imageSource.trimmed().isEmpty())
        m_image = addFillingChild(buildConfiguredImage(context, 0, b.imageFit, b.imageSource));
    addFillingChild(std::make_unique<Label>(m_component));
    if (renderContext.interactive()) {
        auto ink = std::make_unique<Ink>(*this, argbColor(b.textColor));
        // The callback and the action are captured by value, so the tap handler never reads the
        // component again.
        connect(ink.get(), &ComponentTapArea::tapped, this,
                [onAction = renderContext.onAction, action = b.action](QPointF) {
                    if (onAction)
                        onAction(action);
                });
        // Stored for tapArea(); in non-interactive mode it stays null.
        m_tapArea = static_cast<ComponentTapArea *>(addFillingChild(std::move(ink)));
    }
}

ButtonComponentView::~ButtonComponentView() = default;

QBrush ButtonComponentView::backgroundBrush(const ButtonComponent &button, const QRectF &box)
{
    if (!button.gradient.enabled)
        return argbColor(button.backgroundColor);
    return alignedLinearGradient(button.gradient, box);
}

QPainterPath ButtonComponentView::shape() const
{
    // The rounded box is used for hit-testing and, through ItemClipsChildrenToShape, for clipping
    // the children.
    return roundedBox(boxRect(), m_component->radius);
}

void ButtonComponentView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape(), backgroundBrush(*m_component, boxRect()));
    painter->restore();
}

} // namespace orv
