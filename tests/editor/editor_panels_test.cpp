// The panels around the canvas over hand-built controllers: alignment and quick actions,
// the layer panel, the page strip and the page actions (the route's wiring is tested in
// tests/app/editor_route_test.cpp).

#include "controllers/editor_commands.h"
#include "controllers/editor_fixture.h"
#include "controllers/geometry_commands.h"
#include "controllers/property_controller.h"
#include "editor/alignment_panel.h"
#include "editor/canvas/canvas_editing.h"
#include "editor/modal_dialogs.h"
#include "editor/layer_panel.h"
#include "editor/page_actions_bar.h"
#include "editor/page_panel.h"
#include "editor/page_thumbnail.h"
#include "editor/quick_actions_panel.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/common/toast_view.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// Builds a component on page p1 through ComponentFactory::fromJson. Keys in extra, such as locked
// or visible, are kept unless one of the fixed keys set below overwrites them.
ComponentPtr component(const QString &id, const QString &type, ComponentGeometry g, int zIndex = 0,
                       Json extra = Json::object())
{
    Json json = extra;
    json["type"] = type.toStdString();
    json["id"] = id.toStdString();
    json["pageId"] = "p1";
    // The name equals the id, which is why the rename dialog in the layer tests opens with the
    // text a.
    json["name"] = id.toStdString();
    json["x"] = g.x;
    json["y"] = g.y;
    json["width"] = g.width;
    json["height"] = g.height;
    json["rotation"] = g.rotation;
    json["zIndex"] = zIndex;
    return ComponentFactory::fromJson(json);
}

// Types `text` into the text dialog and confirms; `seen` gets the dialog's title and
// initial text.
void answerText(const QString &text, QStringList *seen = nullptr)
{
    // The handler acts on the next dialog. If that dialog is not a TextInputDialog, the assertion
    // fails and returns from the lambda only, without confirming. The initial text is read into
    // seen before the new text replaces it.
    whenDialogOpens([text, seen](QDialog &dialog) {
        auto *input = qobject_cast<TextInputDialog *>(&dialog);
        ASSERT_NE(input, nullptr);
        if (seen)
            *seen = {dialog.windowTitle(), input->field()->text()};
        input->field()->setText(text);
        input->confirm();
    });
}

// Panels are built directly over the fixture's controllers and parented to a plain host widget,
// which is also the toast host.
class EditorPanelsTest : public EditorFixture
{
protected:
    // Toasts run on the fixture's fake clock, so their timing follows clock.advance rather than
    // wall time.
    EditorPanelsTest() { AppToast::setClock(&clock); }
    ~EditorPanelsTest() override
    {
        // Destroying host first removes the panels parented to it while AppToast still points at
        // it. Only then is AppToast detached and left without a clock.
        host.reset();
        AppToast::dismiss();
        AppToast::setHost(nullptr);
        AppToast::setClock(nullptr);
    }

