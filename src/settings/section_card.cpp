/*
 * Builds a titled card frame: a vertical layout holding a header row with an icon and a bold
 * title, and below it an optional content widget. The border colour and the icon's pixmap are set
 * inside the callback passed to followTheme, not directly.
 */
#include "settings/section_card.h"

#include "settings/settings_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

SectionCard::SectionCard(const QString &title, AppIconGlyph icon, QWidget *content, QWidget *parent)
    : QFrame(parent), m_title(title), m_content(content)
{
    // The object name matches the stylesheet selector QFrame#sectionCard, so the rounded outline
    // styles only this frame and not the QFrame subclasses inside it.
    setObjectName(QStringLiteral("sectionCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *iconLabel = new QLabel(this);
    header->addWidget(iconLabel);
    followTheme(this, [this, iconLabel, icon] {
        const ColorScheme colors = settingsColors();
        setStyleSheet(QStringLiteral("QFrame#sectionCard { border: 1px solid %1; border-radius: 14px; }")
                          .arg(colors.outlineVariant.name()));
        iconLabel->setPixmap(appIcon(icon, colors.primary).pixmap(19, 19));
    });
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    header->addWidget(heading, 1);
    layout->addLayout(header);

    // A null content gives a card with only the header. Otherwise the card becomes the content's
    // parent, so the widget content() returns is owned by this card.
    if (content) {
        content->setParent(this);
        layout->addWidget(content);
    }
}

} // namespace orv
