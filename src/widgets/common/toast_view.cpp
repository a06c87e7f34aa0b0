/*
 * Lays out and paints a toast. placeInside fixes the width from the area and margins, measures the
 * wrapped message at that width to get the height, and anchors the panel to the area's bottom
 * under a rounded mask. paintEvent then fills the same rounded shape and draws the text inside the
 * padding.
 */
#include "widgets/common/toast_view.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 10;
constexpr qreal kRadius = 8;

} // namespace

ToastView::ToastView(QString message, bool error, QWidget *host)
    : QWidget(host, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                        | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    , m_message(std::move(message))
    , m_error(error)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPixelSize(kFontPixelSize);
    setFont(f);
}

void ToastView::placeInside(const QRect &area)
{
    const int width = qMax(1, area.width() - 2 * kSideMargin);
    // For example, an area 800 wide gives a panel 752 wide and leaves 720 pixels for the text to
    // wrap in.
    const int height = heightForTextWidth(width - 2 * kPaddingX);
    // bottom()+1 is the area's exclusive bottom edge, so the panel's lower edge sits exactly
    // kBottomMargin above it.
    setGeometry(area.left() + kSideMargin, area.bottom() + 1 - kBottomMargin - height, width, height);
    // Without a compositing window manager the translucent corners would show black.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width, height), kRadius, kRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

int ToastView::heightForTextWidth(int textWidth) const
{
    // The very tall rectangle leaves the height unbounded, so the bounding box covers every
    // wrapped line.
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, qMax(1, textWidth), 100000),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, m_message);
    return text.height() + 2 * kPaddingY;
}

QRect ToastView::textRect() const
{
    return rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
}

void ToastView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor errorColor = QColor::fromRgba(kErrorColor);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(panel, QColor(0x20, 0x22, 0x28, 0xE6));
    if (m_error) {
        painter.setPen(QPen(errorColor, 1));
        painter.drawPath(panel);
    }
    painter.setPen(m_error ? errorColor : QColor(Qt::white));
    painter.drawText(textRect(), Qt::AlignCenter | Qt::TextWordWrap, m_message);
}

} // namespace orv
