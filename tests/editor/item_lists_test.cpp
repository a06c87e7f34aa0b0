// The item lists of the timeline, calendar, meeting and duty schedule forms: the list edits,
// the panels, the four item dialogs with their pickers, and the forms over hand-built
// controllers (the route's wiring is tested in tests/app/item_lists_wiring_test.cpp).

#include "controllers/editor_fixture.h"
#include "editor/property_form_fixture.h"
#include "controllers/property_controller.h"
#include "editor/modal_dialogs.h"
#include "editor/toast_fixture.h"
#include "editor/property/item_dialogs.h"
#include "editor/property/item_list_edits.h"
#include "editor/property/item_list_panels.h"
#include "editor/property/specific_property_form.h"
#include "models/component_factory.h"
#include "models/components/duty_schedule_component.h"
#include "models/components/timeline_component.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/toast_view.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_controls.h"
#include "widgets/scripted_pickers.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// Wraps Json::parse so every expected value in the tables below can be written as a JSON literal.
Json parse(const char *text)
{
    return Json::parse(text);
}

// Builds an entry in the order date, title, description, image, so that whole-entry EXPECT_EQ
// checks fit on one line.
TimelineEntry entryOf(const QString &date, const QString &title, const QString &description, const QString &image)
{
    TimelineEntry entry;
    entry.date = date;
    entry.title = title;
    entry.description = description;
    entry.image = image;
    return entry;
}

// ---- List edits ----

