/*
 * Keeps a real widget over a graphics item by mapping the item's scene box into the viewport of
 * the scene's first visible view. A hidden frame is moved into that viewport and clipped to it and
 * to the scene rect. The frame holds the content, offset so that the content stays aligned with
 * the full box. sync() picks the view, then places or hides the frame, and emits synced on every
 * path. Scene changes and viewport resizes or shows queue a sync for a later turn of the event
 * loop.
 */
#include "widgets/component_system/views/web/viewport_widget_anchor.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

namespace orv {

namespace {

QGraphicsView *shownViewOf(const QGraphicsScene *scene)
{
    if (!scene)
        return nullptr;
    const QList<QGraphicsView *> views = scene->views();
    for (QGraphicsView *view : views) {
        if (view->isVisible())
            return view;
    }
    // A visible view wins; otherwise the first view is used, so the anchor can attach before any
    // view is shown.
    return views.isEmpty() ? nullptr : views.first();
}

} // namespace

ViewportWidgetAnchor::ViewportWidgetAnchor(QGraphicsItem &item, QObject *parent) : QObject(parent), m_item(item)
{
    // The frame starts hidden and without a parent; attachTo later gives it to a viewport.
    m_frame = new QWidget;
    m_frame->hide();
}

ViewportWidgetAnchor::~ViewportWidgetAnchor()
{
    // Later, so that a browser may be dropped from inside one of its own signals.
    if (m_frame) {
        m_frame->hide();
        m_frame->deleteLater();
    }
}

QWidget *ViewportWidgetAnchor::frame() const
{
    return m_frame;
}

QWidget *ViewportWidgetAnchor::content() const
{
    return m_content;
}

QGraphicsView *ViewportWidgetAnchor::view() const
{
    return m_view;
}

void ViewportWidgetAnchor::setContent(QWidget *content)
{
    // Passing the current content again keeps it; any other value deletes the old content, which
    // the anchor owns.
    if (m_content && m_content != content)
        delete m_content.data();
    m_content = content;
    if (content) {
        content->setParent(m_frame);
        // Lowered, so widgets the caller adds to the frame, such as a busy indicator, stay above
        // the content.
        content->lower();
        content->show();
    }
    sync();
}

QRect ViewportWidgetAnchor::mappedBox() const
{
    if (!m_view)
        return {};
    const QRectF scene = m_item.sceneTransform().mapRect(m_item.boundingRect());
    // The item box goes to scene coordinates through the item's transform, then to viewport
    // pixels; a rotated box becomes its bounding rectangle.
    return m_view->viewportTransform().mapRect(scene).toAlignedRect();
}

void ViewportWidgetAnchor::attachTo(QGraphicsView *view)
{
    if (view == m_view)
        return;
    // The old viewport's filter and scene connection are removed first, so the item is never
    // followed by two views.
    if (m_view)
        m_view->viewport()->removeEventFilter(this);
    if (m_scene)
        disconnect(m_scene, nullptr, this, nullptr);
    m_view = view;
    m_scene = view ? view->scene() : nullptr;
    if (!view) {
        m_frame->setParent(nullptr);
        m_frame->hide();
        return;
    }
    m_frame->setParent(view->viewport());
    view->viewport()->installEventFilter(this);
    // Anything that moves in the scene (a page entrance, a relayout) may move the item.
    connect(view->scene(), &QGraphicsScene::changed, this, [this] {
        if (m_syncQueued)
            return;
        m_syncQueued = true;
        // The flag collapses many changed signals into one queued sync: five scene changes before
        // the event loop runs lead to a single sync.
        QTimer::singleShot(0, this, [this] {
            m_syncQueued = false;
            sync();
        });
    });
}

void ViewportWidgetAnchor::sync()
{
    if (!m_frame)
        return;
    attachTo(shownViewOf(m_item.scene()));
    if (!m_view) {
        emit synced();
        return;
    }
    const QRect box = mappedBox();
    const QRect page = m_view->viewportTransform().mapRect(m_view->sceneRect()).toAlignedRect();
    // With a viewport 800 wide, a box from x=-50 to 150 is clipped to a frame from 0 to 150.
    const QRect clip = box.intersected(m_view->viewport()->rect()).intersected(page);
    const bool shown = m_item.isVisible() && !clip.isEmpty();
    if (!shown) {
        m_frame->hide();
        emit synced();
        return;
    }
    m_frame->setGeometry(clip);
    // The content keeps the full box, shifted by the clip origin. In that example it sits at x=-50
    // inside the frame, so its cut-off part stays hidden.
    if (m_content)
        m_content->setGeometry(box.translated(-clip.topLeft()));
    m_frame->show();
    // Raised above the viewport's other children, so it is not drawn beneath them.
    m_frame->raise();
    emit synced();
}

bool ViewportWidgetAnchor::eventFilter(QObject *watched, QEvent *event)
{
    if (m_view && watched == m_view->viewport()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, [this] { sync(); });
    return QObject::eventFilter(watched, event);
}

} // namespace orv
