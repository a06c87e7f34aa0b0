/*
 * Tests for the three time views: LiveTimeView's token formatting and refresh, CountdownView's
 * target parsing, remaining time and expired text, and CountUpView's elapsed time and layout.
 * Every view reads time and runs its timer through a FakeClock, so a test moves time with
 * clock.advance and counts the clock's active timers. The checks cover both the shown text and the
 * rule that a timer runs only while the view is painted in a visible QGraphicsView: it starts on
 * paint, stops when hidden, removed or unseen, and catches up when painting resumes. place() hands
 * each view to the scene, which owns it from then on.
 */
#include "render_support.h"

#include "support/fake_clock.h"
#include "models/components/count_up_component.h"
#include "models/components/countdown_component.h"
#include "models/components/time_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/info/count_up_view.h"
#include "widgets/component_system/views/info/countdown_view.h"
#include "widgets/component_system/views/info/live_time_view.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The start has 250 ms past the second, so whole-second advances land mid-second; targets below
// end in .250 to line up with it.
const QDateTime kStart(QDate(2026, 3, 7), QTime(9, 5, 3, 250));

std::shared_ptr<const CountdownComponent> countdown(const Json &own)
{
    return CountdownComponent::fromJson(own);
}

std::shared_ptr<const CountUpComponent> countUp(const Json &own)
{
    return CountUpComponent::fromJson(own);
}

// A scene shown in a view, a fake clock, and views placed in the scene.
class TimeViewTest : public ::testing::Test
{
protected:
    // Releases the unique_ptr because the scene takes ownership and deletes its items when it goes
    // away.
    template <class V>
    V *place(std::unique_ptr<V> v)
    {
        V *raw = v.release();
        // 520 x 160 fits inside the 600 x 200 page, so the whole view is visible and painted.
        raw->setSize(QSizeF(520, 160));
        scene.addItem(raw);
        return raw;
    }

    // Declared before page, so it is destroyed after the scene has deleted the views that hold a
    // reference to it.
    FakeClock clock{kStart};
    test::ShownScene page{QSizeF(600, 200)};
    QGraphicsScene &scene = page.scene;
    QGraphicsView &view = page.view;
};

} // namespace

// Only yyyy, MM, dd, HH, mm and ss are replaced; a single letter, yy, YYYY or hh stays as typed.
TEST(LiveTimeView, FormatReplacesOnlyTheSixTokens)
{
    const QDateTime t(QDate(2026, 1, 5), QTime(19, 7, 3));
    const struct
    {
        const char *format;
        const char *expected;
    } cases[] = {
        {"yyyy年MM月dd日 HH:mm:ss M", "2026年01月05日 19:07:03 M"},
        {"yy-M-d h:m:s YYYY hh", "yy-M-d h:m:s YYYY hh"}, // no token: unchanged
        {"yyyyyyyy", "20262026"},
        {"HHH", "19H"}, // "HH", then a lone "H" stays
        {"dd.MM.yyyy", "05.01.2026"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiveTimeView::formatDateTime(t, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format;
    // Years below 1000 are padded to four digits; hours are always 24-hour.
    EXPECT_EQ(LiveTimeView::formatDateTime(QDateTime(QDate(987, 12, 31), QTime(0, 0)), "yyyy HH"), "0987 00");
}

TEST_F(TimeViewTest, ClockShowsLocalTimeAndRefreshesEverySecondWhileShown)
{
    auto time = TimeComponent::fromJson({{"format", "HH:mm:ss"}});
    auto *v = place(std::make_unique<LiveTimeView>(time, clock));
    // The timer only starts after the first paint, which happens later in the event loop, so the
    // test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    // The clock starts at 09:05:03.250, which shows as 09:05:03; one second later it shows
    // 09:05:04.
    EXPECT_EQ(v->text(), "09:05:03");
    clock.advance(1000);
    EXPECT_EQ(v->text(), "09:05:04");

    // A format without tokens still refreshes, showing the same text.
    auto plain = TimeComponent::fromJson({{"format", "欢迎"}});
    auto *still = place(std::make_unique<LiveTimeView>(plain, clock));
    ASSERT_TRUE(QTest::qWaitFor([&] { return still->isRunning(); }));
    // One advance moves both views, showing that each view's timer runs on the shared fake clock.
    clock.advance(1000);
    EXPECT_EQ(still->text(), "欢迎");
    EXPECT_EQ(v->text(), "09:05:05");
}

TEST_F(TimeViewTest, TimersStopWhenHiddenRemovedOrNotShownAndResumeOnPaint)
{
    auto *v = place(std::make_unique<LiveTimeView>(TimeComponent::fromJson({{"format", "ss"}}), clock));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    // Each running view holds exactly one timer on the clock.
    EXPECT_EQ(clock.activeTimerCount(), 1);

    v->hide();
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(5000);
    // While hidden the text is frozen at the last shown second, even though 5 seconds passed.
    EXPECT_EQ(v->text(), "03");
    v->show();
    // Shown again at once: the time that passed is caught up immediately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    // On showing again the text jumps straight to the current time: 03 plus 5 seconds is 08.
    EXPECT_EQ(v->text(), "08");

    // No visible view: the next tick stops the timer; the next paint resumes it.
    view.hide();
    clock.advance(1000);
    // The view is still in the scene, but with no visible QGraphicsView the tick after hiding
    // stops the timer.
    EXPECT_FALSE(v->isRunning());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(3000);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    // 08 plus the 1 and 3 seconds that passed while unseen gives 12 on the first paint.
    EXPECT_EQ(v->text(), "12");

    // Removing the item from the scene stops its timer; the scene no longer owns it, so the test
    // deletes it.
    scene.removeItem(v);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    delete v;
}

TEST_F(TimeViewTest, PageBuiltBeforeItIsShownCostsNothing)
{
    view.hide();
    // Building the view before the page is shown starts no timer at all.
    auto *v = place(std::make_unique<CountdownView>(countdown({{"targetTime", ""}}), clock));
    EXPECT_FALSE(v->isRunning());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
}

TEST_F(TimeViewTest, CountdownShowsTheTimeLeftThenTheExpiredText)
{
    auto *v = place(std::make_unique<CountdownView>(
        countdown({{"targetTime", "2026-03-07T09:05:05.250"}, {"expiredText", "已开始"}}), clock));
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isRunning(); }));
    // The target is 2 seconds after the start, so the first face shows 2 seconds left.
    EXPECT_EQ(v->face().mainText, "0天 0时 0分 2秒");
    clock.advance(2000);
    // Exactly at the target the zero duration still shows.
    EXPECT_EQ(v->face().mainText, "0天 0时 0分 0秒");
    clock.advance(1000);
    // One second past the target the expired text replaces the duration.
    EXPECT_EQ(v->face().mainText, "已开始");
    // The timer goes on after the target.
    EXPECT_EQ(clock.activeTimerCount(), 1);

    // A target in the past shows the expired text at once.
    CountdownView past(countdown({{"targetTime", "2020-01-01 08:00"}, {"expiredText", "活动已开始"}}), clock);
    // This view is never placed or painted, yet its face already shows the expired text, so the
    // face is computed on construction.
    EXPECT_EQ(past.face().mainText, "活动已开始");
}

