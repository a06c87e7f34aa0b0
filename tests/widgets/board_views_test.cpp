// Timelines, calendars and the duty and meeting schedules: built through their renderers,
// stepped on a fake clock and driven with scene mouse events.

#include "media_view_fixture.h"
#include "render_support.h"

#include "models/component_factory.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/renderers/advanced_component_renderers.h"
#include "widgets/component_system/renderers/interaction_component_renderers.h"
#include "widgets/component_system/views/board/calendar_day_cell.h"
#include "widgets/component_system/views/board/calendar_events_dialog.h"
#include "widgets/component_system/views/board/calendar_view.h"
#include "widgets/component_system/views/board/date_key.h"
#include "widgets/component_system/views/board/duty_schedule_view.h"
#include "widgets/component_system/views/board/meeting_schedule_view.h"
#include "widgets/component_system/views/board/schedule_rows.h"
#include "widgets/component_system/views/board/scroll_viewport.h"
#include "widgets/component_system/views/board/timeline_items.h"
#include "widgets/component_system/views/board/timeline_view.h"
#include "widgets/component_system/views/board/timeline_view_state.h"

#include <QApplication>
#include <QPushButton>

namespace orv {
namespace {

// Works like the audio helper: a fixed id, page id and type with own merged over them, parsed
// through ComponentFactory::fromJson.
ComponentPtr component(const char *type, const Json &own)
{
    Json json = {{"id", "b1"}, {"pageId", "p1"}, {"type", type}};
    json.update(own);
    return ComponentFactory::fromJson(json);
}

// Makes count entries titled with their index and dated with bare year strings "2010", "2011" and
// so on.
Json entries(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"date", "20" + std::to_string(10 + i)}, {"title", "事件 " + std::to_string(i)}});
    return list;
}

class BoardViewTest : public test::MediaViewTest
{
protected:
    // Pins the fake clock to 09:30 on 5 March 2026, so the calendar and the schedules have a known
    // today.
    BoardViewTest() { clock.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 30))); }

    // Builds the view through the renderer and puts it on the page at the size.
    template <class V>
    V *place(ComponentViewPtr built, QSizeF size = QSizeF(600, 600))
    {
        // If the renderer built some other kind of view, the failure logs its class name and no
        // view is placed. On success, ownership leaves built and passes to page.scene, which
        // deletes its items.
        auto *view = qobject_cast<V *>(built.get());
        EXPECT_NE(view, nullptr) << built->metaObject()->className();
        if (!view)
            return nullptr;
        built.release();
        view->setSize(size);
        page.scene.addItem(view);
        return view;
    }

    TimelineView *timeline(const Json &own, const ComponentRenderContext &render, QSizeF size = QSizeF(600, 600))
    {
        return place<TimelineView>(AdvancedComponentRenderers::timeline(context, component("timeline", own), render),
                                   size);
    }

    CalendarView *calendar(const Json &own, const ComponentRenderContext &render)
    {
        return place<CalendarView>(
            InteractionComponentRenderers::calendar(context, component("calendar", own), render), QSizeF(560, 440));
    }

    // Maps the local point to scene coordinates and sends a press and then a release there, so the
    // item under it sees a complete click.
    void click(QGraphicsItem &item, QPointF local)
    {
        const QPointF at = item.mapToScene(local);
        for (QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease})
            test::sendSceneMouse(page.scene, type, at);
    }

    // The scene is 1200×1200, larger than any size a view is placed at here.
    test::ShownScene page{QSizeF(1200, 1200)};
};

// ---- Timeline -------------------------------------------------------------------------

