/*
 * Exercises the geometry commands on the shared command fixture: aligning a selection, nudging it,
 * switching between landscape and portrait design orientation, and the canvas zoom and snap
 * guides. Each test opens pages through the fixture, selects components and calls one
 * GeometryCommands method. It then reads the stored geometry back through the fixture's find.
 * Signal spies, together with the editor's revision and undo count, check how many changes each
 * action publishes and how many undo steps it leaves. The expected numbers fit a 1920 by 1080
 * landscape page and a 1080-wide portrait page.
 */
#include "command_fixture.h"

#include <QSignalSpy>

#include <cmath>

using namespace orv;
using orv::test::pageWith;
using orv::test::placed;

namespace {

class GeometryCommandsTest : public test::CommandFixture
{
protected:
    // Reads the component's current geometry on the "home" page, so checks see the result of the
    // command rather than the placed values.
    ComponentGeometry at(const QString &id) const { return find("home", id)->geometry; }
};

TEST_F(GeometryCommandsTest, AlignsToThePageOrToTheGroupBoxAndStaysInside)
{
    // One alignment case: the components placed on the page, the action, and the expected top-left
    // corner of each component in placement order.
    struct Case
    {
        const char *name;
        std::vector<ComponentPtr> components;
        ComponentAlignAction action;
        std::vector<std::pair<double, double>> positions; // x, y of each, in order
    };
    // With one component the page is the reference: right gives x = 1920 - 300 = 1620, and
    // centring a 300 by 100 box gives x = (1920 - 300) / 2 = 810 and y = (1080 - 100) / 2 = 490.
    // With several components the selection's bounding box is the reference: left of x values 400,
    // 100 and 250 is 100. In the 100..700 by 100..500 box, whose centre is (400, 300), a 200 by
    // 100 box centres at (300, 250), and bottom puts it at y = 500 - 100 = 400.
    const Case cases[] = {
        {"one, right of the page", {placed("a", "home", 100, 50, 300)}, ComponentAlignAction::right,
         {{1620, 50}}},
        {"one, centred on the page", {placed("a", "home", 100, 50, 300, 100)},
         ComponentAlignAction::centerBoth, {{810, 490}}},
        {"three, left", {placed("a", "home", 400, 10), placed("b", "home", 100, 20), placed("c", "home", 250, 30)},
         ComponentAlignAction::left, {{100, 10}, {100, 20}, {100, 30}}},
        // Group box 100..700 x 100..500.
        {"two, centred on the group",
         {placed("a", "home", 100, 100, 200, 100), placed("b", "home", 500, 300, 200, 200)},
         ComponentAlignAction::centerBoth, {{300, 250}, {300, 200}}},
        {"two, bottom", {placed("a", "home", 100, 100, 200, 100), placed("b", "home", 500, 300, 200, 200)},
         ComponentAlignAction::bottom, {{100, 400}, {500, 300}}},
        // The group's left edge lies outside the page: each result is kept inside.
        {"two, left of a box past the edge", {placed("a", "home", -50, 0), placed("b", "home", 500, 0)},
         ComponentAlignAction::left, {{0, 0}, {0, 0}}},
    };
    // Each case reopens the pages, so earlier alignments don't carry over into the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openPages({pageWith("home", c.components)});
        QStringList ids;
        for (const ComponentPtr &component : c.components)
            ids << component->id;
        select("home", ids);
        // ASSERT stops at the first case whose command reports failure, since its position checks
        // would mean nothing.
        ASSERT_TRUE(geometry.alignSelectedComponents(c.action));
        for (std::size_t i = 0; i < c.components.size(); ++i) {
            const ComponentGeometry g = at(c.components[i]->id);
            EXPECT_EQ(g.x, c.positions[i].first) << i;
            EXPECT_EQ(g.y, c.positions[i].second) << i;
            // Alignment only moves components: the width stays as placed, even where keeping the
            // box inside the page changed its x.
            EXPECT_EQ(g.width, c.components[i]->geometry.width) << i;
        }
    }
}

TEST_F(GeometryCommandsTest, NudgingMayLeaveThePageAndPublishesOncePerPress)
{
    // Component a carries a locked flag and starts at x 50. Ten nudges of -10 take it to -50, past
    // the page edge. So, unlike alignment, nudging is not kept inside the page, and a still moves
    // with the rest of the selection.
    openPages({pageWith("home", {placed("a", "home", 50, 40, 200, 100, 0, {{"locked", true}}),
                                 placed("b", "home", 500, 40)})});
    select("home", {"a", "b"});
    QSignalSpy published(&projects, &ProjectController::projectChanged);
    const qint64 before = editor.revision();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(geometry.nudgeSelectedComponents(-10, 0));
    // Each call publishes one projectChanged and adds one revision, so ten presses give ten of
    // each rather than one batched change.
    EXPECT_EQ(published.count(), 10);
    EXPECT_EQ(editor.revision(), before + 10);
    EXPECT_EQ(at("a").x, -50);
    EXPECT_EQ(at("b").x, 400);
    EXPECT_EQ(at("a").width, 200);
}