    // Replaces the first page of a fresh program with a copy holding list, so the page that
    // makeProgram made is not changed. Each call also makes a new host, which destroys any panels
    // shown on the previous one. The page deletion test relies on this when it reopens a one-page
    // project.
    void openPage(std::vector<ComponentPtr> list, std::initializer_list<QString> pages = {"p1"})
    {
        auto program = makeProgram("show", pages);
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = std::move(list);
        program->pages.front() = page;
        open(program);
        host = std::make_unique<QWidget>();
        host->resize(1200, 800);
        AppToast::setHost(host.get());
    }
    // Parenting to host hands ownership of the panel to the host. The size is applied only when a
    // valid one is given; otherwise the panel keeps its own.
    template <class Panel>
    Panel &show(Panel *panel, QSize size = {})
    {
        panel->setParent(host.get());
        if (size.isValid())
            panel->resize(size);
        host->show();
        panel->show();
        // Settling lets the queued show and layout events run before the test reads sizes or
        // visibility.
        settle();
        return *panel;
    }
    // Three rounds of processEvents give events that were posted while earlier ones were handled a
    // chance to run as well.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Lets the next change become its own undo step.
    void nextStep() { clock.advance(1000); }
    // Reads the landscape geometry, the orientation in which these tests check positions against
    // the 1920 by 1080 canvas.
    ComponentGeometry geometryOf(const QString &id) const
    {
        return projects.findComponent("p1", id)->geometryFor(DesignOrientation::landscape);
    }
    // Returns the zIndex of each id in the order given, so a test can compare the whole stack at
    // once. Every id must exist on p1.
    std::vector<int> zOf(std::initializer_list<QString> ids) const
    {
        std::vector<int> z;
        for (const QString &id : ids)
            z.push_back(projects.findComponent("p1", id)->zIndex);
        return z;
    }
    QStringList pageIds() const
    {
        QStringList ids;
        for (const PagePtr &page : projects.pages())
            ids << page->id;
        return ids;
    }
    // Settles first so that a toast posted by the last click is current. Returns an empty string
    // when no toast is shown, which is how a test checks that nothing was toasted.
    QString toast() const
    {
        settle();
        return AppToast::current() ? AppToast::current()->message() : QString();
    }
    // Bundles the fixture's controllers into the CanvasEditing that the quick actions panel takes;
    // a new one is built on each call.
    CanvasEditing editing() { return {projects, selection, editor, geometry, properties}; }

    // These are built over the base fixture's projects, selection and editor, which already exist
    // because they are base class members.
    GeometryCommands geometry{projects, selection, editor};
    PropertyController properties{projects, selection};
    EditorCommands commands{projects, selection, editor};
    std::unique_ptr<QWidget> host;
};

void expectGeometry(const ComponentGeometry &g, double x, double y, double w, double h, double r)
{
    EXPECT_DOUBLE_EQ(g.x, x);
    EXPECT_DOUBLE_EQ(g.y, y);
    EXPECT_DOUBLE_EQ(g.width, w);
    EXPECT_DOUBLE_EQ(g.height, h);
    EXPECT_DOUBLE_EQ(g.rotation, r);
}

// ---- Quick actions and alignment ----

TEST_F(EditorPanelsTest, FillAndCentreRememberTheEarlierGeometryUntilAnotherComponent)
{
    // a is locked and turned by 0.5, so fill is seen to act on a locked component, clear its
    // rotation, and bring the rotation back on restore.
    openPage({component("a", "text", geometryAt(100, 100, 400, 300, 0.5), 0, {{"locked", true}}),
              component("b", "image", geometryAt(10, 10, 50, 50), 1)});
    auto &panel = show(new QuickActionsPanel(editing(), commands));
    selection.selectComponent("p1", "a");
    QToolButton *fill = panel.button(QuickActionsPanel::fill);
    QToolButton *centre = panel.button(QuickActionsPanel::centre);

    // Fill stretches a over the whole 1920 by 1080 canvas at the origin with no rotation, and the
    // tooltip switches to the restore text.
    fill->click();
    expectGeometry(geometryOf("a"), 0, 0, 1920, 1080, 0);
    EXPECT_EQ(fill->toolTip(), "恢复原尺寸");
    nextStep();
    // The second click restores the remembered geometry, rotation included, and the tooltip
    // returns to the fill text.
    fill->click();
    expectGeometry(geometryOf("a"), 100, 100, 400, 300, 0.5);
    EXPECT_EQ(fill->toolTip(), "铺满画布");

    nextStep();
    // Centring a 400 by 300 box gives x = (1920 − 400) / 2 = 760 and y = (1080 − 300) / 2 = 390.
    centre->click();
    EXPECT_DOUBLE_EQ(geometryOf("a").x, 760);
    EXPECT_DOUBLE_EQ(geometryOf("a").y, 390);
    EXPECT_EQ(centre->toolTip(), "恢复原位置");
    // A drag in between: the restore still goes back to before centring.
    ASSERT_TRUE(properties.updateGeometryForOrientation(geometryAt(5, 6, 400, 300, 0.5), DesignOrientation::landscape));
    editor.markChanged();
    // The update to (5, 6), committed by markChanged, comes between the two clicks. This click
    // still restores (100, 100), not the moved spot.
    centre->click();
    expectGeometry(geometryOf("a"), 100, 100, 400, 300, 0.5);

    // Another component and back: both memories are gone.
    centre->click();
    fill->click();
    // The centre and fill clicks above leave both memories set. Selecting b and then a again must
    // clear them, so both tooltips show their first texts, while the earlier steps stay undoable.
    selection.selectComponent("p1", "b");
    selection.selectComponent("p1", "a");
    EXPECT_EQ(fill->toolTip(), "铺满画布");
    EXPECT_EQ(centre->toolTip(), "页面居中");
    EXPECT_TRUE(editor.canUndo());
}

