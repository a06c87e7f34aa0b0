/*
 * Builds and lays out the parts of a timeline entry, namely the card, the date pill and the round
 * node, together with the vertical and horizontal items that arrange those three in a row or in
 * two halves around the line. Each part lays itself out in resized and draws in paint from one
 * shared TimelineItemStyle. Text is measured and painted through BoardText with the same settings,
 * so the lines that titleLines and descriptionLines report are the lines paint shows. The items
 * create and parent their three children once, in the constructor, and only reposition and resize
 * them on each resize.
 */
#include "widgets/component_system/views/board/timeline_items.h"

#include "core/ui/app_icons.h"
#include "core/ui/argb_color.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/component_system/text_style.h"
#include "widgets/component_system/views/board/board_text.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {

constexpr double kCardPadding = 10;
constexpr double kBarWidth = 4;
constexpr double kBarGap = 9;
constexpr double kShadowBlur = 12;

// A 19 px bold title of at most two lines, aligned to the side the card aligns to; descriptionText
// below uses 15 px and at most four lines.
BoardText titleText(const TimelineEntry &entry, const TimelineItemStyle &style, bool alignEnd)
{
    return {entry.title, componentFont(style.fontFamily, 19, QFont::Bold), 1.2, 2,
            alignEnd ? Qt::AlignRight : Qt::AlignLeft};
}

BoardText descriptionText(const TimelineEntry &entry, const TimelineItemStyle &style, bool alignEnd)
{
    return {entry.description, componentFont(style.fontFamily, 15, QFont::Normal), 1.35, 4,
            alignEnd ? Qt::AlignRight : Qt::AlignLeft};
}

// A soft shadow around a rounded box: rings of the colour fading out over the blur.
void paintShadow(QPainter &painter, const QRectF &box, double radius, QColor color, double blur)
{
    painter.setPen(Qt::NoPen);
    const int rings = 6;
    const double alpha = color.alphaF();
    // Rings go from the widest to the narrowest, each at a sixth of the alpha, so the area near
    // the box is covered by all six and fades outward; all rings sit 2 lower to fall below the
    // box.
    for (int i = rings; i >= 1; --i) {
        // With blur 12 the rings grow by 6, 5, 4, 3, 2 and 1.
        const double grow = blur * i / rings / 2;
        color.setAlphaF(float(alpha / rings));
        painter.setBrush(color);
        painter.drawRoundedRect(box.adjusted(-grow, -grow + 2, grow, grow + 2), radius + grow, radius + grow);
    }
}

} // namespace

TimelineCard::TimelineCard(const ComponentBuildContext &context, const TimelineEntry &entry, bool alignEnd,
                           bool selected, const TimelineItemStyle &style, bool tappable)
    : m_entry(entry), m_alignEnd(alignEnd), m_selected(selected), m_style(style), m_tappable(tappable)
{
    // Only an entry with an image gets an image child, and that image takes the place of the
    // description.
    if (!m_entry.image.isEmpty()) {
        auto image = buildConfiguredImage(context, 6, ComponentFit::cover, m_entry.image);
        image->setParentItem(this);
        m_image = image.release();
    }
}

QRectF TimelineCard::textBox() const
{
    const QRectF inner = boxRect().adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    // On the aligned side the text starts 23 from the edge: 10 padding, the 4 bar and a 9 gap.
    return m_alignEnd ? inner.adjusted(0, 0, -(kBarWidth + kBarGap), 0) : inner.adjusted(kBarWidth + kBarGap, 0, 0, 0);
}

QStringList TimelineCard::titleLines() const
{
    return titleText(m_entry, m_style, m_alignEnd).lines(textBox().width());
}

QStringList TimelineCard::descriptionLines() const
{
    // Kept empty for a card with an image, matching paint, which draws no description then.
    if (m_image)
        return {};
    return descriptionText(m_entry, m_style, m_alignEnd).lines(textBox().width());
}

void TimelineCard::resized()
{
    const QPointF anchor(m_alignEnd ? size().width() : 0, size().height() / 2);
    // A selected card scales by 1.5 % about the middle of its aligned edge, so that edge stays put
    // and the card grows away from it.
    setTransform(m_selected ? QTransform::fromTranslate(anchor.x(), anchor.y())
                                  .scale(1.015, 1.015)
                                  .translate(-anchor.x(), -anchor.y())
                            : QTransform());
    if (!m_image)
        return;
    const QRectF text = textBox();
    // The image starts 8 below the measured title and fills the rest of the text box; it is hidden
    // when no height is left.
    const double top = text.top() + titleText(m_entry, m_style, m_alignEnd).height(text.width()) + 8;
    const QRectF area(text.left(), top, text.width(), std::max(0.0, text.bottom() - top));
    m_image->setPos(area.topLeft());
    m_image->setSize(area.size());
    m_image->setVisible(!area.isEmpty());
}