TEST_F(BoardViewTest, TimelineSharesTheLengthAmongTheVisibleEntries)
{
    // Five entries with three visible in a 600 high view give an extent of 600 / 3 = 200 per item,
    // a scroll step of 200 and a range of 5 × 200 − 600 = 400. itemSizeRatio 0.5 makes each card
    // 100 high, centred at (200 − 100) / 2 = 50 within its item.
    TimelineView *view = timeline({{"entries", entries(5)}, {"maxVisibleItems", 3}, {"itemSizeRatio", 0.5}},
                                  presentation());
    ASSERT_EQ(view->items().size(), 5);
    EXPECT_DOUBLE_EQ(view->extent(), 200);
    EXPECT_DOUBLE_EQ(view->state().step(), 200);
    EXPECT_EQ(view->items()[1]->size().height(), 200);
    TimelineCard *card = view->card(1);
    EXPECT_DOUBLE_EQ(card->size().height(), 100);
    EXPECT_DOUBLE_EQ(card->pos().y(), 50); // centred in its item
    EXPECT_DOUBLE_EQ(view->scroll()->maxOffset(), 400);
    // Alternating: even entries on the left, the line in the middle.
    EXPECT_TRUE(view->card(0)->alignsToEnd());
    EXPECT_FALSE(view->card(1)->alignsToEnd());
    EXPECT_DOUBLE_EQ(view->lineRect().center().x(), 300);

    // All entries at once (0, or not below the count): no range.
    for (int visible : {0, 5, 9}) {
        // Without a range the entries split the height evenly: 600 / 5 = 120 each, with nothing to
        // scroll.
        TimelineView *all = timeline({{"entries", entries(5)}, {"maxVisibleItems", visible}}, presentation());
        EXPECT_DOUBLE_EQ(all->extent(), 120) << visible;
        EXPECT_DOUBLE_EQ(all->scroll()->maxOffset(), 0) << visible;
    }
}

