// The design canvas over hand-built controllers: fitting and zoom, the view's wheel and
// lock, and the gestures of its components (snapping, clamping, undo, orientation).

#include "controllers/editor_fixture.h"
#include "controllers/geometry_commands.h"
#include "controllers/property_controller.h"
#include "controllers/settings_controller.h"
#include "core/services/settings_service.h"
#include "editor/canvas/canvas_status.h"
#include "editor/canvas/design_page.h"
#include "editor/canvas/editable_component.h"
#include "editor/canvas/editor_canvas.h"
#include "editor/canvas/editor_canvas_state.h"
#include "editor/canvas/editor_canvas_view.h"
#include "editor/canvas/grid_painter.h"
#include "editor/canvas/ruler_painter.h"
#include "editor/canvas/snap_guide_painter.h"
#include "support/program_builders.h"
#include "widgets/component_system/component_registry.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <numbers>

using namespace orv;
using namespace orv::test;

namespace {

// Builds a text component on page p1 from JSON, with its geometry, rotation and locked and visible
// flags. Rotation is given in radians, as the quarter turn of pi / 2 used below shows.
ComponentPtr boxAt(const QString &id, double x, double y, double w, double h, double rotation = 0,
                   bool locked = false, bool visible = true)
{
    Json json = Json::object();
    json["type"] = "text";
    json["id"] = id.toStdString();
    json["pageId"] = "p1";
    json["locked"] = locked;
    json["visible"] = visible;
    json["x"] = x;
    json["y"] = y;
    json["width"] = w;
    json["height"] = h;
    json["rotation"] = rotation;
    return ComponentFactory::fromJson(json);
}

class EditorCanvasTest : public EditorFixture
{
protected:
    EditorCanvasTest()
    {
        // The registry must hold the built-in components before a canvas renders them. The
        // settings are initialised so that the grid setting can be read and changed later.
        components.registerBuiltInComponents();
        settingsService.initialize();
    }

