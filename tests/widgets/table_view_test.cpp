/*
 * Tests the auto-scrolling table at two levels. TableViewState's offset stepping is checked on a
 * fake clock, along with its equal-width row layout. TableView is checked inside a shown scene:
 * the renderer's placeholder, scrolling while visible, dragging at speed zero, the wheel in the
 * editor, short and empty rows, and drawn colours. Tables are built from JSON through
 * ComponentFactory with id, page and type filled in, so each test gives only the fields it cares
 * about.
 */
#include "render_support.h"

#include "support/fake_clock.h"
#include "models/component_factory.h"
#include "models/components/table_list_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/component_system/component_renderer.h"
#include "widgets/component_system/views/data/table_view.h"
#include "widgets/component_system/views/data/table_view_state.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Fills in the fields every table needs and leaves the test's own fields as given.
ComponentPtr tableComponent(Json own)
{
    own["id"] = "t";
    own["pageId"] = "p";
    own["type"] = "tableList";
    return ComponentFactory::fromJson(own);
}

std::shared_ptr<const TableListComponent> table(Json own)
{
    // Relies on the factory building a TableListComponent for type tableList.
    return std::static_pointer_cast<const TableListComponent>(tableComponent(std::move(own)));
}

// Row i holds "行i" and i×10 as text, so row 3 is "行3", "30".
Json manyRows(int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({"行" + std::to_string(i), std::to_string(i * 10)});
    return rows;
}

class TableViewTest : public ::testing::Test
{
protected:
    // Adds two default columns when the test gives none. The scene takes ownership of the view,
    // which defaults to a 300×200 box.
    TableView *place(Json own, bool interactive = true, QSizeF box = QSizeF(300, 200))
    {
        if (!own.contains("columns"))
            own["columns"] = {"名称", "数量"};
        auto *v = new TableView(table(own), clock, interactive);
        v->setSize(box);
        page.scene.addItem(v);
        return v;
    }

    FakeClock clock;
    test::ShownScene page{QSizeF(400, 300)};
};

} // namespace

// At 40 px/s each tick moves 2 px, so kTickMs is 50 ms. After 50 ticks the offset is 100, and the
// next step would pass the maximum of 101, so it wraps to 0 instead of stopping at 101, then goes
// on to 2.
TEST(TableViewState, FortyPixelsPerSecondStepsTwoAndWrapsBeforeTheEnd)
{
    FakeClock clock;
    TableViewState state(clock, {});
    state.setMaxOffset(101);
    state.startAutoScroll(40);
    std::vector<double> offsets{state.offset()};
    for (int i = 0; i < 52; ++i) {
        clock.advance(TableViewState::kTickMs);
        offsets.push_back(state.offset());
    }
    for (int i = 0; i <= 50; ++i)
        EXPECT_DOUBLE_EQ(offsets[std::size_t(i)], 2.0 * i) << i;
    EXPECT_EQ(offsets[51], 0);
    EXPECT_EQ(offsets[52], 2);

    // Not laid out yet, or rows that fit: the timer runs and nothing moves.
    for (double extent : {-1.0, 0.0}) {
        state.setMaxOffset(extent);
        state.scrollTo(0);
        clock.advance(500);
        EXPECT_TRUE(state.timerActive());
        EXPECT_EQ(state.offset(), 0);
    }
    // A speed of 0 stops the timer.
    state.startAutoScroll(0);
    EXPECT_FALSE(state.timerActive());
}

// Cells split the row width equally: four cells over 400 px are 100 each and two are 200. A long
// text loses its newline and is cut with an ellipsis to fit 16 px less than the cell. No texts
// give no cells.
TEST(TableViewState, RowsShareTheWidthEquallyAndCutLongTextsOnOneLine)
{
    const QFont font = QFont();
    const auto header = TableViewState::buildRow({"a", "b", "c", "d"}, font, QRectF(0, 0, 400, 30));
    const auto row = TableViewState::buildRow({"x", "y"}, font, QRectF(0, 30, 400, 30));
    ASSERT_EQ(header.size(), 4);
    ASSERT_EQ(row.size(), 2);
    EXPECT_DOUBLE_EQ(row[0].rect.width(), 2 * header[0].rect.width());
    EXPECT_DOUBLE_EQ(row[1].rect.left(), 200);

    const QString longText = QString("很长的单元格内容").repeated(20) + "\n第二行";
    const auto cut = TableViewState::buildRow({longText}, font, QRectF(0, 0, 200, 30));
    EXPECT_TRUE(cut[0].text.endsWith(QChar(0x2026))) << cut[0].text.toStdString();
    EXPECT_FALSE(cut[0].text.contains('\n'));
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(cut[0].text), 200 - 16);
    EXPECT_TRUE(TableViewState::buildRow({}, font, QRectF(0, 0, 200, 30)).isEmpty());
}

