#include "presentation/presentation_page_view.h"

#include "core/time/clock_source.h"
#include "presentation/entry_hold_gesture.h"

#include <QGraphicsSceneMouseEvent>

namespace orv {

namespace {

// Mouse events carry one pointer: the mouse, or the primary touch point they come from.
constexpr int kPrimaryPointer = 0;

} // namespace

PageScene::Options PresentationPageView::sceneOptions(const Options &options)
{
    return {.mode = ComponentRenderMode::presentation,
            .onAction = options.onAction,
            .current = options.current,
            .clock = options.clock,
            .effectSeed = options.effectSeed};
}

PresentationPageView::PresentationPageView(ComponentRenderer renderer, PagePtr page,
                                           const QSizeF &designSize, DesignOrientation orientation,
                                           Options options, QObject *parent)
    : PageScene(std::move(renderer), std::move(page), designSize, orientation, sceneOptions(options), parent),
      m_onEnterEditor(std::move(options.onEnterEditor))
{
    m_gesture = new EntryHoldGesture(options.clock ? *options.clock : ClockSource::system(),
                                     options.holdDuration, options.cornerSize, this);
    m_gesture->setPageSize(this->designSize());
    connect(m_gesture, &EntryHoldGesture::completed, this, [this] {
        if (m_onEnterEditor)
            m_onEnterEditor();
    });
}

PresentationPageView::~PresentationPageView()
{
    // A pending hold never fires once the page has gone.
    m_gesture->clear();
}

void PresentationPageView::layoutChanged()
{
    m_gesture->setPageSize(designSize());
}

void PresentationPageView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    PageScene::mousePressEvent(event);
    const bool taken = event->isAccepted();
    m_gesture->pointerDown(kPrimaryPointer, event->scenePos(), event->screenPos(), event->buttons());
    // With nothing beneath to take the press, accept it so the moves and the release of
    // the hold still arrive here.
    if (!taken && m_gesture->isHolding())
        event->accept();
}

void PresentationPageView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    m_gesture->pointerMove(kPrimaryPointer, event->screenPos());
    PageScene::mouseMoveEvent(event);
}

void PresentationPageView::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The pointer ends with its last button; releasing one of several is not an end.
    if (event->buttons() == Qt::NoButton)
        m_gesture->pointerEnd(kPrimaryPointer);
    PageScene::mouseReleaseEvent(event);
}

} // namespace orv
