#pragma once

#include "widgets/page/page_scene.h"

#include <chrono>
#include <functional>
#include <optional>

namespace orv {

class ClockSource;
class EntryHoldGesture;

// One page of the current program as visitors see it: the page scene in presentation mode
// (show it through a DesignViewport). It also watches the pointer, without taking it from
// the components, for the hidden editor entry: a hold of the corner of the top-right
// square. A pending hold survives a new page value; destroying the view drops it, so a
// hold never fires after the page has gone.
class PresentationPageView : public PageScene
{
    Q_OBJECT
public:
    struct Options
    {
        // Receives the actions of tapped components (buttons and other clickable ones).
        ComponentActionCallback onAction;
        // Called once per completed corner hold.
        std::function<void()> onEnterEditor;
        std::chrono::milliseconds holdDuration{3000};
        // Side, in design units, of the top-right square that starts the hold.
        double cornerSize = 160;
        // Whether the page is the one shown (current and not covered): live views, looping
        // animations, media and the effect run only then.
        bool current = true;
        // Time of the hold and of the layer's pauses; null means the system clock.
        ClockSource *clock = nullptr;
        // Fixes the effect's particles (tests and benchmarks).
        std::optional<quint32> effectSeed;
    };

    // The renderer (and the registry it refers to) must outlive the view.
    PresentationPageView(ComponentRenderer renderer, PagePtr page, const QSizeF &designSize,
                         DesignOrientation orientation, Options options, QObject *parent = nullptr);
    ~PresentationPageView() override;

    EntryHoldGesture &entryGesture() const { return *m_gesture; }

protected:
    void layoutChanged() override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    static PageScene::Options sceneOptions(const Options &options);

    std::function<void()> m_onEnterEditor;
    EntryHoldGesture *m_gesture = nullptr;
};

} // namespace orv