TEST(TableView, EmptyColumnsOrRowsShowThePlaceholder)
{
    ComponentRegistry registry;
    registry.registerBuiltInComponents();
    ComponentRenderer renderer(registry, ComponentBuildContext{});
    // No columns, or an empty rows array, yield the table placeholder. Columns without a rows key
    // still yield a TableView.
    for (const Json &own : {Json::object(), Json{{"columns", {"a"}}, {"rows", Json::array()}}}) {
        ComponentViewPtr view = renderer.build(tableComponent(own), ComponentRenderContext::editor());
        auto *placeholder = qobject_cast<ComponentPlaceholder *>(view.get());
        ASSERT_NE(placeholder, nullptr) << own.dump();
        EXPECT_EQ(placeholder->icon(), AppIconGlyph::tableChart);
        EXPECT_EQ(placeholder->message(), "请配置表格数据");
    }
    ComponentViewPtr view = renderer.build(tableComponent({{"columns", {"a"}}}), ComponentRenderContext::editor());
    EXPECT_NE(qobject_cast<TableView *>(view.get()), nullptr);
}

TEST_F(TableViewTest, ScrollsWhileShownAndStartsAgainAtTheTop)
{
    TableView *v = place({{"rows", manyRows(30)}, {"scrollSpeed", 40}});
    // The maximum offset is all 30 rows' height minus the visible rows area. At 40 px/s, 500 ms
    // moves 20 px.
    const double extent = v->rowHeight() * 30 - v->rowsRect().height();
    EXPECT_DOUBLE_EQ(v->state().maxOffset(), extent);
    ASSERT_TRUE(v->isRunning());
    clock.advance(500);
    EXPECT_DOUBLE_EQ(v->state().offset(), 20);

    // Hidden: the timer stops; shown again it goes on from there.
    v->hide();
    EXPECT_FALSE(v->state().timerActive());
    clock.advance(500);
    EXPECT_DOUBLE_EQ(v->state().offset(), 20);
    v->show();
    clock.advance(50);
    EXPECT_DOUBLE_EQ(v->state().offset(), 22);

    // extent×25 ms at 40 px/s moves extent pixels more, past the end, so the offset must have
    // wrapped back near the top.
    clock.advance(qint64((extent / 2) * 50));
    EXPECT_LT(v->state().offset(), extent);
    EXPECT_LT(v->state().offset(), 40);
}

TEST_F(TableViewTest, RowsThatFitNeverMove)
{
    // Two rows fit in the box: the timer runs but the offset stays 0.
    TableView *v = place({{"rows", manyRows(2)}, {"scrollSpeed", 200}});
    clock.advance(2000);
    EXPECT_TRUE(v->state().timerActive());
    EXPECT_EQ(v->state().offset(), 0);
}

