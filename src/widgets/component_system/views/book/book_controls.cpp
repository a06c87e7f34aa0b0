/*
 * Draws a book's page label as a dark pill and its round navigation buttons as scene items.
 * PageIndicator sizes itself from its label in a fixed 12-pixel demi-bold font and accepts no
 * mouse buttons, so clicks pass through it. FlipNavButton is enabled exactly when it holds an
 * action, and it runs that action when a left press is released inside its box.
 */
#include "widgets/component_system/views/book/book_controls.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace orv {

namespace {

QFont indicatorFont()
{
    QFont font;
    // preferredSize and paint use this same font, so the measured pill fits the drawn text.
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

constexpr double kPadX = 12;
constexpr double kPadY = 5;

} // namespace

PageIndicator::PageIndicator(QString label) : m_label(std::move(label))
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void PageIndicator::setLabel(const QString &label)
{
    // An unchanged label causes no repaint.
    if (label == m_label)
        return;
    m_label = label;
    update();
}

QSizeF PageIndicator::preferredSize() const
{
    const QFontMetricsF metrics(indicatorFont());
    // For example, a label 40 wide in a font 15 high gives a pill of 64 by 25.
    return QSizeF(metrics.horizontalAdvance(m_label) + 2 * kPadX, metrics.height() + 2 * kPadY);
}

void PageIndicator::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boxRect();
    // A radius of half the height makes the ends fully round.
    const double radius = box.height() / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // A soft shadow: a few widening rings fading out.
    for (int i = 3; i >= 1; --i) {
        painter->setBrush(QColor::fromRgbF(0, 0, 0, float(0.18 / 3)));
        // Each ring is i wider on every side and shifted 1 down, and at 6% black the overlapping
        // rings darken toward the pill; for i = 3 the top moves up 2 and the bottom down 4.
        painter->drawRoundedRect(box.adjusted(-i, -i + 1, i, i + 1), radius + i, radius + i);
    }
    painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.58f));
    painter->drawRoundedRect(box, radius, radius);
    painter->setFont(indicatorFont());
    painter->setPen(Qt::white);
    painter->drawText(box, Qt::AlignCenter, m_label);
}

FlipNavButton::FlipNavButton(AppIconGlyph icon, QString label) : m_icon(icon), m_label(std::move(label))
{
    setToolTip(m_label);
    setAcceptedMouseButtons(Qt::LeftButton);
    setSize(QSizeF(kSize, kSize));
}

void FlipNavButton::setAction(std::function<void()> action)
{
    // A repaint is needed only when the enabled state flips, since paint's fill depends on it.
    const bool was = isEnabled();
    m_action = std::move(action);
    if (was != isEnabled())
        update();
}

void FlipNavButton::click()
{
    if (m_action) {
        // Calling a copy lets the action replace or clear m_action through setAction without
        // destroying the function while it runs.
        auto action = m_action;
        action();
    }
}

void FlipNavButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes the scene deliver the matching release to this item.
    event->accept();
}

void FlipNavButton::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A release outside the box cancels the click.
    if (boxRect().contains(event->pos()))
        click();
    event->accept();
}

void FlipNavButton::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boxRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgbF(0, 0, 0, isEnabled() ? 0.42f : 0.18f));
    painter->drawEllipse(box);
    paintAppIcon(*painter, box, m_icon, 21, Qt::white);
}

} // namespace orv
