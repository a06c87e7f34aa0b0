#pragma once

#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/live_component_view.h"
#include "widgets/component_system/views/book/page_flip_view_state.h"

namespace orv {

class BookFlipScene;
class BookSpread;
class FlipNavButton;
class LoadingIndicator;
class PageIndicator;

// A book of images and PDF pages on paper, one or two pages per spread, turned by a
// horizontal drag, a tap on either half, the "上一页" and "下一页" buttons or, when
// given, an auto-flip interval. Drags, taps and auto-flip work only when interactive;
// the buttons work in the editor too. The turn and the auto-flip run only while the
// book's page is shown.
class PageFlipView : public LiveComponentView
{
    Q_OBJECT
public:
    static constexpr QRgb kBackground = 0xFFD8CDBB;
    static constexpr QRgb kSpinner = 0xFF8A745C;
    // How far a finger moves before it turns the page rather than tapping.
    static constexpr double kDragSlop = 8;

    PageFlipView(const ComponentBuildContext &context, PageFlipConfig config);
    ~PageFlipView() override;

    // A page-flip component's book: its pages, fit and page mode, no auto-flip.
    static PageFlipConfig configOf(const class PageFlipComponent &component, bool interactive);

    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;
    void setConfig(const PageFlipConfig &config);

    PageFlipViewState &state() const { return *m_state; }
    BookSpread *spread() const { return m_spread; }
    BookFlipScene *flipScene() const { return m_scene; }
    PageIndicator *indicator() const { return m_indicator; }
    FlipNavButton *previousButton() const { return m_previous; }
    FlipNavButton *nextButton() const { return m_next; }
    bool veiled() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void runningChanged(bool running) override;
    void resized() override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // Sees the mouse grab being lost without a release (the item hidden, another item or a
    // popup taking the mouse): a drag under way is cancelled and the page runs back.
    bool sceneEvent(QEvent *event) override;

private:
    class Veil;

    void sync();
    void layoutControls();
    bool gestureLayerOn() const;

    ComponentBuildContext m_context;
    std::unique_ptr<PageFlipViewState> m_state;
    BookSpread *m_spread = nullptr;
    BookFlipScene *m_scene = nullptr;
    int m_spreadItems = -1; // the version of the item list the spread was made from
    PageIndicator *m_indicator = nullptr;
    FlipNavButton *m_previous = nullptr;
    FlipNavButton *m_next = nullptr;
    Veil *m_veil = nullptr;
    LoadingIndicator *m_spinner = nullptr;

    // The gesture under way: pressed, turned into a drag, its last position.
    bool m_pressed = false;
    bool m_dragStarted = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
};

} // namespace orv
