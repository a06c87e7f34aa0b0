/*
 * Builds the control row for a signature board: one swatch button per palette colour, a width
 * slider, undo and redo, a clear button and a confirm button, all inside a fixed-height area that
 * scrolls sideways. Swatches, the slider, undo and redo act on the board directly, while clear and
 * confirm only emit signals for the owner to handle. Every board change calls refresh, which reads
 * the board's colour, width and history back into the controls, so the controls hold no state of
 * their own.
 */
#include "widgets/component_system/views/signature/signature_control_bar.h"

#include "core/signature/signature_board.h"
#include "core/ui/app_icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr int kSwatch = 24;
// The slider value is the width times 10: value 25 means width 2.5, and the range 10 to 120 covers
// widths 1 to 12.
constexpr int kWidthSteps = 10; // the slider is continuous in tenths

QIcon swatchIcon(const QColor &color, bool marked)
{
    // The pixmap is twice the size with a device pixel ratio of 2, so the 24-unit circle stays
    // sharp on high-density screens while the painter works in 24-unit logical space.
    QPixmap pixmap(kSwatch * 2, kSwatch * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ring = marked ? 2 : 1;
    painter.setPen(QPen(marked ? QColor(0xFF1F2937) : QColor(0x33000000), ring));
    painter.setBrush(color);
    // The circle is inset by half the pen width so the outline stays inside the 24 by 24 box
    // instead of being clipped at its edge.
    painter.drawEllipse(QRectF(0, 0, kSwatch, kSwatch).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    return QIcon(pixmap);
}

QToolButton *iconButton(AppIconGlyph glyph, const QString &tip)
{
    auto *button = new QToolButton;
    button->setIcon(appIcon(glyph));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// A single static list is shared by the constructor, markedSwatch and refresh, and its order
// matters because refresh pairs swatch i with palette().at(i).
const QList<QColor> &SignatureControlBar::palette()
{
    static const QList<QColor> colors{QColor(0xFF1B2A4A), QColor(0xFF000000), QColor(0xFF1565C0),
                                      QColor(0xFFC62828), QColor(0xFF2E7D32), QColor(0xFFF9A825)};
    return colors;
}

SignatureControlBar::SignatureControlBar(SignatureBoard *board, const QString &confirmText, bool showClear,
                                         bool showConfirm, QWidget *parent)
    : QWidget(parent), m_board(board)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(6);
    for (const QColor &color : palette()) {
        auto *swatch = new QToolButton;
        swatch->setAutoRaise(true);
        swatch->setIconSize(QSize(kSwatch, kSwatch));
        swatch->setFixedSize(kSwatch + 8, kSwatch + 8);
        // The colour is captured by value. The board then emits changed, and refresh moves the
        // ring to the new swatch.
        connect(swatch, &QToolButton::clicked, this, [this, color] { m_board->setPenColor(color); });
        layout->addWidget(swatch);
        m_swatches.append(swatch);
    }
    m_width = new QSlider(Qt::Horizontal);
    m_width->setRange(1 * kWidthSteps, 12 * kWidthSteps);
    m_width->setFixedWidth(300);
    // No clamp is needed here, because the slider's range already keeps the value between 10 and
    // 120.
    connect(m_width, &QSlider::valueChanged, this,
            [this](int value) { m_board->setPenWidth(double(value) / kWidthSteps); });
    layout->addWidget(m_width);
    m_undo = iconButton(AppIconGlyph::undo, QStringLiteral("撤销"));
    m_redo = iconButton(AppIconGlyph::redo, QStringLiteral("重做"));
    connect(m_undo, &QToolButton::clicked, board, &SignatureBoard::undo);
    connect(m_redo, &QToolButton::clicked, board, &SignatureBoard::redo);
    layout->addWidget(m_undo);
    layout->addWidget(m_redo);
    layout->addStretch(1);
    m_clear = new QPushButton(appIcon(AppIconGlyph::cleaningServices), QStringLiteral("清除"));
    m_clear->setFlat(false);
    // Clear is only forwarded as a signal, unlike undo and redo, so the owning view decides what
    // clearing does.
    connect(m_clear, &QPushButton::clicked, this, &SignatureControlBar::clearRequested);
    layout->addWidget(m_clear);
    m_confirm = new QPushButton(appIcon(AppIconGlyph::qrCode, Qt::white), confirmText);
    m_confirm->setStyleSheet(QStringLiteral(
        "QPushButton{background:#5B8CFF;color:white;border:none;border-radius:6px;padding:6px 14px}"
        "QPushButton:disabled{background:#C5CAD6}"));
    connect(m_confirm, &QPushButton::clicked, this, &SignatureControlBar::confirmRequested);
    layout->addWidget(m_confirm);

    auto *scroll = new QScrollArea;
    scroll->setWidget(row);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    setFixedHeight(kHeight);
    setButtonsShown(showClear, showConfirm);
    connect(board, &SignatureBoard::changed, this, &SignatureControlBar::refresh);
    // This first sync shows the board's starting state before the board has emitted any change.
    refresh();
}

void SignatureControlBar::setConfirmText(const QString &text)
{
    m_confirm->setText(text);
}

void SignatureControlBar::setButtonsShown(bool showClear, bool showConfirm)
{
    m_clear->setVisible(showClear);
    m_confirm->setVisible(showConfirm);
}

int SignatureControlBar::markedSwatch() const
{
    // The comparison is exact, so a pen colour outside the palette gives -1 and no swatch is
    // ringed.
    return int(palette().indexOf(m_board->penColor()));
}

void SignatureControlBar::refresh()
{
    const int marked = markedSwatch();
    for (int i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->setIcon(swatchIcon(palette().at(i), i == marked));
    // valueChanged is blocked while the board's width is written back. Otherwise setValue would
    // call setPenWidth with the rounded value: width 2.46 becomes lround(24.6) = 25, which would
    // set the board to 2.5.
    const QSignalBlocker quiet(m_width);
    // The clamp pins out-of-range widths to the slider's ends, so a width of 20 shows as 120.
    m_width->setValue(int(std::lround(std::clamp(m_board->penWidth(), 1.0, 12.0) * kWidthSteps)));
    m_undo->setEnabled(m_board->canUndo());
    m_redo->setEnabled(m_board->canRedo());
    // Clear and confirm are both disabled while the board holds no signature.
    m_clear->setEnabled(m_board->hasSignature());
    m_confirm->setEnabled(m_board->hasSignature());
}

} // namespace orv
