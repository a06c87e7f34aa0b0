/*
 * Tests ScreensaverView against a fixture that hands each view its settings through a callback,
 * resolves image sources inside a temporary folder, counts activity reports and drives time with a
 * fake clock. Views are built at 320x180 and shown. Settings are changed in place and picked up by
 * new views or by refresh. The tests cover slide order and wrap-around, the clamped interval,
 * dropping video sources and the hint shown when none are left, options overriding settings, cover
 * drawing of real images, and press handling.
 */
#include "presentation/screensaver_view.h"

#include "support/fake_clock.h"
#include "models/settings/app_settings.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/render_support.h"

#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Screensaver views over settings that a test changes, a fake clock and image files that
// resolve inside a temporary folder.
class ScreensaverViewTest : public ::testing::Test
{
protected:
    // The settings live in a shared pointer so configure can change them after a view exists.
    ScreensaverViewTest() { settings = std::make_shared<AppSettings>(); }

    std::unique_ptr<ScreensaverView> makeView(ScreensaverView::Options options = {})
    {
        // Each view reports activity to the counter, reads the current settings through a
        // callback, resolves sources inside the temporary folder and uses the fake clock; these
        // replace whatever the caller passed for them.
        options.onActivity = [this] { ++activity; };
        options.settings = [this] { return std::shared_ptr<const AppSettings>(settings); };
        options.context.resolveAssetPath = [this](const QString &source) { return dir.filePath(source); };
        options.clock = &clock;
        auto view = std::make_unique<ScreensaverView>(std::move(options));
        view->resize(320, 180);
        view->show();
        return view;
    }
    // Changes the shared settings in place; a view that already exists picks them up on refresh.
    void configure(QStringList sources, int intervalSeconds = 5)
    {
        settings->screensaverSources = std::move(sources);
        settings->screensaverIntervalSeconds = intervalSeconds;
    }
    QString writeImage(const QString &name, QColor colour)
    {
        // Writes a solid 40x20 image into the temporary folder and returns the bare name, which
        // the view's resolver maps back into that folder.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(colour);
        image.save(dir.filePath(name));
        return name;
    }
    // The sources shown after each of the next `ticks` intervals; "early" when a slide
    // changed before its interval was over.
    QStringList shownOverTicks(ScreensaverView &view, int ticks, int intervalMs)
    {
        QStringList shown;
        for (int i = 0; i < ticks; ++i) {
            const QString before = view.shownSource();
            // At 1 ms short of the interval the slide must not have changed yet; the final
            // millisecond completes the interval, and the new source is recorded.
            clock.advance(intervalMs - 1);
            if (view.shownSource() != before)
                return {"early"};
            clock.advance(1);
            shown << view.shownSource();
        }
        return shown;
    }

    QTemporaryDir dir;
    FakeClock clock;
    std::shared_ptr<AppSettings> settings;
    int activity = 0;
};

TEST_F(ScreensaverViewTest, ImagesChangeAtTheIntervalAndStartAgainAfterTheLast)
{
    configure({"a.png", "b.jpg", "c.png"});
    auto view = makeView();
    // The first source shows at once; the change comes at exactly 5000 ms, the default interval.
    EXPECT_EQ(view->shownSource(), "a.png");
    clock.advance(4999);
    EXPECT_EQ(view->shownSource(), "a.png");
    clock.advance(1);
    EXPECT_EQ(view->shownSource(), "b.jpg");
    // From b, the next four intervals give c, then wrap round to a, b, c.
    EXPECT_EQ(shownOverTicks(*view, 4, 5000), (QStringList{"c.png", "a.png", "b.jpg", "c.png"}));
}

TEST_F(ScreensaverViewTest, IntervalIsClampedToOneSecondUpToAnHour)
{
    struct Case
    {
        int configured;
        int seconds;
    };
    // Values below 1 become 1, values above 3600 become 3600, and in-range values stay; each case
    // builds a fresh view and checks that the change comes exactly at the clamped interval.
    for (const Case &c : {Case{0, 1}, Case{-4, 1}, Case{5000, 3600}, Case{3600, 3600}, Case{7, 7}}) {
        configure({"a.png", "b.png"}, c.configured);
        auto view = makeView();
        EXPECT_EQ(view->intervalSeconds(), c.seconds) << c.configured;
        clock.advance(qint64(c.seconds) * 1000 - 1);
        EXPECT_EQ(view->shownSource(), "a.png") << c.configured;
        clock.advance(1);
        EXPECT_EQ(view->shownSource(), "b.png") << c.configured;
    }
}

