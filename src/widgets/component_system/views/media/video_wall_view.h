#pragma once

#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <map>
#include <memory>

namespace orv {

class ScrollViewport;
class VideoItemView;
struct VideoWallComponent;

// A grid of square video tiles that all play at once: in presentation, on the current
// page, while the route is on top, each tile in sight holds its own player (drawn at the
// tile's own pixel size); tiles scrolled out of sight let theirs go and start again when
// they come back. Elsewhere the tiles are dark with a play mark and, when asked, "视频 N".
class VideoWallView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kTileRadius = 6;

    VideoWallView(const ComponentBuildContext &context, std::shared_ptr<const VideoWallComponent> wall,
                  bool interactive, bool active);
    ~VideoWallView() override;

    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    int columns() const;
    int rows() const;
    double tileSide() const;
    // Tile i's box in the scrolling grid.
    QRectF tileRect(int index) const;
    // Whether tiles play now (presentation, current page, route on top).
    bool isPlaying() const;
    // The playing tiles by index.
    std::map<int, VideoItemView *> playingTiles() const;
    ScrollViewport *scroll() const { return m_scroll; }
    // The placeholder labels drawn ("视频 1", ...), empty when labels are off or tiles play.
    QStringList labels() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;

private:
    class Grid;
    struct Tile
    {
        ComponentView *clip = nullptr;
        VideoItemView *video = nullptr;
    };

    void layout();
    void syncTiles();
    void dropTiles();
    void paintPlaceholders(QPainter &painter) const;

    ComponentBuildContext m_context;
    std::shared_ptr<const VideoWallComponent> m_wall;
    bool m_interactive;
    bool m_active;
    ScrollViewport *m_scroll = nullptr;
    std::map<int, Tile> m_tiles;
};

} // namespace orv