TEST_F(GeometryCommandsTest, PortraitSwitchGivesOnlyMisfitsAPortraitGeometryInOneUndoStep)
{
    auto ownPortrait = Json{{"portraitGeometry", {{"x", 0}, {"y", 1800}, {"width", 100}, {"height", 100}}}};
    // "wide" spans x 1700..1900, beyond a 1080-wide portrait page; "fits" lies inside it; "own"
    // already carries a portrait geometry; page p2 holds a 1920 by 1080 component.
    openPages({pageWith("home", {placed("wide", "home", 1700, 100, 200, 100),
                                 placed("fits", "home", 100, 100, 200, 100),
                                 placed("own", "home", 1800, 900, 100, 100, 0, ownPortrait)}),
               pageWith("p2", {placed("big", "p2", 0, 0, 1920, 1080)})});
    // Moves the clock well past the 800 ms window mentioned below, so the switch is not merged
    // with the step that opened the pages.
    clock.advance(5000);
    QSignalSpy published(&projects, &ProjectController::projectChanged);
    QSignalSpy switched(&geometry, &GeometryCommands::orientationChanged);
    const int steps = editor.history().undoCount();
    const qint64 before = editor.revision();

    // The switch emits one orientationChanged, publishes one change and adds one undo step,
    // however many components it corrects.
    geometry.setOrientation(DesignOrientation::portrait);
    EXPECT_EQ(geometry.orientation(), DesignOrientation::portrait);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(editor.revision(), before + 1);
    EXPECT_EQ(editor.history().undoCount(), steps + 1);
    const ComponentPtr wide = find("home", "wide");
    ASSERT_TRUE(wide->portraitGeometry);
    // The misfit is placed at 1080 - 200 = 880, so its right edge meets the portrait width, while
    // its landscape x of 1700 is left alone.
    EXPECT_EQ(wide->portraitGeometry->x, 880);
    EXPECT_EQ(wide->geometry.x, 1700);
    EXPECT_FALSE(find("home", "fits")->portraitGeometry);
    // A portrait geometry the component already had is kept as it was.
    EXPECT_EQ(find("home", "own")->portraitGeometry->y, 1800);
    const ComponentGeometry big = *find("p2", "big")->portraitGeometry;
    // The 1920-wide box is cut to the 1080 portrait width; its height of 1080 already fits.
    EXPECT_EQ(big.width, 1080);
    EXPECT_EQ(big.height, 1080);

    // In portrait a move writes the portrait geometry only.
    select("home", {"fits"});
    // "fits" had no portrait geometry before this nudge. Afterwards it has one at y 100 + 5 = 105,
    // while the landscape y stays at 100.
    ASSERT_TRUE(geometry.nudgeSelectedComponents(0, 5));
    EXPECT_EQ(find("home", "fits")->portraitGeometry->y, 105);
    EXPECT_EQ(find("home", "fits")->geometry.y, 100);

    // Back to landscape: everything fits there, nothing changes.
    const ProjectPtr program = projects.project();
    geometry.setOrientation(DesignOrientation::landscape);
    // Switching back corrects nothing, so the same project object stays current.
    EXPECT_EQ(projects.project(), program);
    // Asking for the orientation already in force emits nothing: two real switches, two signals.
    geometry.setOrientation(DesignOrientation::landscape);
    EXPECT_EQ(switched.count(), 2);

    // One undo takes back the nudge with the corrections (they were within 800 ms), a
    // second is not there: the switch was one step.
    ASSERT_TRUE(editor.undo());
    // One undo removes the nudge and the portrait corrections together, and the undo count is back
    // to its value before the switch.
    EXPECT_FALSE(find("home", "wide")->portraitGeometry);
    EXPECT_EQ(editor.history().undoCount(), steps);
}

TEST_F(GeometryCommandsTest, ZoomIsClampedAndGuidesAreKept)
{
    QSignalSpy zoomed(&geometry, &GeometryCommands::canvasZoomChanged);
    // Zoom is clamped to 0.1..4.0: 10 becomes 4.0 and 0 becomes 0.1, each with a signal.
    geometry.setCanvasZoom(10);
    EXPECT_EQ(geometry.canvasZoom(), 4.0);
    geometry.setCanvasZoom(0);
    EXPECT_EQ(geometry.canvasZoom(), 0.1);
    // A NaN zoom is ignored without a signal. Then 0.05 clamps to 0.1, which is already current,
    // so it is silent too, leaving two signals in all.
    geometry.setCanvasZoom(std::nan(""));
    geometry.setCanvasZoom(0.05);
    EXPECT_EQ(geometry.canvasZoom(), 0.1);
    EXPECT_EQ(zoomed.count(), 2);

    QSignalSpy guided(&geometry, &GeometryCommands::snapGuidesChanged);
    geometry.updateSnapGuides({{true, 960}, {false, 540}});
    EXPECT_EQ(geometry.snapGuides(), (std::vector<SnapGuide>{{true, 960}, {false, 540}}));
    // The first clear empties the list and signals; the second finds it empty and stays silent, so
    // the update and one clear give two signals.
    geometry.clearSnapGuides();
    geometry.clearSnapGuides();
    EXPECT_TRUE(geometry.snapGuides().empty());
    EXPECT_EQ(guided.count(), 2);
}

} // namespace
