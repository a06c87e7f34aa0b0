#pragma once

#include "models/page_background_model.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

namespace orv {

// A page's background, filling the page: an image through the configured image view
// (no rounding, the background's fit), a linear gradient, or the background colour. An
// image without a source and a video background show the colour; a video is not played.
class PageBackground : public ComponentView
{
    Q_OBJECT
public:
    enum class Kind { color, gradient, image };

    PageBackground(const ComponentBuildContext &context, const PageBackgroundModel &background);

    // A new value: nothing happens when it is equal; the image is reloaded only when its
    // source or fit changed.
    void setBackground(const PageBackgroundModel &background);
    const PageBackgroundModel &background() const { return m_background; }

    Kind kind() const { return kindOf(m_background); }
    // The image view while the kind is image.
    ComponentView *imageView() const { return m_image; }

    static Kind kindOf(const PageBackgroundModel &background);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void rebuildForKind();

    ComponentBuildContext m_context;
    PageBackgroundModel m_background;
    ComponentView *m_image = nullptr;
};

} // namespace orv
