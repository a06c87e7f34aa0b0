/*
 * Checks that a hotspot map view draws one marker per hotspot over a base picture and, on a tap,
 * either fires the hotspot's action or opens a detail dialog. Each test builds its view with
 * map(), which puts the hotspots into the component JSON, adds a default picture as the source,
 * shows the view at 400×300 and appends every fired action to fired. tap() clicks the shown
 * viewport, so a hotspot at fractions (x, y) sits at (400·x, 300·y).
 */
#include "detail_fixture.h"

#include "widgets/common/modal_overlay.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/views/hotspot/hotspot_map_view.h"
#include "widgets/render_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace orv {
namespace {

class HotspotMapViewTest : public test::DetailHost
{
protected:
    // A source is added only when the caller gave none, so a test can pass a blank source. Passing
    // interactive as false builds the editor form of the view.
    HotspotMapView *map(Json hotspots, Json extra = Json::object(), bool interactive = true)
    {
        extra["hotspots"] = std::move(hotspots);
        if (!extra.contains("source"))
            extra["source"] = picture("map.png", Qt::darkCyan).toStdString();
        return show(std::make_unique<HotspotMapView>(context, hotspotMap(extra), interactive,
                                                     [this](const ButtonActionModel &action) { fired.append(action); }),
                    QSizeF(400, 300));
    }
    void tap(QPointF at) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at.toPoint()); }

    // Actions are kept in firing order, so its size counts the actions fired over every tap in a
    // test.
    QList<ButtonActionModel> fired;
};

TEST_F(HotspotMapViewTest, MarkersCentreTheirCircleOnTheHotspotPoint)
{
    HotspotMapView *view = map(Json::array({{{"id", "a"}, {"x", 0.25}, {"y", 0.5}}}));
    ASSERT_EQ(view->markers().size(), 1);
    HotspotMarker *marker = view->markers().first();
    // The marker is 66×42 around an 18-unit circle, and the icon takes 60% of the circle: 10.8.
    EXPECT_EQ(marker->size(), QSizeF(66, 42));
    EXPECT_DOUBLE_EQ(marker->circleSize(), 18);
    EXPECT_DOUBLE_EQ(marker->iconSize(), 18 * 0.6);
    // The circle's centre lands on the hotspot point: 0.25·400 = 100 and 0.5·300 = 150.
    EXPECT_EQ(marker->mapToParent(marker->circleRect().center()), QPointF(100, 150));

    // The marker of a hotspot at the corner shows only the lower right quarter of its circle.
    HotspotMapView *corner = map(Json::array({{{"x", 0}, {"y", 0}, {"color", 0xFF0000FF}, {"label", " "}}}));
    const QImage image = test::renderScene(scene, QRectF(0, 0, 400, 300));
    Q_UNUSED(corner);
    // Pixel (4, 3) lies within 9 units of the corner, so it falls inside the quarter of the circle
    // that shows.
    EXPECT_EQ(image.pixelColor(4, 3).blue(), 255) << "the circle's quarter inside the view";
    // The touch area reaches half the 66-unit marker width to the left of the point and half the
    // 18-unit circle above it: (-33, -9).
    EXPECT_EQ(HotspotMarker::touchArea(corner->component().hotspots.first(), 18, {400, 300}).topLeft(),
              QPointF(-33, -9));
}

TEST_F(HotspotMapViewTest, LabelsShowOnlyWhenSetAndNotBlank)
{
    HotspotMapView *shown = map(Json::array({{{"label", "展厅"}}, {{"label", "  "}}}));
    EXPECT_FALSE(shown->markers().at(0)->labelRect().isEmpty());
    EXPECT_LE(shown->markers().at(0)->labelRect().width(), 66);
    // A label of spaces only counts as no label, so its rect is empty.
    EXPECT_TRUE(shown->markers().at(1)->labelRect().isEmpty());
    HotspotMapView *hidden = map(Json::array({{{"label", "展厅"}}}), {{"showLabels", false}});
    EXPECT_TRUE(hidden->markers().at(0)->labelRect().isEmpty());
}

TEST_F(HotspotMapViewTest, AnActionWinsOverTheDetailAndTheDetailOpensADialog)
{
    // The first hotspot has both a detail and an action, the second a label and a detail, and the
    // third only a blank detail.
    HotspotMapView *view = map(Json::array({
        {{"x", 0.25}, {"y", 0.5}, {"detail", "说明"}, {"action", {{"type", "navigatePage"}, {"target", "p2"}}}},
        {{"x", 0.75}, {"y", 0.5}, {"label", "服务台"}, {"detail", "二楼东侧"}},
        {{"x", 0.5}, {"y", 0.2}, {"detail", "   "}},
    }));
    // A tap on the first hotspot fires its action once and opens no dialog, even though it also
    // has a detail.
    tap({100, 150});
    ASSERT_EQ(fired.size(), 1);
    EXPECT_EQ(fired.first().target, "p2");
    EXPECT_EQ(view->detailDialog(), nullptr);

    // Five units below the second circle's centre, still inside its marker. The dialog's title
    // comes from the label and its text from the detail.
    tap({300, 155});
    ModalOverlay *dialog = view->detailDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>("hotspotDetailTitle")->text(), "服务台");
    EXPECT_EQ(dialog->findChild<QLabel *>("hotspotDetailText")->text(), "二楼东侧");
    auto *close = dialog->findChild<QPushButton *>("hotspotDetailClose");
    EXPECT_EQ(close->text(), "关闭");
    close->click();
    // The closed dialog is removed through deferred deletion, so those events are flushed before
    // detailDialog() is checked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->detailDialog(), nullptr);

    // Near the third hotspot at (200, 60), whose detail is blank.
    tap({200, 65});
    EXPECT_EQ(view->detailDialog(), nullptr) << "a blank detail opens nothing";
    EXPECT_EQ(fired.size(), 1);
}

TEST_F(HotspotMapViewTest, TheEditorIgnoresTapsAndAnEmptySourceShowsThePlaceholder)
{
    // The editor form (interactive false) neither fires the action nor opens an overlay anywhere
    // under the window.
    map(Json::array({{{"detail", "说明"}, {"action", {{"type", "backHome"}}}}}), {}, false);
    tap({200, 155});
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(window.findChild<ModalOverlay *>(), nullptr);

    // A source of spaces counts as empty: the base becomes a placeholder with the prompt, and no
    // markers are built.
    HotspotMapView *empty = map(Json::array({{{"detail", "说明"}}}), {{"source", "  "}});
    auto *placeholder = qobject_cast<ComponentPlaceholder *>(empty->base());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->message(), "请选择底图图片");
    EXPECT_TRUE(empty->markers().isEmpty());
}

} // namespace
} // namespace orv
