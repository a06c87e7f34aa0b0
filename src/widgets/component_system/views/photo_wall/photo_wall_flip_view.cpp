/*
 * Fills the view with a PhotoGridView whose cells are FlipPhotoCards, built on demand from the
 * component's images and labelled by their 1-based index. componentChanged sends input handling
 * and layout to the grid. A tap toggles the card at the tapped index. The base cycle is turned off
 * by passing false.
 */
#include "widgets/component_system/views/photo_wall/photo_wall_flip_view.h"

#include "models/components/photo_wall_component.h"
#include "widgets/component_system/views/photo_wall/flip_photo_card.h"
#include "widgets/component_system/views/photo_wall/photo_grid_view.h"

namespace orv {

PhotoWallFlipView::PhotoWallFlipView(const ComponentBuildContext &context,
                                     std::shared_ptr<const PhotoWallComponent> component, bool interactive)
    : PhotoWallEffectView(context, std::move(component), interactive, false), m_scroll(context.clockSource(), {})
{
    m_grid = static_cast<PhotoGridView *>(addFillingChild(std::make_unique<PhotoGridView>(m_scroll, [this](int i) {
        const PhotoWallComponent &c = *m_component;
        // The factory reads m_component and m_interactive when a cell is built, so cells built
        // after a change pick up the new values.
        return ComponentViewPtr(std::make_unique<FlipPhotoCard>(m_context, c.images.value(i), c.fit,
                                                                QStringLiteral("照片 %1").arg(i + 1), m_interactive));
    })));
    // Called explicitly because the base constructor cannot reach this override; this lays out the
    // grid for the first time.
    componentChanged(true);
}

PhotoWallFlipView::~PhotoWallFlipView() = default;

FlipPhotoCard *PhotoWallFlipView::card(int index) const
{
    // cells().value returns null for an index with no cell, so callers check the result.
    return static_cast<FlipPhotoCard *>(m_grid->cells().value(index));
}

void PhotoWallFlipView::componentChanged(bool)
{
    const PhotoWallComponent &c = *m_component;
    // Taps are wired only when interactive; otherwise the grid gets no handler.
    m_grid->setInput(m_interactive, m_interactive ? std::function<void(int)>([this](int i) {
        if (FlipPhotoCard *tapped = card(i))
            tapped->toggle();
    })
                                                  : nullptr);
    // The flip grid always scrolls vertically (false for horizontal).
    m_grid->setLayout(int(c.images.size()), c.columns, c.spacing, false);
}

} // namespace orv
