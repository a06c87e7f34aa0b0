// The editor through the running application's wiring: the services AppBinding registers,
// the "/editor" route of AppPages with EditorBinding, and the root view's router.

#include "app/app_binding.h"
#include "app/app_initialization.h"
#include "app/app_router.h"
#include "app/editor_binding.h"
#include "app/orvanta_application.h"
#include "controllers/editor_commands.h"
#include "controllers/editor_controller.h"
#include "controllers/geometry_commands.h"
#include "controllers/presentation_controller.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "controllers/settings_controller.h"
#include "core/services/settings_service.h"
#include "editor/canvas/design_page.h"
#include "editor/canvas/editor_canvas.h"
#include "editor/canvas/editor_canvas_state.h"
#include "editor/canvas/editor_canvas_view.h"
#include "editor/canvas/snap_guide_painter.h"
#include "editor/editor_section.h"
#include "editor/editor_shell_page.h"
#include "editor/property/page_property_form.h"
#include "editor/property/property_panel.h"
#include "editor/editor_toolbar.h"
#include "controllers/editor_commands.h"
#include "editor/canvas/canvas_status.h"
#include "editor/layer_panel.h"
#include "editor/page_actions_bar.h"
#include "editor/page_panel.h"
#include "editor/modal_dialogs.h"
#include "editor/property/chart_data_dialog.h"
#include "editor/property/item_dialogs.h"
#include "editor/property/item_list_panels.h"
#include "editor/property/property_panel.h"
#include "editor/property/specific_property_form.h"
#include "widgets/material_library/material_dialog_environment.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_controls.h"
#include "support/xlsx_workbook.h"
#include "widgets/property/survey_question_list_dialog.h"
#include "widgets/scripted_pickers.h"
#include "models/component_factory.h"
#include "editor/tool_panel.h"
#include "presentation/presentation_shell_page.h"
#include "editor_route_fixture.h"
#include "widgets/component_system/component_view.h"
#include "support/fake_clock.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

using namespace orv;

namespace {

// Built on the running-application fixture. binding() is the current route's binding cast to
// EditorBinding, so it is nullptr whenever the current route is not the editor.
class EditorRouteTest : public test::EditorRouteFixture
{
protected:
    EditorBinding *binding() const { return dynamic_cast<EditorBinding *>(router().currentBinding()); }
    ProjectController &projects() const { return *registry.find<ProjectController>(); }
    ProgramLibraryController &library() const { return *registry.find<ProgramLibraryController>(); }
    // Finds the tool panel button whose definition label matches, clicks its centre and settles.
    // When no label matches, the test is marked failed but keeps running.
    void tapTile(EditorShellPage &page, const QString &label)
    {
        for (ToolButton *button : page.toolPanel()->buttons()) {
            if (button->definition().label == label) {
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no tile " << label.toStdString();
    }
    // The stored program file's components of the home page.
    QJsonArray storedHomeComponents() const
    {
        // Reads the program's file directly as JSON rather than through the repository, so the
        // checks see exactly what was written. An unreadable file, or a home page missing from it,
        // gives an empty array.
        const ProjectPtr program = projects().project();
        QFile file(root() + "/programs/" + program->id + ".json");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QJsonValue &page : QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray()) {
            if (page.toObject().value("id").toString() == program->homePageId)
                return page.toObject().value("components").toArray();
        }
        return {};
    }

};

TEST_F(EditorRouteTest, ATileIsAutosavedIntoTheProgramFile)
{
    EditorShellPage &page = openEditor();
    // Right after opening, the status shows the loaded state. The route's binding owns the editor
    // and selection controllers that the library's hooks point at.
    EXPECT_EQ(page.toolbar()->statusLabel()->text(), "已加载");
    ASSERT_NE(binding(), nullptr);
    EXPECT_EQ(library().editorSessionHook(), binding()->editor());
    EXPECT_EQ(library().pageSelectionHook(), binding()->selection());

    tapTile(page, "文本");
    // The tile adds a text component and leaves a pending autosave. Advancing the fake clock by
    // the delay fires the save, and the status turns to saved.
    EXPECT_EQ(page.toolbar()->statusLabel()->text(), "等待自动保存");
    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));
    const QJsonArray stored = storedHomeComponents();
    ASSERT_EQ(stored.size(), 1);
    const QJsonObject text = stored.first().toObject();
    EXPECT_EQ(text.value("type").toString(), "text");
    EXPECT_EQ(text.value("name").toString(), "文本");
    // New tiles are placed at (120, 120) in design units. The drag test below starts from the same
    // place and returns to it on undo.
    EXPECT_EQ(text.value("x").toDouble(), 120);
    EXPECT_EQ(text.value("y").toDouble(), 120);
}

