#include "widgets/component_system/component_placeholder.h"

#include "widgets/component_system/component_build_context.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace orv {

namespace {

// Sizes and gaps in pixels, for the vertical stack of icon, message and button.
constexpr double kIconSize = 42;
constexpr double kIconGap = 8;
constexpr double kButtonGap = 10;
constexpr double kButtonIconSize = 16;
constexpr double kButtonHeight = 40;
constexpr double kButtonPadding = 16;

QFont messageFont()
{
    QFont font;
    font.setPixelSize(14);
    return font;
}

QFont buttonFont()
{
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

ComponentPlaceholder::ComponentPlaceholder(const ComponentBuildContext &context, AppIconGlyph icon,
                                           QString message, QString actionLabel,
                                           std::function<void()> onAction)
    : m_background(context.colors.surfaceContainerHighest),
      m_foreground(context.colors.onSurfaceVariant),
      m_outline(context.colors.outline),
      m_icon(icon),
      m_message(std::move(message)),
      m_actionLabel(std::move(actionLabel)),
      m_onAction(std::move(onAction))
{
    // Without a button no mouse button is accepted, so clicks reach the items beneath.
    setAcceptedMouseButtons(hasActionButton() ? Qt::LeftButton : Qt::NoButton);
}

ComponentPlaceholder::Layout ComponentPlaceholder::layout() const
{
    const QFontMetricsF fm(messageFont());
    // A width of at least 1 keeps wrapping defined for an empty box, and the huge height lets the
    // text take whatever height it wraps to.
    const QRectF text = fm.boundingRect(QRectF(0, 0, std::max(1.0, size().width()), 1e6),
                                        Qt::AlignHCenter | Qt::TextWordWrap, m_message);
    double buttonWidth = 0;
    if (hasActionButton()) {
        // Example: a label 56 px wide gives 16 + 16 + 16 + 8 + 56 = 112 px, that is padding on
        // both sides, the icon and its 8 px gap.
        buttonWidth = kButtonPadding * 2 + kButtonIconSize + 8
                      + QFontMetricsF(buttonFont()).horizontalAdvance(m_actionLabel);
    }
    // Example: a 20 px message with a button gives 42 + 8 + 20 + 10 + 40 = 120, which starts at y
    // = 40 in a box 200 px high; content taller than the box starts above its top.
    const double contentHeight = kIconSize + kIconGap + text.height()
                                 + (hasActionButton() ? kButtonGap + kButtonHeight : 0);
    const double cx = size().width() / 2;
    double y = (size().height() - contentHeight) / 2;
    Layout l;
    l.icon = QRectF(cx - kIconSize / 2, y, kIconSize, kIconSize);
    y += kIconSize + kIconGap;
    l.message = QRectF(cx - text.width() / 2, y, text.width(), text.height());
    y += text.height();
    if (hasActionButton())
        l.button = QRectF(cx - buttonWidth / 2, y + kButtonGap, buttonWidth, kButtonHeight);
    return l;
}

QRectF ComponentPlaceholder::actionButtonRect() const
{
    return layout().button;
}

void ComponentPlaceholder::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boxRect();
    if (box.isEmpty())
        return;
    painter->save();
    // Within any clip of its parents (rounded pictures and cards).
    painter->setClipRect(box, Qt::IntersectClip);
    painter->fillRect(box, m_background);
    const Layout l = layout();
    paintAppIcon(*painter, l.icon, m_icon, kIconSize, m_foreground);
    painter->setFont(messageFont());
    painter->setPen(m_foreground);
    painter->drawText(l.message, Qt::AlignHCenter | Qt::TextWordWrap, m_message);
    if (hasActionButton()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(m_outline, 1));
        painter->setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1 px outline inside the button rectangle.
        const QRectF b = l.button.adjusted(0.5, 0.5, -0.5, -0.5);
        // A radius of half the height gives round ends.
        painter->drawRoundedRect(b, b.height() / 2, b.height() / 2);
        const QRectF icon(b.left() + kButtonPadding, b.center().y() - kButtonIconSize / 2,
                          kButtonIconSize, kButtonIconSize);
        paintAppIcon(*painter, icon, AppIconGlyph::refresh, kButtonIconSize, m_foreground);
        painter->setFont(buttonFont());
        painter->setPen(m_foreground);
        // The label fills the space from 8 px after the icon to the right edge, aligned left.
        painter->drawText(QRectF(icon.right() + 8, b.top(), b.right() - icon.right() - 8, b.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, m_actionLabel);
    }
    painter->restore();
}

void ComponentPlaceholder::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes this item receive the release; an ignored press goes on to the
    // items beneath.
    if (hasActionButton() && actionButtonRect().contains(event->pos()))
        event->accept();
    else
        event->ignore();
}

void ComponentPlaceholder::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The action runs only when the release is also on the button, so dragging off it cancels the
    // click.
    if (hasActionButton() && actionButtonRect().contains(event->pos()))
        m_onAction();
}

} // namespace orv
