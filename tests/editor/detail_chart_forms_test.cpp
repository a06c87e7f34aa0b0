// The chart, hotspot map and image-text detail forms with their dialogs, over hand-built
// controllers (the route's wiring is tested in tests/app/chart_data_wiring_test.cpp).

#include "controllers/editor_fixture.h"
#include "controllers/property_controller.h"
#include "editor/property_form_fixture.h"
#include "editor/modal_dialogs.h"
#include "editor/toast_fixture.h"
#include "core/utils/chart_data_import.h"
#include "editor/property/chart_data_dialog.h"
#include "editor/property/detail_block_dialog.h"
#include "editor/property/hotspot_edit_dialog.h"
#include "editor/property/item_list_panels.h"
#include "editor/property/specific_property_form.h"
#include "models/component_factory.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/property/property_controls.h"
#include "widgets/property/property_slider.h"
#include "widgets/scripted_pickers.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

using ToastHost = ToastFixture;

// ---- Chart data dialog ----

using ChartDataDialogTest = ToastHost;

TEST_F(ChartDataDialogTest, RowsOpenFromTheLongerListAndSaveKeepsWhatReads)
{
    // Two labels against three values: the rows open at the longer list's length of three, so the
    // third row has a value but an empty label, and each value is shown as text in its shortest
    // form (88 as "88").
    ChartDataDialog dialog({"一月", "二月"}, {88, 12.5, 3});
    const auto &rows = dialog.model()->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, "88");
    EXPECT_EQ(rows[1].value, "12.5");
    EXPECT_EQ(rows[2].label, "");
    // Saving drops the third row because its label is empty, so only the first two label and value
    // pairs reach the result.
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->labels, QStringList({"一月", "二月"}));
    EXPECT_EQ(dialog.result()->values, std::vector<double>({88, 12.5}));

    // Each typed cell is trimmed before reading, so " 1,234.5 " reads as 1234.5 with the thousands
    // comma ignored. A value of "abc", an empty value, an empty label, the overflowing "1e999" and
    // "nan" each drop their row, which leaves only the first.
    const std::vector<ChartDataRowEdit> typed{{" 甲 ", " 1,234.5 "}, {"乙", "abc"}, {"丙", ""}, {"", "5"},
                                               {"丁", "1e999"}, {"戊", "nan"}};
    // save is static and works on plain rows, so the parsing rules can be checked without building
    // a dialog.
    const std::optional<ChartData> saved = ChartDataDialogState::save(typed);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->labels, QStringList({"甲"}));
    EXPECT_EQ(saved->values, std::vector<double>({1234.5}));
}

TEST_F(ChartDataDialogTest, ASaveWithoutAValidRowIsRefused)
{
    ChartDataDialog dialog({"一月"}, {1});
    dialog.show();
    // Removing the only row leaves the model empty, so the save below has no valid row to keep.
    dialog.model()->removeRow(0);
    EXPECT_EQ(dialog.model()->rowCount(), 0);
    // A refused save sets no result, keeps the dialog visible and explains why in a toast.
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.result());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(toastText(), "提示：至少保留一行有效数据");
    // A row added by hand and filled in saves.
    dialog.addRowButton()->click();
    dialog.model()->setData(dialog.model()->index(0, 0), "新", Qt::EditRole);
    dialog.model()->setData(dialog.model()->index(0, 1), "7", Qt::EditRole);
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->labels, QStringList({"新"}));
}