TEST_F(EditorRouteTest, ADutyShiftIsAddedMovedAndUndoneThroughThePropertyPanel)
{
    EditorShellPage &page = openEditor();
    test::ScriptedPickers pickers;
    tapTile(page, "值班安排");
    // The panel is looked up again after settling on each call instead of being kept, so each
    // check sees the panel the form holds after the latest edit.
    auto panelOf = [&] {
        settle();
        for (QWidget *child : page.componentForm()->group()->children()) {
            if (auto *panel = qobject_cast<EntryListPanel *>(child))
                return panel;
        }
        return static_cast<EntryListPanel *>(nullptr);
    };
    ASSERT_NE(panelOf(), nullptr);
    const int samples = panelOf()->rows().size();
    // The duty component comes with sample shifts. samples counts them so the new shift's index
    // can be worked out.
    ASSERT_GE(samples, 1);
    EXPECT_EQ(panelOf()->addButton()->text(), "添加值班");
    // Steps 800 ms apart, so that each is an undo step of its own.
    clock.advance(1000);

    // The dialog is scripted before the add button opens it. Each picker field takes the value set
    // on the scripted pickers just before its pick(), then the person is typed and the dialog
    // saves.
    test::whenDialogOpens([&](QDialog &dialog) {
        auto &shift = dynamic_cast<DutyShiftDialog &>(dialog);
        pickers.date = QDate(2026, 9, 1);
        shift.dateField()->pick();
        pickers.time = QTime(8, 30);
        shift.startField()->pick();
        pickers.time = QTime(17, 30);
        shift.endField()->pick();
        shift.personField()->setText("赵六");
        shift.saveButton()->click();
    });
    panelOf()->addButton()->click();
    ASSERT_EQ(panelOf()->rows().size(), samples + 1);
    // The row title joins the date and the person with two spaces, and the subtitle is the
    // start-end range.
    EXPECT_EQ(panelOf()->rows().last()->title(), "2026-09-01  赵六");
    EXPECT_EQ(panelOf()->rows().last()->subtitle(), "08:30-17:30");

    // The autosave delay between the add and the move keeps them as separate undo steps, so the
    // undo below reverts only the move.
    clock.advance(EditorController::autosaveDelayMs);
    panelOf()->rows().last()->upButton()->click();
    // Up on the last row moves the new shift one place up, to index samples - 1.
    EXPECT_EQ(panelOf()->rows()[samples - 1]->title(), "2026-09-01  赵六");
    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));
    // The stored shifts follow the moved order.
    const QJsonArray shifts = storedHomeComponents().first().toObject().value("shifts").toArray();
    ASSERT_EQ(shifts.size(), samples + 1);
    EXPECT_EQ(shifts[samples - 1].toObject().value("person").toString(), "赵六");
    EXPECT_EQ(shifts[samples - 1].toObject().value("timeRange").toString(), "08:30-17:30");

    // Undo reverts the move only, so the new shift is the last row again.
    ASSERT_TRUE(binding()->editor()->undo());
    EXPECT_EQ(panelOf()->rows().last()->title(), "2026-09-01  赵六");
}

TEST_F(EditorRouteTest, ReplacingTheRouteWhileDirtyWritesTheEditFirst)
{
    EditorShellPage &page = openEditor();
    tapTile(page, "文本");
    // The edit is still unsaved because the autosave delay has not passed.
    ASSERT_TRUE(binding()->editor()->dirty());
    ASSERT_TRUE(router().replace("/presentation"));
    // This is checked right after replace returns and before any events are processed, so replace
    // itself writes the edit before the editor route goes.
    EXPECT_EQ(storedHomeComponents().size(), 1) << "written before the route went";
    settle();
    // Checked after settling, once the editor route has been torn down.
    EXPECT_EQ(library().editorSessionHook(), nullptr) << "the hooks go with the route";
    EXPECT_EQ(library().pageSelectionHook(), nullptr);
}

TEST_F(EditorRouteTest, ExitReplacesEveryRouteByPresentationAtItsHomePage)
{
    PresentationController &presentation = *registry.find<PresentationController>();
    openEditor();
    EditorShellPage &page = *dynamic_cast<EditorShellPage *>(router().currentPage());
    // Exit replaces the whole route stack. Only the presentation route remains, the window goes
    // full screen and presentation starts at the home page.
    QTest::mouseClick(page.toolbar()->exitButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(router().routeStack(), QStringList{"/presentation"});
    EXPECT_NE(dynamic_cast<PresentationShellPage *>(router().currentPage()), nullptr);
    EXPECT_TRUE(app->isFullScreen());
    const auto &pages = projects().project()->pages;
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[presentation.currentIndex()]->id, projects().project()->homePageId);
}

