/*
 * Builds the welcome card as a fixed-size widget whose icon, title and button all follow one scale
 * factor. The constructor lays out the three children and applies kScale. applyScale recomputes
 * every pixel metric from the natural constants and then fixes the widget to its layout's size
 * hint. placeIn goes back to kScale to measure the natural size, lowers the scale if the area is
 * smaller, and centres the card; paintEvent draws the rounded card at the current scale.
 */
#include "presentation/welcome_overlay.h"

#include "core/ui/app_icons.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {

// Natural sizes of the card, in logical pixels.
constexpr int kPadding = 24;
constexpr int kSpacing = 12;
constexpr int kIconSize = 44;
constexpr int kTitlePixels = 18;
constexpr int kButtonPixels = 14;
constexpr int kRadius = 16;
constexpr QRgb kCardColour = 0xCC1E2230;
constexpr QRgb kAccent = 0xFF5B8CFF;

} // namespace

WelcomeOverlay::WelcomeOverlay(std::function<void()> onEnterEditor, QWidget *parent)
    : QWidget(parent), m_onEnterEditor(std::move(onEnterEditor))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(QStringLiteral("欢迎使用KestrumOrvanta系统"), this);
    m_title->setAlignment(Qt::AlignCenter);
    m_button = new QPushButton(QStringLiteral("进入编辑页面"), this);
    m_button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_onEnterEditor)
            m_onEnterEditor();
    });
    applyScale(kScale);
}

void WelcomeOverlay::applyScale(double scale)
{
    // An unchanged scale returns early; m_scale starts at 0, so the constructor's first call
    // always applies.
    if (scale == m_scale)
        return;
    m_scale = scale;
    // Rounds to the nearest pixel and never goes below 1; e.g. kPadding 24 at scale 2.5 gives 60,
    // and at 0.01 gives 1.
    auto px = [scale](double natural) { return std::max(1, int(natural * scale + 0.5)); };

    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->setContentsMargins(px(kPadding), px(kPadding), px(kPadding), px(kPadding));
    layout->setSpacing(px(kSpacing));

    const int icon = px(kIconSize);
    m_icon->setPixmap(appIcon(AppIconGlyph::touchApp, QColor(kAccent)).pixmap(icon, icon));

    QFont title = font();
    title.setPixelSize(px(kTitlePixels));
    title.setBold(true);
    m_title->setFont(title);
    m_title->setStyleSheet(QStringLiteral("color: white;"));

    QFont button = font();
    button.setPixelSize(px(kButtonPixels));
    m_button->setFont(button);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #5B8CFF; border: none;"
                                           " border-radius: %1px; padding: %2px %3px; }"
                                           "QPushButton:pressed { background: #4A76E0; }")
                                .arg(px(8))
                                .arg(px(10))
                                .arg(px(20)));
    // Activating first makes sizeHint reflect the new margins, spacing and fonts before the size
    // is fixed.
    layout->activate();
    setFixedSize(layout->sizeHint());
}

void WelcomeOverlay::placeIn(const QRect &area)
{
    // The natural size follows from the size at kScale.
    applyScale(kScale);
    const QSize full = size();
    // The smaller of the width and height ratios, capped at 1; e.g. a 500-wide card in a 400-wide
    // area gives 0.8.
    const double shrink = std::min({1.0, area.width() / double(std::max(1, full.width())),
                                    area.height() / double(std::max(1, full.height()))});
    if (shrink < 1)
        applyScale(kScale * shrink * 0.95);
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void WelcomeOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kCardColour));
    // The corner radius scales with the content, so the card keeps its shape at any scale.
    const double radius = kRadius * m_scale;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace orv