TEST_F(BoardViewTest, TimelineDateColumnAndHorizontalRange)
{
    // dateWidth grows with the date font size: 140 at 14, 160 at 20 and 260 at 40.
    EXPECT_DOUBLE_EQ(TimelineView::dateWidth(14), 140);
    EXPECT_DOUBLE_EQ(TimelineView::dateWidth(20), 160);
    EXPECT_DOUBLE_EQ(TimelineView::dateWidth(40), 260);

    TimelineView *straight =
        timeline({{"entries", entries(2)}, {"alternate", false}, {"dateFontSize", 40}}, presentation());
    // Without alternation the 260 wide date column comes first. The line's centre lies at 260 + 18
    // + 17 = 295, and the card starts at 260 + 34 = 294.
    EXPECT_DOUBLE_EQ(straight->lineRect().center().x(), 260 + 18 + 17);
    auto *item = qobject_cast<VerticalTimelineItem *>(straight->items()[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->date()->size().width(), 260);
    EXPECT_DOUBLE_EQ(item->card()->pos().x(), 260 + 34);

    // Four entries across an 800 wide view each get an extent of 200, yet the range is 36 rather
    // than 4 × 200 − 800 = 0. Cards alternate: the first sits above y=200 and the second at or
    // below it.
    TimelineView *horizontal = timeline({{"entries", entries(4)}, {"horizontal", true}}, presentation(),
                                        QSizeF(800, 400));
    EXPECT_DOUBLE_EQ(horizontal->extent(), 200);
    EXPECT_DOUBLE_EQ(horizontal->scroll()->maxOffset(), 36);
    auto *first = qobject_cast<HorizontalTimelineItem *>(horizontal->items()[0]);
    auto *second = qobject_cast<HorizontalTimelineItem *>(horizontal->items()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->card()->pos().y(), 200); // above the line
    EXPECT_GE(second->card()->pos().y(), 200);
}

TEST_F(BoardViewTest, TimelineAutoScrollStepsReachTheEndExactlyAndReturn)
{
    // Five entries, three visible, 600 high: range 400, steps of 200.
    TimelineView *view = timeline(
        {{"entries", entries(5)}, {"maxVisibleItems", 3}, {"autoScroll", true}, {"scrollIntervalSeconds", 2}},
        presentation());
    ScrollViewport *scroll = view->scroll();
    // The view schedules its first step as soon as it is built, at scrollIntervalSeconds × 1000 =
    // 2000 ms.
    ASSERT_TRUE(view->state().hasPendingStep());
    EXPECT_EQ(view->state().pendingStepMs(), 2000);

    // Nothing moves at 1999 ms. At 2000 ms a scroll starts. After 300 ms it is partway through,
    // and it lands exactly on 200 at 620 ms, when the next step is scheduled.
    clock.advance(1999);
    EXPECT_DOUBLE_EQ(scroll->offset(), 0);
    clock.advance(1);
    EXPECT_TRUE(scroll->isAnimating());
    clock.advance(300);
    EXPECT_GT(scroll->offset(), 0);
    EXPECT_LT(scroll->offset(), 200);
    clock.advance(320);
    EXPECT_DOUBLE_EQ(scroll->offset(), 200);
    EXPECT_FALSE(scroll->isAnimating());
    // The period is the interval plus the 620 ms scroll.
    EXPECT_TRUE(view->state().hasPendingStep());

    // A step landing within 1 of the end goes to the end.
    scroll->jumpTo(199.5);
    clock.advance(2000 + 620);
    EXPECT_DOUBLE_EQ(scroll->offset(), 400);
    // From the end back to 0 in one scroll.
    clock.advance(2000 + 620);
    EXPECT_DOUBLE_EQ(scroll->offset(), 0);

    // The editor scrolls too.
    TimelineView *editor =
        timeline({{"entries", entries(5)}, {"maxVisibleItems", 3}, {"autoScroll", true}, {"scrollIntervalSeconds", 1}},
                 ComponentRenderContext::editor());
    // With a 1 s interval, 1000 + 620 ms brings the editor view's first step to 200.
    clock.advance(1000 + 620);
    EXPECT_DOUBLE_EQ(editor->scroll()->offset(), 200);

    // No range: the first timer stops the stepping.
    TimelineView *all = timeline({{"entries", entries(3)}, {"autoScroll", true}}, presentation());
    // Three entries at default visibility leave no range, so the first timer ends the stepping
    // without starting any scroll.
    clock.advance(4000);
    EXPECT_FALSE(all->state().hasPendingStep());
    EXPECT_FALSE(all->scroll()->isAnimating());
}

TEST_F(BoardViewTest, TimelineResetsOnlyForLayoutChanges)
{
    const Json own = {{"entries", entries(5)}, {"maxVisibleItems", 3}, {"autoScroll", true}};
    TimelineView *view = timeline(own, presentation());
    view->scroll()->jumpTo(200);
    view->state().select(1);

    // A line colour change leaves the layout alone, so the offset of 200 and selection 1 both
    // survive.
    Json recoloured = own;
    recoloured["lineColor"] = 0xFF00FF00;
    ASSERT_TRUE(view->updateComponent(component("timeline", recoloured), presentation()));
    EXPECT_DOUBLE_EQ(view->scroll()->offset(), 200);
    EXPECT_EQ(view->state().selectedIndex(), 1);

    // Fewer visible items change the layout. The scroll returns to 0 and a fresh step is scheduled
    // at 4000 ms, the delay used when no interval is given.
    Json fewer = own;
    fewer["maxVisibleItems"] = 2;
    ASSERT_TRUE(view->updateComponent(component("timeline", fewer), presentation()));
    EXPECT_DOUBLE_EQ(view->scroll()->offset(), 0);
    EXPECT_EQ(view->state().pendingStepMs(), 4000);

    // An update whose entries list is empty returns false.
    EXPECT_FALSE(view->updateComponent(component("timeline", {{"entries", Json::array()}}), presentation()));
}

TEST_F(BoardViewTest, TimelineTapTogglesTheHighlightInPresentationOnly)
{
    // Tapping card 1 selects it and no other card. A second tap anywhere on the selected card
    // clears the selection.
    TimelineView *view = timeline({{"entries", entries(3)}}, presentation());
    TimelineCard *card = view->card(1);
    click(*card, QPointF(card->size().width() / 2, card->size().height() / 2));
    ASSERT_EQ(view->state().selectedIndex(), 1);
    EXPECT_TRUE(view->card(1)->isSelected());
    EXPECT_FALSE(view->card(0)->isSelected());
    card = view->card(1);
    click(*card, QPointF(10, 10));
    EXPECT_FALSE(view->state().selectedIndex().has_value());
    EXPECT_FALSE(view->card(1)->isSelected());

    // In the editor the scroll viewport takes no mouse buttons, select refuses and returns false,
    // and cards are not tappable.
    TimelineView *editor = timeline({{"entries", entries(3)}}, ComponentRenderContext::editor());
    EXPECT_EQ(editor->scroll()->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_FALSE(editor->state().select(0));
    EXPECT_FALSE(editor->card(0)->isTappable());
}

TEST_F(BoardViewTest, TimelineCardShowsItsImageInPlaceOfTheDescription)
{
    // An entry with an image shows the image and no description lines. An entry without one shows
    // its description.
    TimelineView *view = timeline(
        {{"entries", {{{"title", "有图"}, {"description", "不显示"}, {"image", "a.png"}}, {{"title", "无图"}, {"description", "说明"}}}}},
        presentation());
    EXPECT_NE(view->card(0)->image(), nullptr);
    EXPECT_TRUE(view->card(0)->descriptionLines().isEmpty());
    EXPECT_EQ(view->card(1)->image(), nullptr);
    EXPECT_EQ(view->card(1)->descriptionLines(), QStringList{"说明"});
}

// ---- Calendar -------------------------------------------------------------------------

TEST(CalendarDates, DayKeysAndPaging)
{
    // two pads to two digits but never truncates, so 123 stays "123". dateKey gives yyyy-MM-dd.
    // changeMonth crosses year boundaries in both directions.
    EXPECT_EQ(two(7), "07");
    EXPECT_EQ(two(12), "12");
    EXPECT_EQ(two(123), "123");
    EXPECT_EQ(dateKey(QDate(2026, 3, 5)), "2026-03-05");

    CalendarViewState state(QDate(2025, 12, 10));
    state.changeMonth(1);
    EXPECT_EQ(std::pair(state.year(), state.month()), std::pair(2026, 1));
    state.changeMonth(-1);
    EXPECT_EQ(std::pair(state.year(), state.month()), std::pair(2025, 12));

    // June 2026 starts on a Monday, March 2026 on a Sunday.
    const std::tuple<int, int, std::int64_t, int> leading[] = {
        {2026, 6, 1, 0}, {2026, 6, 0, 1}, {2026, 6, 9, 6}, {2026, 3, 1, 6},
        {2026, 3, 0, 0}, {2026, 3, -5, 5}, {2026, 3, INT64_MAX, 0}, {2026, 3, INT64_MIN, 1},
    };
    // The first day of the week is reduced modulo 7 into 0..6, with 0 for Sunday. So 9 and −5 both
    // act as 2, giving 6 leading cells before June's Monday and 5 before March's Sunday. INT64_MAX
    // reduces to 0 and INT64_MIN to 6, giving 0 and 1 cells without overflowing.
    for (const auto &[year, month, first, cells] : leading)
        EXPECT_EQ(CalendarViewState::leadingCells(year, month, first), cells) << month << " " << first;
    EXPECT_EQ(CalendarViewState::dayCount(2028, 2), 29);
    EXPECT_EQ(CalendarViewState::dayCount(2027, 2), 28);
}

TEST_F(BoardViewTest, CalendarMarksTodayAndEventDays)
{
    const Json events = {
        {{"date", "2026-03-05"}, {"title", "甲"}, {"color", 0xFFFF0000}},
        {{"date", "2026-03-05"}, {"title", "乙"}, {"description", "说明"}, {"color", 0xFF00FF00}},
        {{"date", "2026-03-05"}, {"title", "丙"}},
        {{"date", "2026-3-06"}, {"title", "不匹配"}},
        {{"date", " 2026-03-07"}, {"title", "不匹配"}},
    };
    // Only exact yyyy-MM-dd strings match a day, so "2026-3-06" and the key with a leading space
    // mark nothing. By default the week starts on Monday, so March 2026, which begins on a Sunday,
    // has six leading cells.
    CalendarView *view = calendar({{"events", events}}, presentation());
    EXPECT_EQ(view->headerText(), "日历  2026 年 3 月");
    EXPECT_EQ(view->weekdayNames().first(), "一");
    EXPECT_EQ(view->leadingCells(), 6);
    ASSERT_EQ(view->cells().size(), 31);
    CalendarDayCell *fifth = view->cells()[4];
    EXPECT_TRUE(fifth->isToday());
    EXPECT_TRUE(fifth->showsDot());
    // Three events fall on the 5th, and the dot takes the first event's colour, red.
    EXPECT_EQ(fifth->dotColor(), QColor(255, 0, 0));
    EXPECT_TRUE(fifth->isTappable());
    for (int day : {6, 7}) {
        EXPECT_FALSE(view->cells()[day - 1]->showsDot()) << day;
        EXPECT_FALSE(view->cells()[day - 1]->isTappable()) << day;
    }

    // Tapping the 5th opens a dialog titled with its date key. It lists each event's title,
    // followed by its description where one exists, in event order.
    click(*fifth, QPointF(5, 5));
    CalendarEventsDialog *dialog = view->eventsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "2026-03-05");
    EXPECT_EQ(dialog->shownTexts(), QStringList({"甲", "乙", "说明", "丙"}));
    QPushButton *close = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == "关闭")
            close = button;
    ASSERT_NE(close, nullptr);
    // Closing schedules the dialog for deferred deletion. Flushing DeferredDelete events lets the
    // check see that the view has let go of it.
    close->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->eventsDialog(), nullptr);

    // Today off, no title, Sunday first.
    CalendarView *plain = calendar({{"showToday", false}, {"title", ""}, {"firstDayOfWeek", 0}}, presentation());
    // firstDayOfWeek 0 starts the week on Sunday, so March needs no leading cells. An empty title
    // drops the title prefix from the header, and showToday false leaves the 5th unmarked.
    EXPECT_FALSE(plain->cells()[4]->isToday());
    EXPECT_EQ(plain->headerText(), "2026 年 3 月");
    EXPECT_EQ(plain->weekdayNames().first(), "日");
    EXPECT_EQ(plain->leadingCells(), 0);
}