TEST_F(EditorRouteTest, TheGridSettingOutlivesTheVisit)
{
    EditorShellPage &first = openEditor();
    QTest::mouseClick(first.toolbar()->gridButton(), Qt::LeftButton);
    QFile file(root() + "/settings.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The default of true makes a missing key fail too, so the file must hold false after the
    // click.
    EXPECT_FALSE(QJsonDocument::fromJson(file.readAll()).object().value("editorShowGrid").toBool(true));
    ASSERT_TRUE(router().replaceAll("/presentation"));
    settle();
    EditorShellPage &second = openEditor();
    // The second visit is a new editor page, yet its grid button offers to show the grid, so the
    // off state came back from the settings.
    EXPECT_EQ(second.toolbar()->gridButton()->toolTip(), "显示对齐标尺");
}

TEST_F(EditorRouteTest, APortraitWindowOpensInPortraitWithTheWholeWorkspaceOnScreen)
{
    // Both a landscape and a portrait window are tried. SCOPED_TRACE marks failures with the
    // width, and replaceAll at the end of each round clears the routes so that the next openEditor
    // pushes a fresh editor.
    for (const QSize size : {QSize(1920, 1080), QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        EditorShellPage &page = openEditor(size);
        settle();
        const bool portrait = size.height() > size.width();
        EXPECT_EQ(page.toolbar()->portraitButton()->isChecked(), portrait);
        const QWidget *column = page.layerPanel()->parentWidget();
        // The layer panel takes about 40 % of its column in portrait and 20 % in landscape, within
        // one percentage point.
        EXPECT_NEAR(double(page.layerPanel()->height()) / column->height(), portrait ? 0.4 : 0.2, 0.01);
        const auto *pagesArea = page.findChild<QWidget *>("pagePanel");
        ASSERT_NE(pagesArea, nullptr);
        EXPECT_EQ(page.height(), app->height());
        // The bottom edge of the page panel, mapped into page coordinates, must not pass the
        // page's height.
        EXPECT_LE(pagesArea->mapTo(&page, QPoint(0, pagesArea->height())).y(), page.height())
            << "the page panel lies inside the window";
        EXPECT_GT(pagesArea->height(), 0);
        ASSERT_TRUE(router().replaceAll("/presentation"));
        settle();
    }
}

TEST_F(EditorRouteTest, ADragOnTheCanvasIsAutosavedWithTheNewPlace)
{
    EditorShellPage &page = openEditor();
    tapTile(page, "文本");
    const QString id = *binding()->selection()->selectedComponentId();
    // Waiting for the pending and then the saved status first finishes the tile's step and its
    // save, so the drag below leaves a pending save of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "等待自动保存"; }));
    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));

    // A mouse drag through the canvas's view, in design units 150 right and 100 down.
    EditorCanvas &canvas = *page.canvasArea();
    ASSERT_NE(canvas.designPage()->componentItem(id), nullptr) << "the new component is on the canvas";
    QWidget *viewport = canvas.view()->viewport();
    const double scale = canvas.state().scale();
    // The grab at (130, 130) lies inside the text placed at (120, 120). The drop is 150 and 100
    // design units away, turned into pixels by the canvas scale; at a scale of 0.5 that would be
    // 75 and 50 pixels.
    const QPoint grab = canvas.view()->mapFromScene(QPointF(130, 130));
    const QPoint drop = grab + QPoint(qRound(150 * scale), qRound(100 * scale));
    QTest::mousePress(viewport, Qt::LeftButton, {}, grab);
    // The pointer moves in ten equal steps, as a real drag would.
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(viewport, grab + (drop - grab) * i / 10);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, drop);
    settle();

    const ComponentPtr moved = projects().findComponent(projects().project()->homePageId, id);
    // The expected place is 120 + 150 = 270 and 120 + 100 = 220. Rounding the offset to pixels can
    // shift it by about one pixel, which is 1 / scale design units, hence the 1.5 / scale
    // tolerance.
    EXPECT_NEAR(moved->geometry.x, 270, 1.5 / scale);
    EXPECT_NEAR(moved->geometry.y, 220, 1.5 / scale);
    EXPECT_EQ(canvas.designPage()->componentItem(id)->pos(), QPointF(moved->geometry.x, moved->geometry.y))
        << "the item follows the written value";
    EXPECT_TRUE(canvas.designPage()->guideLayer()->guides().empty()) << "the guides go with the release";
    // The drag leaves a pending autosave, and the saved file then holds the same x and y as the
    // model.
    EXPECT_EQ(page.toolbar()->statusLabel()->text(), "等待自动保存");
    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));
    const QJsonArray stored = storedHomeComponents();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().toObject().value("x").toDouble(), moved->geometry.x);
    EXPECT_EQ(stored.first().toObject().value("y").toDouble(), moved->geometry.y);

    // One undo step brings the old place back.
    ASSERT_TRUE(binding()->editor()->undo());
    settle();
    EXPECT_EQ(canvas.designPage()->componentItem(id)->pos(), QPointF(120, 120));
}

