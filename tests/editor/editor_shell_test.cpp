// The editor page, its toolbar and its tool panel over hand-built controllers on a fake
// clock (the route's wiring is tested in tests/app/editor_route_test.cpp).

#include "controllers/editor_commands.h"
#include "controllers/editor_fixture.h"
#include "controllers/geometry_commands.h"
#include "controllers/property_controller.h"
#include "controllers/settings_controller.h"
#include "core/services/settings_service.h"
#include "editor/canvas/editor_canvas.h"
#include "editor/editor_section.h"
#include "editor/editor_shell_page.h"
#include "editor/property/property_panel.h"
#include "editor/editor_toolbar.h"
#include "editor/layer_panel.h"
#include "editor/tool_panel.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/component_system/views/web/busy_indicator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// The page is built over controllers owned by the fixture, with a real settings service on the
// fixture's storage and a registry of the built-in components.
class EditorShellTest : public EditorFixture
{
protected:
    EditorShellTest()
    {
        // Registration comes before any page is opened, because the tool panel is filled from the
        // registry.
        components.registerBuiltInComponents();
        settingsService.initialize();
        AppToast::setClock(&clock);
        // The program opens in the constructor, so each test starts with p1 and p2 loaded.
        open(makeProgram("show", {"p1", "p2"}));
    }
    ~EditorShellTest() override
    {
        // The page goes first, while AppToast still has it as host. Only then is the toast
        // dismissed and AppToast detached.
        page.reset();
        AppToast::dismiss();
        AppToast::setHost(nullptr);
        AppToast::setClock(nullptr);
    }

    EditorShellPage &openPage(QSize size = {1600, 900})
    {
        // Each call builds a new page and destroys the previous one. The route and full-screen
        // callbacks only record what was asked, so tests can check it, and the route callback
        // reports success.
        page = std::make_unique<EditorShellPage>(EditorShellServices{
            .projects = projects,
            .selection = selection,
            .editor = editor,
            .commands = commands,
            .geometry = geometry,
            .properties = properties,
            .settings = settingsController,
            .registry = components,
            .replaceAllRoutes = [this](const QString &name) { replaced << name; return true; },
            .enterFullScreen = [this] { ++fullScreenRequests; },
            .clock = &clock,
        });
        // Toasts are shown over this page.
        AppToast::setHost(page.get());
        page->resize(size);
        page->show();
        // The window is activated and waited for because the shortcuts need keyboard focus inside
        // the page.
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        settle();
        return *page;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // These read the toolbar of the current page, so openPage must come first.
    EditorToolbar &toolbar() const { return *page->toolbar(); }
    QString status() const { return toolbar().statusLabel()->text(); }
    QString toast() const
    {
        settle();
        return AppToast::current() ? AppToast::current()->message() : QString();
    }
    // Finds a tool button by its definition's label, or returns null when no label matches.
    ToolButton *tile(const QString &label) const
    {
        for (ToolButton *button : page->toolPanel()->buttons()) {
            if (button->definition().label == label)
                return button;
        }
        return nullptr;
    }
    // A mouse click at the button's centre, followed by a settle so that queued results are in
    // place.
    void tap(QAbstractButton *button) const
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }
    ComponentPtr component(const QString &id) const { return projects.findComponent("p1", id); }
    std::vector<ComponentPtr> pageComponents(const QString &pageId) const
    {
        return projects.findPage(pageId)->components;
    }
    // Adds a component to p1 and marks it changed.
    void addText(const QString &id, int zIndex = 0, double x = 0)
    {
        ComponentPtr text = textComponent(id, "p1", zIndex);
        // The returned component has its landscape box set to 100 by 50 at (x, 0).
        text = GeometryCommands::withGeometry(*text, DesignOrientation::landscape, geometryAt(x, 0, 100, 50));
        // Adding through commands makes the change an undo step and schedules the autosave. The
        // ASSERT returns only from this helper.
        ASSERT_TRUE(commands.addComponent(text));
    }
    // Press and release go straight to target, so no focus change is needed. autoRepeat lets a
    // test send the repeats of a held key.
    void key(QWidget *target, int k, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, k, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(target, &release);
        settle();
    }
    // A missing file or key counts as true, which matches the grid being shown before any toggle.
    bool storedShowGrid() const
    {
        QFile file(settingsService.settingsFile());
        if (!file.open(QIODevice::ReadOnly))
            return true;
        return QJsonDocument::fromJson(file.readAll()).object().value("editorShowGrid").toBool(true);
    }