    // Replaces p1's components, sets the landscape design size, then builds a canvas of 1000 × 700
    // over all the controllers and shows it. A canvas built by an earlier call must be reset
    // first.
    void openWith(std::vector<ComponentPtr> list, QSizeF resolution = {1920, 1080})
    {
        auto program = makeProgram("show", {"p1"});
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = std::move(list);
        program->pages.front() = page;
        program->landscapeResolution.width = resolution.width();
        program->landscapeResolution.height = resolution.height();
        open(program);
        canvas = std::make_unique<EditorCanvas>(CanvasEditing{projects, selection, editor, geometry, properties},
                                                settingsController, ComponentRenderer(components, {}));
        canvas->resize(1000, 700);
        canvas->show();
        settle();
    }
    static void settle()
    {
        // Three rounds of processing also run events that were posted by the events handled in the
        // round before.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    ComponentGeometry geometryOf(const QString &id, DesignOrientation o = DesignOrientation::landscape) const
    {
        return projects.findComponent("p1", id)->geometryFor(o);
    }
    EditableComponentState &stateOf(const QString &id) { return canvas->designPage()->editable(id)->state(); }
    void wheel(QPointF at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event carries only an angle delta and is sent straight to the viewport, so no real
        // pointer is needed.
        QWheelEvent event(at, canvas->view()->viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas->view()->viewport(), &event);
    }

    ComponentRegistry components;
    SettingsService settingsService{m_storage};
    SettingsController settingsController{settingsService};
    GeometryCommands geometry{projects, selection, editor};
    PropertyController properties{projects, selection};
    std::unique_ptr<EditorCanvas> canvas;
};

TEST_F(EditorCanvasTest, FitsTheDesignIntoTheViewportAtMostAtFullSize)
{
    struct Case { QSizeF design; double scale; QString status; };
    // 1920 × 1080 in a 1000 × 700 canvas fits at 904 / 1920, about 0.47, which the status shows as
    // 47%. An 800 × 600 design would fit larger, but it is capped at full size, 100%.
    for (const Case &c : {Case{{1920, 1080}, 904.0 / 1920, QStringLiteral("1920 × 1080  ·  47%")},
                          Case{{800, 600}, 1.0, QStringLiteral("800 × 600  ·  100%")}}) {
        canvas.reset();
        openWith({}, c.design);
        EXPECT_NEAR(canvas->state().scale(), c.scale, 1e-9) << c.design.width();
        EXPECT_NEAR(geometry.canvasZoom(), c.scale, 1e-9);
        EXPECT_EQ(canvas->status()->text(), c.status);
        // Centred.
        const QPointF centre = canvas->state().viewTransform().map(QPointF(c.design.width() / 2, c.design.height() / 2));
        const QSize viewport = canvas->view()->viewport()->size();
        EXPECT_NEAR(centre.x(), viewport.width() / 2.0, 1e-6);
        EXPECT_NEAR(centre.y(), viewport.height() / 2.0, 1e-6);
    }
    // The orientation switch fits the other design size.
    geometry.setOrientation(DesignOrientation::portrait);
    settle();
    EXPECT_NEAR(canvas->state().scale(), 604.0 / 1920, 1e-9);
}

TEST_F(EditorCanvasTest, ZoomButtonsStayInsideTheRange)
{
    openWith({});
    EditorCanvasState &state = canvas->state();
    // From 3.5, zooming in stops at 4.0, and a second step leaves the transform untouched. At 0.1,
    // zooming out stays at 0.1, so the range runs from 0.1 to 4.0.
    state.setViewTransform(QTransform::fromScale(3.5, 3.5));
    canvas->zoomIn();
    EXPECT_DOUBLE_EQ(state.scale(), 4.0);
    EXPECT_DOUBLE_EQ(geometry.canvasZoom(), 4.0);
    const QTransform atMost = state.viewTransform();
    canvas->zoomIn();
    EXPECT_EQ(state.viewTransform(), atMost);
    state.setViewTransform(QTransform::fromScale(0.1, 0.1));
    canvas->zoomOut();
    EXPECT_DOUBLE_EQ(state.scale(), 0.1);
}

TEST_F(EditorCanvasTest, WheelPansOrZoomsAboutThePointerAndNothingWhileLocked)
{
    openWith({});
    EditorCanvasState &state = canvas->state();
    const QTransform fitted = state.viewTransform();
    // A plain wheel over the margin pans without zooming.
    wheel(QPointF(10, 10), QPoint(0, -120));
    EXPECT_DOUBLE_EQ(state.scale(), fitted.m11());
    EXPECT_NEAR(state.viewTransform().dy(), fitted.dy() - EditorCanvasView::kWheelPanPerNotch, 1e-9);
    // Ctrl+wheel keeps the page point under the pointer.
    const QPointF pointer(300, 200);
    // The page point under the pointer is recorded before zooming, then checked to map back onto
    // the pointer afterwards.
    const QPointF under = state.viewTransform().inverted().map(pointer);
    wheel(pointer, QPoint(0, 120), Qt::ControlModifier);
    EXPECT_GT(state.scale(), fitted.m11());
    EXPECT_NEAR(QLineF(state.viewTransform().map(under), pointer).length(), 0, 1e-6);
    EXPECT_DOUBLE_EQ(geometry.canvasZoom(), state.scale());
    // The view shows exactly that transform.
    EXPECT_NEAR(QLineF(canvas->view()->mapFromScene(under), pointer).length(), 0, 1.0);

    // Locked: wheel and a drag on the margin leave the view; the buttons still work.
    canvas->toggleLock();
    EXPECT_EQ(canvas->lockButton()->toolTip(), QStringLiteral("解锁画布"));
    const QTransform locked = state.viewTransform();
    wheel(pointer, QPoint(0, 120), Qt::ControlModifier);
    wheel(pointer, QPoint(0, -120));
    QTest::mousePress(canvas->view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(canvas->view()->viewport(), QPoint(105, 85));
    QTest::mouseRelease(canvas->view()->viewport(), Qt::LeftButton, {}, QPoint(105, 85));
    EXPECT_EQ(state.viewTransform(), locked);
    // fitToView still works while locked and restores the 904 / 1920 fit.
    canvas->fitToView();
    EXPECT_NEAR(state.scale(), 904.0 / 1920, 1e-9);
}

TEST_F(EditorCanvasTest, GesturePansStopAtTheBoundary)
{
    openWith({});
    EditorCanvasState &state = canvas->state();
    const QSizeF viewport(canvas->view()->viewport()->size());
    // A pan of a million units is held: dx and dy stop at the 1200-unit margin times the scale.
    state.gesturePanBy(QPointF(1e6, 1e6), viewport, QSizeF(1920, 1080));
    const double s = state.scale();
    // The page's left margin of 1200 units reaches the viewport's left edge at most.
    EXPECT_NEAR(state.viewTransform().dx(), 1200 * s, 1e-6);
    EXPECT_NEAR(state.viewTransform().dy(), 1200 * s, 1e-6);
    // A wheel pan is not held.
    EXPECT_TRUE(state.panCanvasBy(QPointF(5000, 0)));
    EXPECT_NEAR(state.viewTransform().dx(), 1200 * s + 5000, 1e-6);
}

TEST_F(EditorCanvasTest, DragsAreClampedToThePageAndSnapWithAGuideUntilTheEnd)
{
    // Moving a by (500, -400) would place it at 2200, 300 units past the page's right edge, so x
    // clamps to 1920 - 200 = 1720 and y clamps to 0.
    openWith({boxAt("a", 1700, 100, 200, 100), boxAt("b", 100, 500, 100, 100), boxAt("lockedMark", 1000, 900, 50, 50, 0, true)});
    EditableComponentState &a = stateOf("a");
    a.onScaleStart(false);
    a.onScaleUpdate(QPointF(500, -400), 1);
    EXPECT_EQ(geometryOf("a").x, 1720);
    EXPECT_EQ(geometryOf("a").y, 0);
    a.onScaleEnd();

    // The centre 5 units from 960 snaps onto it, with one vertical guide there.
    EditableComponentState &b = stateOf("b");
    b.onScaleStart(false);
    // b at x 100 moves by 805 to 905, with its centre at 955. That is 5 units from the page centre
    // 960, so x snaps to 910 and one vertical guide is drawn at 960.
    b.onScaleUpdate(QPointF(805, 0), 1); // centre at 955
    EXPECT_EQ(geometryOf("b").x, 910);
    ASSERT_EQ(geometry.snapGuides().size(), 1u);
    EXPECT_EQ(geometry.snapGuides()[0], (SnapGuide{true, 960}));
    EXPECT_EQ(canvas->designPage()->guideLayer()->guides(), geometry.snapGuides()) << "drawn on the page";
    // Ending the gesture clears the guides, both in the geometry commands and on the page's guide
    // layer.
    b.onScaleEnd();
    EXPECT_TRUE(geometry.snapGuides().empty());
    EXPECT_TRUE(canvas->designPage()->guideLayer()->guides().empty());
    // A locked sibling is no target: its left edge at 1000 does not pull.
    EXPECT_EQ(b.otherGeometries().size(), 1u);
}

TEST_F(EditorCanvasTest, ResizeKeepsInsideTheMinimumAndFollowsTheRotation)
{
    // Component t is rotated by a quarter turn, pi / 2 radians.
    openWith({boxAt("a", 1800, 100, 100, 100), boxAt("t", 400, 400, 200, 100, std::numbers::pi / 2)});
    EditableComponentState &a = stateOf("a");
    a.onResizeStart(false);
    // Growing a by 200 gives a width of 300. Its right edge would pass 1920, so x moves to 1920 -
    // 300 = 1620.
    a.onResizeUpdate(QPointF(200, 0));
    EXPECT_EQ(geometryOf("a").width, 300);
    EXPECT_EQ(geometryOf("a").x, 1620);
    // A pull of -500 in both directions stops at the minimum size of 24 × 24.
    a.onResizeUpdate(QPointF(-500, -500));
    EXPECT_EQ(geometryOf("a").width, 24);
    EXPECT_EQ(geometryOf("a").height, 24);
    a.onResizeEnd();

    // Turned by 90 degrees: along its own width is down the page, so the height grows.
    EditableComponentState &t = stateOf("t");
    t.onResizeStart(false);
    // A horizontal drag of 50 on t, turned by a quarter, runs along its own height, which grows
    // from 100 to 150 while the width stays 200.
    t.onResizeUpdate(QPointF(50, 0));
    EXPECT_NEAR(geometryOf("t").height, 150, 1e-9);
    EXPECT_NEAR(geometryOf("t").width, 200, 1e-9);
    t.onResizeEnd();
}

TEST_F(EditorCanvasTest, AGestureIsOneUndoStepAndOnlyTheGrabbedComponentMoves)
{
    openWith({boxAt("a", 100, 100, 100, 100), boxAt("b", 400, 100, 100, 100), boxAt("c", 700, 100, 100, 100)});
    selection.selectComponent("p1", "a");
    selection.toggleSelectComponent("p1", "b");
    selection.toggleSelectComponent("p1", "c");
    const int before = editor.history().undoCount();
    EditableComponentState &b = stateOf("b");
    // Each update adds (1, 1) relative to the last, and the clock moves 1000 between them. The 50
    // steps take b from 400 to 450 yet form a single undo step, while a and c, though selected,
    // stay put.
    b.onScaleStart(true); // Ctrl keeps the selection
    for (int i = 0; i < 50; ++i) {
        clock.advance(1000);
        b.onScaleUpdate(QPointF(1, 1), 1);
    }
    b.onScaleEnd();
    EXPECT_EQ(editor.history().undoCount(), before + 1);
    EXPECT_EQ(geometryOf("b").x, 450);
    EXPECT_EQ(geometryOf("a").x, 100);
    EXPECT_EQ(geometryOf("c").x, 700);
    EXPECT_EQ(selection.selectedComponentIds().size(), 3);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(geometryOf("b").x, 400);

    // A press and release without moving records nothing.
    const int now = editor.history().undoCount();
    // A press and release with no update in between leaves the undo history unchanged.
    stateOf("a").onScaleStart(false);
    stateOf("a").onScaleEnd();
    EXPECT_EQ(editor.history().undoCount(), now);
}

TEST_F(EditorCanvasTest, EveryEndOfAGestureClosesTheBatch)
{
    openWith({boxAt("a", 100, 100, 100, 100)});
    EditableComponentState &a = stateOf("a");
    a.onScaleStart(false);
    a.onScaleUpdate(QPointF(30, 0), 1);
    // While the gesture runs, the history is inside a batch.
    EXPECT_TRUE(editor.history().inBatch());
    // Its item removed: the component deleted from the program.
    ASSERT_TRUE(projects.deleteComponent("p1", "a"));
    settle();
    EXPECT_FALSE(editor.history().inBatch());
    EXPECT_TRUE(geometry.snapGuides().empty());
}

TEST_F(EditorCanvasTest, LockedComponentsSelectButNeitherMoveNorShowAHandle)
{
    openWith({boxAt("l", 100, 100, 100, 100, 0, true), boxAt("h", 300, 300, 100, 100, 0, false, false)});
    EditableComponent *locked = canvas->designPage()->editable("l");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->handle()->isVisible());
    // A real press and drag through the view.
    const QPoint at = canvas->view()->mapFromScene(QPointF(150, 150));
    QTest::mousePress(canvas->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas->view()->viewport(), at + QPoint(80, 40));
    QTest::mouseRelease(canvas->view()->viewport(), Qt::LeftButton, {}, at + QPoint(80, 40));
    settle();
    EXPECT_EQ(selection.selectedComponentIds(), QStringList{"l"});
    EXPECT_TRUE(canvas->designPage()->editable("l")->isSelectedOnCanvas());
    EXPECT_EQ(geometryOf("l").x, 100);
    // A hidden component is neither drawn nor grabbed.
    EXPECT_EQ(canvas->designPage()->componentItem("h"), nullptr);
    EXPECT_EQ(canvas->designPage()->editable("h"), nullptr);
}

TEST_F(EditorCanvasTest, AMouseDragThroughTheViewMovesTheComponentAndTheBarePageClearsIt)
{
    openWith({boxAt("a", 100, 100, 200, 100)});
    // Ten moves totalling (100, 50) pixels shift the component by 100 / s and 50 / s page units.
    // One pixel of slack is allowed because positions are whole pixels.
    const double s = canvas->state().scale();
    const QPoint at = canvas->view()->mapFromScene(QPointF(150, 150));
    QTest::mousePress(canvas->view()->viewport(), Qt::LeftButton, {}, at);
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(canvas->view()->viewport(), at + QPoint(i * 10, i * 5));
    QTest::mouseRelease(canvas->view()->viewport(), Qt::LeftButton, {}, at + QPoint(100, 50));
    EXPECT_NEAR(geometryOf("a").x, 100 + 100 / s, 1.0 / s);
    EXPECT_NEAR(geometryOf("a").y, 100 + 50 / s, 1.0 / s);
    EXPECT_EQ(selection.selectedComponentIds(), QStringList{"a"});
    EXPECT_FALSE(editor.history().inBatch());

    // A click on bare page area at (1500, 900) clears the component selection and selects the
    // page.
    const QPoint bare = canvas->view()->mapFromScene(QPointF(1500, 900));
    QTest::mouseClick(canvas->view()->viewport(), Qt::LeftButton, {}, bare);
    EXPECT_TRUE(selection.selectedComponentIds().isEmpty());
    EXPECT_TRUE(selection.selectedPageId().has_value());
}

TEST_F(EditorCanvasTest, PortraitMovesWriteThePortraitGeometry)
{
    openWith({boxAt("a", 100, 100, 100, 100)});
    geometry.setOrientation(DesignOrientation::portrait);
    settle();
    EditableComponentState &a = stateOf("a");
    a.onScaleStart(false);
    // In portrait the first move creates the portrait geometry at (150, 170), and the landscape x
    // stays at 100.
    a.onScaleUpdate(QPointF(50, 70), 1);
    a.onScaleEnd();
    const ComponentPtr moved = projects.findComponent("p1", "a");
    EXPECT_EQ(moved->geometry.x, 100);
    ASSERT_TRUE(moved->portraitGeometry.has_value());
    EXPECT_EQ(moved->portraitGeometry->x, 150);
    EXPECT_EQ(moved->portraitGeometry->y, 170);
}

TEST_F(EditorCanvasTest, GridAndRulersFollowTheSettingAndNoPageShowsAnEmptyBox)
{
    openWith({boxAt("a", 100, 100, 100, 100)});
    DesignPage &page = *canvas->designPage();
    EXPECT_TRUE(page.grid()->isVisible());
    // Grid lines run from 0 to 1920 inclusive: 81 positions, which gives a step of 24. Ruler
    // labels for 120 fall every 50, at 0, 50 and 100.
    EXPECT_EQ(GridPainter::linePositions(1920).size(), 81);
    EXPECT_EQ(GridPainter::linePositions(1920).last(), 1920);
    EXPECT_EQ(RulerPainter::labels(120), (QList<int>{0, 50, 100}));
    // The grid setting also governs both rulers, so turning it off hides all three.
    settingsController.setEditorShowGrid(false);
    settle();
    EXPECT_FALSE(page.grid()->isVisible());
    EXPECT_FALSE(page.topRuler()->isVisible());
    EXPECT_FALSE(page.leftRuler()->isVisible());

    // With nothing selected there is no page: the empty box shows and no components are drawn.
    selection.clearAll();
    settle();
    EXPECT_FALSE(page.hasPage());
    EXPECT_TRUE(page.emptyArea()->isVisible());
    EXPECT_EQ(page.componentCount(), 0u);
}

} // namespace
