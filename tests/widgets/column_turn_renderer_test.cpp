/*
 * Checks ColumnTurnRenderer, which draws a face image through a perspective map into a device
 * buffer. The reference is QPainter drawing the same image through the same QTransform, with the
 * same clip and shade overlay. face builds a test image, expected paints the reference, and ours
 * renders through deviceRect and render into a red-filled buffer, then copies that buffer onto the
 * canvas. Only sample points at least two pixels away from the mapped outline are compared. A
 * second test fixes which transforms canDraw accepts.
 */
#include "widgets/component_system/views/book/column_turn_renderer.h"
#include "widgets/component_system/views/book/perspective_turn.h"

#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

// Device canvas shared by both renderings; the first test samples it every 3 pixels in each
// direction.
constexpr QSize kCanvas(900, 500);

// A face with detail in both directions, transparent bands above and below the picture and
// a half-transparent stripe: what a page of a book shows.
QImage face(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The picture covers the middle two thirds of the height, leaving transparent sixths above and
    // below.
    const QRect picture(0, size.height() / 6, size.width(), size.height() * 2 / 3);
    QLinearGradient gradient(picture.topLeft(), picture.bottomRight());
    gradient.setColorAt(0, QColor(220, 40, 40));
    gradient.setColorAt(1, QColor(30, 60, 200));
    painter.fillRect(picture, gradient);
    painter.fillRect(QRect(size.width() / 3, 0, size.width() / 10, size.height()), QColor(0, 160, 0, 128));
    painter.setPen(QPen(Qt::white, 5));
    painter.drawLine(picture.topLeft() + QPoint(20, 20), picture.bottomRight() - QPoint(20, 20));
    return image;
}

// The job drawn as a painter draws it through the map, shading included.
QImage expected(const ColumnTurnRenderer::Job &job, QRgb shade)
{
    QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.setTransform(job.map);
    // Clips to the visible column range in face pixels, over the full face height.
    const QRectF visible(job.visibleLeft, 0, job.visibleRight - job.visibleLeft, job.face.height());
    painter.setClipRect(visible);
    painter.drawImage(QPointF(), job.face);
    // shade is premultiplied, so it is unpremultiplied into a QColor and laid over the face area
    // through the same transform and clip. A zero shade gives a fully transparent fill.
    painter.fillRect(QRectF(QPointF(), job.face.size()), QColor::fromRgba(qUnpremultiply(shade)));
    return image;
}

QImage ours(const ColumnTurnRenderer::Job &job)
{
    QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // deviceRect gives the device pixels the job covers within the canvas; when it is empty,
    // nothing is drawn and the canvas stays transparent.
    const QRect drawn = ColumnTurnRenderer::deviceRect(job, image.rect());
    if (drawn.isEmpty())
        return image;
    QImage out(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::red); // every pixel must be written
    // render gets the buffer and its device origin, so buffer pixel (0,0) stands for device pixel
    // drawn.topLeft().
    ColumnTurnRenderer::render(job, out, drawn.topLeft());
    QPainter painter(&image);
    // Source composition copies the rendered pixels as they are, transparent ones included,
    // instead of blending them over the canvas.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(drawn.topLeft(), out);
    return image;
}

// Whether a device point lies at least `margin` pixels inside (or outside) the outline.
bool awayFromOutline(const QPolygonF &outline, QPointF at, double margin)
{
    // Tests the point and its eight neighbours at plus or minus margin; any disagreement puts the
    // point near an edge, where antialiasing may differ.
    const bool inside = outline.containsPoint(at, Qt::OddEvenFill);
    for (double dx : {-margin, 0.0, margin}) {
        for (double dy : {-margin, 0.0, margin}) {
            if (outline.containsPoint(at + QPointF(dx, dy), Qt::OddEvenFill) != inside)
                return false;
        }
    }
    return true;
}

struct TurnCase
{
    const char *name;
    double progress;
    bool forward;  // the pivot on the face's left edge (else its right edge)
    double scale;  // device pixels per item unit
    bool cut;      // only the part the turn keeps in front of the eye (a wide face)
    QRgb shade;
};

