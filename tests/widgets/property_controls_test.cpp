// The property controls, the colour field and the colour-picker dialog, driven by typed
// keys and focus changes, with scripted pickers in place of the dialogs.

#include "widgets/property/color_picker_dialog.h"
#include "widgets/property/dark_outlined_button.h"
#include "widgets/property/section_label.h"
#include "widgets/property/property_controls.h"
#include "widgets/property/property_pickers.h"
#include "widgets/scripted_pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace orv;
using orv::test::ScriptedPickers;

namespace {

// A control shown in a window with a second field to move the focus to.
class ControlTest : public ::testing::Test
{
protected:
    // The second line edit near the bottom of the window is where leave() sends the focus, so the
    // control under test sees a real focus-out.
    ControlTest()
    {
        window.resize(400, 300);
        other = new QLineEdit(&window);
        other->move(0, 250);
    }
    // Puts a control into the window at full width and waits until the window is active, because
    // the focus and key tests need an active window.
    template <class Control>
    Control *show(Control *control)
    {
        control->setParent(&window);
        control->resize(380, control->sizeHint().height());
        control->show();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return control;
    }
    // Processing events lets the focus-in and focus-out handlers run before the next step acts.
    static void focus(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    void leave() { focus(other); }
    // Focuses the widget first so the key clicks go into it. Nothing is selected, so the text is
    // added to what the field already shows.
    static void type(QWidget *w, const QString &text)
    {
        focus(w);
        QTest::keyClicks(w, text);
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

    // Owns the controls placed by show(), which are deleted along with it.
    QWidget window;
    QLineEdit *other = nullptr;
    // Stands in for the date, time and colour dialogs: the values set on it are what a pick
    // returns, and it records how each dialog was opened.
    ScriptedPickers pickers;
};

// ---- Number field ----

struct NumberCase
{
    // The fields are the case name, the optional bounds, the stored value, the text typed or
    // pasted, the text shown and the values reported while typing, and the text shown and the
    // values reported after the focus leaves.
    const char *name;
    std::optional<double> min;
    std::optional<double> max;
    double stored;
    QString typed;
    bool paste;
    QString shownWhileTyping;
    QList<double> reportedWhileTyping;
    QString shownAfterLeaving;
    QList<double> reportedOnLeaving;
};

class NumberFieldTable : public ControlTest, public ::testing::WithParamInterface<NumberCase>
{
};

// The field is cleared first and whatever the clearing reports is dropped, so only the typed or
// pasted text is checked.
TEST_P(NumberFieldTable, TypingAndLeaving)
{
    const NumberCase &c = GetParam();
    QList<double> reports;
    auto *field = show(new PropertyNumberField("数值", c.stored, [&](double v) { reports << v; }, c.min, c.max));
    QLineEdit *edit = field->editor();
    focus(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    reports.clear();
    if (c.paste) {
        QApplication::clipboard()->setText(c.typed);
        edit->paste();
    } else {
        QTest::keyClicks(edit, c.typed);
    }
    EXPECT_EQ(edit->text(), c.shownWhileTyping);
    EXPECT_EQ(reports, c.reportedWhileTyping);
    reports.clear();
    leave();
    EXPECT_EQ(edit->text(), c.shownAfterLeaving);
    EXPECT_EQ(reports, c.reportedOnLeaving);
}

// 400 nines are beyond the largest double, so parsing them gives no finite number.
const QString kNines = QString(400, u'9');

// While typing, a value above the maximum is clamped at once ("150" shows "100"), but one below
// the minimum is passed through and only clamped on leaving. Leaving reports only a value that
// differs from the stored one, so a clamp back to the stored 24 reports nothing. "1." reports 1
// twice, once for "1" and once for "1.". A filtered letter never reaches the text, and a minus
// sign is clamped to 0 only when there is a minimum.
INSTANTIATE_TEST_SUITE_P(
    NumberField, NumberFieldTable,
    ::testing::Values(
        NumberCase{"BelowMinPassesWhileTypingAndClampsOnLeaving", 24, {}, 30, "3", false, "3", {3}, "24", {24}},
        NumberCase{"MinAlreadyStoredIsNotReportedAgain", 24, {}, 24, "3", false, "3", {3}, "24", {}},
        NumberCase{"AboveMaxBecomesMax", {}, 100, 0, "150", false, "100", {1, 15, 100}, "100", {100}},
        NumberCase{"NegativeBecomesMin", 0, {}, 7, "-5", false, "0", {0}, "0", {0}},
        NumberCase{"TrailingPointIsDropped", {}, {}, 7, "1.", false, "1", {1, 1}, "1", {1}},
        NumberCase{"PastedDecimalShowsTwoDigits", {}, {}, 7, "1.5", true, "1.50", {1.5}, "1.50", {1.5}},
        NumberCase{"FilterDropsLetters", {}, {}, 7, "1a2", false, "12", {1, 12}, "12", {12}},
        NumberCase{"EmptyReportsNothing", {}, {}, 7, "", false, "", {}, "", {}},
        NumberCase{"NegativeWithoutMinStaysNegative", {}, {}, 7, "-3", false, "-3", {-3}, "-3", {-3}},
        NumberCase{"NonFiniteIsNoNumber", {}, {}, 7, kNines, true, kNines, {}, kNines, {}}),
    [](const ::testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.name); });

// Whole numbers are shown without decimals and others with exactly two, so 1.5 shows "1.50" and a
// third shows "0.33". Negative zero shows as "0".
TEST(NumberFieldState, FormatAndClamp)
{
    EXPECT_EQ(PropertyNumberFieldState::format(12), "12");
    EXPECT_EQ(PropertyNumberFieldState::format(-3), "-3");
    EXPECT_EQ(PropertyNumberFieldState::format(-0.0), "0");
    EXPECT_EQ(PropertyNumberFieldState::format(0.35), "0.35");
    EXPECT_EQ(PropertyNumberFieldState::format(1.0 / 3), "0.33");
    EXPECT_EQ(PropertyNumberFieldState::format(1.5), "1.50");
    // A minimum above the maximum wins.
    EXPECT_EQ(PropertyNumberFieldState::clamp(5, 10, 2), 10);
    // A lone minus sign, or a minus sign anywhere but first, is no number. A leading point is
    // accepted.
    EXPECT_FALSE(PropertyNumberFieldState::parse("-").has_value());
    EXPECT_FALSE(PropertyNumberFieldState::parse("1-2").has_value());
    EXPECT_EQ(PropertyNumberFieldState::parse(".5"), 0.5);
    // Typing 1.234 rounds the text but reports the number as typed.
    const auto step = PropertyNumberFieldState::handleChanged("1.234", {}, {});
    // The shown text is rounded to two decimals, but the reported value keeps all the typed
    // digits.
    EXPECT_EQ(step.text, "1.23");
    EXPECT_EQ(step.report, 1.234);
    // Committing the rounded text that shows the stored value keeps the full value (7
    // typed above a maximum of 2 pi shows "6.28"); another text is a new number.
    const double turn = 6.283185307179586;
    EXPECT_FALSE(PropertyNumberFieldState::commitClamped("6.28", turn, -turn, turn).report.has_value());
    EXPECT_EQ(PropertyNumberFieldState::commitClamped("6.281", turn, -turn, turn).report, 6.281);
}

// The field stores 5 and has "7" typed after it, so it shows "57".
TEST_F(ControlTest, NumberFieldKeepsTypedTextWhileFocusedAndReportsAgainstTheNewValue)
{
    QList<double> reports;
    auto *field = show(new PropertyNumberField("数值", 5, [&](double v) { reports << v; }));
    type(field->editor(), "7");
    PropertyNumberField fresh("数值", 9, [&](double v) { reports << v + 1000; });
    // Adopting while focused keeps the typed text but takes the new stored value 9 and the new
    // callback, which adds 1000. On leaving, 57 differs from 9, so 1057 is reported.
    ASSERT_TRUE(field->adoptFrom(fresh));
    EXPECT_EQ(field->editor()->text(), "57");
    reports.clear();
    leave();
    EXPECT_EQ(reports, QList<double>{1057}) << "the new callback reports 57, which differs from 9";
    // Once the focus has left, adopting shows the new stored value.
    PropertyNumberField later("数值", 3, {});
    ASSERT_TRUE(field->adoptFrom(later));
    EXPECT_EQ(field->editor()->text(), "3");
}

// ---- Text field ----

TEST_F(ControlTest, TextFieldRefusesCharactersBeyondMaxLength)
{
    // The length limit holds in both the single-line and multi-line editor. The eleventh letter is
    // refused, and leaving reports the ten that were kept.
    for (bool multiline : {false, true}) {
        QStringList reports;
        auto *field = show(new PropertyTextField("名称", "", [&](const QString &t) { reports << t; },
                                                 {.multiline = multiline, .maxLength = 10}));
        type(field->editor(), "abcdefghijk");
        EXPECT_EQ(field->text(), "abcdefghij") << multiline;
        leave();
        EXPECT_EQ(reports, QStringList{"abcdefghij"});
        delete field;
    }
}

TEST_F(ControlTest, SingleLineReportsOnEnterEvenUnchangedMultiLineOnlyOnLeaving)
{
    QStringList single;
    auto *line = show(new PropertyTextField("名称", "same", [&](const QString &t) { single << t; }));
    focus(line->editor());
    // In single-line mode, Enter reports the current text even when it has not changed. Leaving
    // afterwards reports nothing.
    enter(line->editor());
    EXPECT_EQ(single, QStringList{"same"});
    leave();
    EXPECT_EQ(single, QStringList{"same"}) << "leaving unchanged reports nothing";

    QStringList multi;
    auto *lines = show(new PropertyTextField("内容", "a", [&](const QString &t) { multi << t; }, {.multiline = true}));
    focus(lines->editor());
    // Ctrl+End puts the cursor after the stored "a". In the multi-line editor Enter inserts a line
    // break instead of committing, so nothing is reported until the focus leaves.
    QTest::keyClick(lines->editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(lines->editor(), "b");
    enter(lines->editor());
    QTest::keyClicks(lines->editor(), "c");
    EXPECT_TRUE(multi.isEmpty());
    leave();
    EXPECT_EQ(multi, QStringList{"ab\nc"});
}

// A live field reports on every keystroke. Adopting keeps the typed text while the field is
// focused and shows the new text once it is not.
TEST_F(ControlTest, LiveTextFieldReportsEachChangeAndAFocusedFieldKeepsItsText)
{
    QStringList reports;
    auto *field = show(new PropertyTextField("内容", "", [&](const QString &t) { reports << t; }, {.live = true}));
    type(field->editor(), "ab");
    EXPECT_EQ(reports, (QStringList{"a", "ab"}));
    PropertyTextField fresh("内容", "zzz", {}, {.live = true});
    ASSERT_TRUE(field->adoptFrom(fresh));
    EXPECT_EQ(field->text(), "ab");
    leave();
    PropertyTextField again("内容", "zzz", {}, {.live = true});
    ASSERT_TRUE(field->adoptFrom(again));
    EXPECT_EQ(field->text(), "zzz");
}

// ---- Switch, dropdowns ----

TEST_F(ControlTest, SwitchAndDropdownReportChoicesAndShowWhatTheOwnerPasses)
{
    QList<bool> toggles;
    auto *toggle = show(new PropertySwitch("显示", false, [&](bool v) { toggles << v; }));
    // A click reports the new state, but the box stays unchecked until the owner passes that state
    // back through adoption.
    QTest::mouseClick(toggle->toggle(), Qt::LeftButton, {}, toggle->toggle()->rect().center());
    EXPECT_EQ(toggles, QList<bool>{true});
    EXPECT_FALSE(toggle->toggle()->isChecked()) << "the owner shows the new state";

    QStringList fonts;
    // A stored font that is not in the list is shown as the first entry, ahead of the built-in
    // choices.
    PropertyFontField font("字体", "Comic", [&](const QString &f) { fonts << f; });
    QComboBox *combo = font.combo();
    ASSERT_GE(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Comic");
    EXPECT_EQ(combo->itemText(1), "系统默认");
    EXPECT_EQ(combo->itemText(2), "微软雅黑");
    EXPECT_EQ(combo->currentIndex(), 0);
    // Choosing the system default reports an empty family name.
    emit combo->activated(1);
    EXPECT_EQ(fonts, QStringList{""});
    PropertyFontField other("字体", "宋体", {});
    ASSERT_TRUE(font.adoptFrom(other));
    EXPECT_EQ(combo->currentText(), "宋体");
    // Once the stored font is one of the listed families, the extra first entry goes, so the count
    // equals the family list.
    EXPECT_EQ(combo->count(), PropertyFontField::fontFamilies().size());
}

// ---- Date and time ----

TEST_F(ControlTest, DateTimeFieldPicksDateThenTimeAndClears)
{
    // Without a value the button shows the label with a hint to click, and there is no clear
    // button.
    QStringList reports;
    auto *field = show(new PropertyDateTimeField("目标时间", "", [&](const QString &t) { reports << t; }));
    EXPECT_EQ(field->button()->property("fullText").toString(), "目标时间（点击选择）");
    // Built before it had a width, the field shows its whole text once laid out.
    EXPECT_EQ(field->button()->text(), "目标时间（点击选择）");
    EXPECT_EQ(field->clearButton(), nullptr);

    // Taken before the pick so the expected opening date, one day ahead, and the allowed range, a
    // year back and ten years ahead, are worked out from the same day.
    const QDateTime before = QDateTime::currentDateTime();
    pickers.date = QDate(2026, 8, 14);
    pickers.time = QTime(9, 30);
    // A pick asks for a date and then a time, and reports them as one ISO text with milliseconds.
    field->pick();
    EXPECT_EQ(reports, QStringList{"2026-08-14T09:30:00.000"});
    EXPECT_EQ(pickers.helps, (QStringList{"选择目标日期", "选择目标时间"}));
    EXPECT_EQ(pickers.dateOpenedAt, before.addSecs(86400).date()) << "no value opens one day ahead";
    EXPECT_EQ(pickers.dateRange.first, before.date().addDays(-365));
    EXPECT_EQ(pickers.dateRange.second, before.date().addDays(3650));

    // With a stored value, the button shows date and time with minutes and a blank between them,
    // and a clear button appears.
    PropertyDateTimeField stored("目标时间", reports.first(), [&](const QString &t) { reports << t; });
    ASSERT_TRUE(field->adoptFrom(stored));
    EXPECT_EQ(field->button()->property("fullText").toString(), "2026-08-14 09:30");
    ASSERT_NE(field->clearButton(), nullptr);
    EXPECT_EQ(field->clearButton()->toolTip(), "清除（恢复默认 1 天后）");
    // Clearing reports an empty text.
    field->clearButton()->click();
    EXPECT_EQ(reports.last(), "");

    reports.clear();
    // No new value was adopted after the clear, so the field still holds 09:30 and opens the time
    // picker there. With the time picker cancelled, nothing is reported.
    pickers.time.reset();
    field->pick();
    EXPECT_TRUE(reports.isEmpty()) << "a cancelled time picker reports nothing";
    EXPECT_EQ(pickers.timeOpenedAt, QTime(9, 30));
}

TEST_F(ControlTest, DateTimePickerOpensInsideItsRange)
{
    // The stored date in 2001 lies before the allowed range of a year back, so the picker opens at
    // the first allowed day.
    auto *field = show(new PropertyDateTimeField("开始时间", "2001-01-01T08:00:00", {}));
    field->pick();
    EXPECT_EQ(pickers.dateOpenedAt, QDate::currentDate().addDays(-365));
    // A stored text with a blank instead of the "T" is read as well.
    PropertyDateTimeField blank("开始时间", "2026-01-01 07:05", {});
    ASSERT_TRUE(field->adoptFrom(blank));
    EXPECT_EQ(field->button()->property("fullText").toString(), "2026-01-01 07:05") << "a blank for the T";
}

TEST_F(ControlTest, TimeAndDateInputsParseTheirTexts)
{
    // Hour and minute need two digits each. Values too large are clamped, so "25:99" gives 23:59.
    // Leading blanks and trailing words are ignored.
    EXPECT_FALSE(TimePickerInputField::parse("7:5").has_value());
    EXPECT_EQ(TimePickerInputField::parse("25:99"), QTime(23, 59));
    EXPECT_EQ(TimePickerInputField::parse(" 8:30 extra"), QTime(8, 30));

    auto *time = show(new TimePickerInputField("开始", "08:00"));
    // The picker opens at the clamped time, and the picked 08:05 replaces the text.
    time->setText("25:99");
    pickers.time = QTime(8, 5);
    time->pick();
    EXPECT_EQ(pickers.timeOpenedAt, QTime(23, 59));
    EXPECT_EQ(time->text(), "08:05");
    EXPECT_EQ(pickers.helps.last(), "选择开始");
    // A text that cannot be parsed opens the picker at the current time. The 60-second tolerance
    // covers the minute changing between the two clock reads.
    time->setText("7:5");
    const QTime now = QTime::currentTime();
    time->pick();
    EXPECT_LE(std::abs(pickers.timeOpenedAt.secsTo(QTime(now.hour(), now.minute()))), 60);

    // The date field can only be set by picking, since it is read-only. A typed-in date outside
    // 2000 to 2100 opens the picker at the nearer end.
    auto *date = show(new DatePickerInputField("日期", "请选择"));
    date->setText("1990-05-01");
    pickers.date = QDate(2026, 8, 4);
    date->pick();
    EXPECT_EQ(pickers.dateOpenedAt, QDate(2000, 1, 1)) << "outside 2000..2100 opens at the nearest end";
    EXPECT_EQ(date->text(), "2026-08-04");
    EXPECT_TRUE(date->isReadOnly());
}

// ---- Colour ----

TEST(ArgbColor, ParseAndFormat)
{
    // The fallback that parseArgbColor returns for any text it cannot read.
    const Argb keep = 0xFF101216;
    struct Case
    {
        QString text;
        Argb expected;
    };
    // Six hex digits get an opaque alpha, while other lengths are taken as the number itself, so
    // "FFF" becomes 0x00000FFF. A lowercase "0x" prefix, one "#" (even in the middle) and
    // surrounding blanks are accepted. A doubled "#", a sign, more than eight digits, an empty
    // text and an uppercase "0X" all give the fallback.
    for (const Case &c : {Case{"ff0000", 0xFFFF0000}, Case{"0x80FF0000", 0x80FF0000}, Case{"FFF", 0x00000FFF},
                          Case{" #12345678 ", 0x12345678}, Case{"12#3456", 0xFF123456},
                          Case{"##123456", keep}, Case{"zz", keep}, Case{"-1", keep}, Case{"1FFFFFFFF", keep},
                          Case{"", keep}, Case{"0X123456", keep}})
        EXPECT_EQ(parseArgbColor(c.text, keep), c.expected) << c.text.toStdString();
    // Colours are always written with "#", eight uppercase hex digits and the alpha first.
    EXPECT_EQ(formatArgbColor(0xFF101216), "#FF101216");
    EXPECT_EQ(formatArgbColor(0), "#00000000");
}

TEST_F(ControlTest, ColorFieldCommitsTypedText)
{
    QList<Argb> reports;
    // The owner never adopts the reported colours, so each case below is compared against the
    // stored 0xFF101216.
    auto *field = show(new PropertyColorField("文字颜色", 0xFF101216, [&](Argb c) { reports << c; }));
    QLineEdit *edit = field->editor();
    struct Case
    {
        QString typed;
        QString shown;
        QList<Argb> reported;
    };
    // Enter rewrites the text in the canonical form and reports only a colour that differs from
    // the stored one. An unreadable text goes back to the stored colour, and retyping the stored
    // colour reports nothing.
    for (const Case &c : {Case{"ff0000", "#FFFF0000", {0xFFFF0000}}, Case{"0x80FF0000", "#80FF0000", {0x80FF0000}},
                          Case{"FFF", "#00000FFF", {0x00000FFF}}, Case{"zz", "#FF101216", {}},
                          Case{"#FF101216", "#FF101216", {}}}) {
        reports.clear();
        focus(edit);
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        enter(edit);
        EXPECT_EQ(edit->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(reports, c.reported) << c.typed.toStdString();
    }
    // A word that is no colour goes back to the stored text on leaving.
    reports.clear();
    // Typing without selecting adds to the shown "#FF101216", so the field holds an unreadable
    // word when the focus leaves.
    type(edit, "xyz");
    leave();
    EXPECT_EQ(edit->text(), "#FF101216");
    EXPECT_TRUE(reports.isEmpty());
    // Focused, the typed text stays when the stored colour changes.
    type(edit, "1");
    // The "1" typed before this adoption follows the stored text, giving "#FF1012161", which stays
    // while the field is focused.
    PropertyColorField fresh("文字颜色", 0xFF00FF00, [&](Argb c) { reports << c; });
    ASSERT_TRUE(field->adoptFrom(fresh));
    EXPECT_EQ(edit->text(), "#FF1012161");
    leave();
    PropertyColorField again("文字颜色", 0xFF00FF00, {});
    ASSERT_TRUE(field->adoptFrom(again));
    EXPECT_EQ(edit->text(), "#FF00FF00");
}

TEST_F(ControlTest, ColorPickerOnTransparentOpensOpaqueAndReportsOnlyOnOk)
{
    QList<Argb> reports;
    auto *field = show(new PropertyColorField("背景颜色", 0x00000000, [&](Argb c) { reports << c; }));
    // A fully transparent stored colour opens the picker as opaque black. The scripted picker
    // cancels by default.
    field->pickColor();
    EXPECT_EQ(pickers.colorOpenedAt, Argb(0xFF000000));
    EXPECT_TRUE(reports.isEmpty()) << "cancel reports nothing, also for a transparent colour";
    // Accepted without another choice, the picker returns the opaque black it opened with. This
    // differs from the stored transparent colour, so it is reported and shown.
    pickers.colorAccepted = true;
    field->pickColor();
    EXPECT_EQ(reports, QList<Argb>{0xFF000000});
    EXPECT_EQ(field->editor()->text(), "#FF000000");

    reports.clear();
    // A colour with partial alpha opens as it is. OK on that same colour reports nothing.
    PropertyColorField half("背景颜色", 0x80FF0000, [&](Argb c) { reports << c; });
    ASSERT_TRUE(field->adoptFrom(half));
    field->pickColor();
    EXPECT_EQ(pickers.colorOpenedAt, Argb(0x80FF0000));
    EXPECT_TRUE(reports.isEmpty()) << "OK without a change";
    pickers.colorChosen = 0xFF2196F3;
    // A click on the swatch opens the picker too, and reports the chosen colour.
    QTest::mouseClick(field->swatch(), Qt::LeftButton);
    EXPECT_EQ(reports, QList<Argb>{0xFF2196F3});
    EXPECT_EQ(field->pickerButton()->toolTip(), "选择背景颜色");
}

TEST(ColorPickerDialogTest, TabsOpacityAndResultAndASavedPicture)
{
    ColorPickerDialog dialog(0x80F44336, "背景颜色");
    QTabBar *tabs = dialog.tabs();
    ASSERT_EQ(tabs->count(), 5);
    QStringList labels;
    for (int i = 0; i < tabs->count(); ++i)
        labels << tabs->tabText(i);
    EXPECT_EQ(labels, (QStringList{"主要与强调", "主要", "强调", "黑白", "色轮"}));
    // The red with 0x80 alpha opens on the combined tab, with the slider at that alpha and the
    // colour code read-only.
    EXPECT_EQ(tabs->currentIndex(), ColorPickerDialog::bothTab);
    EXPECT_EQ(dialog.opacitySlider()->value(), 0x80);
    EXPECT_TRUE(dialog.codeField()->isReadOnly());
    EXPECT_EQ(dialog.selectedColor(), Argb(0x80F44336));
    EXPECT_LE(dialog.maximumWidth(), ColorPickerDialog::kMaxWidth);

    // Pure black belongs to the black-and-white tab, and any other colour falls to the wheel tab.
    EXPECT_EQ(ColorPickerDialog::tabFor(0xFF000000), ColorPickerDialog::blackWhiteTab);
    EXPECT_EQ(ColorPickerDialog::tabFor(0xFF123457), ColorPickerDialog::wheelTab);

    // The chosen colour and the opacity slider make up the ARGB result together.
    dialog.selectColor(QColor(0x12, 0x34, 0x57));
    dialog.setOpacity(255);
    EXPECT_EQ(dialog.selectedColor(), Argb(0xFF123457));
    // Only on the wheel tab can the code be typed. Its alpha digits set the result's alpha as
    // well.
    tabs->setCurrentIndex(ColorPickerDialog::wheelTab);
    EXPECT_FALSE(dialog.codeField()->isReadOnly());
    dialog.codeField()->setText("#40ABCDEF");
    emit dialog.codeField()->editingFinished();
    EXPECT_EQ(dialog.selectedColor(), Argb(0x40ABCDEF));

    tabs->setCurrentIndex(ColorPickerDialog::bothTab);
    dialog.show();
    QCoreApplication::processEvents();
    // Saves a picture of the shown dialog to the temporary folder and prints its path for a person
    // to look at.
    const QString path = QDir::temp().filePath("color_picker_dialog.png");
    ASSERT_TRUE(dialog.grab().save(path));
    std::printf("colour picker picture: %s\n", qPrintable(path));

    // exec() runs its own event loop, so the click is queued to run inside that loop, after the
    // dialog has opened.
    QTimer::singleShot(0, &dialog, [&] { dialog.cancelButton()->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);

    // Enter takes the colour, as "OK" does; also from the code field.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(dialog.codeField(), Qt::Key_Return); });
    // Return pressed in the code field accepts the dialog, just as Return elsewhere in it does.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST(SurveyDialogViews, SectionLabelAndDarkOutlinedButton)
{
    SectionLabel label("选项");
    EXPECT_EQ(label.text(), "选项");
    EXPECT_EQ(label.font().pixelSize(), 12);
    int presses = 0;
    // The plain button runs its callback. The fourth argument marks the other button as a delete
    // button, and its empty callback means a click does nothing.
    DarkOutlinedButton plain(QIcon(), "添加", [&] { ++presses; });
    DarkOutlinedButton remove(QIcon(), "删除", {}, true);
    plain.click();
    remove.click();
    EXPECT_EQ(presses, 1);
    // The plain button's text is white at alpha 178, and the delete button's is red.
    EXPECT_EQ(plain.foreground(), QColor(255, 255, 255, 178));
    EXPECT_EQ(remove.foreground(), QColor::fromRgba(0xFFFF6B6B));
}

} // namespace
