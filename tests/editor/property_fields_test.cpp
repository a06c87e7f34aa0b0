// Type forms declared as field tables: what they show, what they write, and the refresh in
// place that keeps a focused control's text.

#include "editor/property_form_fixture.h"
#include "widgets/property/property_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

// Checks type forms built from field tables through PropertyFormFixture: the order of their
// captions, the value each field writes for typed input, and what a refresh does to controls that
// already exist. openWith puts a text component t beside the component under test. A test can move
// the selection to it to show that a form keeps writing its own component, and that another
// component gets a new form. Values are read back from the project, and refresh() updates the form
// in place, which is how a focused control keeps its text.
class PropertyFieldsTest : public PropertyFormFixture
{
protected:
    // Beside "x" a text "t" to move the selection to; the test refreshes the form.
    void openWith(Json component)
    {
        PropertyFormFixture::openWith(std::move(component), {.others = {textComponent("t", "p1")}});
    }
};

TEST_F(PropertyFieldsTest, ClockShowsItsFieldsInOrderAndWritesEach)
{
    openWith(Json{{"type", "time"}, {"format", "HH:mm"}, {"fontSize", 40}});
    QStringList captions;
    // Each child of the group is one field row with a caption label, in display order.
    for (QWidget *child : form->group()->children())
        captions << child->findChild<QLabel *>()->text();
    EXPECT_EQ(captions, QStringList({"日期格式", "字体", "字号", "文字颜色", "背景颜色"}));

    auto *format = control<PropertyDropdown>("日期格式");
    ASSERT_NE(format, nullptr);
    // There are seven preset formats, and the stored HH:mm shows as its sample text.
    EXPECT_EQ(format->combo()->count(), 7);
    EXPECT_EQ(format->combo()->currentText(), "10:30");

    type(control<PropertyNumberField>("字号")->editor(), "48");
    EXPECT_EQ(stored()["fontSize"], 48.0);
    // A write changes only the key it edits, so format keeps the value it was opened with.
    EXPECT_EQ(stored()["format"], "HH:mm") << "one key per write";
}

TEST_F(PropertyFieldsTest, AFieldCommittingAfterTheSelectionMovedWritesItsOwnComponent)
{
    openWith(Json{{"type", "time"}});
    QLineEdit *size = control<PropertyNumberField>("字号")->editor();
    size->setFocus();
    size->selectAll();
    // The selection moves after the editor gains focus and before the text is committed. The
    // commit must still reach the component the form was built for, not t.
    selection.selectComponent("p1", "t"); // a click on another component
    QTest::keyClicks(size, "50");
    QTest::keyClick(size, Qt::Key_Return);
    EXPECT_EQ(stored()["fontSize"], 50.0);
    EXPECT_NE(projects.findComponent("p1", "t")->toJson()["fontSize"], 50.0);
}

TEST_F(PropertyFieldsTest, AFormatOutsideTheListIsAnExtraItemUntilAPick)
{
    openWith(Json{{"type", "time"}, {"format", "HH时"}});
    QComboBox *combo = control<PropertyDropdown>("日期格式")->combo();
    // An unlisted stored format adds an eighth item labelled with the raw format. Picking preset 6
    // stores HH:mm, and after a refresh the extra item is gone.
    ASSERT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->currentText(), "自定义（HH时）");
    combo->activated(6);
    EXPECT_EQ(stored()["format"], "HH:mm");
    refresh();
    combo = control<PropertyDropdown>("日期格式")->combo();
    EXPECT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->currentText(), "10:30");
}