TEST(ItemListEdits, EditsTheArrayByPosition)
{
    // Every case below starts from this same const array, and each expected value is computed from
    // the original three items, so one edit never feeds the next.
    const Json abc = parse(R"([{"t":"a"},{"t":"b"},{"t":"c"}])");
    const Json d = parse(R"({"t":"d"})");
    // A case has its name, the edit's optional result, and the JSON text the result must equal; a
    // null expected text means the edit must refuse and return no value.
    struct Case
    {
        const char *name;
        std::optional<Json> result;
        const char *expected; // null: no write
    };
    // An out-of-range replace still returns a value, the unchanged array, while a move off either
    // end returns nothing. For drops, dropMoveStep(0, 3) is 2, so item a travels from index 0 to
    // index 2 and lands last; dropping the last item on top yields c, a, b.
    const Case cases[] = {
        {"append", appendListItem(abc, d), R"([{"t":"a"},{"t":"b"},{"t":"c"},{"t":"d"}])"},
        {"append to nothing", appendListItem(Json(), d), R"([{"t":"d"}])"},
        {"replace", replaceListItem(abc, 1, d), R"([{"t":"a"},{"t":"d"},{"t":"c"}])"},
        {"replace outside", replaceListItem(abc, 3, d), R"([{"t":"a"},{"t":"b"},{"t":"c"}])"},
        {"remove", removeListItem(abc, 0), R"([{"t":"b"},{"t":"c"}])"},
        {"remove the only", removeListItem(parse(R"([{"t":"a"}])"), 0), "[]"},
        {"move down", moveListItem(abc, 0, 1), R"([{"t":"b"},{"t":"a"},{"t":"c"}])"},
        {"move up", moveListItem(abc, 2, -1), R"([{"t":"a"},{"t":"c"},{"t":"b"}])"},
        {"move first up", moveListItem(abc, 0, -1), nullptr},
        {"move last down", moveListItem(abc, 2, 1), nullptr},
        {"drop first below the last", moveListItem(abc, 0, dropMoveStep(0, 3)), R"([{"t":"b"},{"t":"c"},{"t":"a"}])"},
        {"drop last on top", moveListItem(abc, 2, dropMoveStep(2, 0)), R"([{"t":"c"},{"t":"a"},{"t":"b"}])"},
    };
    // Cases with no expected text only check that nothing was returned, then skip the comparison.
    for (const Case &c : cases) {
        if (!c.expected) {
            EXPECT_FALSE(c.result.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(c.result.has_value()) << c.name;
        EXPECT_EQ(*c.result, parse(c.expected)) << c.name;
    }
    // These numbers are consistent with target minus position, less one when the target lies below
    // the item: dropping item 0 at slot 3 gives 2, and dropping item 1 on its own slot gives 0, a
    // no-op step.
    EXPECT_EQ(dropMoveStep(0, 3), 2);
    EXPECT_EQ(dropMoveStep(1, 1), 0);
}

TEST(ItemListEdits, EllipsisCountsUtf16CodeUnits)
{
    // Each of these characters is a single UTF-16 code unit, so the string is exactly at the limit
    // used below.
    const QString sixteen = QStringLiteral("一二三四五六七八九十一二三四五六");
    ASSERT_EQ(sixteen.size(), 16);
    // A text at exactly the limit comes back untouched. One unit over, the first 16 units are kept
    // and the ellipsis is appended beyond the limit rather than counted within it.
    EXPECT_EQ(SpecificPropertyForm::ellipsis(sixteen, 16), sixteen);
    EXPECT_EQ(SpecificPropertyForm::ellipsis(sixteen + "七", 16), sixteen + QStringLiteral("…"));
    // An empty text stays empty; no ellipsis is added.
    EXPECT_EQ(SpecificPropertyForm::ellipsis("", 12), "");
    // An emoji is two code units: the cut may fall between them, as counted.
    EXPECT_EQ(SpecificPropertyForm::ellipsis(QStringLiteral("a😀b"), 2).size(), 3);
}

// ---- Panels ----

TEST(ItemListPanels, UpAndDownStopAtTheEndsAndEmptyListsShowTheirText)
{
    // With one row, the same row is both first and last, so both of its buttons must be disabled
    // at once; three rows also give a middle row whose buttons work.
    for (int count : {1, 3}) {
        QList<std::pair<int, int>> moves;
        // The move callback only records what the panel reports, the position and the signed step,
        // so the test can see exactly what a button press sends.
        EntryListPanel panel({.title = "值班条目",
                              .emptyText = "暂无值班安排",
                              .addLabel = "添加值班",
                              .count = count,
                              .rowTitle = [](int i) { return QString::number(i); },
                              .move = [&](int position, int step) { moves << std::pair{position, step}; }});
        // A panel builds one row per counted item.
        ASSERT_EQ(panel.rows().size(), count);
        EXPECT_FALSE(panel.rows().first()->upButton()->isEnabled()) << count;
        EXPECT_FALSE(panel.rows().last()->downButton()->isEnabled()) << count;
        EXPECT_EQ(panel.rows().first()->upButton()->toolTip(), "上移");
        EXPECT_EQ(panel.rows().first()->downButton()->toolTip(), "下移");
        // The middle row reports its own position, 1, with step -1 for up and +1 for down, rather
        // than a target index.
        if (count == 3) {
            panel.rows()[1]->upButton()->click();
            panel.rows()[1]->downButton()->click();
            EXPECT_EQ(moves, (QList<std::pair<int, int>>{{1, -1}, {1, 1}}));
        }
    }
    // Without a count the panel has no rows, so it shows the empty label and keeps its add button.
    EntryListPanel empty({.title = "日历事件", .emptyText = "暂无事件", .addLabel = "添加事件"});
    ASSERT_NE(empty.emptyLabel(), nullptr);
    EXPECT_EQ(empty.emptyLabel()->text(), "暂无事件");
    EXPECT_EQ(empty.addButton()->text(), "添加事件");
    // The timeline list, given no entries and no callbacks, supplies its own empty text and add
    // label.
    TimelineEntryList none({}, {});
    ASSERT_NE(none.emptyLabel(), nullptr);
    EXPECT_EQ(none.emptyLabel()->text(), "暂无时间轴条目");
    EXPECT_EQ(none.addButton()->text(), "添加条目");
}

// A dated row joins date and title with two spaces, and the description becomes the subtitle; an
// undated row shows the title alone.
TEST(ItemListPanels, TimelineRowsJoinDateAndTitleAndTapsDoNothing)
{
    TimelineEntry dated;
    dated.date = "2026-01";
    dated.title = "成立";
    dated.description = "起步";
    TimelineEntry plain;
    plain.title = "扩张";
    int edits = 0;
    TimelineEntryList list({dated, plain}, {.edit = [&](int) { ++edits; }});
    ASSERT_EQ(list.rows().size(), 2);
    EXPECT_EQ(list.rows()[0]->title(), "2026-01  成立");
    EXPECT_EQ(list.rows()[0]->subtitle(), "起步");
    EXPECT_EQ(list.rows()[1]->title(), "扩张");
    EXPECT_NE(list.rows()[0]->handle(), nullptr);
    // A click on the row body, near its top edge, must not open the editor; only the edit button
    // calls the edit callback.
    QTest::mouseClick(list.rows()[0], Qt::LeftButton, {}, QPoint(list.rows()[0]->width() / 2, 5));
    EXPECT_EQ(edits, 0);
    list.rows()[1]->editButton()->click();
    EXPECT_EQ(edits, 1);
}

// ---- Dialog states ----

using ItemDialogTest = ToastFixture;

// ToastFixture exposes toastText(), the latest toast, and the scripted pickers used by the
// dialogs' date and time fields.
TEST_F(ItemDialogTest, CalendarChecksTheDateBeforeTheTitle)
{
    // With both fields empty, the date message comes first, which shows the date is validated
    // before the title.
    CalendarEventDialogState fresh;
    EXPECT_FALSE(fresh.submit());
    EXPECT_EQ(toastText(), "提示：日期格式应为 yyyy-MM-dd");
    fresh.date = "2026-08-14";
    EXPECT_FALSE(fresh.submit());
    EXPECT_EQ(toastText(), "提示：事件标题不能为空");
    // Surrounding spaces are trimmed from the title and description, and a fresh event saves with
    // the default colour checked below.
    fresh.title = "  开放日 ";
    fresh.description = " 全天 ";
    const std::optional<CalendarEvent> saved = fresh.submit();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title, "开放日");
    EXPECT_EQ(saved->description, "全天");
    EXPECT_EQ(saved->color, 0xFF2E7CF6);

    // A stored date in another form cannot be saved until a day is chosen.
    CalendarEvent stored;
    // A stored date in slash form fails the same yyyy-MM-dd check inside the dialog, so saving
    // stays blocked until the field is rewritten.
    stored.date = "2026/08/14";
    stored.title = "旧事件";
    CalendarEventDialog dialog(stored);
    dialog.show();
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.result());
    EXPECT_EQ(toastText(), "提示：日期格式应为 yyyy-MM-dd");
    // The picker returns this scripted date, and pick() writes it back in yyyy-MM-dd form.
    pickers.date = QDate(2026, 8, 14);
    dialog.dateField()->pick();
    EXPECT_EQ(dialog.dateField()->text(), "2026-08-14");
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->date, "2026-08-14");
}