TEST_F(BoardViewTest, CalendarPagesInPresentationAndStaysStillInTheEditor)
{
    // The next-month button pages to April 2026. Its 30 cells show the 1 April event's dot, and 5
    // April is not marked as today.
    CalendarView *view = calendar({{"events", {{{"date", "2026-04-01"}, {"title", "x"}}}}}, presentation());
    ASSERT_EQ(view->monthButtons().size(), 2);
    EXPECT_EQ(view->monthButtons()[0]->toolTip(), "上个月");
    EXPECT_EQ(view->monthButtons()[1]->toolTip(), "下个月");
    click(*view->monthButtons()[1], QPointF(20, 20));
    EXPECT_EQ(view->headerText(), "日历  2026 年 4 月");
    EXPECT_EQ(view->cells().size(), 30);
    EXPECT_TRUE(view->cells()[0]->showsDot());
    EXPECT_FALSE(view->cells()[4]->isToday());
    // A new value of the component keeps the month on show.
    ASSERT_TRUE(view->updateComponent(component("calendar", {{"title", "活动"}}), presentation()));
    EXPECT_EQ(view->headerText(), "活动  2026 年 4 月");

    // An editor calendar has no month buttons and keeps its event dots. Its cells take no mouse
    // buttons, and every child view has an empty tooltip.
    CalendarView *editor = calendar({{"events", {{{"date", "2026-03-05"}, {"title", "x"}}}}},
                                    ComponentRenderContext::editor());
    EXPECT_TRUE(editor->monthButtons().isEmpty());
    EXPECT_TRUE(editor->cells()[4]->showsDot());
    EXPECT_FALSE(editor->cells()[4]->isTappable());
    EXPECT_EQ(editor->cells()[4]->acceptedMouseButtons(), Qt::NoButton);
    for (QGraphicsItem *item : test::itemsOfType<ComponentView>(editor))
        EXPECT_TRUE(item->toolTip().isEmpty());
}

