/*
 * Lays out and paints a text component inside its own box. The constructor sets the text, font and
 * wrapping once on a stored QTextLayout. relayout positions the lines and computes the text
 * rectangle from the current box, and it runs again on every resize. paint draws the background,
 * then the border, then the stored layout at that rectangle.
 */
#include "widgets/component_system/views/basic/text_component_view.h"

#include "core/ui/argb_color.h"
#include "models/components/text_component.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/text_style.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orv {

namespace {

QFont fontOf(const TextComponent &c)
{
    QFont font = componentFont(c.fontFamily, c.fontSize, componentFontWeight(c.fontWeight), c.italic);
    // Letter spacing is an absolute amount in pixels added between characters.
    font.setLetterSpacing(QFont::AbsoluteSpacing, c.letterSpacing);
    return font;
}

} // namespace

TextComponentView::TextComponentView(std::shared_ptr<const TextComponent> component)
    : m_component(std::move(component))
{
    QString text = m_component->content;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.setText(text);
    m_layout.setFont(fontOf(*m_component));
    QTextOption option(textAlignment(m_component->alignment));
    // Breaks at words, but a word too long for the width is split anywhere, so nothing runs off
    // the side.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    relayout();
}

TextComponentView::~TextComponentView() = default;

void TextComponentView::resized()
{
    relayout();
}

void TextComponentView::relayout()
{
    const TextComponent &c = *m_component;
    // An enabled border takes its full width from every side, on top of the padding.
    const double inset = c.border.enabled ? std::max(0.0, c.border.width) : 0;
    const QRectF area = boxRect().adjusted(c.padding.left + inset, c.padding.top + inset,
                                           -(c.padding.right + inset), -(c.padding.bottom + inset));
    const double width = std::max(0.0, area.width());
    // Each line takes lineHeight times the font size; the glyphs share the extra space
    // above and below in proportion to their ascent and descent.
    const double lineBox = c.fontSize * c.lineHeight;
    double y = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        const double glyphs = line.ascent() + line.descent();
        // Example: font size 20 and lineHeight 1.5 give a 30 box. With ascent 16 and descent 4 the
        // baseline sits at 24, so the line's top is 8 below y.
        const double baseline = glyphs > 0 ? line.ascent() * lineBox / glyphs : 0;
        line.setPosition(QPointF(0, y + baseline - line.ascent()));
        // Lines advance by the fixed line box, not by their own heights.
        y += lineBox;
    }
    m_layout.endLayout();
    // Centred vertically; text taller than the area starts at its top.
    const double top = area.top() + std::max(0.0, (area.height() - y) / 2);
    m_textRect = QRectF(area.left(), top, width, y);
}

void TextComponentView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const TextComponent &c = *m_component;
    const QRectF box = boxRect();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor background = argbColor(c.backgroundColor);
    // A fully transparent background skips the fill.
    if (background.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(box, c.radius, c.radius);
        painter->fillPath(path, background);
    }
    if (c.border.enabled && c.border.width > 0) {
        // The border lies inside the box.
        const double half = c.border.width / 2;
        const QRectF edge = box.adjusted(half, half, -half, -half);
        const double r = std::max(0.0, c.radius - half);
        painter->setPen(QPen(argbColor(c.border.color), c.border.width));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(edge, r, r);
    }
    painter->setPen(argbColor(c.textColor));
    m_layout.draw(painter, m_textRect.topLeft());
    painter->restore();
}

} // namespace orv
