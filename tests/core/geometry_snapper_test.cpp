/*
 * Tests GeometrySnapper on a 1920 by 1080 page. A move snaps the candidate's left edge, centre or
 * right edge (and the same on y) to the page's edges and centre or a sibling's edges, within 8
 * units but not 9. On a tie the later pair wins, and the guides it returns list the vertical one
 * first. A resize moves only the right and bottom edges, only onto edges, never onto centres.
 */
#include "core/utils/geometry_snapper.h"
#include "support/program_builders.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

const QSizeF kPage(1920, 1080);

// Defaults to an unrotated 100 by 100 box.
ComponentGeometry box(double x, double y, double width = 100, double height = 100, double rotation = 0)
{
    return orv::test::geometryAt(x, y, width, height, rotation);
}

TEST(GeometrySnapper, MoveSnapsToTheClosestLineTheLaterPairWinningTies)
{
    // Worked tie: x 909 puts the centre at 959, 1 from the page centre 960, and the right edge at
    // 1009, 1 from the sibling's left edge 1010; the right edge is tried later, so x becomes 910
    // and the guide is at 1010.
    const struct
    {
        const char *what;
        ComponentGeometry candidate;
        std::vector<ComponentGeometry> others;
        double x;
        double y;
        std::vector<SnapGuide> guides;
    } cases[] = {
        {"left edge 5 from the page centre", box(955, 300), {}, 960, 300, {{true, 960}}},
        {"centre exactly 8 from the page centre", box(902, 300), {}, 910, 300, {{true, 960}}},
        {"right edge ties the centre and wins as the later value", box(909, 300),
         {box(1010, 700)}, 910, 300, {{true, 1010}}},
        {"9 from every target", box(969, 300), {}, 969, 300, {}},
        {"both axes, the vertical guide first", box(955, 535), {}, 960, 540,
         {{true, 960}, {false, 540}}},
        {"a sibling's bottom edge on y", box(300, 803), {box(1500, 700)}, 300, 800, {{false, 800}}},
    };
    for (const auto &c : cases) {
        const GeometrySnapResult result = GeometrySnapper::snap(kPage, c.candidate, c.others);
        EXPECT_DOUBLE_EQ(result.geometry.x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(result.geometry.y, c.y) << c.what;
        // A move never changes the size.
        EXPECT_EQ(result.geometry.width, c.candidate.width) << c.what;
        EXPECT_EQ(result.geometry.height, c.candidate.height) << c.what;
        EXPECT_EQ(result.guides, c.guides) << c.what;
    }
}

TEST(GeometrySnapper, ResizeMovesOnlyTheRightAndBottomEdgesOntoEdges)
{
    // Right edge 400 is 6 short of the sibling's left edge: the width grows by 6.
    GeometrySnapResult result = GeometrySnapper::snapResize(kPage, box(100, 100, 300, 100, 0.5),
                                                            {box(406, 700, 200)});
    // Rotation 0.5 is carried through unchanged while the width goes from 300 to 306.
    EXPECT_EQ(result.geometry, box(100, 100, 306, 100, 0.5));
    EXPECT_EQ(result.guides, (std::vector<SnapGuide>{{true, 406}}));

    // 6 from the sibling's centre (306 + 100) does not count.
    result = GeometrySnapper::snapResize(kPage, box(100, 100, 300, 100), {box(306, 700, 200)});
    // The sibling spans 306 to 506, so its centre is at 406.
    EXPECT_EQ(result.geometry, box(100, 100, 300, 100));
    EXPECT_TRUE(result.guides.empty());

    // The page's far edges on both axes; the page centre is no target either.
    result = GeometrySnapper::snapResize(kPage, box(1000, 500, 915, 577), {});
    // Right edge 1000 + 915 = 1915 is 5 from 1920, so the width becomes 920; bottom 500 + 577 =
    // 1077 is 3 from 1080, so the height becomes 580.
    EXPECT_EQ(result.geometry, box(1000, 500, 920, 580));
    EXPECT_EQ(result.guides, (std::vector<SnapGuide>{{true, 1920}, {false, 1080}}));
    // Right edge 957 is 3 from the page centre 960 and bottom 600 is far from 540, so nothing
    // snaps.
    result = GeometrySnapper::snapResize(kPage, box(500, 500, 457, 100), {});
    EXPECT_TRUE(result.guides.empty());
}

TEST(GeometrySnapper, MoveKeepsSizeAndRotation)
{
    const GeometrySnapResult result = GeometrySnapper::snap(kPage, box(3, 4, 50, 60, 1.25), {});
    // Left 3 and top 4 both lie within reach of the page's 0 edges; width, height and rotation
    // 1.25 stay.
    EXPECT_EQ(result.geometry, box(0, 0, 50, 60, 1.25));
}

} // namespace