// The columns drawn one by one look as the painter's own perspective fill: forward and
// backward, on a scaled device, cut where the turn breaks down, with and without shading.
TEST(ColumnTurnRenderer, DrawsAsThePainterDoesThroughTheTurn)
{
    // A shade of 0 means no shade callback is set on the job.
    const TurnCase cases[] = {
        {"forward early", 0.2, true, 1, false, 0},
        {"forward late, shaded", 0.42, true, 1, false, qPremultiply(qRgba(0, 0, 0, 90))},
        {"backward, shaded", 0.3, false, 1, false, qPremultiply(qRgba(255, 255, 255, 40))},
        {"past mid-turn", 0.7, true, 1, false, 0},
        {"scaled down", 0.3, true, 0.6, false, qPremultiply(qRgba(0, 0, 0, 60))},
        {"scaled up", 0.25, false, 1.4, false, 0},
        {"cut near mid-turn", 0.46, true, 0.5, true, 0},
    };
    for (const TurnCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Cut cases use an 800-wide face, which visiblePart trims; the assertion below confirms
        // that only those cases get narrowed.
        const QSizeF half(c.cut ? 800 : 400, 300);
        const PerspectiveTurn turn(c.progress * std::numbers::pi, 0.0017,
                                   c.forward ? QPointF(0, half.height() / 2) : QPointF(half.width(), half.height() / 2));
        const QSize pixels = (half * c.scale).toSize();
        ColumnTurnRenderer::Job job;
        job.face = face(pixels);
        const QTransform toFace = QTransform::fromScale(c.scale, c.scale);
        const QPointF at = c.forward ? QPointF(450, 100) / c.scale : QPointF(50, 100) / c.scale;
        // QTransform products apply left to right. Face pixels go to item units through the
        // inverse scale, then through the turn, then are moved to at, and finally scaled back to
        // device pixels.
        job.map = toFace.inverted() * turn.transform() * QTransform::fromTranslate(at.x(), at.y()) * toFace;
        ASSERT_TRUE(ColumnTurnRenderer::canDraw(job.map));
        QRectF visible = c.cut ? turn.visiblePart(QRectF(QPointF(), half)) : QRectF(QPointF(), half);
        ASSERT_EQ(visible.width() < half.width(), c.cut);
        // Converts the visible column bounds from item units into face pixels.
        job.visibleLeft = visible.left() * c.scale;
        job.visibleRight = visible.right() * c.scale;
        if (c.shade)
            job.shade = [&c](double) { return c.shade; };

        const QImage mine = ours(job);
        const QImage theirs = expected(job, c.shade);
        const QPolygonF outline = job.map.map(QPolygonF(QRectF(job.visibleLeft, 0, job.visibleRight - job.visibleLeft,
                                                               job.face.height())));
        int compared = 0;
        int inside = 0;
        for (int y = 0; y < kCanvas.height(); y += 3) {
            for (int x = 0; x < kCanvas.width(); x += 3) {
                if (!awayFromOutline(outline, QPointF(x + 0.5, y + 0.5), 2))
                    continue;
                const QRgb a = mine.pixel(x, y);
                const QRgb b = theirs.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                // No channel may differ by more than 6 out of 255 at any sample point.
                ASSERT_LE(difference, 6) << "at " << x << "," << y;
                ++compared;
                inside += qAlpha(b) > 0;
            }
        }
        // At least 2000 compared samples must fall on the face, and some must fall off it so that
        // transparent surroundings are checked too.
        EXPECT_GT(inside, 2000);
        EXPECT_GT(compared, inside);
    }
}

TEST(ColumnTurnRenderer, DrawsOnlyMapsThatKeepVerticalLinesVertical)
{
    const PerspectiveTurn turn(0.3 * std::numbers::pi, 0.0017, QPointF(0, 150));
    // canDraw accepts translation, axis-aligned scaling and the turn's transform. It rejects
    // rotation (even 1 degree), shear and a vertical flip.
    const struct
    {
        const char *name;
        QTransform map;
        bool drawable;
    } cases[] = {
        {"upright", QTransform::fromTranslate(10, 20), true},
        {"scaled", QTransform::fromScale(1.5, 0.5), true},
        {"turned", turn.transform() * QTransform::fromScale(2, 2), true},
        {"rotated", QTransform().rotate(90), false},
        {"rotated a little", turn.transform() * QTransform().rotate(1), false},
        {"sheared", QTransform(1, 0, 0.3, 1, 0, 0), false},
        {"upside down", QTransform::fromScale(1, -1), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColumnTurnRenderer::canDraw(c.map), c.drawable) << c.name;
}

} // namespace
} // namespace orv