TEST_F(EditorRouteTest, TheCanvasFollowsThePageAndTheOrientation)
{
    EditorShellPage &page = openEditor();
    EditorCanvas &canvas = *page.canvasArea();
    tapTile(page, "文本");
    const QString first = projects().project()->homePageId;
    // The text tile was added to the home page, so the canvas starts with one item.
    ASSERT_EQ(canvas.designPage()->componentCount(), 1u);

    // A new page is selected and shown empty; the first one comes back with its component.
    const QString second = binding()->commands()->createPage();
    settle();
    ASSERT_EQ(binding()->selection()->selectedPageId(), second);
    // Creating a page selects it, and the canvas switches to that page's design.
    EXPECT_EQ(canvas.designPage()->page()->id, second);
    EXPECT_EQ(canvas.designPage()->componentCount(), 0u);
    binding()->selection()->selectPage(first);
    settle();
    EXPECT_EQ(canvas.designPage()->page()->id, first);
    EXPECT_EQ(canvas.designPage()->componentCount(), 1u);

    // The portrait button turns the canvas to the portrait design size and fits it anew.
    const double landscapeScale = canvas.state().scale();
    const QSizeF landscape = canvas.designPage()->designSize();
    QTest::mouseClick(page.toolbar()->portraitButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(binding()->geometry()->orientation(), DesignOrientation::portrait);
    EXPECT_EQ(canvas.designPage()->designSize(), landscape.transposed());
    // The portrait design is taller, so fitting it into the same viewport needs a smaller scale.
    EXPECT_LT(canvas.state().scale(), landscapeScale);
    const QSize viewport = canvas.view()->viewport()->size();
    // The transposed design rectangle is mapped through the view transform into viewport pixels
    // and must lie wholly inside the viewport.
    const QRectF onScreen = canvas.state().viewTransform().mapRect(QRectF(QPointF(), landscape.transposed()));
    EXPECT_TRUE(QRectF(QPointF(), QSizeF(viewport)).contains(onScreen)) << "the whole page is in view";
}

TEST_F(EditorRouteTest, ASelectedWeatherComponentShowsThatItHasNoEditableProperties)
{
    EditorShellPage &page = openEditor();
    // componentForm is null until a component is selected.
    EXPECT_EQ(page.componentForm(), nullptr) << "nothing selected";
    const QString home = projects().project()->homePageId;
    ASSERT_TRUE(binding()->commands()->addComponent(ComponentFactory::fromJson(
        Json{{"type", "weather"}, {"id", "weather1"}, {"pageId", home.toStdString()}})));
    binding()->selection()->selectComponent(home, "weather1");
    settle();
    SpecificPropertyForm *form = page.componentForm();
    ASSERT_NE(form, nullptr);
    // The form's context carries the asset store that the route passed in.
    EXPECT_NE(form->context().assets, nullptr) << "the route hands the forms the asset store";
    ASSERT_NE(form->emptyNotice(), nullptr);
    EXPECT_TRUE(form->emptyNotice()->isVisible());
    EXPECT_EQ(form->emptyNotice()->text(), "此扩展组件尚无可编辑属性");
    // The form sits inside the property panel.
    EXPECT_TRUE(page.propertyPanel()->isAncestorOf(form));
}

TEST_F(EditorRouteTest, ThePanelsWriteThroughToTheProgramFile)
{
    EditorShellPage &page = openEditor();
    // autosaved expects a pending save, advances the fake clock by the delay and returns whether
    // the saved status appeared.
    const auto autosaved = [&] {
        EXPECT_EQ(page.toolbar()->statusLabel()->text(), "等待自动保存");
        clock.advance(EditorController::autosaveDelayMs);
        return QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; });
    };
    // storedPages reads the program file directly and returns its pages array.
    const auto storedPages = [&] {
        QFile file(root() + "/programs/" + projects().project()->id + ".json");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray();
    };
    const qsizetype pagesBefore = projects().pages().size();

    // "新建" of the page actions adds the last page, selects it and shows it in the strip.
    QToolButton *create = page.pageActions()->button(PageActionsBar::create);
    EXPECT_EQ(create->toolTip(), "新建");
    QTest::mouseClick(create, Qt::LeftButton);
    settle();
    ASSERT_EQ(projects().pages().size(), pagesBefore + 1);
    const PagePtr added = projects().pages().back();
    // New pages are numbered by count: with one page before, the new one is named "页面 2".
    EXPECT_EQ(added->name, QStringLiteral("页面 %1").arg(pagesBefore + 1));
    EXPECT_EQ(binding()->selection()->selectedPageId(), added->id);
    ASSERT_EQ(page.pagePanel()->tiles().size(), pagesBefore + 1);
    EXPECT_TRUE(page.pagePanel()->tiles().last()->isSelected());
    ASSERT_TRUE(autosaved());
    const QJsonArray pages = storedPages();
    ASSERT_EQ(pages.size(), pagesBefore + 1);
    EXPECT_EQ(pages.last().toObject().value("id").toString(), added->id);
    EXPECT_EQ(pages.last().toObject().value("name").toString(), added->name);

    // A layer row's hide and lock buttons write the component.
    tapTile(page, "文本");
    ASSERT_TRUE(autosaved());
    const QString id = *binding()->selection()->selectedComponentId();
    LayerRow *row = page.layerPanel()->row(id);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isVisible());
    // The row is looked up again after each click rather than reusing row, so each click and check
    // uses the row the panel shows after the previous edit.
    QTest::mouseClick(row->visibilityButton(), Qt::LeftButton);
    settle();
    // Hiding turns the visibility button's tooltip to the show action, and locking turns the lock
    // button's tooltip to the unlock action.
    EXPECT_EQ(page.layerPanel()->row(id)->visibilityButton()->toolTip(), "显示");
    QTest::mouseClick(page.layerPanel()->row(id)->lockButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page.layerPanel()->row(id)->lockButton()->toolTip(), "解锁");
    ASSERT_TRUE(autosaved());
    const QJsonArray components = storedPages().last().toObject().value("components").toArray();
    ASSERT_EQ(components.size(), 1);
    EXPECT_EQ(components.first().toObject().value("id").toString(), id);
    // The defaults of true and false make a missing key fail too.
    EXPECT_FALSE(components.first().toObject().value("visible").toBool(true));
    EXPECT_TRUE(components.first().toObject().value("locked").toBool(false));

    // Undo brings the shown, unlocked component back (the two quick edits of one
    // component's common properties make one step).
    ASSERT_TRUE(binding()->editor()->undo());
    settle();
    // A single undo restores both flags.
    EXPECT_FALSE(projects().findComponent(added->id, id)->locked);
    EXPECT_TRUE(projects().findComponent(added->id, id)->visible);
    EXPECT_EQ(page.layerPanel()->row(id)->visibilityButton()->toolTip(), "隐藏");
}