// A meeting only requires a title; comparing against a default item with just the title set proves
// every other field keeps its default.
TEST_F(ItemDialogTest, MeetingNeedsOnlyATitle)
{
    MeetingItemDialogState state;
    EXPECT_FALSE(state.submit());
    EXPECT_EQ(toastText(), "提示：会议标题不能为空");
    state.title = "周会";
    const std::optional<MeetingItem> saved = state.submit();
    ASSERT_TRUE(saved);
    MeetingItem expected;
    expected.title = "周会";
    EXPECT_EQ(*saved, expected);
    EXPECT_EQ(saved->date, "");
    EXPECT_EQ(saved->location, "");
    EXPECT_EQ(saved->color, 0xFF2E7CF6);
}

// "7:5" is not read as a time, so the picker opens at the current time. "9:30" is read, so the
// picker opens at 9:30. Both picks return the scripted 08:30, which is why both saved times are
// equal.
TEST_F(ItemDialogTest, TimePickersWriteHoursAndMinutesAndOpenAtNowForOtherTexts)
{
    MeetingItem stored;
    stored.title = "周会";
    stored.startTime = "7:5";
    stored.endTime = "9:30";
    MeetingItemDialog dialog(stored);
    dialog.show();
    pickers.time = QTime(8, 30);
    const QTime before = QTime::currentTime();
    dialog.startField()->pick();
    const QTime after = QTime::currentTime();
    // The lower bound is truncated to the whole minute, so an opening time held at minute
    // precision still passes.
    EXPECT_GE(pickers.timeOpenedAt, QTime(before.hour(), before.minute()));
    EXPECT_LE(pickers.timeOpenedAt, after);
    EXPECT_EQ(dialog.startField()->text(), "08:30");
    dialog.endField()->pick();
    EXPECT_EQ(pickers.timeOpenedAt, QTime(9, 30));
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->startTime, "08:30");
    EXPECT_EQ(dialog.result()->endTime, "08:30");
}