TEST_F(PropertyFieldsTest, ARefreshKeepsTheControlsAndRemakesOnlyChangedOnes)
{
    openWith(Json{{"type", "time"}, {"fontSize", 36}});
    // Captured so widget identity can be compared after the refresh.
    const QList<QWidget *> before = form->group()->children();
    QLineEdit *size = control<PropertyNumberField>("字号")->editor();
    type(size, "4", false);
    QTest::keyClick(size, '8');
    // After 4 and then 8 the editor holds 48, which is stored without any commit.
    EXPECT_EQ(stored()["fontSize"], 48.0) << "the number is written while typed";
    refresh();
    EXPECT_EQ(form->group()->children(), before);
    EXPECT_EQ(form->lastMadeCount(), 1) << "only the font size had a new value";
    EXPECT_EQ(size->text(), "48");

    // A change made elsewhere reaches a field without focus; the focused one keeps its text.
    ASSERT_TRUE(properties.patchComponent(Json{{"textColor", 0xFF112233}, {"fontSize", 60}}));
    size->setText("6");
    refresh();
    EXPECT_EQ(control<PropertyColorField>("文字颜色")->editor()->text(), "#FF112233");
    EXPECT_EQ(size->text(), "6");

    // Another component of the same type is a new form.
    selection.selectComponent("p1", "t");
    refresh();
    EXPECT_NE(form->group()->children(), before);
}

// A value typed into one field of a type form and committed with Enter, and what is stored.
struct TypedCase
{
    // Becomes the instantiated test's name suffix, so each value must be a unique identifier.
    const char *name;
    const char *type;
    const char *label;
    const char *typed;
    const char *key;
    Json stored;
};

class TypedFieldTest : public PropertyFieldsTest, public ::testing::WithParamInterface<TypedCase>
{
};

TEST_P(TypedFieldTest, StoresTheClampedValue)
{
    const TypedCase &c = GetParam();
    openWith(Json{{"type", c.type}});
    QWidget *field = control<QWidget>(c.label);
    ASSERT_NE(field, nullptr);
    // Takes the first line edit inside the field, because the field's widget type varies by row.
    QLineEdit *edit = field->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(stored()[c.key], c.stored);
}

// Speed clamps 0 to 1 and 5000 to 1000. Decimals round, then clamp to 0..3, so 2.6 becomes 3, 7
// becomes 3 and -1 becomes 0. Blank column cells are dropped, and the URL is stored with its
// spaces.
INSTANTIATE_TEST_SUITE_P(
    TypeForms, TypedFieldTest,
    ::testing::Values(TypedCase{"MarqueeSpeedZero", "marquee", "滚动速度（像素/秒）", "0", "speed", 1.0},
                      TypedCase{"MarqueeSpeedHigh", "marquee", "滚动速度（像素/秒）", "5000", "speed", 1000.0},
                      TypedCase{"DecimalsRoundUp", "gauge", "小数位数", "2.6", "decimals", 3},
                      TypedCase{"DecimalsAboveThree", "gauge", "小数位数", "7", "decimals", 3},
                      TypedCase{"DecimalsNegative", "gauge", "小数位数", "-1", "decimals", 0},
                      TypedCase{"TableScrollSpeed", "tableList", "滚动速度（像素/秒，0 为不滚动）", "2000", "scrollSpeed",
                                1000.0},
                      TypedCase{"Columns", "tableList", "列（逗号分隔）", "a, ,b,,", "columns", Json({"a", "b"})},
                      TypedCase{"WebUrlAsTyped", "webView", "URL", " http://x ", "url", " http://x "}),
    [](const ::testing::TestParamInfo<TypedCase> &info) { return std::string(info.param.name); });

TEST(TableText, SplitsCellsAndRows)
{
    // csv trims each cell and drops the empty ones. Only the ASCII comma splits cells.
    EXPECT_EQ(SpecificPropertyForm::csv(" a , ,b,,"), QStringList({"a", "b"}));
    EXPECT_EQ(SpecificPropertyForm::csv("甲，乙"), QStringList({"甲，乙"})) << "no full-width separator";
    // csvRows accepts CRLF or LF line ends, and a line whose cells are all blank yields no row.
    const std::vector<QStringList> rows = SpecificPropertyForm::csvRows("1,,3\r\n\r\n , ,\n4,5");
    EXPECT_EQ(rows, std::vector<QStringList>({{"1", "3"}, {"4", "5"}}));
}

