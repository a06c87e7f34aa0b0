/*
 * Test helpers for Qt graphics code. They show scenes in visible views, paint a scene area or a
 * lone component view into an image, send left-button mouse events to a scene, and pump the event
 * loop until a condition holds. inkShare measures how much of an image region differs from a
 * background colour, for example in the images the two render helpers return.
 */
#include "render_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

namespace orv::test {

ShownScene::ShownScene(const QSizeF &size)
{
    scene.setSceneRect(QRectF(QPointF(), size));
    view.setScene(&scene);
    view.resize(size.toSize());
    view.show();
}

QImage renderScene(QGraphicsScene &scene, const QRectF &area, QColor background)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    // The target rectangle sits at the origin with the area's size, so the area maps to the image
    // pixel for pixel: an area of (100, 50, 200, 80) gives a 200×80 image whose pixel (0, 0) is
    // scene point (100, 50).
    scene.render(&painter, QRectF(QPointF(), area.size()), area);
    painter.end();
    return image;
}

QImage renderView(ComponentView &view, const QSizeF &size, QColor background)
{
    QGraphicsScene scene;
    scene.addItem(&view);
    view.setPos(0, 0);
    view.setSize(size);
    QImage image = renderScene(scene, QRectF(QPointF(), size), background);
    // The view must leave the local scene before that scene is destroyed, because a QGraphicsScene
    // deletes the items it still holds; the caller keeps ownership of the view.
    scene.removeItem(&view);
    return image;
}

void sendSceneMouse(QGraphicsScene &scene, QEvent::Type type, QPointF scenePos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setButton(Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setScenePos(scenePos);
    event.setPos(scenePos);
    QCoreApplication::sendEvent(&scene, &event);
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the clock, so one that already holds returns true at once,
    // even with a zero timeout.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

double inkShare(const QImage &image, const QRect &area, QColor background)
{
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty())
        return 0;
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences, with alpha ignored.
            // Against white, (230, 230, 230) scores 75 and counts as ink, while (240, 240, 240)
            // scores 45 and does not.
            const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                          + std::abs(c.blue() - background.blue());
            if (d > 48)
                ++ink;
        }
    }
    return double(ink) / (r.width() * r.height());
}

} // namespace orv::test