TEST_F(EditorRouteTest, ChartDataImportedFromCsvIsSavedIntoTheProgramFile)
{
    EditorShellPage &page = openEditor();
    tapTile(page, "图表");
    auto *edit = page.componentForm()->findChild<QPushButton *>("editChartDataButton");
    ASSERT_NE(edit, nullptr);
    const QString csv = root() + "/data.csv";
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // After the header, the rows use a comma, a semicolon, a tab and a full-width comma as
    // separators. All four are expected to import as rows.
    file.write("标签,数值\n一月,120\n二月;95.5\n三月\t80\n四月，60\n");
    file.close();
    test::ScriptedPickers pickers;
    pickers.files = {csv};
    // The dialog opened by the edit button is scripted: the import reads the picked file and is
    // awaited through importFinished, then the dialog saves.
    test::whenDialogOpens([](QDialog &dialog) {
        auto &data = dynamic_cast<ChartDataDialog &>(dialog);
        QSignalSpy imported(&data, &ChartDataDialog::importFinished);
        data.importButton()->click();
        ASSERT_TRUE(imported.wait(5000));
        EXPECT_EQ(data.model()->rowCount(), 4);
        data.saveButton()->click();
    });
    edit->click();
    settle();

    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));
    // The chart was the last component added to the home page.
    const QJsonObject chart = storedHomeComponents().last().toObject();
    EXPECT_EQ(chart.value("type").toString(), "chart");
    EXPECT_EQ(chart.value("labels").toArray(), QJsonArray({"一月", "二月", "三月", "四月"}));
    // Labels and values come from the two columns in row order, with 95.5 kept as a decimal.
    EXPECT_EQ(chart.value("values").toArray(), QJsonArray({120, 95.5, 80, 60}));
}