    ComponentRegistry components;
    // m_storage comes from the base fixture. settingsController is declared after settingsService
    // because it is built from it.
    SettingsService settingsService{m_storage};
    SettingsController settingsController{settingsService};
    EditorCommands commands{projects, selection, editor};
    GeometryCommands geometry{projects, selection, editor};
    PropertyController properties{projects, selection};
    std::unique_ptr<EditorShellPage> page;
    QStringList replaced;
    int fullScreenRequests = 0;
};

TEST_F(EditorShellTest, OpensLoadedWithTheSixGroupsOfTheBuiltInTiles)
{
    openPage();
    // The idle status text and colour. Undo and redo start disabled, since nothing has been done
    // yet.
    EXPECT_EQ(status(), "已加载");
    EXPECT_EQ(toolbar().statusLabel()->palette().color(QPalette::WindowText),
              EditorToolbar::saveStatusColor(EditorSaveStatus::idle));
    EXPECT_FALSE(toolbar().undoButton()->isEnabled());
    EXPECT_FALSE(toolbar().redoButton()->isEnabled());
    // Their screens come later.
    EXPECT_FALSE(toolbar().previewButton()->isEnabled());
    EXPECT_FALSE(toolbar().programSettingsButton()->isEnabled());
    EXPECT_FALSE(toolbar().settingsButton()->isEnabled());
    EXPECT_TRUE(toolbar().saveButton()->isEnabled());
    EXPECT_TRUE(toolbar().landscapeButton()->isChecked());
    EXPECT_FALSE(toolbar().logo()->pixmap().isNull());

    // The six categories with their labels in panel order. 8 + 4 + 5 + 3 + 7 + 3 gives the 30
    // buttons checked below.
    const std::vector<std::pair<QString, QStringList>> expected{
        {"基础", {"文本", "艺术字", "图片", "按钮", "时间", "视频", "图片轮播", "视频图片混播"}},
        {"信息", {"跑马灯", "倒计时", "二维码", "正计时"}},
        {"媒体", {"直播流", "音频", "照片墙", "翻书", "视频墙"}},
        {"数据", {"图表", "仪表盘", "表格列表"}},
        {"内容", {"时间轴", "热点图", "网页", "PDF 文档", "日历", "值班安排", "会议日程"}},
        {"交互", {"图文详情弹窗", "手写签字", "问卷答题"}},
    };
    std::vector<std::pair<QString, QStringList>> shown;
    for (const ToolPanel::Group &group : page->toolPanel()->groups()) {
        QStringList labels;
        for (const ComponentDefinition &definition : group.definitions)
            labels << definition.label;
        shown.emplace_back(group.category, labels);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(page->toolPanel()->buttons().size(), 30);
    EXPECT_EQ(page->toolPanel()->section()->title(), "组件工具");
    EXPECT_EQ(page->toolPanel()->width(), EditorShellPage::kToolPanelWidth);
    // The layer panel's section has a header, and the property panel has none.
    EXPECT_NE(page->layerPanel()->section()->header(), nullptr);
    EXPECT_EQ(page->propertyPanel()->header(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page->focusTarget()) << "the shortcuts work at once";
}

TEST_F(EditorShellTest, CategoriesOutsideTheFixedListFollowItSortedByText)
{
    // A definition with only its label and category set is enough for groupDefinitions.
    const auto definition = [](const QString &label, const QString &category) {
        ComponentDefinition d;
        d.label = label;
        d.category = category;
        return d;
    };
    const auto groups = ToolPanel::groupDefinitions({definition("a", "工具"), definition("b", "交互"),
                                                     definition("c", "内容"), definition("d", "基础"),
                                                     definition("e", "工具"), definition("f", "扩展")});
    QStringList order;
    for (const auto &group : groups)
        order << group.category + ":" + QString::number(group.definitions.size());
    // Each group appears as category:count. The category with both a and e counts 2.
    EXPECT_EQ(order, QStringList({"基础:1", "内容:1", "扩展:1", "交互:1", "工具:2"}));
    EXPECT_EQ(groups.back().definitions.back().label, "e") << "registration order inside a group";

    // A registered definition of its own category forms the last group of the panel.
    ComponentDefinition extra = components.definitions().front();
    extra.type = ComponentType::unknown;
    extra.label = "自定义";
    extra.category = "工具";
    components.registerDefinition(extra);
    openPage();
    EXPECT_EQ(page->toolPanel()->groups().back().category, "工具");
    EXPECT_EQ(page->toolPanel()->buttons().size(), 31);
}

TEST_F(EditorShellTest, ATileAddsItsComponentOnTopOfTheSelectedPageAndTheAutosaveFollows)
{
    openPage();
    // On an empty page, then on one whose components have zIndex 0 and 5, in portrait too.
    addText("low", 0);
    clock.advance(3000); // the setup's own autosave is done
    // Saving here starts the loop from a saved state.
    ASSERT_TRUE(finishes(editor.saveProject()));
    const struct
    {
        const char *name;
        QString pageId;
        DesignOrientation orientation;
        int zIndex;
    } cases[] = {
        {"empty page", "p2", DesignOrientation::landscape, 0},
        {"above zIndex 5", "p1", DesignOrientation::portrait, 6},
    };
    addText("high", 5);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with a finished save, so the scheduled status and colour checked below
        // come from the tile alone.
        ASSERT_TRUE(finishes(editor.saveProject()));
        geometry.setOrientation(c.orientation);
        selection.selectPage(c.pageId);
        const std::size_t before = pageComponents(c.pageId).size();
        tap(tile("文本"));

        const std::vector<ComponentPtr> after = pageComponents(c.pageId);
        ASSERT_EQ(after.size(), before + 1);
        const ComponentPtr added = after.back();
        EXPECT_EQ(added->type(), ComponentType::text);
        // The new component goes one above the highest zIndex on its page: 0 on an empty page and
        // 6 above 5.
        EXPECT_EQ(added->zIndex, c.zIndex);
        // It lands at (120, 120) in the landscape geometry and gets no portrait geometry, even
        // when it is added in portrait.
        EXPECT_EQ(added->geometry.x, 120);
        EXPECT_EQ(added->geometry.y, 120);
        EXPECT_FALSE(added->portraitGeometry.has_value());
        EXPECT_EQ(selection.selectedComponentIds(), QStringList{added->id}) << "selected alone";
        EXPECT_EQ(status(), "等待自动保存");
        EXPECT_EQ(toolbar().statusLabel()->palette().color(QPalette::WindowText),
                  EditorToolbar::saveStatusColor(EditorSaveStatus::scheduled));
        EXPECT_TRUE(toolbar().undoButton()->isEnabled());
    }

    // The autosave two seconds later: saving (the button disabled, spinning), then saved.
    gate.hold();
    // One millisecond short of autosaveDelayMs the status is still scheduled. The last millisecond
    // starts the write.
    clock.advance(EditorController::autosaveDelayMs - 1);
    EXPECT_EQ(status(), "等待自动保存");
    clock.advance(1);
    ASSERT_TRUE(gate.waitForArrivals(gate.arrived() > 0 ? gate.arrived() : 1));
    EXPECT_EQ(status(), "正在保存");
    // While saving, the save button is disabled and the spinner shows. Releasing the gate lets the
    // write complete.
    EXPECT_FALSE(toolbar().saveButton()->isEnabled());
    EXPECT_TRUE(toolbar().saveSpinner()->isVisibleTo(&toolbar()));
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isSaving(); }));
    EXPECT_EQ(status(), "已保存");
    EXPECT_TRUE(toolbar().saveButton()->isEnabled());
    EXPECT_FALSE(toolbar().saveSpinner()->isVisibleTo(&toolbar()));

    // Without a selected page a tile does nothing.
    selection.clearAll();
    const ProjectPtr unchanged = projects.project();
    tap(tile("图片"));
    EXPECT_EQ(projects.project(), unchanged);
    EXPECT_EQ(status(), "已保存");
}

