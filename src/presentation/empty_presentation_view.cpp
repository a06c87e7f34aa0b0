/*
 * Builds the empty-state screen once, in the constructor: a vertical layout centred on black that
 * holds a 64-pixel slideshow icon and, 16 pixels below it, the text label. Only the label is kept
 * as a member, for textLabel.
 */
#include "presentation/empty_presentation_view.h"

#include "core/ui/app_icons.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr int kIconSize = 64;
// The alpha byte 0xB3 is 179, the same alpha as in the label's stylesheet.
constexpr QRgb kMuted = 0xB3FFFFFF;

} // namespace

EmptyPresentationView::EmptyPresentationView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background: black;"));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(16);
    auto *icon = new QLabel(this);
    icon->setPixmap(appIcon(AppIconGlyph::slideshow, QColor::fromRgba(kMuted)).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(QStringLiteral("暂无可展示页面"), this);
    m_text->setAlignment(Qt::AlignCenter);
    QFont font = m_text->font();
    // The pixel size is fixed at 18, whatever the screen's DPI.
    font.setPixelSize(18);
    m_text->setFont(font);
    m_text->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 179);"));
    layout->addWidget(icon);
    layout->addWidget(m_text);
}

} // namespace orv