TEST_F(EditorRouteTest, ATextFormFollowsTypingSavesAndUndoes)
{
    EditorShellPage &page = openEditor();
    tapTile(page, "文本");
    const QString home = projects().project()->homePageId;
    const QString id = *binding()->selection()->selectedComponentId();
    // stored returns the live component's JSON, not the file's.
    const auto stored = [&] { return projects().findComponent(home, id)->toJson(); };
    const Json before = stored();
    // The edits come later than the merge window of the tile's step: they undo on their own.
    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));
    SpecificPropertyForm *form = page.componentForm();
    ASSERT_NE(form, nullptr);
    // field finds the child of the form group that contains a label with the given caption, or
    // null if none does.
    const auto field = [&](const QString &label) -> QWidget * {
        for (QWidget *child : form->group()->children()) {
            for (QLabel *caption : child->findChildren<QLabel *>())
                if (caption->text() == label)
                    return child;
        }
        return nullptr;
    };
    auto *content = field("内容")->findChild<QPlainTextEdit *>();
    ASSERT_NE(content, nullptr);
    content->setFocus();
    content->moveCursor(QTextCursor::End);
    QTest::keyClick(content, 'A');
    settle();
    // Each key is written to the component right away, not only when the field is left.
    EXPECT_EQ(stored()["content"], before["content"].get<std::string>() + "A") << "the first key is written";
    QTest::keyClick(content, 'B');
    settle();
    EXPECT_EQ(stored()["content"], before["content"].get<std::string>() + "AB");

    auto *size = field("字号")->findChild<QLineEdit *>();
    ASSERT_NE(size, nullptr);
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, "48");
    // The font size is written when Return is pressed.
    QTest::keyClick(size, Qt::Key_Return);
    settle();
    EXPECT_EQ(stored()["fontSize"], 48.0);

    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));
    QJsonObject saved;
    // The saved text component is found by id among the home page's stored components.
    for (const QJsonValue &component : storedHomeComponents()) {
        if (component.toObject().value("id").toString() == id)
            saved = component.toObject();
    }
    EXPECT_EQ(saved.value("content").toString().toStdString(), before["content"].get<std::string>() + "AB");
    EXPECT_EQ(saved.value("fontSize").toDouble(), 48.0);

    // Ctrl+Z away from the text fields undoes the edits; the form shows the old values.
    page.canvasArea()->setFocus();
    QTest::keyClick(page.canvasArea(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    ASSERT_NE(projects().findComponent(home, id), nullptr);
    // One Ctrl+Z restores both the content and the font size, so the typing and the size edit form
    // a single undo step.
    EXPECT_EQ(stored()["content"], before["content"]);
    EXPECT_EQ(stored()["fontSize"], before["fontSize"]);
    // The form field shows the restored size as QString::number prints it.
    EXPECT_EQ(field("字号")->findChild<QLineEdit *>()->text(), QString::number(before["fontSize"].get<double>()));
}

TEST_F(EditorRouteTest, ThePropertyPanelEditsTheSelectedComponentAndThePage)
{
    EditorShellPage &page = openEditor();
    PropertyPanel *panel = page.propertyPanel();
    // With nothing selected, the panel has no tabs and shows the page form.
    EXPECT_EQ(panel->tabs(), nullptr);
    EXPECT_TRUE(panel->pageForm()->isVisibleTo(panel)) << "the page form while nothing is selected";

    tapTile(page, "仪表盘");
    settle();
    clock.advance(1000); // the edit below is an undo step of its own
    ASSERT_NE(panel->tabs(), nullptr);
    // A selected gauge gets two tabs.
    EXPECT_EQ(panel->tabs()->count(), 2);
    const QString pageId = *binding()->selection()->selectedPageId();
    const QString id = *binding()->selection()->selectedComponentId();
    // The maximum value field is taken by its position, the sixth child of the form group, so this
    // lookup depends on the form's child order.
    QLineEdit *max = qobject_cast<PropertyNumberField *>(
                         panel->tabs()->componentForm()->group()->children().at(5))
                         ->editor();
    max->setFocus();
    max->selectAll();
    QTest::keyClicks(max, "200");
    QTest::keyClick(max, Qt::Key_Return);
    settle();
    const auto gauge = [&] {
        ComponentPtr found = projects().findComponent(pageId, id);
        return found ? found->toJson() : Json();
    };
    // Return writes the typed 200 into maxValue.
    EXPECT_EQ(gauge()["maxValue"], 200.0);

    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));
    QFile file(root() + "/programs/" + projects().project()->id + ".json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bool saved = false;
    // Every stored component of every page is scanned for a maxValue of 200.
    for (const QJsonValue &pageJson : QJsonDocument::fromJson(file.readAll()).object().value("pages").toArray()) {
        for (const QJsonValue &component : pageJson.toObject().value("components").toArray())
            saved = saved || component.toObject().value("maxValue").toDouble() == 200;
    }
    EXPECT_TRUE(saved);

    // Focus moves to the toolbar before the undo, away from the value field.
    page.toolbar()->setFocus();
    ASSERT_TRUE(binding()->editor()->undo());
    settle();
    EXPECT_EQ(gauge()["maxValue"], 100.0);
    // Undo brings the new gauge back to 100, and the field shows that value.
    EXPECT_EQ(max->text(), "100") << "the panel follows the undo";
}