// ---- Schedules ------------------------------------------------------------------------

TEST_F(BoardViewTest, DutyScheduleMarksTodaysShiftsAndFillsBlanks)
{
    // Only an exact yyyy-MM-dd date equal to the clock's day counts as today, so "2026-3-5" and
    // "2026/03/05" do not. A shift with no date gets the placeholder date text.
    const Json shifts = {
        {{"date", "2026-03-05"}},
        {{"date", "2026-3-5"}, {"person", "张三"}},
        {{"date", "2026/03/05"}, {"timeRange", "08:00-12:00"}, {"phone", "123"}},
        {{"date", "2026-03-05"}, {"department", "保卫处"}},
        Json::object(),
    };
    auto *view = place<DutyScheduleView>(
        InteractionComponentRenderers::dutySchedule(context, component("dutySchedule", {{"shifts", shifts}}), presentation()));
    ASSERT_EQ(view->rows().size(), 5);
    auto card = [&](int i) { return qobject_cast<DutyShiftCard *>(view->rows()[i]); };
    EXPECT_TRUE(card(0)->isToday());
    EXPECT_FALSE(card(1)->isToday());
    EXPECT_FALSE(card(2)->isToday());
    EXPECT_TRUE(card(3)->isToday());
    EXPECT_EQ(card(4)->dateText(), "日期未设置");
    const auto texts = [](const InfoChipFlow &chips) {
        QStringList out;
        for (const auto &chip : chips.chips())
            out << chip.text;
        return out;
    };
    // Chips run time, person, then phone or department. A missing time range becomes the all-day
    // chip and a missing person the unset-person chip, while phone and department appear only when
    // given.
    EXPECT_EQ(texts(card(0)->chips()), QStringList({"全天", "值班人未设置"}));
    EXPECT_EQ(texts(card(2)->chips()), QStringList({"08:00-12:00", "值班人未设置", "123"}));
    EXPECT_EQ(texts(card(3)->chips()), QStringList({"全天", "值班人未设置", "保卫处"}));

    // showTodayHighlight false clears the today mark even on a matching date.
    auto *off = place<DutyScheduleView>(InteractionComponentRenderers::dutySchedule(
        context, component("dutySchedule", {{"shifts", shifts}, {"showTodayHighlight", false}}), presentation()));
    EXPECT_FALSE(qobject_cast<DutyShiftCard *>(off->rows()[0])->isToday());
}

