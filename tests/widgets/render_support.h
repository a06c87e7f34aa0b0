#pragma once

#include "widgets/component_system/component_view.h"

#include <QColor>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImage>

#include <functional>

namespace orv::test {

// A scene of the given size shown in a visible graphics view, as a page on screen.
struct ShownScene
{
    explicit ShownScene(const QSizeF &size);
    QGraphicsScene scene;
    QGraphicsView view;
};

// Renders a scene area into an image of the same size in pixels.
QImage renderScene(QGraphicsScene &scene, const QRectF &area, QColor background = Qt::black);

// Puts the view in a fresh scene at the given size and renders it.
QImage renderView(ComponentView &view, const QSizeF &size, QColor background = Qt::black);

// Processes events until the condition holds or the time runs out; returns the condition.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Sends a left-button mouse event of the type to the scene at the scene position; the scene
// gives each item the event at its own position. The button is held on a press and a move.
void sendSceneMouse(QGraphicsScene &scene, QEvent::Type type, QPointF scenePos);

// Share of pixels in the area whose colour differs from the given one by more than a little.
double inkShare(const QImage &image, const QRect &area, QColor background);

// A box that takes the presses reaching it and counts them.
class PressRecorder : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    int presses = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

// Every item below (and including) the root of the given type.
template <class T>
std::vector<T *> itemsOfType(QGraphicsItem *root)
{
    std::vector<T *> found;
    std::function<void(QGraphicsItem *)> visit = [&](QGraphicsItem *item) {
        if (auto *object = item->toGraphicsObject()) {
            if (auto *typed = qobject_cast<T *>(object))
                found.push_back(typed);
        }
        for (QGraphicsItem *child : item->childItems())
            visit(child);
    };
    visit(root);
    return found;
}

} // namespace orv::test