TEST_F(EditorRouteTest, ThePageFormsImageControlSetsAndClearsTheBackground)
{
    EditorShellPage &page = openEditor();
    PagePropertyForm *form = page.propertyPanel()->pageForm();
    MediaSourceDialogs dialogs;
    // The prompt is replaced with one that returns a fixed source. It is set only around the click
    // and reset afterwards, so later code does not reuse it.
    dialogs.promptSource = [](QWidget *, const QString &) { return std::optional<QString>("assets/images/hall.png"); };
    MediaSourceDialogs::setCurrent(dialogs);
    ASSERT_NE(form->backgroundImage(), nullptr);
    form->backgroundImage()->editButton()->click();
    settle();
    MediaSourceDialogs::setCurrent({});
    const QString pageId = *binding()->selection()->selectedPageId();
    const auto background = [&] { return projects().findPage(pageId)->background; };
    // Choosing an image source switches the background type to image.
    EXPECT_EQ(background().type, PageBackgroundType::image);
    EXPECT_EQ(background().source, "assets/images/hall.png");
    // The clear button is expected once the page has an image source.
    ASSERT_NE(form->backgroundImage()->clearButton(), nullptr) << "the panel shows the new source";
    form->backgroundImage()->clearButton()->click();
    settle();
    // Clearing returns the background to a colour with an empty source.
    EXPECT_EQ(background().type, PageBackgroundType::color);
    EXPECT_EQ(background().source, "");
}

// The colour a glyph was drawn in: that of its most opaque pixel.
QRgb glyphInk(const QPixmap &pixmap)
{
    // Converting to ARGB32 lets qAlpha read every pixel the same way. A fully transparent pixmap
    // gives 0.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QRgb ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only a strictly higher alpha replaces ink, so ties keep the first pixel found in row
            // order.
            if (qAlpha(image.pixel(x, y)) > qAlpha(ink))
                ink = image.pixel(x, y);
        }
    }
    return ink;
}

// A theme switch reaches the editor at once: glyphs and previews drawn in the colours of the
// theme left are drawn again (the zoom buttons' glyphs vanished on the new status pill).
TEST_F(EditorRouteTest, AThemeSwitchRedrawsTheEditorsGlyphsAndPreviewsAtOnce)
{
    EditorShellPage &page = openEditor();
    const QString home = projects().project()->homePageId;
    ASSERT_TRUE(binding()->commands()->addComponent(
        ComponentFactory::fromJson(Json{{"type", "image"}, {"id", "image1"}, {"pageId", home.toStdString()}})));
    binding()->selection()->selectComponent(home, "image1");
    settle();
    // The zoom buttons, the selected layer row's drag handle and the image's thumbnail preview are
    // what the theme passes check.
    const QList<ZoomButton *> zoom = page.findChildren<ZoomButton *>();
    ASSERT_FALSE(zoom.isEmpty());
    auto *row = page.findChild<LayerRow *>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isSelected());
    auto *handle = qobject_cast<QLabel *>(row->dragHandle());
    ASSERT_NE(handle, nullptr);
    auto *preview = page.findChild<PropertyThumbnailPreview *>();
    ASSERT_NE(preview, nullptr);
    // Samples the preview's pixel four pixels in from the left at half height.
    auto placeholderColour = [&] {
        const QImage shot = preview->preview()->grab().toImage();
        return shot.pixel(4, shot.height() / 2);
    };
    // Taken before any switch. The loop expects it to reappear only in the dark pass, so the theme
    // the fixture starts with draws it as the dark theme does.
    const QRgb darkPlaceholder = placeholderColour();
    // As start-up wires the root view to the settings.
    SettingsController *settings = registry.find<SettingsController>();
    QObject::connect(settings, &SettingsController::themeModeChanged, app.get(), &OrvantaApplication::setThemeMode);

    for (const AppThemePreference theme : {AppThemePreference::light, AppThemePreference::dark}) {
        const bool dark = theme == AppThemePreference::dark;
        // Light comes first, then dark, so each pass is a real change from the state before.
        settings->setThemePreference(theme);
        // The theme follows once the settings are saved.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (QApplication::palette().color(QPalette::Window).lightness() < 128) == dark; }));
        settle();
        const QPalette palette = QApplication::palette();
        // sameInk allows a difference of two levels per channel and needs an alpha above 200, so a
        // faint or blended pixel does not count.
        auto sameInk = [](QRgb drawn, const QColor &wanted) {
            return std::abs(qRed(drawn) - wanted.red()) <= 2 && std::abs(qGreen(drawn) - wanted.green()) <= 2
                   && std::abs(qBlue(drawn) - wanted.blue()) <= 2 && qAlpha(drawn) > 200;
        };
        for (ZoomButton *button : zoom)
            EXPECT_TRUE(sameInk(glyphInk(button->icon().pixmap(18, 18)), palette.color(QPalette::Window)));
        EXPECT_TRUE(sameInk(glyphInk(handle->pixmap()), palette.color(QPalette::HighlightedText)));
        // The placeholder matches the first sample exactly in the dark pass and differs from it in
        // the light pass.
        EXPECT_EQ(placeholderColour() == darkPlaceholder, dark);
    }
}

} // namespace