TEST_F(EditorPanelsTest, QuickActionsActOnLockedComponentsAndDeleteTheWholeSelection)
{
    // All three share one box and stack at 0, 1 and 2, with the locked a at the bottom.
    openPage({component("a", "text", geometryAt(0, 0, 100, 100), 0, {{"locked", true}}),
              component("b", "image", geometryAt(0, 0, 100, 100), 1),
              component("c", "button", geometryAt(0, 0, 100, 100), 2)});
    auto &panel = show(new QuickActionsPanel(editing(), commands));
    selection.selectComponent("p1", "a");

    // To top lifts a above the others and closes the gap, giving a 2, b 0, c 1. To bottom then
    // restores 0, 1, 2.
    panel.button(QuickActionsPanel::toTop)->click();
    EXPECT_EQ(zOf({"a", "b", "c"}), (std::vector<int>{2, 0, 1}));
    panel.button(QuickActionsPanel::toBottom)->click();
    EXPECT_EQ(zOf({"a", "b", "c"}), (std::vector<int>{0, 1, 2}));
    panel.button(QuickActionsPanel::visibility)->click();
    EXPECT_FALSE(projects.findComponent("p1", "a")->visible);
    // The visibility and lock tooltips offer the opposite of the current state, so a hidden,
    // locked a shows the show and unlock texts.
    EXPECT_EQ(panel.button(QuickActionsPanel::visibility)->toolTip(), "显示组件");
    EXPECT_EQ(panel.button(QuickActionsPanel::lock)->toolTip(), "解锁");
    panel.button(QuickActionsPanel::lock)->click();
    EXPECT_FALSE(projects.findComponent("p1", "a")->locked);
    EXPECT_EQ(panel.button(QuickActionsPanel::lock)->toolTip(), "锁定");
    // Duplicating a adds one component, so the page holds four before the removal.
    panel.button(QuickActionsPanel::duplicate)->click();
    EXPECT_EQ(projects.findPage("p1")->components.size(), 4u);

    selection.selectComponent("p1", "a");
    selection.toggleSelectComponent("p1", "b");
    selection.toggleSelectComponent("p1", "c");
    // Removal takes every selected component, not just the first, which leaves only the duplicate.
    // With nothing left selected, the panel hides.
    panel.button(QuickActionsPanel::remove)->click();
    EXPECT_EQ(projects.findPage("p1")->components.size(), 1u) << "all three selected went";
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(EditorPanelsTest, ReselectingThePageKeepsTheAlignmentPanelAndHidesTheQuickActions)
{
    openPage({component("a", "text", geometryAt(100, 100, 400, 300)),
              component("b", "text", geometryAt(500, 400, 100, 100), 1)});
    auto &align = show(new AlignmentPanel(projects, selection, geometry));
    auto &quick = show(new QuickActionsPanel(editing(), commands));
    // Refreshing with no component selected hides both panels, even though show made them visible.
    align.refresh();
    quick.refresh();
    EXPECT_FALSE(align.isVisible());
    EXPECT_FALSE(quick.isVisible());

    selection.selectComponent("p1", "a");
    EXPECT_TRUE(align.isVisible());
    EXPECT_TRUE(quick.isVisible());
    align.button(ComponentAlignAction::right)->click();
    // The page is 1920 wide, so aligning the 400 wide a to the right puts it at x = 1920 − 400 =
    // 1520.
    EXPECT_DOUBLE_EQ(geometryOf("a").x, 1520) << "one selected: the page is the reference";

    selection.toggleSelectComponent("p1", "b");
    // Selecting the same page keeps both components selected, since the top alignment that follows
    // still moves a and b. Only the quick actions hide.
    selection.selectPage("p1");
    EXPECT_TRUE(align.isVisible());
    EXPECT_FALSE(quick.isVisible());
    // The bounding box of a (y 100) and b (y 400) starts at y 100, so top alignment leaves a in
    // place and lifts b to 100.
    align.button(ComponentAlignAction::top)->click();
    EXPECT_DOUBLE_EQ(geometryOf("a").y, 100);
    EXPECT_DOUBLE_EQ(geometryOf("b").y, 100) << "several: their bounding box is the reference";

    QStringList tooltips;
    // alignActions is static, so the order of the seven buttons can be checked without reading
    // them from a panel.
    for (const AlignAction &action : AlignmentPanel::alignActions())
        tooltips << action.tooltip;
    EXPECT_EQ(tooltips, (QStringList{"左对齐", "水平居中", "右对齐", "顶对齐", "垂直居中", "底对齐", "全局居中"}));
}

// ---- Layer panel ----

TEST_F(EditorPanelsTest, TheDropRuleGivesTheLayerCountedFromTheBottom)
{
    // count is the number of rows, listed top first. from is the dragged row and to is the slot it
    // is dropped into. layer is the expected position counted from the bottom, or nullopt when the
    // move is rejected.
    struct Case { int count, from, to; std::optional<int> layer; };
    // The valid cases fit this reading: the row's new index is to − 1 when to is past from, else
    // to, and the layer is count − 1 minus that index. With 3 rows, 0 → 3 gives index 2 and layer
    // 0, and 1 → 0 gives index 0 and layer 2. A from outside 0..count − 1, a to above count, or no
    // rows gives no layer.
    for (const Case &c : {Case{3, 0, 3, 0}, Case{3, 2, 0, 2}, Case{3, 0, 2, 1}, Case{3, 1, 0, 2},
                          Case{3, 1, 2, 1}, Case{3, 3, 0, std::nullopt}, Case{3, -1, 0, std::nullopt},
                          Case{3, 0, 4, std::nullopt}, Case{0, 0, 0, std::nullopt}})
        EXPECT_EQ(LayerPanel::layerIndexForDrop(c.count, c.from, c.to), c.layer) << c.from << "->" << c.to;
}

TEST_F(EditorPanelsTest, LayerRowsListTopFirstAndMovesRenumberTheLayers)
{
    // The zIndex values 3, 7 and 20 have gaps, so the test can see moves renumber them densely.
    openPage({component("a", "text", geometryAt(0, 0, 10, 10), 3), component("b", "image", geometryAt(0, 0, 10, 10), 7),
              component("c", "button", geometryAt(0, 0, 10, 10), 20)});
    auto &panel = show(new LayerPanel(projects, selection, editor, commands, properties), QSize(320, 400));
    QStringList names;
    // Each row is named layer- plus its component's id, and the rows are listed highest zIndex
    // first.
    for (LayerRow *row : panel.rows())
        names << row->objectName();
    EXPECT_EQ(names, (QStringList{"layer-c", "layer-b", "layer-a"}));
    LayerRow *rowA = panel.row("a");

    selection.selectComponent("p1", "c");
    // The top row has nowhere to move up, yet the call still renumbers the stack to 0, 1, 2 in the
    // same order.
    panel.moveBy(+1); // "上移" on the top one
    EXPECT_EQ(zOf({"a", "b", "c"}), (std::vector<int>{0, 1, 2})) << "renumbered, order kept";
    // Rows are c, b, a here. Moving row 0 to slot 3 puts c at the bottom and gives rows b, a, c.
    // Moving row 2 to slot 0 then lifts c back to the top.
    panel.reorderLayer(0, 3); // the top row to the end
    EXPECT_EQ(projects.findComponent("p1", "c")->zIndex, 0);
    panel.reorderLayer(2, 0); // the bottom row to the start
    EXPECT_EQ(projects.findComponent("p1", "c")->zIndex, 2);
    // Rows are reused across moves, so a pointer taken before them stays valid, and c's row keeps
    // its selected state.
    EXPECT_EQ(panel.row("a"), rowA) << "rows are updated in place";
    EXPECT_TRUE(panel.row("c")->isSelected());

    // A real drag on the handle: the top row below the last.
    panel.list()->layout()->activate();
    // Activating the layout first makes the rows' geometry current, since the drop point is read
    // from the last row's bottom edge.
    QWidget *handle = panel.rows().first()->dragHandle();
    // The end point lies one pixel above the last row's bottom and is mapped into the handle's
    // coordinates, so press, move and release share one frame.
    const QPoint end = handle->mapFrom(panel.list(), QPoint(5, panel.rows().last()->geometry().bottom() - 1));
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    // The move is built by hand so that it carries the held left button in its buttons field while
    // its own button is none, as a drag move does.
    QMouseEvent move(QEvent::MouseMove, QPointF(end), handle->mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    // Before the drag the stack was a 0, b 1, c 2. Dropping c below a gives c 0, a 1 and b 2, and
    // c stays selected.
    EXPECT_EQ(projects.findComponent("p1", "c")->zIndex, 0);
    EXPECT_EQ(selection.selectedComponentId(), QString("c"));

    // The header: "上移" on the top one changes nothing.
    selection.selectComponent("p1", "b");
    const ProjectPtr before = projects.project();
    // b is now the top layer, so the first two header buttons leave the stack as it is. The fourth
    // sends b to the bottom, giving a 2, b 0, c 1.
    panel.headerButtons()[1]->click();
    EXPECT_EQ(zOf({"a", "b", "c"}), (std::vector<int>{1, 2, 0}));
    panel.headerButtons()[0]->click(); // "置顶" on the top one
    EXPECT_EQ(zOf({"a", "b", "c"}), (std::vector<int>{1, 2, 0}));
    panel.headerButtons()[3]->click(); // "置底"
    EXPECT_EQ(zOf({"a", "b", "c"}), (std::vector<int>{2, 0, 1}));
}

TEST_F(EditorPanelsTest, LayerRowButtonsRenameHideAndLockTheirComponent)
{
    // b is selected first, so the lock step can show that locking a moves the selection to a.
    openPage({component("a", "text", geometryAt(0, 0, 10, 10), 0), component("b", "image", geometryAt(0, 0, 10, 10), 1)});
    auto &panel = show(new LayerPanel(projects, selection, editor, commands, properties), QSize(320, 400));
    selection.selectComponent("p1", "b");

    QStringList seen;
    // A blank answer leaves the name unchanged, and seen records the dialog title and the current
    // name a.
    answerText("   ", &seen);
    panel.row("a")->renameButton()->click();
    EXPECT_EQ(seen, (QStringList{"重命名组件", "a"}));
    EXPECT_EQ(projects.findComponent("p1", "a")->name, "a") << "a blank name changes nothing";
    // The answer is trimmed before it is stored, and the name label's tooltip follows the new
    // name.
    answerText("  名  ");
    panel.row("a")->renameButton()->click();
    EXPECT_EQ(projects.findComponent("p1", "a")->name, "名");
    EXPECT_EQ(panel.row("a")->nameLabel()->toolTip(), "名");

    // Row buttons act on their own row's component, and each tooltip flips to offer the opposite
    // action.
    panel.row("b")->visibilityButton()->click();
    EXPECT_FALSE(projects.findComponent("p1", "b")->visible);
    EXPECT_EQ(panel.row("b")->visibilityButton()->toolTip(), "显示");
    panel.row("a")->lockButton()->click();
    EXPECT_TRUE(projects.findComponent("p1", "a")->locked);
    EXPECT_EQ(panel.row("a")->lockButton()->toolTip(), "解锁");
    // Locking from a's row made a the selected component, although b was selected before.
    EXPECT_EQ(selection.selectedComponentId(), QString("a"));

    selection.selectComponent("p1", "a");
    selection.toggleSelectComponent("p1", "b");
    // The sixth header button deletes every selected component. Once the page is empty, the rows
    // give way to the empty label.
    panel.headerButtons()[5]->click(); // "删除"
    EXPECT_TRUE(projects.findPage("p1")->components.empty());
    EXPECT_TRUE(panel.emptyLabel()->isVisible());
    EXPECT_EQ(panel.emptyLabel()->text(), "当前页面没有组件");
}

// ---- Page actions ----

TEST_F(EditorPanelsTest, PageActionsCreateDuplicateReorderAndSetHome)
{
    // Three empty pages. The bar acts on the selected page through commands.
    openPage({}, {"p1", "p2", "p3"});
    auto &bar = show(new PageActionsBar(selection, commands));
    // The new page is appended with the default name for a fourth page and becomes the selected
    // page.
    bar.button(PageActionsBar::create)->click();
    ASSERT_EQ(projects.pages().size(), 4u);
    EXPECT_EQ(projects.pages().back()->name, "页面 4");
    EXPECT_EQ(selection.selectedPageId(), projects.pages().back()->id);

    selection.selectPage("p2");
    // The copy of p2 goes right after it, at index 2, and is named after p2. This pushes p3 to
    // index 3.
    bar.button(PageActionsBar::duplicate)->click();
    EXPECT_EQ(projects.pages()[2]->name, "p2 副本");
    EXPECT_EQ(projects.pages()[3]->id, "p3");

    selection.selectPage("p1");
    // p1 is already first, so moving it forward leaves it there. Moving it back swaps it with the
    // page after it.
    bar.button(PageActionsBar::moveForward)->click();
    EXPECT_EQ(pageIds().first(), "p1");
    bar.button(PageActionsBar::moveBack)->click();
    EXPECT_EQ(pageIds()[1], "p1");

    nextStep();
    editor.markChanged(); // commits what is pending
    // The count is taken after that commit, so setting the home page again is measured on its own.
    const int steps = editor.history().undoCount();
    selection.selectPage("p1");
    // p1 is still the home page, so setting it again must add no undo step, which is checked after
    // the same commit as above.
    bar.button(PageActionsBar::setHome)->click();
    nextStep();
    editor.markChanged();
    EXPECT_EQ(editor.history().undoCount(), steps) << "already the home page: no step";
    selection.selectPage("p3");
    // Choosing another page makes that page the project's home page.
    bar.button(PageActionsBar::setHome)->click();
    EXPECT_EQ(projects.project()->homePageId, "p3");
}

TEST_F(EditorPanelsTest, DeletingAPageAsksAndKeepsTheLastOne)
{
    openPage({}, {"p1", "p2", "p3"});
    auto &bar = show(new PageActionsBar(selection, commands));
    selection.selectPage("p2");

    QStringList seen;
    // The confirmation dialog is read and then cancelled. This must leave all three pages in place
    // and post no toast.
    whenDialogOpens([&](QDialog &dialog) {
        seen << dialog.windowTitle() << dialog.findChild<QLabel *>("confirmationText")->text();
        buttonWithText(dialog, "取消")->click();
    });
    bar.button(PageActionsBar::remove)->click();
    EXPECT_EQ(seen, (QStringList{"删除页面", "页面及其全部组件将被删除，此操作无法撤销。"}));
    EXPECT_EQ(pageIds(), (QStringList{"p1", "p2", "p3"}));
    EXPECT_EQ(toast(), "");

    // The home page: the first remaining one becomes home and is selected.
    selection.selectPage("p1");
    nextStep();
    whenDialogOpens([](QDialog &dialog) { buttonWithText(dialog, "删除")->click(); });
    // Deleting p1, the home page, makes the first remaining page, p2, both the home page and the
    // selected page.
    bar.button(PageActionsBar::remove)->click();
    EXPECT_EQ(pageIds(), (QStringList{"p2", "p3"}));
    EXPECT_EQ(projects.project()->homePageId, "p2");
    EXPECT_EQ(selection.selectedPageId(), QString("p2"));
    // Undo restores it.
    nextStep();
    // One undo brings p1 back in its old place.
    editor.undo();
    EXPECT_EQ(pageIds(), (QStringList{"p1", "p2", "p3"}));

    // The only page.
    openPage({}, {"only"});
    // Reopening makes a new host and destroys the first bar. The deletion is confirmed in the
    // dialog but refused, and the refusal arrives as a toast.
    auto &single = show(new PageActionsBar(selection, commands));
    whenDialogOpens([](QDialog &dialog) { buttonWithText(dialog, "删除")->click(); });
    single.button(PageActionsBar::remove)->click();
    EXPECT_EQ(pageIds(), QStringList{"only"});
    EXPECT_EQ(toast(), "无法删除：项目至少需要保留一个页面");
}

// ---- Page strip ----

TEST_F(EditorPanelsTest, TheStripShowsChipsOrThumbnailsSizedForTheOrientation)
{
    openPage({}, {"p1", "p2", "p3"});
    // The requested height of 202 does not hold: in chip mode the panel takes kChipBandHeight.
    auto &panel = show(new PagePanel(projects, selection, geometry, commands, {}), QSize(1000, 202));
    EXPECT_EQ(panel.height(), PagePanel::kChipBandHeight);
    ASSERT_EQ(panel.tiles().size(), 3);
    auto *chip = qobject_cast<PageNameTile *>(panel.tiles().first());
    ASSERT_NE(chip, nullptr);
    // Chips show the one-based position and the page name, and p1 is flagged as the home page.
    EXPECT_EQ(chip->text(), "1. p1");
    EXPECT_TRUE(chip->isHome());
    EXPECT_EQ(panel.detailToggle()->toolTip(), "切换为详情");

    // In detail mode the tiles become thumbnails, 176 by 99 for the 16:9 landscape canvas, in a
    // band 126 high.
    panel.detailToggle()->click();
    settle();
    EXPECT_EQ(panel.detailToggle()->toolTip(), "切换为简略");
    EXPECT_EQ(panel.height(), 126);
    auto *tile = qobject_cast<PageTile *>(panel.tiles().first());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->thumbnailSize(), QSize(176, 99));
    // Portrait swaps the thumbnail to 99 by 176 and grows the band to 202, and the tile still fits
    // inside the strip's viewport.
    geometry.setOrientation(DesignOrientation::portrait);
    settle();
    EXPECT_EQ(panel.height(), 202);
    EXPECT_EQ(qobject_cast<PageTile *>(panel.tiles().first())->thumbnailSize(), QSize(99, 176));
    EXPECT_LE(panel.tiles().first()->geometry().bottom(), panel.strip()->viewport()->height())
        << "the tile fits the band";

    // A republish repaints only the page that changed.
    panel.tiles()[1]->repaint();
    // Repainting p2's tile first makes sure its thumbnail is rendered before the count is taken.
    const int renders = qobject_cast<PageTile *>(panel.tiles()[1])->thumbnailRenders();
    // After p3 is renamed, repainting every tile must not render p2's thumbnail again.
    ASSERT_TRUE(projects.renamePage("p3", "x"));
    for (PageStripTile *t : panel.tiles())
        t->repaint();
    EXPECT_EQ(qobject_cast<PageTile *>(panel.tiles()[1])->thumbnailRenders(), renders);
}

TEST_F(EditorPanelsTest, ThumbnailsDrawVisibleComponentsInTheirTypeColours)
{
    // Each component type maps to a fixed ARGB colour, and unknown types have a colour of their
    // own.
    EXPECT_EQ(PageThumbnail::typeColor(ComponentType::image), 0xFFCE93D8u);
    EXPECT_EQ(PageThumbnail::typeColor(ComponentType::button), 0xFF80DEEAu);
    EXPECT_EQ(PageThumbnail::typeColor(ComponentType::unknown), 0xFFB0BEC5u);
    // 36 × 176 / 1920 is about 3.3, yet 8 is expected, so a small scaled size is lifted to 8. 200
    // × 0.5 gives 100 unchanged.
    EXPECT_DOUBLE_EQ(PageThumbnail::fontPixelSize(36, 176.0 / 1920), 8);
    EXPECT_DOUBLE_EQ(PageThumbnail::fontPixelSize(200, 0.5), 100);

    // A black page with an image over the left half and a hidden button over the right half.
    auto page = std::make_shared<PageModel>(*makePage("p1"));
    page->background.color = 0xFF000000;
    page->components = {component("img", "image", geometryAt(0, 0, 960, 1080)),
                        component("hidden", "button", geometryAt(960, 0, 960, 1080), 1, {{"visible", false}})};
    // At 176 by 99 the image covers x below 88 (960 × 176 / 1920). Pixel (20, 80) is inside the
    // image, and (150, 50) lies where only the hidden button would be.
    const QImage image = PageThumbnail::render(QSize(176, 99), 1, *page, {1920, 1080},
                                               DesignOrientation::landscape, nullptr)
                             .toImage();
    // The image box: its colour at 25 % over black.
    const QColor inImage = image.pixelColor(20, 80);
    // A tolerance of 3 per channel absorbs rounding in the blend.
    EXPECT_NEAR(inImage.red(), 0xCE * 0.25, 3);
    EXPECT_NEAR(inImage.blue(), 0xD8 * 0.25, 3);
    EXPECT_EQ(image.pixel(150, 50), 0xFF000000u) << "the hidden button is left out";
}

TEST_F(EditorPanelsTest, TheSelectedPageScrollsJustIntoViewAndTheWheelScrollsSideways)
{
    // With eight pages in a strip 500 wide, most tiles are off screen in detail mode.
    openPage({}, {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"});
    auto &panel = show(new PagePanel(projects, selection, geometry, commands, {}), QSize(500, 126));
    panel.detailToggle()->click();
    settle();
    QScrollBar *bar = panel.strip()->horizontalScrollBar();
    EXPECT_EQ(bar->value(), 0);

    // A fully visible tile needs no scrolling, so no reveal animation is made.
    selection.selectPage("p2"); // fully visible
    settle();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(panel.revealAnimation(), nullptr);

    selection.selectPage("p4"); // cut off on the right
    settle();
    // The animation exists only while it runs. The wait below relies on revealAnimation returning
    // null again once it has finished.
    QPropertyAnimation *reveal = panel.revealAnimation();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->duration(), 200);
    EXPECT_EQ(reveal->easingCurve().type(), QEasingCurve::OutCubic);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.revealAnimation(); }, 2000));
    PageStripTile *tile = panel.tiles()[3];
    EXPECT_EQ(tile->mapTo(panel.strip()->viewport(), QPoint(tile->width(), 0)).x(),
              panel.strip()->viewport()->width())
        << "just far enough to show its right edge";

    const int before = bar->value();
    // A vertical wheel step of −120 scrolls the strip 120 to the right, capped at the bar's
    // maximum.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel.strip()->viewport(), &wheel);
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), before + 120));
}

TEST_F(EditorPanelsTest, ALongPressSelectsThePressedPageAndRenamesIt)
{
    openPage({}, {"p1", "p2"});
    auto &panel = show(new PagePanel(projects, selection, geometry, commands, {}), QSize(800, 42));
    selection.selectPage("p1");
    settle();
    PageStripTile *b = panel.tiles()[1];
    // A click shorter than the long press only selects p2.
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_EQ(selection.selectedPageId(), QString("p2")) << "a tap selects";
    selection.selectPage("p1");

    QStringList seen;
    answerText(" Hall B ", &seen);
    // Holding the press 100 ms past kLongPressMs opens the rename dialog for p2, the pressed page,
    // even though p1 was selected. The answer is trimmed, and p2 ends up selected.
    QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
    QTest::qWait(PageStripTile::kLongPressMs + 100);
    QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_EQ(seen, (QStringList{"重命名页面", "p2"}));
    EXPECT_EQ(projects.findPage("p2")->name, "Hall B");
    EXPECT_EQ(projects.findPage("p1")->name, "p1");
    EXPECT_EQ(selection.selectedPageId(), QString("p2"));
}

} // namespace
