/*
 * Lays out the wall's videos as a vertically scrolling grid of square tiles, and keeps a live
 * player only for tiles whose box meets the visible window while playing is allowed. The
 * constructor puts a Grid inside a ScrollViewport. layout() sizes the scroll content and moves
 * existing tiles, then syncTiles() creates or deletes RoundedTile clips, each holding a
 * VideoItemView, keyed by index in m_tiles. Scroll offset changes, route changes, resizes and
 * component updates all end in syncTiles(). Tiles without a player are painted by the Grid through
 * paintPlaceholders(), which skips every index held in m_tiles.
 */
#include "widgets/component_system/views/media/video_wall_view.h"

#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"
#include "models/components/video_wall_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/route_presence.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/board/scroll_viewport.h"
#include "widgets/component_system/views/media/video_item_view.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {

// Clips a playing tile to its rounded corners.
class RoundedTile : public ComponentView
{
public:
    // Clipping children to shape cuts the video child at the rounded outline that shape() returns,
    // rather than at the square box.
    explicit RoundedTile(double radius) : m_radius(radius) { setFlag(ItemClipsChildrenToShape); }

    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRoundedRect(boxRect(), m_radius, m_radius);
        return path;
    }

private:
    double m_radius;
};

} // namespace

// The grid's content: paints the tiles that do not play.
class VideoWallView::Grid : public ComponentView
{
public:
    // Holds a reference, not a copy: the grid draws straight from the owner's current wall and
    // tiles, and it lives inside the owner's own scroll viewport.
    explicit Grid(const VideoWallView &owner) : m_owner(owner) {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        m_owner.paintPlaceholders(*painter);
    }

private:
    const VideoWallView &m_owner;
};

VideoWallView::VideoWallView(const ComponentBuildContext &context, std::shared_ptr<const VideoWallComponent> wall,
                             bool interactive, bool active)
    : m_context(context), m_wall(std::move(wall)), m_interactive(interactive), m_active(active)
{
    // Dragging is enabled only for interactive builds.
    auto scroll = std::make_unique<ScrollViewport>(m_context.clockSource(), Qt::Vertical);
    scroll->setDraggable(interactive);
    m_scroll = static_cast<ScrollViewport *>(addFillingChild(std::move(scroll)));
    m_scroll->setContent(std::make_unique<Grid>(*this));
    // Each scroll step re-runs syncTiles, so tiles entering the window get a player and tiles
    // leaving it drop theirs.
    connect(m_scroll, &ScrollViewport::offsetChanged, this, [this] { syncTiles(); });
    // With no route there is no signal to listen to, and isPlaying() takes whatever
    // routeIsCurrent() reports.
    if (m_context.route)
        connect(m_context.route, &RoutePresence::currentChanged, this, [this] { syncTiles(); });
    // layout() sizes the scroll content and ends in the first syncTiles(); with an empty size at
    // construction no tile plays yet.
    layout();
}

VideoWallView::~VideoWallView() = default;

int VideoWallView::columns() const
{
    // Columns outside 1..8 are clamped, so a stored 0 becomes 1 and 12 becomes 8; this also keeps
    // the divisions in rows() and tileRect() away from zero.
    return std::clamp(m_wall->columns, 1, 8);
}

int VideoWallView::rows() const
{
    const int count = int(m_wall->videos.size());
    // Ceiling division: 7 videos in 3 columns give (7 + 2) / 3 = 3 rows, and no videos give 0
    // rows.
    return (count + columns() - 1) / columns();
}

double VideoWallView::tileSide() const
{
    const double spacing = m_wall->spacing;
    // Each column gives up one spacing, half on each side, so a width of 400 with 4 columns and
    // spacing 8 gives (400 - 32) / 4 = 92. When the spacing takes up the whole width the side is
    // floored at 0, and every tile box is then empty.
    return std::max(0.0, (size().width() - columns() * spacing) / columns());
}

QRectF VideoWallView::tileRect(int index) const
{
    const double spacing = m_wall->spacing;
    const double side = tileSide();
    const int column = index % columns();
    const int row = index / columns();
    // Tiles fill row by row: index 5 in 4 columns is column 1, row 1, so its left edge is spacing
    // / 2 + side + spacing.
    return QRectF(spacing / 2 + column * (side + spacing), spacing / 2 + row * (side + spacing), side, side);
}

bool VideoWallView::isPlaying() const
{
    return m_interactive && m_active && m_context.routeIsCurrent();
}

std::map<int, VideoItemView *> VideoWallView::playingTiles() const
{
    std::map<int, VideoItemView *> playing;
    // The map holds the video pointers as they are now; any of them dies with the next syncTiles()
    // or dropTiles() that removes its tile.
    for (const auto &[index, tile] : m_tiles)
        playing[index] = tile.video;
    return playing;
}

QStringList VideoWallView::labels() const
{
    QStringList labels;
    // When labels show, every video gets one, not only the tiles currently drawn as placeholders.
    if (!m_wall->showLabels || isPlaying())
        return labels;
    for (int i = 0; i < m_wall->videos.size(); ++i)
        labels << QStringLiteral("视频 %1").arg(i + 1);
    return labels;
}

