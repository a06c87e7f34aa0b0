/*
 * Checks the two fixed themes from AppTheme and the colour scheme each derives from the seed
 * colour. It also checks apply(), which puts a theme's palette, font and tooltip delay in force on
 * the running QApplication.
 */
#include "app/app_theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>

#include <gtest/gtest.h>

using namespace orv;

// Exact colours, fonts and tooltip waits of both themes; the light theme's wait is negative, and
// the palette's window colour is the scaffold background.
TEST(AppTheme, FixedValuesOfBothThemes)
{
    const AppThemeData &dark = AppTheme::dark();
    const AppThemeData &light = AppTheme::light();
    EXPECT_TRUE(dark.dark);
    EXPECT_FALSE(light.dark);
    EXPECT_EQ(dark.scheme.surface.rgba(), 0xFF191C22u);
    EXPECT_EQ(dark.scaffoldBackground.rgba(), 0xFF101216u);
    EXPECT_EQ(light.scaffoldBackground.rgba(), 0xFFF2F4F8u);
    EXPECT_EQ(dark.divider.rgba(), 0xFF343A46u);
    EXPECT_EQ(light.divider.rgba(), 0xFFD9DEE7u);
    EXPECT_EQ(dark.titleBarBackground.rgba(), 0xFF191C22u);
    EXPECT_EQ(light.titleBarBackground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(dark.tooltipWaitMs, 500);
    EXPECT_LT(light.tooltipWaitMs, 0);
    EXPECT_EQ(dark.fontFamilies.first(), "Microsoft YaHei");
    EXPECT_EQ(dark.fontFamilies, light.fontFamilies);
    EXPECT_EQ(dark.palette().color(QPalette::Window), dark.scaffoldBackground);
}

TEST(AppTheme, SchemeFollowsTheSeedAndTheBrightness)
{
    const ColorScheme &dark = AppTheme::dark().scheme;
    const ColorScheme &light = AppTheme::light().scheme;
    const QColor seed = QColor::fromRgba(AppTheme::kSeed);
    // A blue primary in both, light on dark and dark on light.
    for (const QColor &primary : {dark.primary, light.primary})
        EXPECT_NEAR(primary.hslHueF(), seed.hslHueF(), 0.05);
    EXPECT_GT(dark.primary.lightnessF(), 0.6);
    EXPECT_LT(light.primary.lightnessF(), 0.5);
    EXPECT_GT(dark.onSurface.lightnessF(), 0.8);
    EXPECT_LT(light.onSurface.lightnessF(), 0.2);
    // Surface containers step from the surface towards the text colour.
    EXPECT_GT(dark.surfaceContainerHighest.lightnessF(), dark.surfaceContainerLow.lightnessF());
    EXPECT_LT(light.surfaceContainerHighest.lightnessF(), light.surfaceContainerLow.lightnessF());
}

// Needs a QApplication instance. Each apply changes global state, so this test leaves the light
// theme in force.
TEST(AppTheme, ApplyPutsPaletteFontAndTooltipWaitInForce)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    AppTheme::apply(*app, AppTheme::dark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFF101216u);
    EXPECT_EQ(QApplication::font().families().first(), "Microsoft YaHei");
    EXPECT_EQ(app->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);

    AppTheme::apply(*app, AppTheme::light());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgba(), 0xFFF2F4F8u);
    // With the light theme's negative wait applied, the style reports a delay other than 500.
    EXPECT_NE(app->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
}
