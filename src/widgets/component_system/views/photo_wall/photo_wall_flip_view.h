#pragma once

#include "widgets/component_system/auto_scroll_state.h"
#include "widgets/component_system/views/photo_wall/photo_wall_effect_view.h"

namespace orv {

class FlipPhotoCard;
class PhotoGridView;

// A grid of cards labelled "照片 1", "照片 2", ... that turn over when tapped (interactive
// only). A card scrolled away and back starts unturned.
class PhotoWallFlipView : public PhotoWallEffectView
{
    Q_OBJECT
public:
    PhotoWallFlipView(const ComponentBuildContext &context, std::shared_ptr<const PhotoWallComponent> component,
                      bool interactive);
    ~PhotoWallFlipView() override;

    PhotoGridView &grid() const { return *m_grid; }
    FlipPhotoCard *card(int index) const;

protected:
    void componentChanged(bool countChanged) override;

private:
    AutoScrollState m_scroll;
    PhotoGridView *m_grid = nullptr;
};

} // namespace orv