TEST_F(ChartDataDialogTest, FormatsValuesAsShortAsTheyRead)
{
    // Whole numbers carry no decimal point, and -0.0 prints as "0". Among these cases only 1e-7 is
    // written in exponent form, while 0.000001 and 1234567.25 are printed in full.
    const std::vector<std::pair<double, const char *>> cases{
        {88, "88"}, {12.5, "12.5"}, {0.1, "0.1"}, {1e-7, "1e-7"}, {-3, "-3"}, {0, "0"}, {-0.0, "0"},
        {1234567.25, "1234567.25"}, {0.000001, "0.000001"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(ChartDataDialogState::formatValue(value), text) << text;
}

TEST_F(ChartDataDialogTest, ImportsReplaceTheRowsOrLeaveThemWithANotice)
{
    QTemporaryDir dir;
    // Writes the given bytes under the given name in the temporary directory and returns the path,
    // for the scripted picker to hand out.
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    ChartDataDialog dialog({"旧"}, {1});
    dialog.show();
    // The spy's wait runs the event loop until the dialog reports that an import has ended. Each
    // import below therefore waits up to five seconds before its outcome is checked.
    QSignalSpy finished(&dialog, &ChartDataDialog::importFinished);

    // A header line followed by a blank line gives no data row: the import fails with a notice and
    // the existing row stays.
    pickers.files = {file("empty.csv", "标签,数值\n\n")};
    dialog.importButton()->click();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(toastText(), "导入失败：未解析到有效数据（需两列：标签,数值）");
    EXPECT_EQ(dialog.model()->rows()[0].label, "旧");

    // An .xlsx file whose bytes are not a zip archive fails, and the exception's type name appears
    // in the notice. The single existing row is kept.
    pickers.files = {file("bad.xlsx", "not a zip")};
    dialog.importButton()->click();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(toastText().startsWith("导入失败：FileOperationException: "));
    EXPECT_EQ(dialog.model()->rowCount(), 1);

    // Comma, semicolon, tab and full-width comma all split a line into label and value, and CRLF
    // line ends are accepted, so all four lines import and replace the old rows.
    pickers.files = {file("good.csv", "一月,120\r\n二月;95.5\r\n三月\t80\r\n四月，60\r\n")};
    dialog.importButton()->click();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(toastText(), "导入成功：4 行");
    ASSERT_EQ(dialog.model()->rowCount(), 4);
    EXPECT_EQ(dialog.model()->rows()[1].label, "二月");
    EXPECT_EQ(dialog.model()->rows()[1].value, "95.5");

    // A dialog closed before its import ends drops the result.
    pickers.files = {file("late.csv", "晚,1\n")};
    dialog.importButton()->click();
    // Rejecting the dialog before its import ends still lets importFinished fire, but the four
    // rows from the previous import stay.
    dialog.reject();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(dialog.model()->rowCount(), 4);
}

// ---- Hotspot editor ----

using HotspotDialogTest = ToastHost;

TEST_F(HotspotDialogTest, AMapWithoutMarkersOpensWithOneAtTheCentre)
{
    // With no stored hotspots and one page, the state starts one default row, numbered 1 by its
    // position.
    HotspotEditDialogState state({}, {{QString("p1"), QString("首页")}});
    ASSERT_EQ(state.rows.size(), 1u);
    EXPECT_EQ(state.rows[0].label, "热点1");
    // The default row saves at the centre (0.5, 0.5) with the default colour, a generated id with
    // the "hotspot-" prefix and the first page as its target.
    const QList<HotspotModel> saved = state.save();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].x, 0.5);
    EXPECT_EQ(saved[0].y, 0.5);
    EXPECT_EQ(saved[0].color, 0xFFFF5B6Au);
    EXPECT_EQ(saved[0].action.target, "p1");
    EXPECT_TRUE(saved[0].id.startsWith("hotspot-"));
}