TEST_F(EditorShellTest, ShortcutsNeedExactlyTheirModifiers)
{
    using S = EditorShellPage::Shortcut;
    // shortcutFor is static, so the mapping is checked key by key without a page. An extra Alt or
    // Meta, or a missing Ctrl, maps to nothing. The keypad flag is ignored, Backspace does not
    // delete, and Shift makes an arrow nudge by 10 instead of 1.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<S> shortcut;
        double dx = 0, dy = 0;
    } cases[] = {
        {Qt::Key_Z, ctrl, S::undo},
        {Qt::Key_Z, ctrl | shift, S::redo},
        {Qt::Key_Y, ctrl, S::redo},
        {Qt::Key_Z, ctrl | Qt::AltModifier, std::nullopt},
        {Qt::Key_Z, ctrl | Qt::MetaModifier, std::nullopt},
        {Qt::Key_Z, {}, std::nullopt},
        {Qt::Key_Y, ctrl | shift, std::nullopt},
        {Qt::Key_C, ctrl, S::copy},
        {Qt::Key_V, ctrl, S::paste},
        {Qt::Key_V, ctrl | shift, std::nullopt},
        {Qt::Key_Delete, {}, S::remove},
        {Qt::Key_Delete, Qt::KeypadModifier, S::remove},
        {Qt::Key_Delete, ctrl, std::nullopt},
        {Qt::Key_Backspace, {}, std::nullopt},
        {Qt::Key_Left, {}, S::nudge, -1, 0},
        {Qt::Key_Right, Qt::KeypadModifier, S::nudge, 1, 0},
        {Qt::Key_Up, shift, S::nudge, 0, -10},
        {Qt::Key_Down, shift | Qt::KeypadModifier, S::nudge, 0, 10},
        {Qt::Key_Down, ctrl, std::nullopt},
    };
    for (const auto &c : cases) {
        // The trace names the key combination, so a failing case can be told apart from the
        // others.
        SCOPED_TRACE(testing::Message() << QKeySequence(c.key | c.modifiers.toInt()).toString().toStdString());
        const auto action = EditorShellPage::shortcutFor(c.key, c.modifiers);
        ASSERT_EQ(action.has_value(), c.shortcut.has_value());
        if (action) {
            EXPECT_EQ(action->shortcut, *c.shortcut);
            EXPECT_EQ(action->dx, c.dx);
            EXPECT_EQ(action->dy, c.dy);
        }
    }

    QLineEdit line, readOnlyLine;
    readOnlyLine.setReadOnly(true);
    QTextEdit text;
    QPlainTextEdit plain;
    QSpinBox spin;
    QPushButton button;
    // Editable line and text edits and a spin box count as text editing, so shortcuts leave them
    // alone. A read-only line edit, a button and null do not count.
    for (const QWidget *editing : std::initializer_list<const QWidget *>{&line, &text, &plain, &spin})
        EXPECT_TRUE(EditorShellPage::isEditingText(editing)) << editing->metaObject()->className();
    for (const QWidget *other : std::initializer_list<const QWidget *>{&readOnlyLine, &button, nullptr})
        EXPECT_FALSE(EditorShellPage::isEditingText(other));
}

