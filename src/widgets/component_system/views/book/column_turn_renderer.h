#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QTransform>

#include <functional>

namespace orv {

// Draws an upright picture through a projective map that keeps vertical lines vertical (a
// page turning about a vertical axis, seen head on). Each screen column is then a vertically
// scaled copy of one column of the picture: a pixel costs one bilinear sample and no
// division, where a general perspective fill divides per pixel. The columns are shared out
// over a few worker threads while the caller waits.
class ColumnTurnRenderer
{
public:
    // Whether `map` (picture pixels to device pixels) keeps vertical lines vertical, points
    // the picture's y down the screen and can be drawn here.
    static bool canDraw(const QTransform &map);

    struct Job
    {
        QImage face;             // premultiplied ARGB, upright
        QTransform map;          // face pixels to device pixels (see canDraw)
        double visibleLeft = 0;  // the face's columns drawn, in face pixels; the picture's
        double visibleRight = 0; // own edges are soft, a cut inside it is hard
        // The shading laid over the face at a face x (premultiplied), over the whole face
        // box including its transparent parts; null for none.
        std::function<QRgb(double x)> shade;
    };

    // Renders the job into `out` (premultiplied ARGB) whose top-left pixel lies at `origin`
    // on the device; every pixel of `out` is written (transparent outside the face).
    static void render(const Job &job, QImage &out, QPoint origin);

    // The device pixels the job covers, within `bounds`.
    static QRect deviceRect(const Job &job, const QRect &bounds);
};

} // namespace orv