TEST_F(HotspotDialogTest, PositionsNamesColoursAndTargets)
{
    // The stored x of 0.123 is shown as the whole percentage "12". The target "gone" is not among
    // the pages, yet it is kept as it stands in the row until save.
    HotspotModel stored;
    stored.id = "h";
    stored.x = 0.123;
    stored.action.type = ButtonActionType::navigatePage;
    stored.action.target = "gone";
    const PropertyDropdown::Options pages{{QString("p1"), QString("首页")}, {QString("p2"), QString("产品")}};
    HotspotEditDialogState state({stored}, pages);
    EXPECT_EQ(state.rows[0].x, "12");
    EXPECT_EQ(state.rows[0].actionTarget, "gone");
    // Six additions make seven rows. Row 6 gets the same colour as the default row 0 while row 5
    // gets another, so the colours repeat after six, and the label follows the row's position.
    for (int i = 0; i < 6; ++i)
        state.addRow();
    EXPECT_EQ(state.rows[5].color, 0xFF26C6DAu);
    EXPECT_EQ(state.rows[6].color, 0xFFFF5B6Au);
    EXPECT_EQ(state.rows[6].label, "热点7");
    // A label that is blank after trimming saves as the numbered default for its position, so row
    // 2 becomes number 3.
    state.rows[2].label = "  ";
    // Y is typed as a percentage: "150" clamps to 1 and "-20" clamps to 0, while "33.3" becomes
    // 0.333. Text that cannot be read, overflows or is nan or empty saves as the centre, 0.5.
    const std::vector<std::pair<const char *, double>> positions{
        {"abc", 0.5}, {"150", 1}, {"-20", 0}, {"33.3", 0.333}, {"1e999", 0.5}, {"nan", 0.5}, {"", 0.5}};
    for (std::size_t i = 0; i < positions.size(); ++i)
        state.rows[i].y = positions[i].first;
    const QList<HotspotModel> saved = state.save();
    // X is read back from its shown text "12", so the stored 0.123 becomes 0.12 and the precision
    // beyond the shown percentage is lost.
    EXPECT_EQ(saved[0].x, 0.12);
    EXPECT_EQ(saved[2].label, "热点3");
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_DOUBLE_EQ(saved[qsizetype(i)].y, positions[i].second) << positions[i].first;
    // A navigation to a page that is gone goes to the page its picker shows.
    EXPECT_EQ(saved[0].action.target, "p1");

    // With every row removed, save returns an empty list and does not add a default row again.
    state.rows.clear();
    EXPECT_TRUE(state.save().isEmpty());
}

// ---- Detail blocks ----

using DetailBlockDialogTest = ToastHost;

TEST_F(DetailBlockDialogTest, ANewBlockNeedsItsContent)
{
    // No block (std::nullopt) opens the dialog for a new block. Its default type requires content,
    // so saving at once is refused with a notice.
    DetailBlockDialog dialog(std::nullopt, {}, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "添加内容块");
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.result());
    EXPECT_EQ(toastText(), "提示：内容不能为空");

    struct Case
    {
        DetailBlockType type;
        const char *notice;
    };
    // Whitespace-only text counts as empty, and each type needing content refuses with its own
    // notice.
    for (const Case &c : {Case{DetailBlockType::image, "提示：请选择图片"},
                          Case{DetailBlockType::images, "提示：请至少添加一张图片"},
                          Case{DetailBlockType::imageText, "提示：图片与文字不能为空"},
                          Case{DetailBlockType::video, "提示：请选择视频"},
                          Case{DetailBlockType::button, "提示：内容不能为空"}}) {
        DetailBlockDialogState state;
        state.type = c.type;
        state.text = "   ";
        EXPECT_FALSE(state.submit());
        EXPECT_EQ(toastText(), c.notice);
    }
    // A divider needs no content and submits with a divider colour of 0.
    DetailBlockDialogState divider;
    divider.type = DetailBlockType::divider;
    ASSERT_TRUE(divider.submit());
    EXPECT_EQ(divider.submit()->dividerColor, 0u);
}

TEST_F(DetailBlockDialogTest, SpacerHeightsAreRoundedAndClamped)
{
    // Spacer heights: 250 clamps to 200 and -5 clamps to 0, while empty, unreadable and
    // overflowing text all fall back to 16.
    const std::vector<std::pair<const char *, double>> stored{
        {"250", 200}, {"-5", 0}, {"", 16}, {"abc", 16}, {"1e999", 16}};
    for (const auto &[text, expected] : stored) {
        DetailBlockDialogState state;
        state.type = DetailBlockType::spacer;
        state.spaceHeight = text;
        ASSERT_TRUE(state.submit()) << text;
        EXPECT_EQ(state.submit()->spaceHeight, expected) << text;
    }
    // Typed into the field: stored rounded.
    DetailBlockDialog dialog(std::nullopt, {}, nullptr);
    dialog.show();
    // Changing the type on the state does not rebuild the form by itself; showFields is called so
    // that the spacer's number field exists.
    dialog.state().type = DetailBlockType::spacer;
    dialog.showFields();
    auto *height = dialog.fields()->findChild<PropertyNumberField *>();
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->editor()->text(), "16");
    // 12.6 committed with Return is rounded at once, so the state already holds "13" before
    // saving.
    height->editor()->setText("12.6");
    QTest::keyClick(height->editor(), Qt::Key_Return);
    EXPECT_EQ(dialog.state().spaceHeight, "13");
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->spaceHeight, 13);
}