QRectF TimelineCard::boundingRect() const
{
    // A selected card reaches out by the shadow's blur, 2 more at the bottom for its downward
    // shift; otherwise 1 covers the antialiased border.
    const double grow = m_selected ? kShadowBlur : 1;
    return boxRect().adjusted(-grow, -grow, grow, grow + 2);
}

void TimelineCard::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    const QColor node = argbColor(m_style.nodeColor);
    if (m_selected)
        paintShadow(*painter, box, 8, withAlpha(node, 0.22), kShadowBlur);
    painter->setBrush(argbColor(m_style.cardColor));
    painter->setPen(m_selected ? QPen(withAlpha(node, 0.9), 1) : QPen(withAlpha(argbColor(m_style.lineColor), 0.28), 1));
    // The half-pixel inset keeps the 1 px border inside the box and sharp.
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    const QRectF inner = box.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    const QRectF bar(m_alignEnd ? inner.right() - kBarWidth : inner.left(), inner.top(), kBarWidth, inner.height());
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(node, m_selected ? 0.95 : 0.72));
    painter->drawRoundedRect(bar, 4, 4);

    // Clipping keeps overflowing text inside the card.
    painter->setClipRect(box);
    const QRectF text = textBox();
    const QColor textColor = argbColor(m_style.textColor);
    const BoardText title = titleText(m_entry, m_style, m_alignEnd);
    title.paint(*painter, text, textColor);
    if (!m_image && !m_entry.description.isEmpty()) {
        // The description starts 5 below the title and is drawn at 78 % of the text colour.
        const double top = text.top() + title.height(text.width()) + 5;
        descriptionText(m_entry, m_style, m_alignEnd)
            .paint(*painter, QRectF(text.left(), top, text.width(), text.bottom() - top), withAlpha(textColor, 0.78));
    }
}

TimelineDate::TimelineDate(QString text, bool alignEnd, bool centred, double verticalAlign, double verticalMargin,
                           const TimelineItemStyle &style, Argb color)
    : m_text(std::move(text))
    , m_alignEnd(alignEnd)
    , m_centred(centred)
    , m_verticalAlign(verticalAlign)
    , m_verticalMargin(verticalMargin)
    , m_font(componentFont(style.fontFamily, style.dateFontSize, style.dateBold ? QFont::Bold : QFont::Normal))
    , m_color(argbColor(color))
{
}

double TimelineDate::textWidth() const
{
    // Leaves 4 on each side, the padding paint keeps between the pill's edge and its text.
    return std::max(0.0, size().width() - 8);
}

QRectF TimelineDate::pillRect() const
{
    // Centred dates wrap into two lines at most; the others into four, drawn past the pill
    // when they overflow.
    const BoardText text{m_text, m_font, 1.2, m_centred ? 2 : 4, Qt::AlignLeft};
    const double width = text.naturalWidth(textWidth()) + 8;
    // Even empty text gets one line's height, then the vertical margin above and below.
    const double height = std::max(text.height(textWidth()), double(m_font.pixelSize()) * 1.2) + 2 * m_verticalMargin;
    const double h = m_centred ? 0 : m_alignEnd ? 1 : -1;
    const QSizeF box = size();
    // h of -1, 0 and 1 puts the pill at the start, the centre or the end: in a 200 box a pill 80
    // wide sits at 0, 60 or 120.
    const double x = (box.width() - width) * (h + 1) / 2;
    // The same mapping vertically: -1 puts the pill at the top, 1 at the bottom.
    const double y = (box.height() - height) * (m_verticalAlign + 1) / 2;
    return QRectF(x, y, width, height);
}

void TimelineDate::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(m_color, 0.18));
    painter->drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const Qt::Alignment align = m_centred ? Qt::AlignHCenter : m_alignEnd ? Qt::AlignRight : Qt::AlignLeft;
    const BoardText text{m_text, m_font, 1.2, m_centred ? 2 : 4, align};
    text.paint(*painter, pill.adjusted(4, m_verticalMargin, -4, -m_verticalMargin), m_color);
}

TimelineNode::TimelineNode(bool selected, Argb color) : m_selected(selected), m_color(argbColor(color)) {}

void TimelineNode::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const double diameter = m_selected ? 24 : 20;
    // The circle is centred in the node's box whatever its size.
    const QRectF circle(boxRect().center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
    paintShadow(*painter, circle, diameter / 2, withAlpha(m_color, 0.38), m_selected ? 12 : 6);
    painter->setBrush(m_color);
    painter->setPen(QPen(Qt::white, 2.5));
    // Inset by half the 2.5 pen, so the white ring stays within the diameter.
    painter->drawEllipse(circle.adjusted(1.25, 1.25, -1.25, -1.25));
    if (!m_selected)
        return;
    // The check mark is drawn only on a selected node, in white with round ends.
    QPainterPath check;
    const QPointF c = circle.center();
    check.moveTo(c + QPointF(-4.5, 0));
    check.lineTo(c + QPointF(-1.5, 3.5));
    check.lineTo(c + QPointF(4.5, -3.5));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(check);
}

