#pragma once

#include <QImage>
#include <QPainterPath>
#include <QSizeF>

#include <memory>

class QPainter;

namespace orv {

struct ArtTextComponent;

// Paints an art text into a canvas: laid out at most the canvas width wide, scaled down
// (never up) to fit, centred, then drawn in passes: shadow, eight-way outline, fill with
// a solid colour or a diagonal gradient. Each pass casts the shadow again.
class ArtTextPainter
{
public:
    explicit ArtTextPainter(std::shared_ptr<const ArtTextComponent> component);
    ~ArtTextPainter();

    void paint(QPainter &painter, const QSizeF &canvas);

    // The measures of the laid-out text at a canvas width: content width and height.
    QSizeF contentSize(double canvasWidth);
    // The scale for a canvas (1 when the text fits, never above 1).
    double scaleFor(const QSizeF &canvas);

    // The stored weight as drawn: 100..800 exactly, anything else 900.
    static int artWeight(std::int64_t stored);

private:
    struct Layout
    {
        double width = -1; // canvas width it was made for
        QPainterPath path;
        QSizeF content;
        QImage shadow; // blurred shadow of the path, made on first use
        QPointF shadowOrigin;
    };
    const Layout &layoutFor(double canvasWidth);
    void makeShadow(Layout &layout) const;

    std::shared_ptr<const ArtTextComponent> m_component;
    Layout m_layout;
};

} // namespace orv
