#pragma once

#include "widgets/component_system/views/detail/detail_block_view.h"

#include <QColor>

namespace orv {

class AbstractMediaPlayer;
class VideoSurface;

// A video of a detail article: a 16:9 cover with a play button that, when tapped, opens the
// video once (volume 100, no looping) and plays it inline with the player's controls. A
// video that cannot be opened leaves a broken-picture cover for good. The block owns its
// one player, so the player goes with the popup, also while it is still opening.
class DetailVideoBlock : public DetailBlockView
{
    Q_OBJECT
public:
    enum class State { empty, cover, opening, playing, failed };

    DetailVideoBlock(const ComponentBuildContext &context, QString source, double radius, QColor accent);
    ~DetailVideoBlock() override;

    State state() const { return m_state; }
    QString source() const { return m_source; }
    AbstractMediaPlayer *player() const { return m_player.get(); }
    VideoSurface *surface() const { return m_surface; }

    // Opens and starts the video; does nothing once started, failed or opening, or without
    // a source.
    void play();

    double heightForWidth(double width) const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void onLoaded();
    void onFailed(const QString &message);

    ComponentBuildContext m_context;
    QString m_source;
    double m_radius;
    QColor m_accent;
    State m_state = State::cover;
    std::unique_ptr<AbstractMediaPlayer> m_player;
    ComponentView *m_cover = nullptr;
    ComponentView *m_tapArea = nullptr;
    VideoSurface *m_surface = nullptr;
};

} // namespace orv
