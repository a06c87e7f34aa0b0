#pragma once

#include "widgets/component_system/auto_scroll_state.h"
#include "widgets/component_system/views/photo_wall/photo_wall_effect_view.h"

#include <optional>

namespace orv {

class PhotoGridView;

// Tilted white cards in a grid, one of them highlighted (bigger, fully opaque, deeper
// shadow): a tap selects a card or clears the selection of the selected one, and every
// 3 s the highlight moves on. Input and the cycle only when interactive.
class PhotoWall3DView : public PhotoWallEffectView
{
    Q_OBJECT
public:
    static constexpr int kCardMs = 260;

    PhotoWall3DView(const ComponentBuildContext &context, std::shared_ptr<const PhotoWallComponent> component,
                    bool interactive);
    ~PhotoWall3DView() override;

    static double tilt(int index) { return ((index % 7) - 3) * 0.055; }

    std::optional<int> selectedIndex() const { return m_selected; }
    void tapCard(int index);
    PhotoGridView &grid() const { return *m_grid; }
    // The card's current scale and opacity (the values its animation has reached).
    double cardScale(int index) const;
    double cardOpacity(int index) const;

protected:
    void cycleStep(int count) override;
    void componentChanged(bool countChanged) override;
    bool frameStep(qint64 now) override;
    void resized() override;

private:
    class Card;

    void select(std::optional<int> index);

    std::optional<int> m_selected;
    AutoScrollState m_scroll;
    PhotoGridView *m_grid = nullptr;
};

} // namespace orv