TEST_F(EditorShellTest, KeysReachTheEditorUnlessATextFieldHasTheFocus)
{
    openPage();
    // a at x 100 and b at x 300, added one second apart so that they form separate undo steps.
    addText("a", 0, 100);
    clock.advance(1000);
    addText("b", 1, 300);
    QWidget *target = page->focusTarget();

    // Nudging: five auto-repeated Shift+Right move the selection by 50.
    selection.selectComponent("p1", "a");
    // Shift+Right nudges by 10, so the first press and four repeats take a from 100 to 150. The
    // keypad Left that follows moves it by 1, to 149.
    key(target, Qt::Key_Right, Qt::ShiftModifier);
    for (int i = 0; i < 4; ++i)
        key(target, Qt::Key_Right, Qt::ShiftModifier, true);
    EXPECT_EQ(component("a")->geometry.x, 150);
    key(target, Qt::Key_Left, Qt::KeypadModifier);
    EXPECT_EQ(component("a")->geometry.x, 149);

    // Ctrl+Z in a focused line edit is the field's own.
    auto *field = new QLineEdit(page->propertyPanel());
    field->show();
    field->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), field);
    const ProjectPtr before = projects.project();
    key(field, Qt::Key_Z, Qt::ControlModifier);
    key(field, Qt::Key_Delete);
    key(field, Qt::Key_Left);
    EXPECT_EQ(projects.project(), before);

    // Back on the page: undo, both redos, and Ctrl+Alt+Z doing nothing.
    target->setFocus();
    settle();
    // Advancing the clock closes the nudge step before Ctrl+Z undoes it.
    clock.advance(1000);
    key(target, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(projects.project(), before);
    const ProjectPtr undone = projects.project();
    key(target, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(projects.project(), undone);
    // Ctrl+Shift+Z redoes back to x 149, and Ctrl+Z followed by Ctrl+Y arrives at the same place.
    key(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(component("a")->geometry.x, 149);
    key(target, Qt::Key_Z, Qt::ControlModifier);
    key(target, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(component("a")->geometry.x, 149);

    // Copy and paste, then Delete removes every selected component.
    key(target, Qt::Key_C, Qt::ControlModifier);
    key(target, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pageComponents("p1").size(), 3u);
    selection.selectComponent("p1", "a");
    selection.toggleSelectComponent("p1", "b");
    key(target, Qt::Key_Delete);
    EXPECT_EQ(pageComponents("p1").size(), 1u);
    EXPECT_EQ(component("a"), nullptr);
    EXPECT_EQ(component("b"), nullptr);
}

TEST_F(EditorShellTest, SaveToastsTheOutcomeAndAFailedWriteOnlyShowsInTheToolbar)
{
    openPage();
    // Nothing changed: success with the last media check.
    page->save();
    EXPECT_EQ(toast(), "保存成功：项目配置已写入 project.json");

    // One missing local file.
    AppToast::dismiss();
    // The image's local source file is missing, so the media check counts one missing file.
    ASSERT_TRUE(commands.addComponent(ComponentFactory::fromJson(
        {{"type", "image"}, {"id", "img"}, {"pageId", "p1"}, {"source", "assets/images/gone.png"}})));
    page->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isSaving(); }));
    EXPECT_EQ(toast(), "保存成功，资源有缺失：检测到 1 个本地资源文件缺失");

    // A failing write.
    AppToast::dismiss();
    // With writes failing, the toast stays empty; only the toolbar status and its error colour
    // report the failure.
    gate.fail(true);
    addText("t");
    page->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.saveStatus() == EditorSaveStatus::error; }));
    EXPECT_EQ(toast(), QString());
    EXPECT_EQ(status(), "保存失败");
    EXPECT_EQ(toolbar().statusLabel()->palette().color(QPalette::WindowText),
              EditorToolbar::saveStatusColor(EditorSaveStatus::error));
}