TEST_F(EditorRouteTest, ASurveyTakesQuestionsFromAWorkbookAndSavesThem)
{
    EditorShellPage &page = openEditor();
    const QString home = projects().project()->homePageId;
    ASSERT_TRUE(binding()->commands()->addComponent(ComponentFactory::fromJson(
        Json{{"type", "survey"}, {"id", "survey1"}, {"pageId", home.toStdString()}})));
    binding()->selection()->selectComponent(home, "survey1");
    settle();
    SpecificPropertyForm *form = page.componentForm();
    ASSERT_NE(form, nullptr);
    QPushButton *questions = form->findChild<QPushButton *>("surveyQuestionsButton");
    ASSERT_NE(questions, nullptr);
    // The questions button's text shows the count, zero for a new survey.
    EXPECT_EQ(questions->text(), "题目列表（0 题）");

    // The pass-rate field is found by the caption next to its line edit.
    for (QLineEdit *edit : form->findChildren<QLineEdit *>()) {
        const QLabel *caption = edit->parentWidget()->findChild<QLabel *>();
        if (caption && caption->text() == "及格比例（%）") {
            edit->setFocus();
            edit->setText("150");
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }
    settle();
    // The typed 150 is stored as 100, so the pass rate is capped.
    EXPECT_EQ(projects().findComponent(home, "survey1")->toJson()["passRate"], 100);

    QTemporaryDir dir;
    const QString book = dir.filePath("questions.xlsx");
    QFile out(book);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The workbook has a header row and two questions, the second with no option columns.
    out.write(test::xlsxFromRows({{"序号", "题型", "题目", "A", "B"}, {"1", "单选", "第一题", "甲", "乙"},
                                  {"2", "判断", "第二题"}}));
    out.close();
    test::ScriptedPickers pickers;
    pickers.files = {book};
    questions->click();
    settle();
    // The question list dialog stays open after the click and is found under the page's window.
    auto *list = page.window()->findChild<SurveyQuestionListDialog *>();
    ASSERT_NE(list, nullptr);
    QTimer answer;
    // Any modal dialog that opens during the import is answered by clicking its button labelled
    // 追加; the timer checks every 10 ms.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            for (QPushButton *button : modal->findChildren<QPushButton *>())
                if (button->text() == "追加")
                    button->click();
        }
    });
    answer.start(10);
    QSignalSpy finished(list, &SurveyQuestionListDialog::importFinished);
    list->import();
    ASSERT_TRUE(finished.wait(5000));
    // The timer is stopped once the import has finished, so it clicks no later modal.
    answer.stop();
    settle();
    // Both workbook rows become questions, and the button text follows the new count.
    EXPECT_EQ(projects().findComponent(home, "survey1")->toJson()["questions"].size(), 2u);
    EXPECT_EQ(page.componentForm()->findChild<QPushButton *>("surveyQuestionsButton")->text(), "题目列表（2 题）");

    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.toolbar()->statusLabel()->text() == "已保存"; }));
    bool saved = false;
    // After the autosave, the survey's stored component must hold both questions.
    for (const QJsonValue &component : storedHomeComponents()) {
        if (component.toObject().value("id") == "survey1")
            saved = component.toObject().value("questions").toArray().size() == 2;
    }
    EXPECT_TRUE(saved);
}