TEST_F(PropertyFieldsTest, TableRowsAndColumnsShowAsText)
{
    openWith(Json{{"type", "tableList"}, {"columns", {"a", "b"}}, {"rows", Json::array({Json::array({"1", "2"}), Json::array({"3", "4"})})}});
    auto *columns = control<PropertyTextField>("列（逗号分隔）");
    auto *rows = control<PropertyTextField>("数据行（每行：单元格逗号分隔）");
    // Columns are joined with a comma and a space, rows with commas and newlines.
    EXPECT_EQ(columns->text(), "a, b");
    EXPECT_EQ(rows->text(), "1,2\n3,4");
    auto *lines = qobject_cast<QPlainTextEdit *>(rows->editor());
    lines->setFocus();
    lines->setPlainText("x,y\r\nz");
    columns->editor()->setFocus(); // rows write on focus loss
    EXPECT_EQ(stored()["rows"], Json::array({Json::array({"x", "y"}), Json::array({"z"})}));
}

TEST_F(PropertyFieldsTest, AFieldShowsTheStoredValueOnceItLosesFocus)
{
    openWith(Json{{"type", "tableList"}});
    QLineEdit *columns = qobject_cast<QLineEdit *>(control<PropertyTextField>("列（逗号分隔）")->editor());
    columns->setFocus();
    QTest::keyClicks(columns, "a, ,b,,");
    QTest::keyClick(columns, Qt::Key_Return);
    refresh();
    EXPECT_EQ(stored()["columns"], Json({"a", "b"}));
    // The cleaned list is stored while the focused editor keeps the raw text. Once focus moves
    // away, a refresh shows the stored form.
    EXPECT_EQ(columns->text(), "a, ,b,,") << "kept while focused";
    QLineEdit *size = control<PropertyNumberField>("字号")->editor();
    size->setFocus();
    refresh();
    EXPECT_EQ(columns->text(), "a, b");

    QTest::keyClicks(size, "0"); // 180, kept as 120
    refresh();
    control<PropertyColorField>("表头颜色")->editor()->setFocus();
    refresh();
    // The clamped 120 shows only after the field loses focus and the form refreshes.
    EXPECT_EQ(size->text(), "120");
}

TEST_F(PropertyFieldsTest, GaugeBoundsWriteOnCommitOnly)
{
    openWith(Json{{"type", "gauge"}, {"maxValue", 100}, {"value", 65}, {"warningValue", 70}, {"dangerValue", 90}});
    QLineEdit *max = control<PropertyNumberField>("最大值")->editor();
    max->setFocus();
    max->selectAll();
    QTest::keyClicks(max, "200");
    EXPECT_EQ(stored()["maxValue"], 100.0) << "nothing written while typing";
    QTest::keyClick(max, Qt::Key_Return);
    const Json gauge = stored();
    EXPECT_EQ(gauge["maxValue"], 200.0);
    EXPECT_EQ(gauge["value"], 65.0);
    EXPECT_EQ(gauge["warningValue"], 70.0);
    EXPECT_EQ(gauge["dangerValue"], 90.0);

    QLineEdit *min = control<PropertyNumberField>("最小值")->editor();
    min->setFocus();
    min->selectAll();
    QTest::keyClicks(min, "250");
    control<PropertyTextField>("单位")->editor()->setFocus();
    // A minimum above the maximum swaps the two: 250 against 200 stores minimum 200 and maximum
    // 250.
    EXPECT_EQ(stored()["minValue"], 200.0) << "the smaller bound becomes the minimum";
    EXPECT_EQ(stored()["maxValue"], 250.0);
}

TEST_F(PropertyFieldsTest, AQrLevelOutsideTheOptionsStaysUntilAPick)
{
    openWith(Json{{"type", "qrCode"}, {"errorCorrectionLevel", "ultra"}});
    QComboBox *level = control<PropertyDropdown>("纠错级别")->combo();
    // Five items, because the unknown stored level is kept as an extra item. It stays stored until
    // an option is picked, and index 3 stores high.
    EXPECT_EQ(level->count(), 5);
    EXPECT_EQ(level->currentText(), "ultra");
    EXPECT_EQ(stored()["errorCorrectionLevel"], "ultra");
    level->activated(3);
    EXPECT_EQ(stored()["errorCorrectionLevel"], "high");
}

} // namespace