// The columns are the stored range, the two fields as they open, and the range saved after only
// the phone is edited. "08:30 - 17:30" comes back without spaces. "-17:30" and "全天" fill no field
// yet are saved unchanged, as is an empty range.
TEST_F(ItemDialogTest, DutyRangesSplitIntoTwoTimesAndUnshownRangesSurvive)
{
    struct Case
    {
        QString stored;
        QString start, end; // as the dialog opens
        QString saved;      // after an edit of the phone only
    };
    const Case cases[] = {
        {"08:30 - 17:30", "08:30", "17:30", "08:30-17:30"},
        {"08:30-", "08:30", "", "08:30-"},
        {"-17:30", "", "", "-17:30"},
        {"全天", "", "", "全天"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        DutyShift stored;
        stored.person = "张三";
        stored.timeRange = c.stored;
        DutyShiftDialog dialog(stored);
        dialog.show();
        EXPECT_EQ(dialog.startField()->text(), c.start) << c.stored.toStdString();
        EXPECT_EQ(dialog.endField()->text(), c.end) << c.stored.toStdString();
        dialog.phoneField()->setText("123");
        dialog.saveButton()->click();
        ASSERT_TRUE(dialog.result()) << c.stored.toStdString();
        EXPECT_EQ(dialog.result()->timeRange, c.saved) << c.stored.toStdString();
        EXPECT_EQ(dialog.result()->phone, "123");
    }

    // A chosen time builds the range from the two fields.
    DutyShift allDay;
    allDay.person = "李四";
    allDay.timeRange = "全天";
    DutyShiftDialog dialog(allDay);
    dialog.show();
    pickers.time = QTime(8, 30);
    dialog.startField()->pick();
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->timeRange, "08:30-");

    // Only the person is required, and it is trimmed; the rest of the shift matches a
    // default-constructed one.
    DutyShiftDialogState nobody;
    EXPECT_FALSE(nobody.submit());
    EXPECT_EQ(toastText(), "提示：值班人不能为空");
    nobody.person = " 王五 ";
    const std::optional<DutyShift> only = nobody.submit();
    ASSERT_TRUE(only);
    DutyShift expected;
    expected.person = "王五";
    EXPECT_EQ(*only, expected);
}

// A title alone is enough; the date, description and image all stay empty.
TEST_F(ItemDialogTest, TimelineKeepsTextAndImageApartAndStoresYearAndMonth)
{
    TimelineEntryDialogState state;
    EXPECT_FALSE(state.submit());
    EXPECT_EQ(toastText(), "提示：标题不能为空");
    state.title = " 成立 ";
    std::optional<TimelineEntry> saved = state.submit();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, entryOf("", "成立", "", ""));

    // setImage trims its path and clears the description. Whitespace-only text does not clear the
    // image, and a non-blank text set through setDescription does.
    state.setDescription("公司成立");
    state.setImage(" assets/a.png ");
    EXPECT_EQ(state.image, "assets/a.png");
    EXPECT_EQ(state.description, "");
    state.setDescription("  ");
    EXPECT_EQ(state.image, "assets/a.png"); // blanks do not count as a text
    state.description = "留下的字"; // a text that bypassed the typing still loses to the image
    saved = state.submit();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->description, "");
    EXPECT_EQ(saved->image, "assets/a.png");
    state.setDescription("新的描述");
    EXPECT_EQ(state.image, "");

    // In the dialog: typing clears the image, and the picker keeps year and month.
    TimelineEntry withImage;
    withImage.title = "扩张";
    withImage.image = "assets/b.png";
    // The dialog is built without an asset store; the image is set directly here, so nothing needs
    // importing.
    TimelineEntryDialog dialog(withImage, nullptr);
    dialog.show();
    // Typing into the field follows the same rule as setDescription, and setting an image clears
    // the field's text.
    dialog.descriptionField()->setPlainText("新厂区");
    EXPECT_EQ(dialog.state().image, "");
    dialog.setImage("assets/c.png");
    EXPECT_EQ(dialog.descriptionField()->toPlainText(), "");
    // The picker returns a full date, but the timeline field keeps only year and month, dropping
    // the day 20.
    pickers.date = QDate(2026, 1, 20);
    dialog.dateField()->pick();
    EXPECT_EQ(dialog.dateField()->text(), "2026-01");
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(*dialog.result(), entryOf("2026-01", "扩张", "", "assets/c.png"));
}

// ---- Forms ----