TEST_F(TimeViewTest, CountdownTargetForms)
{
    const QDateTime now = clock.now();
    const struct
    {
        const char *text;
        QDateTime target;
    } cases[] = {
        {"2026-08-14T09:30:00", QDateTime(QDate(2026, 8, 14), QTime(9, 30))},
        {"2026-08-14 09:30", QDateTime(QDate(2026, 8, 14), QTime(9, 30))},
        {"2026-08-14", QDateTime(QDate(2026, 8, 14), QTime(0, 0))},
        {"2026-08-14T01:30:00Z", QDateTime(QDate(2026, 8, 14), QTime(1, 30), Qt::UTC).toLocalTime()},
        {"2026-08-14T09:30:00.123456", QDateTime(QDate(2026, 8, 14), QTime(9, 30, 0, 123))},
        {"", now.addSecs(86400)},
        {"明天", now.addSecs(86400)},
        {"2026-13-40", now.addSecs(86400)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CountdownView::resolveTarget(QString::fromUtf8(c.text), now), c.target) << c.text;
    // For count-up, an empty start falls back to now itself, not to a day later.
    EXPECT_EQ(CountUpView::resolveStart("", now), now);
    EXPECT_EQ(CountUpView::resolveStart("2026-03-07T09:00:00", now), QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
}

TEST_F(TimeViewTest, DefaultTargetStaysOnOtherEditsAndMovesWhenItsTextChanges)
{
    auto first = countdown({{"targetTime", ""}, {"precision", "hour"}});
    auto *v = place(std::make_unique<CountdownView>(first, clock));
    // With an empty target the view resolves one day after the start, and hour precision shows it
    // as one day and no hours.
    EXPECT_EQ(v->target(), kStart.addSecs(86400));
    EXPECT_EQ(v->face().mainText, "1天 0时");

    clock.advance(3600 * 1000);
    // One hour later, edits that leave targetTime alone keep the target it resolved first, so only
    // 23 hours remain.
    EXPECT_TRUE(v->updateComponent(first->with([](CountdownComponent &c) {
        c.textColor = 0xFFFF0000;
        c.title = "新标题";
    }), ComponentRenderContext::editor()));
    EXPECT_EQ(v->target(), kStart.addSecs(86400));
    EXPECT_EQ(v->face().mainText, "0天 23时");
    EXPECT_EQ(v->face().title, "新标题");
    EXPECT_EQ(v->face().textColor, 0xFFFF0000);

    EXPECT_TRUE(v->updateComponent(first->with([](CountdownComponent &c) { c.targetTime = "坏"; }),
                                   ComponentRenderContext::editor()));
    // Changing the target text re-resolves it; "坏" fails to parse, so it falls back to one day
    // from the current clock time.
    EXPECT_EQ(v->target(), clock.now().addSecs(86400));

    // A view built again starts from one day again.
    CountdownView again(first, clock);
    // A new view resolves the default again from the current time instead of reusing the earlier
    // view's target.
    EXPECT_EQ(again.target(), clock.now().addSecs(86400));
}

TEST_F(TimeViewTest, CountUpCountsFromItsStartOrFromCreation)
{
    // An unparsable start falls back to the view's creation time, so it counts from zero.
    auto *fromNow = place(std::make_unique<CountUpView>(countUp({{"startTime", "不是时间"}}), clock));
    auto *fromStart = place(std::make_unique<CountUpView>(
        countUp({{"startTime", "2026-03-05T08:00:00.250"}, {"precision", "minute"}}), clock));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fromNow->isRunning() && fromStart->isRunning(); }));
    EXPECT_EQ(fromNow->face().mainText, "0天 0时 0分 0秒");
    // The start is two days earlier at 08:00:00.250, so 2 days 1 h 5 min 3 s have passed, shown to
    // the minute.
    EXPECT_EQ(fromStart->face().mainText, "2天 1时 5分");
    clock.advance(62000);
    EXPECT_EQ(fromNow->face().mainText, "0天 0时 1分 2秒");
    // After 62 s: fromNow reads 1 min 2 s, and fromStart moves from 1 h 5 min 3 s to 1 h 6 min 5
    // s.
    EXPECT_EQ(fromStart->face().mainText, "2天 1时 6分");

    // A start in the future is formatted as the negative duration it gives.
    const QString later = clock.now().addSecs(90 * 60).toString(Qt::ISODateWithMs);
    CountUpView future(countUp({{"startTime", later.toStdString()}, {"precision", "minute"}}), clock);
    EXPECT_EQ(future.face().mainText, "0天 23时 30分");
}