TEST_F(DetailBlockDialogTest, ChangingTheTypeKeepsTheOtherFields)
{
    DetailBlock image;
    image.type = DetailBlockType::image;
    image.imageSource = "assets/images/a.png";
    image.fit = ComponentFit::contain;
    image.aspectRatio = 0.8;
    image.radius = 4;
    // Passing an existing block opens the dialog in edit mode, with its fields taken from that
    // block.
    DetailBlockDialog dialog(image, {}, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "编辑内容块");
    // A ratio outside the options shows as an extra item.
    bool extraShown = false;
    for (auto *dropdown : dialog.fields()->findChildren<PropertyDropdown *>())
        extraShown |= dropdown->combo()->currentText() == "0.8";
    EXPECT_TRUE(extraShown);
    // Switching to a title keeps the image fields in the state, so they come back in the result
    // beside the trimmed content.
    dialog.state().type = DetailBlockType::title;
    dialog.state().text = " 标题 ";
    dialog.showFields();
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->type, DetailBlockType::title);
    EXPECT_EQ(dialog.result()->content, "标题");
    EXPECT_EQ(dialog.result()->imageSource, "assets/images/a.png");
    EXPECT_EQ(dialog.result()->fit, ComponentFit::contain);
    EXPECT_EQ(dialog.result()->aspectRatio, 0.8);
    EXPECT_EQ(dialog.result()->radius, 4);
}

TEST_F(DetailBlockDialogTest, AButtonOnANavigationWithoutAPickStoresTheShownPage)
{
    DetailBlockDialogState state;
    state.type = DetailBlockType::button;
    state.text = "去看看";
    state.actionType = ButtonActionType::navigatePage;
    const PropertyDropdown::Options pages{{QString("p1"), QString("首页")}, {QString("p2"), QString("产品")}};
    // A navigation without a picked target stores the page the picker shows first, p1, while an
    // explicit pick such as p2 is stored as it is.
    EXPECT_EQ(state.submit(pages)->action.target, "p1");
    state.actionTarget = "p2";
    EXPECT_EQ(state.submit(pages)->action.target, "p2");
    // Without pages there is nothing to show: the target stays as it is.
    state.actionTarget.clear();
    EXPECT_EQ(state.submit({})->action.target, "");
}

TEST(DetailBlockCards, LinesOfEachType)
{
    // Builds a bare block of one type with optional content, so that each card line can be checked
    // in isolation.
    const auto block = [](DetailBlockType type, QString content = {}) {
        DetailBlock b;
        b.type = type;
        b.content = std::move(content);
        return b;
    };
    DetailBlock image = block(DetailBlockType::image);
    image.imageSource = "assets/images/a-very-long-name.png";
    DetailBlock spacer = block(DetailBlockType::spacer);
    spacer.spaceHeight = 16.5;
    DetailBlock gone = block(DetailBlockType::button, "按");
    gone.action.type = ButtonActionType::navigatePage;
    gone.action.target = "x";
    DetailBlock images = block(DetailBlockType::images);
    images.images = {"a", "b"};
    // Stands in for the page lookup: only p1 has a name, and any other id comes back unchanged, so
    // a target that is gone shows as its id.
    const auto pageName = [](const QString &id) { return id == "p1" ? QString("首页") : id; };
    DetailBlock home = gone;
    home.action.target = "p1";
    // The label cuts the image path short with an ellipsis, while the detail line shows the full
    // path. A spacer of 16.5 shows as height 17.
    EXPECT_EQ(SpecificPropertyForm::detailBlockLabel(image), "单图：assets/images/…");
    EXPECT_EQ(SpecificPropertyForm::detailBlockDetail(image, pageName), "assets/images/a-very-long-name.png");
    EXPECT_EQ(SpecificPropertyForm::detailBlockDetail(spacer, pageName), "高度 17");
    EXPECT_EQ(SpecificPropertyForm::detailBlockDetail(gone, pageName), "跳转页面：x");
    EXPECT_EQ(SpecificPropertyForm::detailBlockDetail(home, pageName), "跳转页面：首页");
    EXPECT_EQ(SpecificPropertyForm::detailBlockDetail(images, pageName), "2 张图片");
    EXPECT_EQ(SpecificPropertyForm::detailBlockDetail(block(DetailBlockType::text), pageName), "文字内容");
    // A fifteen-character title keeps fourteen characters and an ellipsis.
    EXPECT_EQ(SpecificPropertyForm::detailBlockLabel(block(DetailBlockType::title, "一二三四五六七八九十一二三四五")),
              "标题：一二三四五六七八九十一二三四…");
}

