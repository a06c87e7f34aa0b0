#pragma once

#include "models/enums/model_enums.h"
#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <memory>

namespace orv {

class ClockTimer;
struct ImageCarouselComponent;

// The images of an image carousel one at a time, with a position indicator (dots or "2/5")
// over them. In presentation on the current page it turns by itself every interval; the
// slide transition moves the images sideways over 800 ms, the six others change them over
// 500 ms (fade, scale, flip, rotate, slide up, slide down). Horizontal swipes go to the next
// or previous image, wrapping around; a finger held on a sliding carousel holds it. In the
// editor it shows the first image and never moves.
class ImageCarouselComponentView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 5000;
    static constexpr int kMinimumIntervalMs = 500;
    static constexpr int kSwitchMs = 500;
    static constexpr int kSlideMs = 800;
    static constexpr double kSwipeVelocity = 80;

    ImageCarouselComponentView(const ComponentBuildContext &context,
                               std::shared_ptr<const ImageCarouselComponent> carousel, bool interactive, bool active);
    ~ImageCarouselComponentView() override;

    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    // The turning interval of a stored interval in seconds: 0 or less (or not a number)
    // gives 5 s, less than 0.5 s gives 0.5 s.
    static int intervalMs(double seconds);

    bool autoPlayEnabled() const;
    void restartAutoPlay();
    void goTo(int target);

    int index() const { return m_index; }
    // The index shown, within the images even when the list became shorter.
    int shownIndex() const;
    bool isAutoPlaying() const;
    int autoPlayInterval() const;
    bool isSwitching() const;
    // "2/5" (numbers indicator).
    QString indicatorText() const;
    // The view showing the current image (null without images).
    ComponentView *currentImage() const { return m_current; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void resized() override;

private:
    class Indicator;

    int count() const;
    void tick();
    void show(int index, int direction);
    void stepSwitch();
    void applyTransition(ComponentView &child, double value, bool incoming) const;
    void finishSwitch();
    void rebuildContent();

    ComponentBuildContext m_context;
    std::shared_ptr<const ImageCarouselComponent> m_carousel;
    bool m_interactive;
    bool m_active;
    int m_index = 0;
    std::unique_ptr<ClockTimer> m_autoPlay;
    std::unique_ptr<ClockTimer> m_frame;
    ComponentView *m_placeholder = nullptr;
    ComponentView *m_current = nullptr;
    ComponentView *m_outgoing = nullptr;
    Indicator *m_indicator = nullptr;
    qint64 m_switchStart = 0;
    int m_direction = 1;
    bool m_pressed = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
    qint64 m_lastAtMs = 0;
    double m_velocity = 0;
};

} // namespace orv