class ItemListFormTest : public PanelFormFixture
{
protected:
    // Builds one page holding one component of each kind: a duty schedule with one shift, a
    // timeline with three titled entries, and an empty calendar and meeting schedule. It then
    // opens the program in the fixture's editor.
    ItemListFormTest()
    {
        auto program = makeProgram("show", {"p1"});
        // Works on a copy of the program's only page, which then replaces the page list, so the
        // components can be set freely.
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = {
            ComponentFactory::fromJson(Json{{"type", "dutySchedule"}, {"id", "d"}, {"pageId", "p1"},
                                            {"shifts", parse(R"([{"date":"2026-08-14","person":"张三"}])")}}),
            ComponentFactory::fromJson(Json{{"type", "timeline"}, {"id", "t"}, {"pageId", "p1"},
                                            {"entries", parse(R"([{"title":"一"},{"title":"二"},{"title":"三"}])")}}),
            ComponentFactory::fromJson(Json{{"type", "calendar"}, {"id", "c"}, {"pageId", "p1"}}),
            ComponentFactory::fromJson(Json{{"type", "meetingSchedule"}, {"id", "m"}, {"pageId", "p1"}})};
        program->pages = {page};
        open(program);
    }
    // Returns the first direct child of the form's group with the requested type, or null when
    // there is none. Nested widgets are not searched, and child order decides which of several
    // matches is returned.
    template <class Widget>
    Widget *control() const
    {
        for (QWidget *child : form->group()->children()) {
            if (auto *found = qobject_cast<Widget *>(child))
                return found;
        }
        return nullptr;
    }
    // Picks the option as the operator does.
    static void choose(PropertyDropdown &dropdown, const QString &text)
    {
        // The option is found by its visible text; a missing option fails the test instead of
        // selecting index -1.
        const int index = dropdown.combo()->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        dropdown.combo()->setCurrentIndex(index);
        // setCurrentIndex does not emit QComboBox::activated, which Qt only sends for user
        // choices, so it is emitted by hand to follow the operator's path.
        emit dropdown.combo()->activated(index);
    }
};

// Deleting the last shift stores an empty array rather than removing the key, and it counts as
// exactly one revision.
TEST_F(ItemListFormTest, DeletingTheOnlyShiftStoresAnEmptyListAndShowsTheEmptyText)
{
    formOf("d");
    EntryListPanel *panel = control<EntryListPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->rows().size(), 1);
    EXPECT_EQ(panel->rows()[0]->title(), "2026-08-14  张三");
    const qint64 before = editor.revision();
    // The row's own button starts the change; the panel takes the new contents in place.
    panel->rows()[0]->deleteButton()->click();
    EXPECT_EQ(stored("d", "shifts"), Json::array());
    EXPECT_EQ(editor.revision(), before + 1);
    // Pending deferred deletions are flushed first, so the pointer comparison below proves the
    // panel survived instead of being rebuilt.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(control<EntryListPanel>(), panel);
    ASSERT_NE(panel->emptyLabel(), nullptr);
    EXPECT_EQ(panel->emptyLabel()->text(), "暂无值班安排");
}

// Cancelling the dialog leaves the revision where it was.
TEST_F(ItemListFormTest, AddAppendsWhateverTheDateAndCancelWritesNothing)
{
    formOf("d");
    const qint64 before = editor.revision();
    whenDialogOpens([](QDialog &dialog) { buttonWithText(dialog, "取消")->click(); });
    control<EntryListPanel>()->addButton()->click();
    EXPECT_EQ(editor.revision(), before);

    // The picked date is earlier than the existing shift, yet the new shift must still be appended
    // at the end, since adding does not sort.
    whenDialogOpens([this](QDialog &dialog) {
        auto &shift = dynamic_cast<DutyShiftDialog &>(dialog);
        EXPECT_EQ(shift.windowTitle(), "添加值班");
        pickers.date = QDate(2020, 1, 1); // earlier than the shift already listed
        shift.dateField()->pick();
        shift.personField()->setText("李四");
        shift.saveButton()->click();
    });
    control<EntryListPanel>()->addButton()->click();
    EXPECT_EQ(editor.revision(), before + 1);
    const Json shifts = stored("d", "shifts");
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_EQ(shifts[1]["date"], "2020-01-01");
    EXPECT_EQ(shifts[1]["person"], "李四");
    // Events are processed so the panel can refresh its rows before the last row's title is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(control<EntryListPanel>()->rows().last()->title(), "2020-01-01  李四");

    // A move is one change that undo takes back.
    clock.advance(1000);
    control<EntryListPanel>()->rows().last()->upButton()->click();
    EXPECT_EQ(stored("d", "shifts")[0]["person"], "李四");
    clock.advance(1000);
    editor.undo();
    EXPECT_EQ(stored("d", "shifts")[0]["person"], "张三");
}