TEST_F(BoardViewTest, MeetingScheduleHeadsEachRunOfADate)
{
    // A heading starts each run of equal dates, not each distinct date: A, A, B, A, (none), B
    // gives the headings A, B, A, B. The dateless meeting stays in the run before it.
    const Json meetings = {
        {{"date", "A"}, {"title", "1"}}, {{"date", "A"}, {"title", "2"}}, {{"date", "B"}, {"title", "3"}},
        {{"date", "A"}, {"title", "4"}}, {{"title", "只有标题"}},          {{"date", "B"}, {"title", "6"}},
    };
    auto *view = place<MeetingScheduleView>(InteractionComponentRenderers::meetingSchedule(
        context, component("meetingSchedule", {{"meetings", meetings}}), presentation()));
    EXPECT_EQ(view->dateHeadings(), QStringList({"A", "B", "A", "B"}));
    // Rows: heading A, 1, 2, heading B, 3, heading A, 4, 5, heading B, 6.
    ASSERT_EQ(view->rows().size(), 10);
    // Row 7 is the dateless fifth meeting. With no start time it shows "--:--" and has no chips.
    auto *titleOnly = qobject_cast<MeetingTimelineRow *>(view->rows()[7]);
    ASSERT_NE(titleOnly, nullptr);
    EXPECT_EQ(titleOnly->startText(), "--:--");
    EXPECT_TRUE(titleOnly->chips().isEmpty());

    // Without headings there is exactly one row per meeting.
    auto *noHeadings = place<MeetingScheduleView>(InteractionComponentRenderers::meetingSchedule(
        context, component("meetingSchedule", {{"meetings", meetings}, {"showDateHeader", false}}), presentation()));
    EXPECT_TRUE(noHeadings->dateHeadings().isEmpty());
    EXPECT_EQ(noHeadings->rows().size(), 6);
}

TEST_F(BoardViewTest, SchedulesScrollByHandInPresentationOnly)
{
    // Thirty shifts overflow the 400×300 view, so the range is positive. The list can be dragged
    // in presentation but not in the editor.
    Json shifts = Json::array();
    for (int i = 0; i < 30; ++i)
        shifts.push_back({{"date", "2026-03-0" + std::to_string(i % 9 + 1)}, {"person", "值班员"}});
    auto *view = place<DutyScheduleView>(InteractionComponentRenderers::dutySchedule(
        context, component("dutySchedule", {{"shifts", shifts}}), presentation()), QSizeF(400, 300));
    EXPECT_GT(view->scroll()->maxOffset(), 0);
    EXPECT_TRUE(view->scroll()->isDraggable());
    auto *editor = place<DutyScheduleView>(InteractionComponentRenderers::dutySchedule(
        context, component("dutySchedule", {{"shifts", shifts}}), ComponentRenderContext::editor()), QSizeF(400, 300));
    EXPECT_FALSE(editor->scroll()->isDraggable());
}

} // namespace
} // namespace orv