TEST_F(EditorShellTest, ExitWritesFirstAndStaysWhenTheWriteFails)
{
    openPage();
    // Unsaved changes and a failing write: the editor stays, without a toast.
    gate.fail(true);
    addText("t");
    tap(toolbar().exitButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isLeaving(); }));
    EXPECT_TRUE(replaced.isEmpty());
    EXPECT_EQ(toast(), QString());
    EXPECT_EQ(status(), "保存失败");

    // The write works again: written first, then presentation replaces every route.
    gate.fail(false);
    // The write count taken before exit must grow. This shows the write happened before the switch
    // to the presentation route and the single full-screen request.
    const int writes = gate.arrived();
    tap(toolbar().exitButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !replaced.isEmpty(); }));
    EXPECT_GT(gate.arrived(), writes);
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(replaced, QStringList{"/presentation"});
    EXPECT_EQ(fullScreenRequests, 1);
}

TEST_F(EditorShellTest, ExitWithoutChangesLeavesWithoutWriting)
{
    openPage();
    // With no changes, exit leaves at once and the gate sees no write.
    tap(toolbar().exitButton());
    EXPECT_EQ(replaced, QStringList{"/presentation"});
    EXPECT_EQ(gate.arrived(), 0);
}

TEST_F(EditorShellTest, TheGridToggleIsAGlobalSettingAndAFailedWriteIsReported)
{
    openPage();
    // The tooltip names the next action, so while the grid is shown it offers to hide it. Tapping
    // stores false in the settings file.
    EXPECT_EQ(toolbar().gridButton()->toolTip(), "隐藏对齐标尺");
    tap(toolbar().gridButton());
    EXPECT_FALSE(storedShowGrid());
    EXPECT_EQ(toolbar().gridButton()->toolTip(), "显示对齐标尺");

    // The next visit starts with it off.
    openPage();
    EXPECT_EQ(toolbar().gridButton()->toolTip(), "显示对齐标尺");

    // A write that cannot happen: an error toast, the setting unchanged.
    ASSERT_TRUE(QDir().mkpath(settingsService.settingsFile() + ".tmp/blocked"));
    tap(toolbar().gridButton());
    EXPECT_TRUE(AppToast::current() && AppToast::current()->isError());
    EXPECT_TRUE(toast().startsWith("保存设置失败：")) << toast().toStdString();
    EXPECT_FALSE(storedShowGrid());
    EXPECT_EQ(toolbar().gridButton()->toolTip(), "显示对齐标尺");
}

