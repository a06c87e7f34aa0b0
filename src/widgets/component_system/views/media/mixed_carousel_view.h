#pragma once

#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <map>
#include <memory>

namespace orv {

class MixedCarouselViewState;
class ScrollViewport;
class VideoItemView;
struct MixedCarouselComponent;

// Images and videos one at a time on a horizontal strip of pages: an image stays for the
// interval, a video on show plays once to its end (presentation, current page) and the
// interval follows; then the next page slides in over 400 ms, and after the last the strip
// slides back to the first. A visitor swipes one page at a time, without wrapping.
class MixedCarouselView : public ComponentView
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 400;
    // A drag over this share of the width (or a quick flick) turns the page.
    static constexpr double kSwipeShare = 0.2;
    static constexpr double kSwipeVelocity = 300;

    MixedCarouselView(const ComponentBuildContext &context, std::shared_ptr<const MixedCarouselComponent> carousel,
                      bool interactive, bool active);
    ~MixedCarouselView() override;

    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    MixedCarouselViewState &state() const { return *m_state; }
    ScrollViewport *strip() const { return m_strip; }
    bool isVideo(int index) const;
    // The identity of a playing video page: "mixed-video-<id>-<page>-<source>".
    QString videoIdentity(int page) const;
    // The player of the video on show, when one plays.
    VideoItemView *playingVideo() const;
    // The view of a built page (null when the page is not built).
    ComponentView *pageView(int page) const;
    // "2/5" (numbers indicator).
    QString indicatorText() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void resized() override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    class Indicator;
    struct Page
    {
        QString key;
        ComponentView *view = nullptr;
    };

    int count() const;
    bool playsVideos() const;
    void slideTo(int target);
    void arrived(int page);
    void layoutStrip();
    void syncPages();
    QString pageKey(int page) const;
    ComponentViewPtr buildPage(int page);

    ComponentBuildContext m_context;
    std::shared_ptr<const MixedCarouselComponent> m_carousel;
    bool m_interactive;
    bool m_active;
    std::unique_ptr<MixedCarouselViewState> m_state;
    ScrollViewport *m_strip = nullptr;
    Indicator *m_indicator = nullptr;
    std::map<int, Page> m_pages;

    bool m_pressed = false;
    QPointF m_pressAt;
    double m_pressOffset = 0;
    qint64 m_pressMs = 0;
};

} // namespace orv
