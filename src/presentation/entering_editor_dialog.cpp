/*
 * An overlay that covers its parent. The constructor lays out a centred card with a spinning
 * Indicator and the label, sizes the overlay to the parent and watches the parent's resizes in
 * eventFilter so it stays full size. paintEvent fills the whole area with the dim barrier colour.
 * The key and mouse handlers accept every event, so none of them reaches the screen below or
 * closes the overlay. Without a parent, no geometry is set and no filter is installed.
 */
#include "presentation/entering_editor_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

namespace orv {

namespace {

constexpr QRgb kBarrier = 0x8A000000;
constexpr QRgb kAccent = 0xFF5B8CFF;

} // namespace

// A turning arc.
class EnteringEditorDialog::Indicator : public QWidget
{
public:
    explicit Indicator(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(kIndicatorSize, kIndicatorSize);
        auto *spin = new QVariantAnimation(this);
        spin->setStartValue(0.0);
        spin->setEndValue(360.0);
        spin->setDuration(1000);
        spin->setLoopCount(-1);
        // The animation runs from 0 to 360 over 1000 ms and loops forever (loop count -1); each
        // new value stores the angle and repaints.
        connect(spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &angle) {
            m_angle = angle.toDouble();
            update();
        });
        spin->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor::fromRgba(kAccent), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // The 2-pixel inset keeps the 3-pixel round-capped pen inside the 26-pixel square.
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        // Qt measures arc angles in 1/16 degree. The start, -angle × 16, moves the arc clockwise
        // as the angle grows, and the 270 × 16 = 4320 sweep draws three quarters of a circle.
        painter.drawArc(box, int(-m_angle * 16), 270 * 16);
    }

private:
    double m_angle = 0;
};

EnteringEditorDialog::EnteringEditorDialog(QWidget *parent) : QWidget(parent)
{
    // Keeps mouse events from passing on to the parent.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QHBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("enteringEditorCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#enteringEditorCard { background: #2A2F3A; border-radius: 12px; }"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(16);
    row->addWidget(new Indicator(card));
    m_text = new QLabel(QStringLiteral("正在进入编辑模式…"), card);
    m_text->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
    row->addWidget(m_text);
    outer->addWidget(card);

    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
}

bool EnteringEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only to the parent's Resize events; returning the base result lets the parent still
    // receive each event.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void EnteringEditorDialog::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kBarrier));
}

void EnteringEditorDialog::keyPressEvent(QKeyEvent *event)
{
    event->accept(); // Escape and the back key do not close it
}

void EnteringEditorDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // a tap beside the card does not close it
}

} // namespace orv