namespace {

// Parents the child to the item, which then deletes it along with itself, and hands back the raw
// pointer for layout.
template <class T>
T *adopt(QGraphicsItem *parent, std::unique_ptr<T> child)
{
    child->setParentItem(parent);
    return child.release();
}

} // namespace

VerticalTimelineItem::VerticalTimelineItem(const ComponentBuildContext &context, const TimelineEntry &entry,
                                           bool alternate, bool cardOnLeft, double dateWidth, bool selected,
                                           const TimelineItemStyle &style, bool tappable)
    : m_alternate(alternate), m_cardOnLeft(cardOnLeft), m_dateWidth(dateWidth), m_sizeRatio(style.sizeRatio)
{
    m_card = adopt(this, std::make_unique<TimelineCard>(context, entry, cardOnLeft, selected, style, tappable));
    // The date aligns to the end when the card is on the right.
    m_date = adopt(this, std::make_unique<TimelineDate>(entry.date, !cardOnLeft, false, 0, 0, style, style.nodeColor));
    // The vertical list shows the selection on the card only.
    m_node = adopt(this, std::make_unique<TimelineNode>(false, style.nodeColor));
}

void VerticalTimelineItem::resized()
{
    const QSizeF box = size();
    // Card and date take sizeRatio of the height, centred; the node spans the full height, so its
    // circle stays on the row's middle.
    const double height = box.height() * m_sizeRatio;
    const double top = (box.height() - height) / 2;
    double cardX, cardW, dateX, dateW, slotX;
    if (m_alternate) {
        // Two equal sides around the node slot: a width of 434 gives sides of 200, with the other
        // side starting at 234.
        const double side = std::max(0.0, (box.width() - kNodeSlot) / 2);
        slotX = side;
        cardX = m_cardOnLeft ? 0 : side + kNodeSlot;
        dateX = m_cardOnLeft ? side + kNodeSlot : 0;
        cardW = dateW = side;
    } else {
        // A fixed date column, then the node slot, then the card over the remaining width.
        dateX = 0;
        dateW = m_dateWidth;
        slotX = m_dateWidth;
        cardX = m_dateWidth + kNodeSlot;
        cardW = std::max(0.0, box.width() - cardX);
    }
    m_card->setPos(cardX, top);
    m_card->setSize(QSizeF(cardW, height));
    m_date->setPos(dateX, top);
    m_date->setSize(QSizeF(dateW, height));
    m_node->setPos(slotX, 0);
    m_node->setSize(QSizeF(kNodeSlot, box.height()));
}

HorizontalTimelineItem::HorizontalTimelineItem(const ComponentBuildContext &context, const TimelineEntry &entry,
                                               bool cardAbove, bool selected, const TimelineItemStyle &style,
                                               bool tappable)
    : m_cardAbove(cardAbove), m_sizeRatio(style.sizeRatio)
{
    m_card = adopt(this, std::make_unique<TimelineCard>(context, entry, false, selected, style, tappable));
    m_date = adopt(this, std::make_unique<TimelineDate>(entry.date, false, true, cardAbove ? -1 : 1, 10, style,
                                                        style.nodeColor));
    m_node = adopt(this, std::make_unique<TimelineNode>(selected, style.nodeColor));
}

void HorizontalTimelineItem::resized()
{
    const QSizeF box = size();
    // Card, date and node band are inset by 6 on each side.
    const double width = std::max(0.0, box.width() - 2 * kInset);
    const double half = box.height() / 2;
    // A height of 300 gives halves of 150; at sizeRatio 0.8 the card is 120, spanning 30..150 when
    // above.
    const double cardHeight = half * m_sizeRatio;
    // Against the line: at the bottom of the upper half or the top of the lower half.
    m_card->setPos(kInset, m_cardAbove ? half - cardHeight : half);
    m_card->setSize(QSizeF(width, cardHeight));
    // The date takes the whole other half; its vertical alignment of -1 or 1 pushes the pill
    // toward the line.
    m_date->setPos(kInset, m_cardAbove ? half : 0);
    m_date->setSize(QSizeF(width, half));
    m_node->setPos(kInset, half - 17);
    // The node's band is 34 tall, centred on the line.
    m_node->setSize(QSizeF(width, 34));
    // Raised over the card and date, which its band overlaps.
    m_node->setZValue(1);
}

} // namespace orv
