/*
 * Builds the shared widgets of the settings window's cards: rounded buttons in five kinds and
 * small wrapped notes. Colours come from the material dialog scheme through settingsColors. Each
 * button registers a closure with followTheme, and each time that closure runs it rebuilds the
 * button's whole style sheet and icon tint from the current scheme.
 */
#include "settings/settings_style.h"

#include "widgets/material_library/material_dialog_environment.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace orv {

// Reuses the material dialog colours, so the settings window, which opens as a material dialog,
// shares their scheme.
ColorScheme settingsColors()
{
    return materialDialogColors();
}

QPushButton *settingsButton(QWidget *parent, const QString &text, SettingsButtonKind kind,
                            std::optional<AppIconGlyph> icon)
{
    auto *button = new QPushButton(text, parent);
    // Off so that pressing Enter in a surrounding dialog does not press this button.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // Recomputes everything from settingsColors() on each run. foreground is the text colour of
    // the chosen kind and later tints the icon: primary for outlined and text, the matching
    // on-colour for filled, danger and tonal.
    followTheme(button, [button, kind, icon] {
        const ColorScheme colors = settingsColors();
        QColor foreground = colors.primary;
        QString style;
        // Appended after the kind's rule; text and border fade to the surface text colour at 38%
        // opacity.
        const QString disabled = QStringLiteral("QPushButton:disabled { color: %1; border-color: %2; background: %3; }");
        switch (kind) {
        case SettingsButtonKind::outlined:
            style = QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 18px; padding: 7px 16px;"
                                   " color: %2; background: transparent; }")
                        .arg(colors.outline.name(), colors.primary.name());
            break;
        case SettingsButtonKind::filled:
            foreground = colors.onPrimary;
            style = QStringLiteral("QPushButton { border: none; border-radius: 18px; padding: 8px 16px;"
                                   " color: %1; background: %2; }")
                        .arg(colors.onPrimary.name(), colors.primary.name());
            break;
        case SettingsButtonKind::danger:
            foreground = colors.onError;
            style = QStringLiteral("QPushButton { border: none; border-radius: 18px; padding: 8px 16px;"
                                   " color: %1; background: %2; }")
                        .arg(colors.onError.name(), colors.error.name());
            break;
        case SettingsButtonKind::tonal:
            foreground = colors.onSecondaryContainer;
            style = QStringLiteral("QPushButton { border: none; border-radius: 16px; padding: 6px 14px;"
                                   " color: %1; background: %2; }")
                        .arg(colors.onSecondaryContainer.name(), colors.secondaryContainer.name());
            break;
        case SettingsButtonKind::text:
            style = QStringLiteral("QPushButton { border: none; padding: 7px 12px; color: %1; background: transparent; }")
                        .arg(colors.primary.name());
            break;
        }
        QColor faded = colors.onSurface;
        faded.setAlphaF(0.38);
        QColor fadedFill = colors.onSurface;
        // Outlined and text buttons have no fill, so their disabled fill stays fully transparent;
        // the others get a 12% tint.
        fadedFill.setAlphaF(kind == SettingsButtonKind::outlined || kind == SettingsButtonKind::text ? 0 : 0.12);
        // HexArgb keeps the alpha in the colour string; the plain name() form drops it, and the
        // faded colours would show at full strength.
        button->setStyleSheet(style + disabled.arg(faded.name(QColor::HexArgb), faded.name(QColor::HexArgb),
                                                   fadedFill.name(QColor::HexArgb)));
        if (icon)
            button->setIcon(appIcon(*icon, foreground));
    });
    return button;
}

QLabel *settingsNote(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a character such as < in the text shows as typed rather than as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    // A palette role rather than a style sheet: notes are many (one per program tile), and
    // the role's colour (the theme's secondary text colour) follows a theme switch for free.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace orv