TEST_F(TimeViewTest, TitleAndGapOnlyWhenShownAndNotEmpty)
{
    const QSizeF box(520, 160);
    auto layoutOf = [&](const Json &own) {
        auto v = std::make_unique<CountUpView>(countUp(own), clock);
        v->setSize(box);
        // The view is built but not placed, so the rects come only from setSize and the
        // component's settings.
        return std::make_pair(v->titleRect(), v->mainRect());
    };
    const auto [title, main] = layoutOf({{"title", "已运行"}, {"fontSize", 34}});
    ASSERT_FALSE(title.isEmpty());
    // With a title the main text sits 6 px below it.
    EXPECT_DOUBLE_EQ(main.top() - title.bottom(), 6);
    // The column is centred.
    EXPECT_NEAR(title.top() - 0, box.height() - main.bottom(), 1e-9);

    // Turning showTitle off and giving an empty title both count as no title.
    for (const Json &hidden : {Json{{"title", "已运行"}, {"showTitle", false}}, Json{{"title", ""}}}) {
        const auto [noTitle, alone] = layoutOf(hidden);
        EXPECT_TRUE(noTitle.isEmpty());
        // Without a title the main text alone is centred.
        EXPECT_NEAR(alone.top(), box.height() - alone.bottom(), 1e-9);
    }
}

TEST_F(TimeViewTest, CountdownMainTextHasAtMostTwoLines)
{
    // A target long past, so the long expired text is what the face shows.
    const Json longText = {{"targetTime", "2000-01-01"},
                           {"expiredText", "活动已经开始了请大家前往主会场参加开幕式并在签到处领取资料与纪念品谢谢配合"},
                           {"fontSize", 40}};
    CountdownView down(countdown(longText), clock);
    down.setSize(QSizeF(300, 300));
    // In a 300 x 300 box at size 40 the expired text is limited to two lines.
    EXPECT_EQ(down.mainLineCount(), 2);
}

TEST_F(TimeViewTest, RenderedCountdownShowsBackgroundAndText)
{
    // The target is one day after the start, so the face shows a running countdown.
    auto *v = place(std::make_unique<CountdownView>(
        countdown({{"targetTime", "2026-03-08T09:05:03.250"}, {"backgroundColor", 0xFF203040},
                   {"textColor", 0xFFFFFFFF}}),
        clock));
    const QImage shot = test::renderScene(scene, QRectF(0, 0, 520, 160));
    // A corner pixel shows the background colour, taken from the ARGB value without its alpha.
    EXPECT_EQ(shot.pixel(3, 3), qRgb(0x20, 0x30, 0x40));
    // inkShare measures how much of a rect differs from the background; above 2% means text was
    // drawn in the main and title areas.
    EXPECT_GT(test::inkShare(shot, v->mainRect().toRect(), QColor(0x20, 0x30, 0x40)), 0.02);
    EXPECT_GT(test::inkShare(shot, v->titleRect().toRect(), QColor(0x20, 0x30, 0x40)), 0.02);
}