// Dropping the first entry at slot 3 (below the last) moves it to the end in one revision. Every
// stored entry comes back with all four keys, with empty strings where nothing was given.
TEST_F(ItemListFormTest, TimelineDropBelowTheLastPutsTheEntryLast)
{
    formOf("t");
    auto *list = control<TimelineEntryList>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->list(), nullptr);
    const qint64 before = editor.revision();
    list->list()->onReorder(0, 3);
    EXPECT_EQ(editor.revision(), before + 1);
    EXPECT_EQ(stored("t", "entries"), parse(R"([{"date":"","title":"二","description":"","image":""},
        {"date":"","title":"三","description":"","image":""},{"date":"","title":"一","description":"","image":""}])"));
}

// The three number fields appear in form order: visible items, date font size, scroll interval.
TEST_F(ItemListFormTest, TimelineNumbersAreRoundedAndClamped)
{
    formOf("t");
    QList<PropertyNumberField *> numbers;
    for (QWidget *child : form->group()->children()) {
        if (auto *number = qobject_cast<PropertyNumberField *>(child))
            numbers << number;
    }
    ASSERT_EQ(numbers.size(), 3);
    struct Case
    {
        int field;
        const char *typed;
        const char *key;
        Json expected;
    };
    // Visible items round 2.5 up to 3 and clamp to the range 0 to 20; font size keeps its fraction
    // but caps at 64; the scroll interval is at least 1.
    const Case cases[] = {
        {0, "2.5", "maxVisibleItems", 3}, {0, "25", "maxVisibleItems", 20}, {0, "-4", "maxVisibleItems", 0},
        {1, "12.5", "dateFontSize", 12.5}, {1, "100", "dateFontSize", 64.0}, {2, "0", "scrollIntervalSeconds", 1},
    };
    for (const Case &c : cases) {
        QLineEdit *edit = numbers[c.field]->editor();
        // The field gets focus and Return commits the typed text, as the operator would.
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(stored("t", c.key), c.expected) << c.typed;
        // Count fields must be stored as JSON integers and the font size as a floating-point
        // number, even when its value is whole, like 64.0.
        EXPECT_EQ(stored("t", c.key).is_number_integer(), c.expected.is_number_integer()) << c.typed;
    }

    // The first dropdown in the timeline form is the item size ratio, and "1/3" stores the full
    // double value of one third.
    auto *ratio = control<PropertyDropdown>();
    ASSERT_NE(ratio, nullptr);
    choose(*ratio, "1/3");
    EXPECT_EQ(stored("t", "itemSizeRatio").get<double>(), 0.3333333333333333);
}

TEST_F(ItemListFormTest, AChosenDescriptionImageIsImportedAndEmptiesTheText)
{
    // Writes a small file into the fixture's directory for the file picker to return.
    const QString picked = m_dir.filePath("stage.png");
    {
        QFile out(picked);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("png");
    }
    TimelineEntry entry = entryOf("2020-01", "成立", "在上海创立", "");
    TimelineEntryDialog dialog(entry, &assets);
    dialog.show();
    EXPECT_EQ(dialog.imageControl()->pickButton()->text(), "选择描述图片");
    EXPECT_EQ(dialog.imageControl()->clearButton(), nullptr) << "no image yet";
    pickers.files = {picked};
    dialog.imageControl()->pickButton()->click();
    // The import may finish only after the event loop runs, so events are processed until the
    // image is set or ten seconds pass.
    QDeadlineTimer deadline(10000);
    while (dialog.state().image.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(dialog.state().image.startsWith("assets/")) << dialog.state().image.toStdString();
    // The picker's request is limited to these image extensions, and importing the image empties
    // the description text.
    EXPECT_EQ(pickers.fileRequests.last().first, (QStringList{"jpg", "jpeg", "png", "webp", "gif", "bmp"}));
    EXPECT_EQ(dialog.descriptionField()->toPlainText(), "");

    // A cancelled pick changes nothing.
    const QString stored = dialog.state().image;
    EXPECT_EQ(dialog.imageControl()->source(), stored) << "the preview shows the imported image";
    // An empty file list from the picker acts as a cancel, and the clear button appears only while
    // an image is set.
    pickers.files = {};
    dialog.imageControl()->pickButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.state().image, stored);
    ASSERT_NE(dialog.imageControl()->clearButton(), nullptr);
    dialog.imageControl()->clearButton()->click();
    EXPECT_EQ(dialog.state().image, "");
    EXPECT_EQ(dialog.imageControl()->clearButton(), nullptr);
}

