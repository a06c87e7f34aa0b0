/*
 * Lays out, measures, scales and paints an art text component as one outline path. layoutFor
 * builds the path and the content size once per canvas width and caches them. contentSize and
 * scaleFor read that cache, and paint reuses it. paint also stores a blurred shadow image in the
 * same cache the first time the shadow is needed. Because the shadow lives in the cached layout,
 * any change of canvas width drops it, and it is rendered again.
 */
#include "widgets/component_system/views/basic/art_text_painter.h"

#include "core/ui/argb_color.h"
#include "core/ui/image_blur.h"
#include "models/components/art_text_component.h"
#include "widgets/component_system/text_style.h"

#include <QGlyphRun>
#include <QLinearGradient>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace orv {

namespace {

// Lowest scale that the height may force; a smaller scale that comes from the width is kept.
constexpr double kMinScale = 0.05;

QTextOption::WrapMode wrapMode()
{
    // Words stay whole: a word wider than the canvas makes the text wider, and the
    // text is then scaled down.
    return QTextOption::WordWrap;
}

// Lays the text out at the width; returns the widest line and the total height.
QSizeF runLayout(QTextLayout &layout, double width)
{
    // Lines are stacked directly under one another at their own heights. The natural width, not
    // the set line width, is reported, so short text gives a narrow box.
    double y = 0, widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, y};
}

// Joins the outline of every glyph, at its laid-out position, into one path. Winding fill keeps
// overlapping glyphs from cancelling each other out.
QPainterPath pathOf(const QTextLayout &layout)
{
    QPainterPath path;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const auto glyphs = run.glyphIndexes();
        const auto positions = run.positions();
        for (int i = 0; i < glyphs.size(); ++i)
            path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace

ArtTextPainter::ArtTextPainter(std::shared_ptr<const ArtTextComponent> component)
    : m_component(std::move(component))
{
}

ArtTextPainter::~ArtTextPainter() = default;

// For example, 400 stays 400, while 450, 0 and 1000 all become 900.
int ArtTextPainter::artWeight(std::int64_t stored)
{
    return stored >= 100 && stored <= 800 && stored % 100 == 0 ? int(stored) : 900;
}

const ArtTextPainter::Layout &ArtTextPainter::layoutFor(double canvasWidth)
{
    // The cache key is the exact canvas width. Any other width rebuilds the path and discards the
    // shadow.
    if (m_layout.width == canvasWidth)
        return m_layout;
    const ArtTextComponent &c = *m_component;
    const QFont font = componentFont(c.fontFamily, c.fontSize, QFont::Weight(artWeight(c.fontWeight)), c.italic);

    QTextOption option(textAlignment(c.align));
    option.setWrapMode(wrapMode());
    option.setTextDirection(Qt::LeftToRight);
    QString text = c.content;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout measure(text, font);
    measure.setTextOption(option);
    const QSizeF content = runLayout(measure, canvasWidth);

    // Laid out again at the content width so that alignment works within the text's box
    // (the breaks stay the same: every line fitted that width already).
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    runLayout(layout, std::max(content.width(), 1.0));

    // Reset first, so a shadow made for the old path is not kept.
    m_layout = Layout{};
    m_layout.width = canvasWidth;
    m_layout.content = content;
    m_layout.path = pathOf(layout);
    return m_layout;
}

QSizeF ArtTextPainter::contentSize(double canvasWidth)
{
    return layoutFor(canvasWidth).content;
}

double ArtTextPainter::scaleFor(const QSizeF &canvas)
{
    const QSizeF content = contentSize(canvas.width());
    const double w = content.width(), h = content.height();
    double s = w > canvas.width() && w > 0 ? canvas.width() / w : 1;
    // Example: canvas 200×50, content 400×300. The width gives 0.5; 300 × 0.5 = 150 > 50, so s =
    // clamp(0.167, 0.05, 0.5) = 0.167.
    if (h * s > canvas.height() && h > 0) {
        // Never below 0.05, unless the width already needs less.
        s = std::clamp(canvas.height() / h, std::min(kMinScale, s), s);
    }
    return s;
}

void ArtTextPainter::makeShadow(Layout &layout) const
{
    const ArtTextComponent &c = *m_component;
    const double sigma = blurSigmaForRadius(c.shadowBlur);
    // Three sigmas plus two pixels leave room for the blur to fade out before the image edge.
    const double margin = std::ceil(sigma * 3) + 2;
    const QRectF bounds = layout.path.boundingRect().adjusted(-margin, -margin, margin, margin);
    if (bounds.isEmpty())
        return;
    // The extra pixel covers what rounding the size to whole pixels may cut off.
    QImage image(bounds.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin-padded bounds start at the image origin; shadowOrigin stores that corner so the
    // image can be placed back.
    p.translate(-bounds.topLeft());
    p.fillPath(layout.path, argbColor(c.shadowColor));
    p.end();
    gaussianBlur(image, sigma);
    layout.shadow = image;
    layout.shadowOrigin = bounds.topLeft();
}

void ArtTextPainter::paint(QPainter &painter, const QSizeF &canvas)
{
    const ArtTextComponent &c = *m_component;
    if (c.content.trimmed().isEmpty() || canvas.width() <= 0 || canvas.height() <= 0)
        return;
    // layoutFor returns m_layout itself, so casting away const lets makeShadow store the shadow in
    // the cache.
    Layout &layout = const_cast<Layout &>(layoutFor(canvas.width()));
    const double s = scaleFor(canvas);
    const double w = layout.content.width(), h = layout.content.height();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The scaled content box is centred. For example, content 100 wide at scale 1 on a 300-wide
    // canvas starts at x = 100.
    painter.translate((canvas.width() - w * s) / 2, (canvas.height() - h * s) / 2);
    painter.scale(s, s);

    if (c.shadowEnabled && layout.shadow.isNull())
        makeShadow(layout);
    const QPointF shadowOffset(c.shadowOffsetX, c.shadowOffsetY);
    // Each pass draws the shadow and then the fill at the pass offset. The shadow offset is added
    // on top, so the outline passes cast eight shifted shadows.
    auto pass = [&](QPointF offset, const QBrush &fill) {
        if (c.shadowEnabled && !layout.shadow.isNull())
            painter.drawImage(layout.shadowOrigin + offset + shadowOffset, layout.shadow);
        if (fill.style() != Qt::NoBrush)
            painter.fillPath(layout.path.translated(offset), fill);
    };

    // A pass with no brush draws only the shadow, beneath everything painted after it.
    if (c.shadowEnabled)
        pass(QPointF(), Qt::NoBrush); // leaves only the shadow
    // The outline is the glyph shape stamped in the stroke colour at eight points strokeWidth
    // away; the fill pass then covers the middle.
    if (c.strokeEnabled && c.strokeWidth > 0) {
        const QBrush stroke(argbColor(c.strokeColor));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0)
                    pass(QPointF(dx, dy) * c.strokeWidth, stroke);
            }
        }
    }
    if (c.gradientEnabled) {
        // The gradient runs diagonally across the content box, in unscaled layout coordinates.
        QLinearGradient gradient(0, 0, w, h);
        gradient.setColorAt(0, argbColor(c.gradientStart));
        gradient.setColorAt(1, argbColor(c.gradientEnd));
        pass(QPointF(), gradient);
    } else {
        pass(QPointF(), argbColor(c.color));
    }
    painter.restore();
}

} // namespace orv