TEST_F(ScreensaverViewTest, VideosAreLeftOutAndOnlyVideosShowTheHint)
{
    // Videos are dropped by extension regardless of case, including a URL whose extension is
    // followed by a query.
    configure({"intro.mp4", "a.png", "https://host/clip.webm?x=1", "b.png"});
    auto mixed = makeView();
    EXPECT_EQ(mixed->sources(), (QStringList{"a.png", "b.png"}));

    configure({"intro.mp4", "clip.MOV"});
    auto videos = makeView();
    // With only videos the list is empty, so the hint shows and there is no image item.
    EXPECT_TRUE(videos->showsHint());
    EXPECT_EQ(videos->imageItem(), nullptr);
    EXPECT_FALSE(videos->isSlideTimerActive()) << "an empty list starts no timer";
    EXPECT_EQ(ScreensaverView::hintText(), "尚未添加屏保内容\n请在节目设置-播放控制中添加屏保图片");
    const QImage shown = videos->grab().toImage();
    // The background is black at (5,5), and more than 1% of the central area is not black where
    // the icon and text are drawn.
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::black));
    EXPECT_GT(test::inkShare(shown, QRect(60, 40, 200, 120), Qt::black), 0.01) << "icon and text drawn";
}

TEST_F(ScreensaverViewTest, FollowsTheSettingsWhileShown)
{
    configure({"a.png", "b.png", "c.png"});
    auto view = makeView();
    clock.advance(10000);
    // Two 5 s intervals have passed, so the third source shows.
    ASSERT_EQ(view->slideIndex(), 2);

    // The list shrinks: the index is taken modulo the new length.
    configure({"a.png", "b.png"}, 2);
    // refresh maps index 2 into a two-item list: 2 mod 2 = 0, so a.
    view->refresh();
    EXPECT_EQ(view->shownSource(), "a.png");
    clock.advance(5000); // the step under way keeps its interval; the next uses 2 s
    EXPECT_EQ(view->shownSource(), "b.png");
    clock.advance(2000);
    EXPECT_EQ(view->shownSource(), "a.png");

    configure({});
    // An empty list switches to the hint and stops the timer; a single source then restarts it.
    view->refresh();
    EXPECT_TRUE(view->showsHint());
    EXPECT_FALSE(view->isSlideTimerActive());
    configure({"c.png"});
    view->refresh();
    EXPECT_EQ(view->shownSource(), "c.png");
    EXPECT_TRUE(view->isSlideTimerActive());
}

TEST_F(ScreensaverViewTest, GivenValuesWinOverTheSettings)
{
    configure({"a.png"}, 5);
    settings->screensaverFit = ComponentFit::cover;
    // Sources, interval and fit passed in the options take precedence over the settings.
    auto view = makeView({.sources = QStringList{"x.png", "y.png"},
                          .intervalSeconds = 2,
                          .fit = ComponentFit::contain});
    EXPECT_EQ(view->shownSource(), "x.png");
    EXPECT_EQ(view->fit(), ComponentFit::contain);
    clock.advance(2000);
    EXPECT_EQ(view->shownSource(), "y.png");
}

TEST_F(ScreensaverViewTest, DrawsTheImageFillingTheScreen)
{
    configure({writeImage("red.png", Qt::red), writeImage("blue.png", Qt::blue)});
    auto view = makeView();
    auto loaded = [&] {
        auto *image = qobject_cast<ConfiguredImageView *>(view->imageItem());
        return image && image->state() == ConfiguredImageView::State::loaded;
    };
    // Images load later, so the test waits until the image item reports loaded.
    ASSERT_TRUE(test::waitUntil(loaded));
    const QImage shown = view->grab().toImage();
    // Cover scales the 40x20 image by max(320/40, 180/20) = 9 to 360x180, so the corners and
    // centre of the 320x180 view are all red.
    for (QPoint at : {QPoint(2, 2), QPoint(160, 90), QPoint(317, 177)})
        EXPECT_EQ(shown.pixelColor(at), QColor(Qt::red)) << "cover fills the screen";

    clock.advance(5000);
    EXPECT_EQ(view->shownSource(), "blue.png");
    // The switch to blue is waited for, because the new image loads after the source changes.
    EXPECT_TRUE(test::waitUntil(
        [&] { return view->grab().toImage().pixelColor(160, 90) == QColor(Qt::blue); }));
}

TEST_F(ScreensaverViewTest, EveryPressReportsActivityAndIsTaken)
{
    configure({"a.png"});
    auto view = makeView();
    // A raw press sent straight to the viewport is counted and accepted.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    EXPECT_EQ(activity, 1);
    EXPECT_TRUE(press.isAccepted());
    // A full click adds only one more, so the release is not counted as activity.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(activity, 2);
}

} // namespace
