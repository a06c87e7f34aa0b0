/*
 * Tests that DesignViewport scales a design to fit its area and centres it there, and that the
 * bars around the page are drawn black and hide any scene content that spills past the page. fit
 * is checked first on its own; the widget is then checked on screen through its scale, its
 * pageRect and pixels sampled from a grab.
 */
#include "widgets/common/design_viewport.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>

#include <gtest/gtest.h>

using namespace orv;

TEST(DesignViewport, FitsAndCentresTheDesign)
{
    struct Case
    {
        QSizeF design, area;
        double scale;
        QRectF page;
    };
    // Worked fits: 1920x1080 in 1920x1200 keeps scale 1 and leaves (1200-1080)/2 = 60 above;
    // 1080x1920 in 1920x1080 takes 1080/1920 = 0.5625, so the page is 607.5 wide and starts at
    // (1920-607.5)/2 = 656.25; 1920x1080 in 960x540 halves and fills exactly.
    const Case cases[] = {
        {{1920, 1080}, {1920, 1200}, 1, {0, 60, 1920, 1080}},
        {{1080, 1920}, {1920, 1080}, 0.5625, {656.25, 0, 607.5, 1080}},
        {{1920, 1080}, {960, 540}, 0.5, {0, 0, 960, 540}},
    };
    for (const auto &c : cases) {
        const auto fit = DesignViewport::fit(c.design, c.area);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale);
        EXPECT_NEAR(fit.page.left(), c.page.left(), 1e-9);
        EXPECT_NEAR(fit.page.width(), c.page.width(), 1e-9);
        EXPECT_NEAR(fit.page.height(), c.page.height(), 1e-9);
    }
}

TEST(DesignViewport, DrawsThePageWithBarsOfTheBackgroundColour)
{
    QGraphicsScene scene;
    // Page content, plus an item that overflows the page to the bottom.
    scene.addRect(0, 0, 1920, 1080, Qt::NoPen, QColor(Qt::white));
    scene.addRect(800, 1000, 200, 400, Qt::NoPen, QColor(Qt::red));

    DesignViewport viewport(&scene, QSizeF(1920, 1080));
    viewport.resize(1920, 1200);
    viewport.show();
    EXPECT_DOUBLE_EQ(viewport.scale(), 1.0);
    EXPECT_EQ(viewport.pageRect(), QRectF(0, 60, 1920, 1080));

    const QImage shot = viewport.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(1920, 1200));
    // The page covers rows 60 to 1139, so rows 59 and 1140 are the nearest bar rows above and
    // below it.
    EXPECT_EQ(shot.pixel(10, 59), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(10, 60), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(10, 1139), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(10, 1140), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(900, 1139), qRgb(255, 0, 0));
    // The red rect reaches y 1400 in the scene, but pixel row 1150 lies in the bottom bar.
    EXPECT_EQ(shot.pixel(900, 1150), qRgb(0, 0, 0)); // overflow hidden by the bar

    // A portrait design in a landscape window: bars left and right.
    viewport.setDesignSize(QSizeF(1080, 1920));
    viewport.resize(1920, 1080);
    EXPECT_DOUBLE_EQ(viewport.scale(), 0.5625);
    const QImage portrait = viewport.grab().toImage();
    // Columns 650 and 1270 lie outside the page, which spans 656.25 to 1263.75, while 662 and 1258
    // lie inside it.
    EXPECT_EQ(portrait.pixel(650, 500), qRgb(0, 0, 0));
    EXPECT_EQ(portrait.pixel(662, 500), qRgb(255, 255, 255));
    EXPECT_EQ(portrait.pixel(1258, 500), qRgb(255, 255, 255));
    EXPECT_EQ(portrait.pixel(1270, 500), qRgb(0, 0, 0));
}