TEST_F(EditorShellTest, TheWindowShapeChoosesTheOrientationAndTheLayerPanelFollows)
{
    // The layer panel's height as a share of its parent column.
    const auto layerShare = [&] {
        const QWidget *column = page->layerPanel()->parentWidget();
        return double(page->layerPanel()->height()) / column->height();
    };
    // A tall 1080 by 1920 window starts the editor in portrait, where the layer panel takes about
    // 40 % of the column. Switching to landscape drops that to about 20 %.
    openPage({1080, 1920});
    EXPECT_EQ(geometry.orientation(), DesignOrientation::portrait);
    EXPECT_TRUE(toolbar().portraitButton()->isChecked());
    EXPECT_NEAR(layerShare(), 0.4, 0.01);

    tap(toolbar().landscapeButton());
    EXPECT_EQ(geometry.orientation(), DesignOrientation::landscape);
    EXPECT_NEAR(layerShare(), 0.2, 0.01);
    const ProjectPtr same = projects.project();
    // Choosing landscape again keeps the same project pointer, so no change is recorded.
    tap(toolbar().landscapeButton());
    EXPECT_EQ(projects.project(), same) << "the chosen orientation again changes nothing";

    // The workspace: the canvas fills the middle above the page panel.
    const QWidget *pagesArea = page->findChild<QWidget *>("pagePanel");
    ASSERT_NE(pagesArea, nullptr);
    EXPECT_TRUE(pagesArea->isVisible());
    EXPECT_GT(pagesArea->height(), 0);
    EXPECT_LT(page->canvasArea()->geometry().bottom(), pagesArea->geometry().top());
}

} // namespace