TEST_F(TableViewTest, SpeedZeroStopsWhereItIsAndHandsScrollingBack)
{
    TableView *v = place({{"rows", manyRows(30)}, {"scrollSpeed", 40}}, true);
    // While auto-scrolling, the view takes no mouse buttons.
    EXPECT_EQ(v->acceptedMouseButtons(), Qt::NoButton);
    clock.advance(250);
    EXPECT_DOUBLE_EQ(v->state().offset(), 10);

    // Speed 0 keeps the offset of 10, stops the timer and accepts the left button for dragging.
    EXPECT_TRUE(v->updateComponent(tableComponent({{"columns", {"名称", "数量"}}, {"rows", manyRows(30)}, {"scrollSpeed", 0}}),
                                   ComponentRenderContext::presentation({}, true)));
    clock.advance(1000);
    EXPECT_DOUBLE_EQ(v->state().offset(), 10);
    EXPECT_FALSE(v->state().timerActive());
    EXPECT_EQ(v->acceptedMouseButtons(), Qt::LeftButton);

    // A drag up moves the rows up by as much.
    const QPoint from = page.view.mapFromScene(QPointF(150, 150));
    QTest::mousePress(page.view.viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(0, 40)), page.view.viewport()->mapToGlobal(QPointF(from - QPoint(0, 40))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(page.view.viewport(), &move);
    QTest::mouseRelease(page.view.viewport(), Qt::LeftButton, {}, from - QPoint(0, 40));
    // Dragging 40 px up from offset 10 gives about 50.
    EXPECT_NEAR(v->state().offset(), 50, 1);

    // Back to a speed: no hand scrolling.
    v->updateComponent(tableComponent({{"columns", {"名称", "数量"}}, {"rows", manyRows(30)}, {"scrollSpeed", 20}}),
                       ComponentRenderContext::presentation({}, true));
    EXPECT_EQ(v->acceptedMouseButtons(), Qt::NoButton);
    clock.advance(50);
    EXPECT_NEAR(v->state().offset(), 51, 1);
}

TEST_F(TableViewTest, InTheEditorOnlyTheWheelScrolls)
{
    // In the editor no mouse buttons are taken. One wheel notch down, −120, scrolls three row
    // heights.
    TableView *v = place({{"rows", manyRows(30)}}, false);
    EXPECT_EQ(v->acceptedMouseButtons(), Qt::NoButton);
    const QPoint at = page.view.mapFromScene(QPointF(150, 150));
    QWheelEvent wheel(at, page.view.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(page.view.viewport(), &wheel);
    EXPECT_DOUBLE_EQ(v->state().offset(), 3 * v->rowHeight());
}

TEST_F(TableViewTest, ARowWithoutCellsIsAnEmptyLineAndShortRowsHaveWiderCells)
{
    // The reader drops rows without cells; a value built in memory may hold one.
    auto model = std::make_shared<TableListComponent>(*table({{"columns", {"a", "b", "c", "d"}}}));
    model->rows = {{"1", "2"}, {}, {"x", "y", "z", "w"}};
    auto *v = new TableView(model, clock, true);
    v->setSize(QSizeF(400, 300));
    page.scene.addItem(v);
    const double top = v->rowsRect().top();
    // Row 0 has two cells over 400 px, 200 each. The empty row has no cells but keeps its line, so
    // row 2 starts two row heights below the top with four 100 px cells.
    EXPECT_EQ(v->rowCellRects(0).size(), 2);
    EXPECT_DOUBLE_EQ(v->rowCellRects(0)[0].width(), 200);
    EXPECT_TRUE(v->rowCellRects(1).isEmpty());
    EXPECT_DOUBLE_EQ(v->rowCellRects(2)[0].top(), top + 2 * v->rowHeight());
    EXPECT_DOUBLE_EQ(v->rowCellRects(2)[0].width(), 100);
    EXPECT_EQ(v->rowTexts(2), QStringList({"x", "y", "z", "w"}));
}

TEST_F(TableViewTest, DrawsTheHeaderBandAndTheRowsInTheirColours)
{
    // ARGB colours: red header, blue background, white text.
    place({{"rows", manyRows(3)}, {"headerColor", 0xFFFF0000}, {"backgroundColor", 0xFF0000FF}, {"textColor", 0xFFFFFFFF}});
    const QImage shot = test::renderScene(page.scene, QRectF(0, 0, 300, 200));
    // (295, 3) lies in the header band and (295, 195) near the bottom of the rows area of the
    // 300×200 box.
    EXPECT_EQ(shot.pixel(295, 3), 0xFFFF0000);
    EXPECT_EQ(shot.pixel(295, 195), 0xFF0000FF);
    // Text in the first row.
    EXPECT_GT(test::inkShare(shot, QRect(0, 40, 150, 30), QColor(0, 0, 255)), 0.01);
}
