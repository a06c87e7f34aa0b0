#pragma once

#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <memory>
#include <optional>

namespace orv {

class AbstractMediaPlayer;
class ClockTimer;
struct AudioComponent;

// Plays the sound of an audio component, shown as one music icon (collapsed; it turns while
// playing) or as a bar with the file name, play and pause, a position slider and the times.
// It loads in the editor as in presentation, but on a presentation page that is not current
// (or whose route is covered) it holds no player. Loads are numbered: a result that arrives
// after a release or a newer load is dropped with its player. It takes taps only when
// interactive: a tap on the icon plays or pauses, a double tap expands the bar.
class AudioView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr double kPanelWidth = 420;
    static constexpr double kIconSize = 36;
    static constexpr int kSpinMs = 2000;

    AudioView(const ComponentBuildContext &context, std::shared_ptr<const AudioComponent> audio, bool interactive,
              bool active);
    ~AudioView() override;

    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    // "mm:ss" with at least two digits of whole minutes: 75 minutes 3 seconds read 75:03.
    static QString format(qint64 milliseconds);

    void togglePlay();
    void collapse();
    void expand();

    bool isCollapsed() const { return m_collapsed; }
    bool isPlaying() const { return m_playing; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    const std::optional<QString> &error() const { return m_error; }
    AbstractMediaPlayer *player() const { return m_player.get(); }
    int generation() const { return m_generation; }
    // "01:05 / 03:07".
    QString timesText() const;
    // The slider's range and value in milliseconds.
    qint64 sliderMaximum() const;
    qint64 sliderValue() const;
    // The message shown instead of the player ("请选择音频", "音频加载失败"), else empty.
    QString placeholderMessage() const;
    // The spin of the collapsed icon in degrees, 0..360.
    double spinAngle() const;

    // Parts of the expanded bar in the view's coordinates (empty when not shown).
    QRectF playButtonRect() const;
    QRectF collapseButtonRect() const;
    QRectF sliderRect() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    struct PanelLayout
    {
        QTransform toView; // panel coordinates to view coordinates
        QRectF panel;
        QRectF icon;
        QRectF name;
        QRectF play;
        QRectF collapse;
        QRectF slider;
        QRectF times;
    };

    bool mayLoad() const;
    void sync();
    void onLoaded(int generation);
    void onFailed(int generation, const QString &message);
    void release();
    void updateSpin();
    PanelLayout panelLayout() const;
    void paintCollapsed(QPainter &painter) const;
    void paintExpanded(QPainter &painter) const;
    void seekTo(double x);

    ComponentBuildContext m_context;
    std::shared_ptr<const AudioComponent> m_audio;
    bool m_interactive;
    bool m_active;
    bool m_collapsed;
    std::unique_ptr<AbstractMediaPlayer> m_opening;
    std::unique_ptr<AbstractMediaPlayer> m_player;
    bool m_playing = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    std::optional<QString> m_error;
    int m_generation = 0;
    std::unique_ptr<ClockTimer> m_spin;
    std::unique_ptr<ClockTimer> m_singleTap;
    bool m_draggingSlider = false;
};

} // namespace orv
