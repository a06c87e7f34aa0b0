#pragma once

#include <QObject>
#include <QPointer>

class QGraphicsItem;
class QGraphicsView;
class QWidget;

namespace orv {

// Keeps a widget over a graphics item's box in the viewport of the graphics view that
// shows the item's scene, for content that cannot live in a scene (a browser). The
// widget follows the box's position and size; rotation, opacity and item animations do
// not carry over. A frame widget in the viewport clips it to the viewport and to the
// scene's area, so it never covers the bars around a fitted page.
class ViewportWidgetAnchor : public QObject
{
    Q_OBJECT
public:
    explicit ViewportWidgetAnchor(QGraphicsItem &item, QObject *parent = nullptr);
    ~ViewportWidgetAnchor() override;

    // The frame that holds the content; its children are laid out by the caller
    // (setContent fills it with one widget).
    QWidget *frame() const;
    // The widget kept over the item's box, inside the frame (taken over).
    void setContent(QWidget *content);
    QWidget *content() const;

    // Places the frame again: call when the item moved, changed size or scene, or
    // changed visibility. Scene changes and viewport resizes are followed by itself.
    void sync();

    QGraphicsView *view() const;
    // The item's box in the viewport's coordinates (empty without a view).
    QRect mappedBox() const;

signals:
    // The frame was placed again (or hidden).
    void synced();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachTo(QGraphicsView *view);

    QGraphicsItem &m_item;
    QPointer<QGraphicsView> m_view;
    QPointer<QObject> m_scene;
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_content;
    bool m_syncQueued = false;
};

} // namespace orv