// ---- Forms ----

class DetailChartFormTest : public PanelFormFixture
{
protected:
    // Copies the first page and gives it three components: a chart with two labels but three
    // values and an opacity of 0.125, a hotspot map with no hotspots, and a detail component with
    // a 0.8 popup width ratio and three blocks whose contents are A, B and C.
    DetailChartFormTest()
    {
        auto program = makeProgram("show", {"p1", "p2"});
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = {
            ComponentFactory::fromJson(Json{{"type", "chart"}, {"id", "c"}, {"pageId", "p1"},
                                            {"labels", {"一月", "二月"}}, {"values", {1, 2, 3}},
                                            {"dataOpacity", 0.125}}),
            ComponentFactory::fromJson(Json{{"type", "hotspotMap"}, {"id", "h"}, {"pageId", "p1"}}),
            ComponentFactory::fromJson(
                Json{{"type", "imageTextDetail"}, {"id", "d"}, {"pageId", "p1"}, {"popupWidthRatio", 0.8},
                     {"blocks", Json::parse(R"([{"type":"title","content":"A"},{"type":"text","content":"B"},
                                                 {"type":"text","content":"C"}])")}})};
        // The built page replaces the first page, and the second page stays as it was.
        program->pages = {page, program->pages[1]};
        open(program);
    }
    template <class Widget>
    Widget *control() const
    {
        // Looks only inside the form's current group. When several children share the type, the
        // one findChild returns first is used.
        return form->group()->findChild<Widget *>();
    }
    // Matches the exact button text and returns null when no button in the group has it.
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *found : form->group()->findChildren<QPushButton *>()) {
            if (found->text() == text)
                return found;
        }
        return nullptr;
    }
    // Reads the content of each stored block of "d" in order; a block without content gives an
    // empty string.
    QStringList blockContents() const
    {
        QStringList contents;
        for (const Json &block : stored("d", "blocks"))
            contents << QString::fromStdString(block.value("content", ""));
        return contents;
    }
};

TEST_F(DetailChartFormTest, ChartDataIsWrittenTogetherOnSaveAndNotOnCancel)
{
    formOf("c");
    // The stored opacity of 0.125 is shown as 13%, that is 12.5 rounded up.
    EXPECT_EQ(control<PropertySlider>()->valueLabel()->text(), "13%");
    const qint64 before = editor.revision();
    // whenDialogOpens runs the callback on the modal dialog once it opens. Applying an import and
    // then cancelling must leave the revision unchanged.
    whenDialogOpens([](QDialog &dialog) {
        auto &data = dynamic_cast<ChartDataDialog &>(dialog);
        ChartDataImportResult imported;
        imported.rows = {{"甲", 1}, {"乙", 2}};
        data.applyImport(imported);
        buttonWithText(dialog, "取消")->click();
    });
    button("编辑图表数据")->click();
    EXPECT_EQ(editor.revision(), before);

    // Saving writes labels and values as one change, so the revision rises by exactly one. The
    // third value has no label and is dropped.
    whenDialogOpens([](QDialog &dialog) { buttonWithText(dialog, "保存")->click(); });
    button("编辑图表数据")->click();
    EXPECT_EQ(editor.revision(), before + 1);
    EXPECT_EQ(stored("c", "labels"), Json({"一月", "二月"}));
    EXPECT_EQ(stored("c", "values"), Json({1, 2}));
}

TEST_F(DetailChartFormTest, HotspotSizeIsClampedAndAnEmptyListIsWritten)
{
    formOf("h");
    auto *size = control<PropertyNumberField>();
    ASSERT_NE(size, nullptr);
    // A hotspot size of 100 is committed with Return and clamped to 60.
    size->editor()->setText("100");
    QTest::keyClick(size->editor(), Qt::Key_Return);
    EXPECT_EQ(stored("h", "hotspotSize"), 60);

    // The empty map opens with one card, and saving it writes the default hotspot aimed at p1.
    whenDialogOpens([](QDialog &dialog) {
        auto &hotspots = dynamic_cast<HotspotEditDialog &>(dialog);
        EXPECT_EQ(hotspots.cards().size(), 1);
        hotspots.saveButton()->click();
    });
    button("编辑热点")->click();
    const Json saved = stored("h", "hotspots");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["label"], "热点1");
    EXPECT_EQ(saved[0]["action"]["target"], "p1");

