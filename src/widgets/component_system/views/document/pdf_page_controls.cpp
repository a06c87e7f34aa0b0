/*
 * Draws the page label and the first-page button over a document and turns clicks or taps on the
 * button into firstPageRequested. Both rectangles are derived from the item's size, and the
 * label's also from its text, so setSize and setPage call prepareGeometryChange before changing
 * either. shape() covers only those two areas, which lets presses elsewhere fall through to the
 * document. Touch begins are claimed only on the button. Mouse presses are accepted only inside
 * it, so the matching release comes back here.
 */
#include "widgets/component_system/views/document/pdf_page_controls.h"

#include "core/ui/app_icons.h"

#include <QFontMetricsF>
#include <QGraphicsSceneHelpEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTouchEvent>

namespace orv {

namespace {

const QColor kScrim(0, 0, 0, 138); // black at 54 %

// labelRect measures with this font and paint draws with it, so the box always fits the drawn
// text.
QFont labelFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

} // namespace

PdfPageControls::PdfPageControls(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // The document beneath takes touches; a finger on the button must reach the button.
    setAcceptTouchEvents(true);
}

void PdfPageControls::setSize(const QSizeF &size)
{
    prepareGeometryChange();
    m_size = size;
}

void PdfPageControls::setPage(int page, int count)
{
    // No change means no geometry change or repaint; the label's width depends on both numbers, so
    // a change moves the shape.
    if (page == m_page && count == m_count)
        return;
    prepareGeometryChange();
    m_page = page;
    m_count = count;
    update();
}

void PdfPageControls::setButtonEnabled(bool enabled)
{
    if (enabled != m_buttonEnabled) {
        m_buttonEnabled = enabled;
        update();
    }
}

QString PdfPageControls::label() const
{
    return QStringLiteral("%1 / %2").arg(m_page).arg(m_count);
}

QString PdfPageControls::buttonToolTip()
{
    return QStringLiteral("回到第一页");
}

QRectF PdfPageControls::labelRect() const
{
    const QFontMetricsF metrics(labelFont());
    const QSizeF text(metrics.horizontalAdvance(label()), metrics.height());
    // The box pads the text by 8 on each side and 3 above and below. For example, text 30×14 in a
    // 400×300 item gives a 46×20 box at (8, 272).
    const QSizeF box(text.width() + 16, text.height() + 6);
    return QRectF(QPointF(kInset, m_size.height() - kInset - box.height()), box);
}

QRectF PdfPageControls::buttonRect() const
{
    // A square in the bottom-right corner; paint and shape draw a circle inside it.
    return QRectF(m_size.width() - kInset - kButtonSide, m_size.height() - kInset - kButtonSide, kButtonSide,
                  kButtonSide);
}

QPainterPath PdfPageControls::shape() const
{
    QPainterPath path;
    // Only these two areas are hit-tested, so the item stays transparent to input elsewhere in its
    // bounds.
    path.addRect(labelRect());
    path.addEllipse(buttonRect());
    return path;
}

void PdfPageControls::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kScrim);
    const QRectF labelBox = labelRect();
    painter->drawRoundedRect(labelBox, 10, 10);
    painter->setPen(Qt::white);
    painter->setFont(labelFont());
    painter->drawText(labelBox, Qt::AlignCenter, label());

    painter->setPen(Qt::NoPen);
    painter->setBrush(kScrim);
    painter->drawEllipse(buttonRect());
    // When disabled, the glyph is drawn as translucent white rather than being hidden.
    const QColor glyph = m_buttonEnabled ? QColor(Qt::white) : QColor(255, 255, 255, 97);
    paintAppIcon(*painter, buttonRect(), AppIconGlyph::firstPage, 24, glyph);
}

bool PdfPageControls::sceneEvent(QEvent *event)
{
    if (event->type() == QEvent::GraphicsSceneHelp) {
        auto *help = static_cast<QGraphicsSceneHelpEvent *>(event);
        // The tooltip shows only over the button and is hidden elsewhere; the help event is
        // consumed either way.
        if (buttonRect().contains(mapFromScene(help->scenePos())))
            QToolTip::showText(help->screenPos(), buttonToolTip());
        else
            QToolTip::hideText();
        event->accept();
        return true;
    }
    if (event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchEnd) {
        auto *touch = static_cast<QTouchEvent *>(event);
        const bool onButton = !touch->points().isEmpty()
                              && buttonRect().contains(mapFromScene(touch->points().first().scenePosition()));
        if (event->type() == QEvent::TouchBegin) {
            // A TouchBegin accepted here makes this item receive the rest of the sequence.
            // Rejecting it off the button lets the document beneath take the finger.
            event->setAccepted(onButton);
            return onButton;
        }
        // The ending touch's first point decides, so lifting the finger off the button emits
        // nothing.
        if (onButton && m_buttonEnabled)
            emit firstPageRequested();
        return true;
    }
    return QGraphicsObject::sceneEvent(event);
}

void PdfPageControls::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!buttonRect().contains(event->pos())) {
        // Ignoring the press passes it to the item beneath. Accepting it inside the button makes
        // this item the grabber that gets the release.
        event->ignore();
        return;
    }
    event->accept();
}

void PdfPageControls::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Checked again at release, so dragging off the button before letting go cancels the request.
    if (m_buttonEnabled && buttonRect().contains(event->pos()))
        emit firstPageRequested();
}

} // namespace orv
