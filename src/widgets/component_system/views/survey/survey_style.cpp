/*
 * Implements the shared survey building blocks. Colour helpers turn a QColor into a faded variant
 * and into the rgba text that stylesheets take, and every factory sets its colours through that
 * text. The two button kinds share one private factory that fixes font, icon size, height and
 * cursor; they differ only in stylesheet and icon colour.
 */
#include "widgets/component_system/views/survey/survey_style.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace orv::survey_style {

QColor faded(QColor color, double opacity)
{
    // Multiplies the existing alpha rather than replacing it: a colour at alpha 0.5 faded by 0.12
    // ends at 0.06.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QString cssColor(const QColor &color)
{
    // Alpha is written as the 0–255 integer, not as a fraction: QColor(255, 0, 0, 128) gives
    // rgba(255,0,0,128).
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QLabel *makeLabel(const QString &text, const QColor &color, int pixelSize, int weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    // Wrapping is on by default; callers that need a single line turn it off after the call, as
    // the rule chips and type badges do.
    label->setWordWrap(true);
    // Plain text keeps any markup in question or title text from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    return label;
}

QLabel *makeIcon(AppIconGlyph glyph, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The pixmap is rendered at the requested size and the label is fixed to it, so layouts
    // reserve exactly size by size pixels.
    label->setPixmap(appIcon(glyph, color).pixmap(size, size));
    label->setFixedSize(size, size);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

namespace {

QPushButton *makeButton(AppIconGlyph glyph, const QString &text, const QColor &iconColor, const QString &css,
                        QWidget *parent)
{
    auto *button = new QPushButton(appIcon(glyph, iconColor), text, parent);
    QFont font = button->font();
    // Every survey button gets the same 18-pixel demi-bold font, 22-pixel icon and 48-pixel
    // minimum height.
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setIconSize(QSize(22, 22));
    button->setMinimumHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(css);
    return button;
}

} // namespace

QPushButton *makeFilledButton(AppIconGlyph glyph, const QString &text, const QColor &color, QWidget *parent)
{
    // The icon is drawn white to match the white text on the filled background.
    return makeButton(glyph, text, Qt::white,
                      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
                                     " padding: 8px 16px; }")
                          .arg(cssColor(color)),
                      parent);
}

QPushButton *makeOutlinedButton(AppIconGlyph glyph, const QString &text, const QColor &color, QWidget *parent)
{
    // The colour fills both %1 placeholders, so the text and the border match.
    return makeButton(glyph, text, color,
                      QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1;"
                                     " border-radius: 12px; padding: 8px 20px; }")
                          .arg(cssColor(color)),
                      parent);
}

QString typeBadgeText(SurveyQuestionType type)
{
    // single breaks out to the shared fallback after the switch, so single choice and any unlisted
    // value both read as single choice.
    switch (type) {
    case SurveyQuestionType::multiple:
        return QStringLiteral("多选");
    case SurveyQuestionType::judge:
        return QStringLiteral("判断");
    case SurveyQuestionType::text:
        return QStringLiteral("文字");
    case SurveyQuestionType::single:
        break;
    }
    return QStringLiteral("单选");
}

QLabel *makeTypeBadge(SurveyQuestionType type, const QColor &color, QWidget *parent)
{
    auto *badge = makeLabel(typeBadgeText(type), color, 13, QFont::DemiBold, parent);
    badge->setWordWrap(false);
    // This stylesheet replaces the one makeLabel set, so the text colour is given again. The fill
    // and border are the same colour at 12% and 30% of its alpha.
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 9px;"
                                        " padding: 2px 8px;")
                             .arg(cssColor(color), cssColor(faded(color, 0.12)), cssColor(faded(color, 0.3))));
    // A fixed size policy keeps the pill from stretching across its row.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

} // namespace orv::survey_style