bool VideoWallView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    auto wall = std::dynamic_pointer_cast<const VideoWallComponent>(component);
    // Returning false refuses the update in place: a different component type, an empty video list
    // or a change of interactive mode are not handled here.
    if (!wall || wall->videos.isEmpty() || renderContext.interactive() != m_interactive)
        return false;
    // Only the fields that feed the players are compared; changes of columns, spacing, colour or
    // labels keep the running players and only relayout.
    const bool sameMedia = wall->videos == m_wall->videos && wall->loop == m_wall->loop && wall->muted == m_wall->muted;
    m_wall = std::move(wall);
    m_active = renderContext.isActive;
    if (!sameMedia)
        dropTiles(); // tiles open their new sources afresh
    // layout() ends in syncTiles(), which opens players for dropped tiles that are in sight, or
    // drops every tile if the new active flag stops playback.
    layout();
    update();
    return true;
}

void VideoWallView::resized()
{
    layout();
}

void VideoWallView::layout()
{
    const int count = int(m_wall->videos.size());
    // Each row takes side plus spacing, so 3 rows of side 92 with spacing 8 give a content length
    // of 300.
    m_scroll->setContentLength(rows() * (tileSide() + m_wall->spacing));
    for (auto &[index, tile] : m_tiles) {
        // Tiles whose index is no longer a video are left unplaced here; syncTiles() below removes
        // them.
        if (index < count) {
            const QRectF box = tileRect(index);
            tile.clip->setPos(box.topLeft());
            tile.clip->setSize(box.size());
        }
    }
    // The placeholders' boxes move with the width, so the grid content repaints.
    m_scroll->content()->update();
    syncTiles();
}

void VideoWallView::dropTiles()
{
    // Deleting the clip also deletes its VideoItemView child item, so the video pointer needs no
    // delete of its own.
    for (auto &[index, tile] : m_tiles)
        delete tile.clip;
    m_tiles.clear();
}

void VideoWallView::syncTiles()
{
    if (!isPlaying() || size().isEmpty()) {
        if (!m_tiles.empty()) {
            dropTiles();
            m_scroll->content()->update();
        }
        return;
    }
    // The visible window in content coordinates: the view's own size, moved down by the scroll
    // offset.
    const QRectF window(0, m_scroll->offset(), size().width(), size().height());
    const int count = int(m_wall->videos.size());
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const QRectF box = tileRect(i);
        // An empty box, with a tile side of 0, never counts as in sight, so a wall too narrow for
        // its spacing holds no players.
        const bool inSight = box.intersects(window) && !box.isEmpty();
        auto found = m_tiles.find(i);
        if (!inSight && found != m_tiles.end()) {
            delete found->second.clip;
            m_tiles.erase(found);
            changed = true;
        } else if (inSight && found == m_tiles.end()) {
            auto clip = std::make_unique<RoundedTile>(kTileRadius);
            // Parented to the grid content, it scrolls with the content and draws over the
            // placeholder spot beneath it.
            clip->setParentItem(m_scroll->content());
            clip->setPos(box.topLeft());
            clip->setSize(box.size());
            auto *video = static_cast<VideoItemView *>(clip->addFillingChild(std::make_unique<VideoItemView>(
                m_context, VideoItemView::Parameters{m_wall->videos[i], m_wall->loop, m_wall->muted ? 0.0 : 1.0, {}, {}})));
            // release() hands the clip to the item tree; m_tiles keeps the raw pointer, and every
            // removal path deletes it explicitly.
            m_tiles[i] = {clip.release(), video};
            changed = true;
        }
    }
    // A second pass removes tiles whose index is past the end after the video list shrank, since
    // the first loop only visits indices below count.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (it->first >= count) {
            delete it->second.clip;
            it = m_tiles.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // The placeholders are repainted only when the set of playing tiles changed, because the grid
    // skips each index held in m_tiles.
    if (changed)
        m_scroll->content()->update();
}

void VideoWallView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // This fill lies beneath the scroll viewport and shows through the spacing between tiles.
    painter->fillRect(boxRect(), argbColor(m_wall->backgroundColor));
}

void VideoWallView::paintPlaceholders(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont label = componentFont(QString(), 11, QFont::Normal);
    for (int i = 0; i < m_wall->videos.size(); ++i) {
        // A tile with a player is skipped; its RoundedTile draws the video over this spot.
        if (m_tiles.count(i))
            continue;
        const QRectF box = tileRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 15));
        painter.drawRoundedRect(box, kTileRadius, kTileRadius);
        paintAppIcon(painter, box, AppIconGlyph::playCircle, 30, QColor(255, 255, 255, 97));
        if (m_wall->showLabels) {
            painter.setFont(label);
            painter.setPen(QColor(255, 255, 255, 179));
            // The label sits 8 px in from each side and 6 px up from the bottom of the tile.
            painter.drawText(box.adjusted(8, 0, -8, -6), Qt::AlignLeft | Qt::AlignBottom,
                             QStringLiteral("视频 %1").arg(i + 1));
        }
    }
}

} // namespace orv
