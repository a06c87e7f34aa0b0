/*
 * Draws the page's shadow and a white border around the page. renderShadow runs on construction
 * and on each size change. It paints the page rect in translucent black into a small image and
 * blurs the image's alpha. paint stretches that image over the grown bounding rect and then
 * strokes the border.
 */
#include "editor/canvas/page_frame.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// The shadow is soft: an image at a quarter of the page's units is enough.
constexpr double kShadowScale = 0.25;

// A box blur run three times approximates a Gaussian; only the alpha channel matters.
void blurAlpha(QImage &image, int radius)
{
    // Each pass blurs every row and then every column with a sliding window. Samples outside the
    // image take the value at the edge. One row or column is copied to line first, so the writes
    // do not change the values still to be read. The alpha is the fourth byte of each 4-byte
    // pixel.
    const int w = image.width(), h = image.height();
    std::vector<int> line(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int outer = horizontal ? h : w, inner = horizontal ? w : h;
            for (int o = 0; o < outer; ++o) {
                auto at = [&](int i) -> uchar & {
                    return horizontal ? image.scanLine(o)[i * 4 + 3] : image.scanLine(i)[o * 4 + 3];
                };
                for (int i = 0; i < inner; ++i)
                    line[i] = at(i);
                int sum = 0;
                // This is the first window, with its indices clamped. For example, radius 3 gives
                // line[0] four times plus line[1] to line[3].
                for (int i = -radius; i <= radius; ++i)
                    sum += line[std::clamp(i, 0, inner - 1)];
                for (int i = 0; i < inner; ++i) {
                    at(i) = uchar(sum / (2 * radius + 1));
                    // The window slides by adding the sample that enters and removing the one that
                    // leaves. Integer division rounds the average down.
                    sum += line[std::min(i + radius + 1, inner - 1)] - line[std::max(i - radius, 0)];
                }
            }
        }
    }
}

} // namespace

PageFrame::PageFrame(const QSizeF &pageSize, QGraphicsItem *parent) : QGraphicsItem(parent), m_size(pageSize)
{
    setAcceptedMouseButtons(Qt::NoButton);
    renderShadow();
}

void PageFrame::setPageSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
    renderShadow();
}

void PageFrame::renderShadow()
{
    const double grow = 2 * kBlur;
    // For example, a 1920×1080 page with a grow of 48 gives an image of 504×294 pixels.
    const QSize pixels(int(std::ceil((m_size.width() + 2 * grow) * kShadowScale)),
                       int(std::ceil((m_size.height() + 2 * grow) * kShadowScale)));
    m_shadow = QImage(pixels, QImage::Format_ARGB32);
    m_shadow.fill(Qt::transparent);
    {
        QPainter painter(&m_shadow);
        painter.scale(kShadowScale, kShadowScale);
        // The rect starts at (grow, grow), which leaves a transparent rim of 48 units for the blur
        // to spread into.
        painter.fillRect(QRectF(QPointF(grow, grow), m_size), QColor(0, 0, 0, 138)); // 54 %
    }
    // Premultiplication does not matter for pure black: colour stays 0.
    blurAlpha(m_shadow, std::max(1, int(kBlur * kShadowScale / 2)));
}

QRectF PageFrame::boundingRect() const
{
    const double grow = 2 * kBlur;
    return QRectF(QPointF(), m_size).adjusted(-grow, -grow, grow, grow);
}

void PageFrame::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Scales the reduced image back up over the page grown by 48 units on each side, so the shadow
    // lines up with the page. The smooth hint interpolates the upscale.
    painter->drawImage(boundingRect(), m_shadow);
    const double half = kBorder / 2;
    painter->setPen(QPen(Qt::white, kBorder));
    painter->setBrush(Qt::NoBrush);
    // Moving the rect out by half the pen width puts the 2-unit pen wholly outside the page, from
    // -2 to 0 on the near sides.
    painter->drawRect(QRectF(QPointF(), m_size).adjusted(-half, -half, half, half));
}

} // namespace orv
