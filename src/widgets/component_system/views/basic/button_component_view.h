#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/component_view.h"

namespace orv {

struct ButtonComponent;
class ComponentTapArea;

// A button: a solid or gradient background with rounded corners, an optional picture
// filling it, the label centred above, and the border on top. In presentation a tap
// shows an ink ripple and calls the action callback with the button's action (whatever
// its type); in the editor the button takes no input.
class ButtonComponentView : public ComponentView
{
    Q_OBJECT
public:
    ButtonComponentView(const ComponentBuildContext &context,
                        std::shared_ptr<const ButtonComponent> component,
                        const ComponentRenderContext &renderContext);
    ~ButtonComponentView() override;

    // The picture under the label, when the button has one.
    ComponentView *imageView() const { return m_image; }
    ComponentTapArea *tapArea() const { return m_tapArea; }
    // The ripple's progress, 0..1; negative while no ripple shows.
    double rippleProgress() const { return m_rippleProgress; }

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;

    // The background brush of the button for a box.
    static QBrush backgroundBrush(const ButtonComponent &button, const QRectF &box);

private:
    class Label;
    class Ink;

    std::shared_ptr<const ButtonComponent> m_component;
    ComponentView *m_image = nullptr;
    ComponentTapArea *m_tapArea = nullptr;
    double m_rippleProgress = -1;
};

} // namespace orv