TEST_F(ItemListFormTest, ALibraryOrTypedDescriptionImageEmptiesTheText)
{
    QList<MaterialLibraryType> offered;
    // The stubbed library returns one image path and checks that a single pick was requested; the
    // typed-source prompt returns a URL padded with spaces.
    MediaSourceDialogs dialogs;
    dialogs.pickFromLibrary = [&](QWidget *, QList<MaterialLibraryType> allowed, MaterialLibraryType, bool multiple) {
        offered = allowed;
        EXPECT_FALSE(multiple);
        return QStringList{"library/image/stage.png"};
    };
    dialogs.promptSource = [](QWidget *, const QString &) { return std::optional<QString>("  https://x/y.png "); };
    // Installs the stubs for the dialogs opened below; they are reset at the end of the test.
    MediaSourceDialogs::setCurrent(dialogs);

    TimelineEntryDialog dialog(entryOf("2020-01", "成立", "在上海创立", ""), &assets);
    dialog.show();
    dialog.imageControl()->libraryButton()->click();
    // Only the image library type is offered, and a library pick also empties the description
    // text.
    EXPECT_EQ(offered, QList<MaterialLibraryType>{MaterialLibraryType::image});
    EXPECT_EQ(dialog.state().image, "library/image/stage.png");
    EXPECT_EQ(dialog.descriptionField()->toPlainText(), "");
    EXPECT_EQ(dialog.imageControl()->source(), "library/image/stage.png");

    dialog.descriptionField()->setPlainText("新的描述");
    EXPECT_EQ(dialog.state().image, "") << "a typed text removes the image";
    EXPECT_EQ(dialog.imageControl()->source(), "");
    // The prompted source is trimmed before it is stored, and it replaces the typed description.
    dialog.imageControl()->editButton()->click();
    EXPECT_EQ(dialog.state().image, "https://x/y.png");
    EXPECT_EQ(dialog.descriptionField()->toPlainText(), "");
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(*dialog.result(), entryOf("2020-01", "成立", "", "https://x/y.png"));
    MediaSourceDialogs::setCurrent({});
}

// Choosing 周日 stores 0 as firstDayOfWeek.
TEST_F(ItemListFormTest, CalendarAndMeetingRowsAndOptions)
{
    formOf("c");
    auto *firstDay = control<PropertyDropdown>();
    ASSERT_NE(firstDay, nullptr);
    choose(*firstDay, "周日");
    EXPECT_EQ(stored("c", "firstDayOfWeek"), 0);
    // patchComponent writes to the component whose form is open, and the panel shows the change
    // once events are processed.
    properties.patchComponent(parse(R"({"events":[{"date":"2026-08-14","title":"一二三四五六七八九十一二三",
        "description":""}]})"));
    QCoreApplication::processEvents();
    auto *events = control<EntryListPanel>();
    ASSERT_EQ(events->rows().size(), 1);
    // A 13-character title is cut to 12 characters plus an ellipsis, then joined to the date with
    // two spaces; the empty description gives an empty subtitle.
    EXPECT_EQ(events->rows()[0]->title(), "2026-08-14  一二三四五六七八九十一二…");
    EXPECT_EQ(events->rows()[0]->subtitle(), "");

    formOf("m");
    properties.patchComponent(parse(R"({"meetings":[{"date":"2026-08-14","startTime":"09:00","title":"周会"},
        {"date":"2026-08-15","title":"评审","location":"三楼"}]})"));
    QCoreApplication::processEvents();
    auto *meetings = control<EntryListPanel>();
    ASSERT_EQ(meetings->rows().size(), 2);
    // A meeting row's title is its start time and title separated by two spaces, so a meeting
    // without a start time keeps the leading spaces. The subtitle is the date, followed by two
    // spaces and the location when there is one.
    EXPECT_EQ(meetings->rows()[0]->title(), "09:00  周会");
    EXPECT_EQ(meetings->rows()[0]->subtitle(), "2026-08-14");
    EXPECT_EQ(meetings->rows()[1]->title(), "  评审");
    EXPECT_EQ(meetings->rows()[1]->subtitle(), "2026-08-15  三楼");
}

} // namespace