    // Clearing every row writes an empty array, replacing the hotspot saved above.
    whenDialogOpens([](QDialog &dialog) {
        auto &hotspots = dynamic_cast<HotspotEditDialog &>(dialog);
        hotspots.state().rows.clear();
        hotspots.saveButton()->click();
    });
    button("编辑热点")->click();
    EXPECT_EQ(stored("h", "hotspots"), Json::array());
}

TEST_F(DetailChartFormTest, BlocksAreCopiedDeletedReorderedAndAdded)
{
    formOf("d");
    auto *panel = control<DetailBlockListPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->rows().size(), 3);
    EXPECT_EQ(panel->rows()[0]->title(), "标题：A");
    // Each row's item key is "detail-block-" followed by its index.
    EXPECT_EQ(panel->rows()[0]->property("itemKey").toString(), "detail-block-0");
    // The stored width ratio outside the options shows as its own item.
    bool extraShown = false;
    // The stored 0.8 width ratio is not among the options, so it shows as an extra item reading
    // "80%".
    for (auto *dropdown : form->group()->findChildren<PropertyDropdown *>())
        extraShown |= dropdown->combo()->currentText() == "80%";
    EXPECT_TRUE(extraShown);

    // Copying inserts the duplicate right after the original.
    panel->rows()[0]->copyButton()->click();
    EXPECT_EQ(blockContents(), QStringList({"A", "A", "B", "C"}));
    // Objects queued with deleteLater stay children until deferred deletions run, so these are
    // flushed before control() looks the panel up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    control<DetailBlockListPanel>()->rows()[0]->deleteButton()->click();
    EXPECT_EQ(blockContents(), QStringList({"A", "B", "C"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // From A, B, C, moving index 0 to 2 gives B, A, C, so the target index counts positions before
    // the removal.
    control<DetailBlockListPanel>()->list()->onReorder(0, 2);
    EXPECT_EQ(blockContents(), QStringList({"B", "A", "C"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Moving the last block to index 0 puts it first: B, A, C becomes C, B, A.
    control<DetailBlockListPanel>()->list()->onReorder(2, 0);
    EXPECT_EQ(blockContents(), QStringList({"C", "B", "A"}));

    // A block added through the dialog is appended at the end, and a navigation without a pick
    // stores the first page.
    whenDialogOpens([](QDialog &dialog) {
        auto &block = dynamic_cast<DetailBlockDialog &>(dialog);
        block.state().type = DetailBlockType::button;
        block.state().text = "去";
        block.state().actionType = ButtonActionType::navigatePage;
        block.saveButton()->click();
    });
    control<DetailBlockListPanel>()->addButton()->click();
    const Json blocks = stored("d", "blocks");
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[3]["action"]["target"], "p1");
    // The panel is looked up again after events are processed, so the check reads the fourth row's
    // subtitle from the refreshed panel.
    QCoreApplication::processEvents();
    EXPECT_EQ(control<DetailBlockListPanel>()->rows()[3]->subtitle(), "跳转页面：p1");
}

} // namespace
