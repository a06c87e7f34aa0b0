/*
 * Builds the marquee, countdown and QR code views, each through withModel so that a component of
 * the wrong type gets the unsupported view. None of them read the render context, so each view
 * looks the same in the editor and in presentation. Only the countdown also needs the build
 * context's clock source to tick.
 */
#include "widgets/component_system/renderers/info_component_renderers.h"

#include "models/components/countdown_component.h"
#include "models/components/marquee_component.h"
#include "models/components/qr_code_component.h"
#include "widgets/component_system/renderers/renderer_support.h"
#include "widgets/component_system/views/info/countdown_view.h"
#include "widgets/component_system/views/info/marquee_view.h"
#include "widgets/component_system/views/info/qr_code_view.h"

namespace orv {

ComponentViewPtr InfoComponentRenderers::marquee(const ComponentBuildContext &context, const ComponentPtr &component,
                                                 const ComponentRenderContext &)
{
    // This lambda captures nothing, since the view needs only the model.
    return withModel<MarqueeComponent>(context, component, [](const auto &marquee) {
        return std::make_unique<MarqueeView>(marquee);
    });
}

ComponentViewPtr InfoComponentRenderers::countdown(const ComponentBuildContext &context,
                                                   const ComponentPtr &component, const ComponentRenderContext &)
{
    return withModel<CountdownComponent>(context, component, [&](const auto &countdown) {
        // Only this view takes the clock source, which drives its remaining time.
        return std::make_unique<CountdownView>(countdown, context.clockSource());
    });
}

ComponentViewPtr InfoComponentRenderers::qrCode(const ComponentBuildContext &context, const ComponentPtr &component,
                                                const ComponentRenderContext &)
{
    // As with the marquee, the QR view is built from the model alone.
    return withModel<QrCodeComponent>(context, component, [](const auto &qr) {
        return std::make_unique<QrCodeView>(qr);
    });
}

} // namespace orv
