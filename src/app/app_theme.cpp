/*
 * Builds the light and dark themes once each from a seed colour and applies one to the
 * application. makeTheme derives the scheme and sets the per-mode overrides. palette and
 * styleSheet turn a theme's data into Qt's forms. apply installs a Fusion-based proxy style for
 * the tooltip delay, the palette, the font families and the style sheet, in that order.
 */
#include "app/app_theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>

namespace orv {

namespace {

QStringList themeFonts()
{
    // Families in order of preference, ending with the generic sans-serif.
    return {QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")};
}

AppThemeData makeTheme(bool dark)
{
    AppThemeData t;
    t.dark = dark;
    // The scheme comes from the seed first; the dark branch then replaces its surface colour with
    // a fixed one.
    t.scheme = ColorScheme::fromSeed(QColor::fromRgba(AppTheme::kSeed), dark);
    t.fontFamilies = themeFonts();
    if (dark) {
        t.scheme.surface = QColor::fromRgba(0xFF191C22);
        t.scaffoldBackground = QColor::fromRgba(0xFF101216);
        t.divider = QColor::fromRgba(0xFF343A46);
        t.titleBarBackground = QColor::fromRgba(0xFF191C22);
        // Only the dark theme sets a tooltip wait; the light theme keeps AppThemeData's default.
        t.tooltipWaitMs = 500;
    } else {
        t.scaffoldBackground = QColor::fromRgba(0xFFF2F4F8);
        t.divider = QColor::fromRgba(0xFFD9DEE7);
        t.titleBarBackground = Qt::white;
    }
    return t;
}

// Answers the theme's tooltip wait; everything else comes from the base style.
class ThemeStyle final : public QProxyStyle
{
public:
    explicit ThemeStyle(int tooltipWaitMs)
        : QProxyStyle(QStringLiteral("Fusion")), m_tooltipWaitMs(tooltipWaitMs) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        // A negative wait falls through to the base style's own delay.
        if (hint == SH_ToolTip_WakeUpDelay && m_tooltipWaitMs >= 0)
            return m_tooltipWaitMs;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    int m_tooltipWaitMs;
};

QString rgba(const QColor &c)
{
    // Integer channels from 0 to 255, alpha included; opaque white gives rgba(255,255,255,255).
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

const AppThemeData &AppTheme::light()
{
    // Function-local static: built on the first call and kept for the program's life, so the
    // returned reference stays valid.
    static const AppThemeData theme = makeTheme(false);
    return theme;
}

const AppThemeData &AppTheme::dark()
{
    static const AppThemeData theme = makeTheme(true);
    return theme;
}

QPalette AppThemeData::palette() const
{
    const ColorScheme &s = scheme;
    QPalette p;
    p.setColor(QPalette::Window, scaffoldBackground);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, s.surface);
    p.setColor(QPalette::AlternateBase, s.surfaceContainerHigh);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
    p.setColor(QPalette::Button, s.surfaceContainerHigh);
    // Button text takes the primary colour rather than onSurface.
    p.setColor(QPalette::ButtonText, s.primary);
    p.setColor(QPalette::BrightText, s.error);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, s.primary);
    // Tooltips invert the surface colours: an onSurface background with surface text.
    p.setColor(QPalette::ToolTipBase, s.onSurface);
    p.setColor(QPalette::ToolTipText, s.surface);
    p.setColor(QPalette::Light, s.surfaceContainerHighest);
    p.setColor(QPalette::Midlight, s.surfaceContainerHigh);
    p.setColor(QPalette::Mid, divider);
    p.setColor(QPalette::Dark, s.outline);
    p.setColor(QPalette::Shadow, Qt::black);
    // Disabled text in these three roles is onSurface at 38% opacity, about 97 of 255 in alpha.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        QColor disabled = s.onSurface;
        disabled.setAlphaF(0.38f);
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

QString AppThemeData::styleSheet() const
{
    const ColorScheme &s = scheme;
    QString css;
    css += QStringLiteral("QToolBar, QMenuBar { background: %1; border: none; }\n")
               .arg(rgba(titleBarBackground));
    // Frame shapes 4 and 5 are QFrame::HLine and QFrame::VLine, so divider lines are drawn in the
    // divider colour.
    css += QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; }\n")
               .arg(rgba(divider));
    // Only themes with denseOutlinedInputs set get the input rules; the others get just the
    // toolbar and divider rules.
    if (denseOutlinedInputs) {
        // On focus the border grows by 1px and the padding shrinks by 1px (1+4 = 2+3), so the
        // content does not move.
        css += QStringLiteral(
                   "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox "
                   "{ border: 1px solid %1; border-radius: 4px; padding: 4px 8px; background: transparent; }\n"
                   "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, "
                   "QDoubleSpinBox:focus, QComboBox:focus { border: 2px solid %2; padding: 3px 7px; }\n"
                   // A styled box would draw its list's chosen row without a background and
                   // cut the list short; a plain list below the box shows every option.
                   "QComboBox { combobox-popup: 0; }\n"
                   "QComboBox QAbstractItemView { background: %3; border: 1px solid %1; outline: none;"
                   " selection-background-color: %2; selection-color: %4; }\n")
                   .arg(rgba(s.outline), rgba(s.primary), rgba(s.surfaceContainerHigh), rgba(s.onPrimary));
    }
    return css;
}

void AppTheme::apply(QApplication &application, const AppThemeData &theme)
{
    // QApplication takes ownership of the new style; each apply call creates a fresh one.
    application.setStyle(new ThemeStyle(theme.tooltipWaitMs));
    application.setPalette(theme.palette());
    QFont font = application.font();
    // Only the families change; the application font's size and other attributes are kept.
    font.setFamilies(theme.fontFamilies);
    application.setFont(font);
    // The style sheet is set last, after the style, palette and font it is applied over.
    application.setStyleSheet(theme.styleSheet());
}

} // namespace orv
