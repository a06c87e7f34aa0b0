#include "fake_pdf_backend.h"
#include "media_view_fixture.h"
#include "render_support.h"

#include "models/components/page_flip_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/component_system/renderers/advanced_component_renderers.h"
#include "widgets/component_system/views/book/book_controls.h"
#include "widgets/component_system/views/book/book_flip_scene.h"
#include "widgets/component_system/views/book/book_spread.h"
#include "widgets/component_system/views/book/flip_page_content.h"
#include "widgets/component_system/views/book/flip_shadow_painter.h"
#include "widgets/component_system/views/book/page_flip_view.h"
#include "widgets/component_system/views/book/perspective_turn.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

namespace orv {
namespace {

class PageFlipViewTest : public test::MediaViewTest
{
protected:
    PageFlipViewTest()
    {
        pdf.files = {{"/root/b.pdf", 3}};
        context.pdfBooks = &pdf;
    }

    PageFlipView *place(const Json &own, const ComponentRenderContext &render, QSizeF size = QSizeF(800, 400))
    {
        Json json = {{"id", "f1"}, {"pageId", "p1"}, {"type", "pageFlip"}};
        json.update(own);
        ComponentViewPtr built = AdvancedComponentRenderers::pageFlip(context, PageFlipComponent::fromJson(json), render);
        auto *view = qobject_cast<PageFlipView *>(built.get());
        EXPECT_NE(view, nullptr);
        built.release();
        view->setSize(size);
        page.scene.addItem(view);
        return view;
    }

    void mouse(QEvent::Type type, PageFlipView &view, QPointF at)
    {
        test::sendSceneMouse(page.scene, type, view.mapToScene(at));
    }

    test::FakePdfBackend pdf;
    test::ShownScene page{QSizeF(800, 400)};
};

TEST_F(PageFlipViewTest, EmptyBookIsAPlaceholderAndOneSpreadHasNoControls)
{
    ComponentViewPtr empty = AdvancedComponentRenderers::pageFlip(
        context, PageFlipComponent::fromJson({{"id", "f"}, {"pageId", "p"}, {"type", "pageFlip"}}), presentation());
    auto *placeholder = qobject_cast<ComponentPlaceholder *>(empty.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->message(), "请添加翻书页面");

    PageFlipView *one = place({{"pages", {"a.png", "b.png"}}, {"doublePage", true}}, presentation());
    ASSERT_NE(one->spread(), nullptr); // images only: no waiting screen
    EXPECT_FALSE(one->indicator()->isVisible());
    EXPECT_FALSE(one->nextButton()->isVisible());
}

TEST_F(PageFlipViewTest, ButtonsTurnInTheEditorAndTheLabelFollows)
{
    PageFlipView *book = place({{"pages", {"a.png", "b.pdf", "c.png"}}, {"doublePage", true}}, ComponentRenderContext::editor());
    EXPECT_EQ(book->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_EQ(book->indicator()->label(), "1-2/5");
    EXPECT_EQ(book->previousButton()->label(), "上一页");
    EXPECT_EQ(book->nextButton()->toolTip(), "下一页");
    book->nextButton()->click();
    EXPECT_FALSE(book->nextButton()->isEnabled()); // disabled during the turn
    ASSERT_NE(book->flipScene(), nullptr);
    clock.advance(PageFlipViewState::kTurnMs);
    EXPECT_EQ(book->flipScene(), nullptr);
    EXPECT_EQ(book->indicator()->label(), "3-4/5");
    EXPECT_EQ(book->spread()->spreadIndex(), 1);
}

TEST_F(PageFlipViewTest, ADragLeftOverHalfTheBookTurnsForward)
{
    PageFlipView *book = place({{"pages", {"1.png", "2.png", "3.png", "4.png"}}, {"doublePage", true}}, presentation());
    mouse(QEvent::GraphicsSceneMousePress, *book, {700, 200});
    for (int step = 1; step <= 20; ++step)
        mouse(QEvent::GraphicsSceneMouseMove, *book, {700 - step * 25.0, 200});
    ASSERT_NE(book->flipScene(), nullptr);
    EXPECT_TRUE(book->state().dragging());
    mouse(QEvent::GraphicsSceneMouseRelease, *book, {200, 200});
    clock.advance(PageFlipViewState::kTurnMs);
    EXPECT_EQ(book->indicator()->label(), "3-4/4");
    // A tap on the left half turns back.
    mouse(QEvent::GraphicsSceneMousePress, *book, {100, 200});
    mouse(QEvent::GraphicsSceneMouseRelease, *book, {100, 200});
    clock.advance(PageFlipViewState::kTurnMs);
    EXPECT_EQ(book->indicator()->label(), "1-2/4");
}

// A drag whose mouse grab is taken away (the item hidden, a popup or another item grabbing)
// never sees its release: the page runs back as on a cancel, and the book takes touches again.
TEST_F(PageFlipViewTest, ADragThatLosesTheGrabRunsBack)
{
    PageFlipView *book = place({{"pages", {"1.png", "2.png", "3.png", "4.png"}}, {"doublePage", true}}, presentation());
    mouse(QEvent::GraphicsSceneMousePress, *book, {700, 200});
    for (int step = 1; step <= 12; ++step)
        mouse(QEvent::GraphicsSceneMouseMove, *book, {700 - step * 25.0, 200});
    ASSERT_EQ(page.scene.mouseGrabberItem(), book);
    ASSERT_GT(book->state().value(), 0.5); // a release here would complete the turn
    book->ungrabMouse();
    EXPECT_TRUE(book->state().animating());
    clock.advance(PageFlipViewState::kTurnMs);
    EXPECT_FALSE(book->state().dragging());
    EXPECT_EQ(book->state().value(), 0);
    EXPECT_EQ(book->flipScene(), nullptr);
    EXPECT_EQ(book->indicator()->label(), "1-2/4");

    // The same with the book hidden mid-drag; and a later tap turns as usual.
    mouse(QEvent::GraphicsSceneMousePress, *book, {700, 200});
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::GraphicsSceneMouseMove, *book, {700 - step * 25.0, 200});
    ASSERT_TRUE(book->state().dragging());
    book->hide();
    book->show();
    clock.advance(PageFlipViewState::kTurnMs);
    EXPECT_FALSE(book->state().turning());
    EXPECT_EQ(book->indicator()->label(), "1-2/4");
    mouse(QEvent::GraphicsSceneMousePress, *book, {700, 200});
    mouse(QEvent::GraphicsSceneMouseRelease, *book, {700, 200});
    clock.advance(PageFlipViewState::kTurnMs);
    EXPECT_EQ(book->indicator()->label(), "3-4/4");
}

TEST_F(PageFlipViewTest, RestingSpreadShowsEdgeLinesAndBlankPaperForAMissingPage)
{
    EXPECT_EQ(BookSpread::leftEdgeLines(0), 1);
    EXPECT_EQ(BookSpread::leftEdgeLines(6), 7);
    EXPECT_EQ(BookSpread::leftEdgeLines(9), 7);
    EXPECT_EQ(BookSpread::rightEdgeLines(2, 3), 0);
    EXPECT_EQ(BookSpread::rightEdgeLines(0, 8), 7);
    EXPECT_EQ(BookSpread::rightEdgeLines(1, 8), 6);

    FlipItems items = {FlipItem{std::nullopt, "a.png", nullptr, 0}, FlipItem{std::nullopt, "b.png", nullptr, 0},
                       FlipItem{std::nullopt, "c.png", nullptr, 0}};
    BookSpread last(context, items, 1, 2, ComponentFit::contain, true);
    last.setSize(QSizeF(800, 400));
    ASSERT_EQ(last.pages().size(), 2);
    EXPECT_EQ(last.pages()[0]->leftEdgeLines(), 2);
    EXPECT_EQ(last.pages()[1]->rightEdgeLines(), 0);
    EXPECT_FALSE(last.pages()[1]->hasContent());
    const QImage image = test::renderView(last, QSizeF(800, 400));
    EXPECT_EQ(image.pixelColor(600, 200).rgb() & 0xF0F0F0, QColor::fromRgba(PaperPage::kPaper).rgb() & 0xF0F0F0);
}

TEST(FlipShadowPainterTest, NothingAtRestThenGuttersAndACastShadowPastTheSpine)
{
    auto inked = [](const FlipShadowPainter &shadow) {
        QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        shadow.paint(painter, QSizeF(400, 100));
        painter.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    return true;
        return false;
    };
    EXPECT_FALSE(inked(FlipShadowPainter(0, true, 400)));
    EXPECT_TRUE(inked(FlipShadowPainter(0.3, true, 400)));
    EXPECT_TRUE(FlipShadowPainter(0.4, true, 400).castShadowBand(100).isEmpty());
    const QRectF forward = FlipShadowPainter(0.75, true, 400).castShadowBand(100);
    const double edge = 200 + std::cos(0.75 * M_PI) * 200;
    EXPECT_NEAR(forward.left(), edge - 42, 1e-9);
    EXPECT_NEAR(forward.right(), edge + 10, 1e-9);
    const QRectF backward = FlipShadowPainter(0.75, false, 400).castShadowBand(100);
    EXPECT_NEAR(backward.left(), 400 - edge - 10, 1e-9);
    EXPECT_FALSE(FlipShadowPainter(0.5, true, 400).shouldRepaint(FlipShadowPainter(0.5, true, 400)));
    EXPECT_TRUE(FlipShadowPainter(0.5, true, 400).shouldRepaint(FlipShadowPainter(0.5, false, 400)));
}

// Near mid-turn the divisor of points far from the spine would reach 0: they are clipped,
// so a wide book turns without dividing by zero or mirroring.
TEST_F(PageFlipViewTest, AWideBookTurnsWithoutNaN)
{
    FlipItems items;
    for (int i = 0; i < 4; ++i)
        items.append(FlipItem{std::nullopt, QStringLiteral("%1.png").arg(i), nullptr, 0});
    for (bool forward : {true, false}) {
        BookFlipScene scene(context, items, 0, 1, forward, ComponentFit::cover, true);
        scene.setSize(QSizeF(2000, 800));
        for (int step = 0; step <= 100; ++step) {
            scene.setProgress(step / 100.0);
            const QRectF part = scene.sheetVisiblePart();
            const PerspectiveTurn turn(step / 100.0 * M_PI, BookFlipScene::kSheetPerspective,
                                       forward ? QPointF(0, 400) : QPointF(1000, 400));
            for (const QPointF &corner : {part.topLeft(), part.topRight(), part.bottomLeft(), part.bottomRight()}) {
                EXPECT_GE(turn.divisor(corner), PerspectiveTurn::kMinDivisor - 1e-9);
                const QPointF drawn = turn.map(corner);
                EXPECT_TRUE(std::isfinite(drawn.x()) && std::isfinite(drawn.y()));
            }
        }
        scene.setProgress(0.45);
        // A forward sheet's outer edge comes towards the eye: clipped near mid-turn.
        EXPECT_EQ(scene.sheetVisiblePart().width() < 1000, forward);
        EXPECT_EQ(scene.sheetClipsFace(), forward);
        EXPECT_FALSE(scene.showsBack());
        scene.setProgress(0.55);
        EXPECT_TRUE(scene.showsBack());
        // Drawn cut near mid-turn, edge-on and just past it.
        for (double progress : {0.45, 0.5, 0.55}) {
            scene.setProgress(progress);
            const QImage image = test::renderView(scene, QSizeF(2000, 800));
            EXPECT_FALSE(image.isNull());
        }
    }
}

// A single page is seen through both halves of a turn; with no clip on the halves, each
// still draws only its own half of the page.
TEST_F(PageFlipViewTest, SinglePageHalvesOfATurnDrawOnlyTheirOwnHalf)
{
    QTemporaryDir dir;
    const QColor halves[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};
    FlipItems items;
    for (int i = 0; i < 2; ++i) {
        QImage image(400, 200, QImage::Format_RGB32);
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 200, 200), halves[i][0]);
        p.fillRect(QRect(200, 0, 200, 200), halves[i][1]);
        p.end();
        image.save(dir.filePath(QStringLiteral("%1.png").arg(i)));
        items.append(FlipItem{std::nullopt, QStringLiteral("%1.png").arg(i), nullptr, 0});
    }
    context.resolveAssetPath = [&dir](const QString &s) { return dir.filePath(s); };
    BookFlipScene scene(context, items, 0, 1, true, ComponentFit::fill, false);
    scene.setSize(QSizeF(800, 400));
    scene.setProgress(0.45);
    test::waitUntil([&] { return context.images().pendingCount() == 0; });
    const QImage shot = test::renderView(scene, QSizeF(800, 400));
    // Left: the left half of the page turned from; far right: the right half of the next
    // page; the sheet: the right half of the page turned from, shaded.
    EXPECT_EQ(QColor(shot.pixel(100, 200)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(790, 200)), QColor(Qt::yellow));
    const QColor sheet(shot.pixel(450, 200));
    EXPECT_GT(sheet.green(), 100);
    EXPECT_LT(sheet.red(), 60);
    EXPECT_LT(sheet.blue(), 60);
}

// The sheet's shading is laid on column by column with the page rather than drawn through
// the perspective: it must look as the gradient drawn through the turn does.
TEST_F(PageFlipViewTest, TurningSheetShadingMatchesTheGradientThroughTheTurn)
{
    const QSizeF book(1600, 900);
    for (bool forward : {true, false}) {
        BookFlipScene scene(context, FlipItems{}, 0, 1, forward, ComponentFit::contain, true);
        scene.setSize(book);
        scene.setProgress(0.3);
        const QImage shot = test::renderView(scene, book);

        // The same sheet drawn the plain way: paper and the shading through the turn.
        QImage expected(shot.size(), QImage::Format_RGB32);
        expected.fill(Qt::black);
        QPainter p(&expected);
        const QTransform sheet = scene.sheetTransform() * QTransform::fromTranslate(forward ? 800 : 0, 0);
        p.setTransform(sheet);
        const QRectF face(0, 0, 800, 900);
        p.setClipRect(scene.sheetVisiblePart());
        p.fillRect(face, QColor::fromRgba(PaperPage::kPaper));
        const double s = std::sin(0.3 * M_PI);
        QLinearGradient gradient(forward ? face.topLeft() : face.topRight(), forward ? face.topRight() : face.topLeft());
        gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, float(0.16 + 0.24 * s)));
        gradient.setColorAt(0.52, QColor::fromRgbF(1, 1, 1, float(0.055 * s)));
        gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, float(0.07 + 0.12 * s)));
        p.fillRect(face, gradient);
        p.end();

        const QPolygonF drawn = sheet.map(QPolygonF(scene.sheetVisiblePart()));
        int compared = 0;
        for (int x = 0; x < shot.width(); x += 37) {
            const QPoint at(x, 450);
            if (!drawn.containsPoint(QPointF(x - 3, 450), Qt::OddEvenFill)
                || !drawn.containsPoint(QPointF(x + 3, 450), Qt::OddEvenFill))
                continue;
            const QColor ours(shot.pixel(at));
            const QColor theirs(expected.pixel(at));
            EXPECT_NEAR(ours.red(), theirs.red(), 4) << "x " << x << (forward ? " forward" : " back");
            EXPECT_NEAR(ours.blue(), theirs.blue(), 4) << "x " << x;
            ++compared;
        }
        EXPECT_GT(compared, 5);
    }
}

// Pages of distinct pictures in a temporary folder, for the turns below.
FlipItems picturePages(QTemporaryDir &dir, ComponentBuildContext &context, int count)
{
    FlipItems items;
    for (int i = 0; i < count; ++i) {
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient gradient(0, 0, 400, 300);
        gradient.setColorAt(0, QColor::fromHsv(i * 90, 200, 230));
        gradient.setColorAt(1, QColor::fromHsv(i * 90 + 40, 200, 120));
        p.fillRect(image.rect(), gradient);
        p.end();
        image.save(dir.filePath(QStringLiteral("%1.png").arg(i)));
        items.append(FlipItem{std::nullopt, QStringLiteral("%1.png").arg(i), nullptr, 0});
    }
    context.resolveAssetPath = [&dir](const QString &s) { return dir.filePath(s); };
    return items;
}

// An upright book turns its sheet column by column; a rotated one through the painter's
// perspective. Both show the same turned page and shading, and so do a screen of twice the
// pixel density and a view zoomed in on the sheet.
TEST_F(PageFlipViewTest, TheTurningSheetLooksTheSameRotatedDenserAndZoomedIn)
{
    QTemporaryDir dir;
    const FlipItems items = picturePages(dir, context, 4);
    const QSizeF book(800, 400);
    BookFlipScene upright(context, items, 0, 1, true, ComponentFit::fill, true);
    BookFlipScene rotated(context, items, 0, 1, true, ComponentFit::fill, true);
    for (BookFlipScene *scene : {&upright, &rotated}) {
        scene->setSize(book);
        scene->setProgress(0.3);
    }
    test::waitUntil([&] { return context.images().pendingCount() == 0; });
    const QImage straight = test::renderView(upright, book);
    QGraphicsScene scene;
    scene.addItem(&rotated);
    rotated.setRotation(90); // (x, y) lands on (400 - y, x)
    rotated.setPos(book.height(), 0);
    const QImage turned = test::renderScene(scene, QRectF(0, 0, book.height(), book.width()));
    scene.removeItem(&rotated);
    scene.addItem(&upright);
    QImage dense(QSize(1600, 800), QImage::Format_ARGB32_Premultiplied);
    dense.setDevicePixelRatio(2);
    dense.fill(Qt::black);
    {
        QPainter painter(&dense);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene.render(&painter, QRectF(QPointF(), book), QRectF(QPointF(), book));
    }
    // Zoomed in fourfold on a part of the book, the face has no more pixels than the
    // device shows of the book, and still shows the same page.
    QImage zoomed(QSize(800, 400), QImage::Format_ARGB32_Premultiplied);
    zoomed.fill(Qt::black);
    {
        QPainter painter(&zoomed);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene.render(&painter, QRectF(0, 0, 800, 400), QRectF(450, 150, 200, 100));
    }
    EXPECT_LE(qint64(upright.sheetFacePixels().width()) * upright.sheetFacePixels().height(), 800 * 400);
    const QColor near(straight.pixel(500, 200));
    const QColor far(zoomed.pixel((500 - 450) * 4, (200 - 150) * 4));
    EXPECT_NEAR(near.red(), far.red(), 12);
    EXPECT_NEAR(near.green(), far.green(), 12);
    EXPECT_NEAR(near.blue(), far.blue(), 12);
    scene.removeItem(&upright);

    const QPolygonF sheet =
        (upright.sheetTransform() * QTransform::fromTranslate(400, 0)).map(QPolygonF(upright.sheetVisiblePart()));
    int compared = 0;
    for (int y = 10; y < 400; y += 23) {
        for (int x = 410; x < 800; x += 17) {
            const QPointF at(x + 0.5, y + 0.5);
            if (!sheet.containsPoint(at + QPointF(-3, -3), Qt::OddEvenFill)
                || !sheet.containsPoint(at + QPointF(3, 3), Qt::OddEvenFill))
                continue;
            const QColor a(straight.pixel(x, y));
            const QColor b(turned.pixel(int(book.height()) - 1 - y, x));
            EXPECT_NEAR(a.red(), b.red(), 10) << x << "," << y;
            EXPECT_NEAR(a.green(), b.green(), 10) << x << "," << y;
            EXPECT_NEAR(a.blue(), b.blue(), 10) << x << "," << y;
            const QColor c(dense.pixel(2 * x, 2 * y));
            EXPECT_NEAR(a.red(), c.red(), 10) << x << "," << y;
            EXPECT_NEAR(a.green(), c.green(), 10) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
}

// The sheet draws its pages itself (and keeps the drawing), so their own repaints reach no
// screen: a page that comes in repaints the sheet with the page.
TEST_F(PageFlipViewTest, TheSheetRepaintsWhenItsPageComesIn)
{
    QTemporaryDir dir;
    // Three pages: the sheet turns over blank paper, which stays as it is.
    const FlipItems items = picturePages(dir, context, 3);
    auto *book = new BookFlipScene(context, items, 0, 1, true, ComponentFit::fill, true);
    book->setSize(QSizeF(800, 400));
    book->setProgress(0.3);
    page.scene.addItem(book);
    FlipPageContent *front = book->pageContent(QStringLiteral("flip-page-1-%1").arg(items[1].debugId()));
    ASSERT_NE(front, nullptr);
    QSignalSpy came(front, &FlipPageContent::changed);
    const QImage before = test::renderScene(page.scene, QRectF(0, 0, 800, 400));
    ASSERT_TRUE(test::waitUntil([&] { return came.count() > 0; }));
    QCoreApplication::processEvents();
    const QImage after = test::renderScene(page.scene, QRectF(0, 0, 800, 400));
    EXPECT_NE(before.pixel(450, 200), after.pixel(450, 200));

    QSignalSpy repainted(&page.scene, &QGraphicsScene::changed);
    emit front->changed();
    ASSERT_TRUE(test::waitUntil([&] { return repainted.count() > 0; }));
    const auto regions = repainted.first().first().value<QList<QRectF>>();
    const QRectF sheet = (book->sheetTransform() * QTransform::fromTranslate(400, 0)).mapRect(book->sheetVisiblePart());
    EXPECT_TRUE(std::any_of(regions.begin(), regions.end(), [&](const QRectF &r) { return r.intersects(sheet); }));
    delete book;
}

TEST_F(PageFlipViewTest, PdfPagesRenderOncePerPageViewAtMost300Dpi)
{
    EXPECT_EQ(FlipPageContent::renderPixels(QSizeF(595, 842), QSizeF(5000, 5000), 1),
              QSize(int(std::lround(595 * 300 / 72.0)), int(std::lround(842 * 300 / 72.0))));
    EXPECT_EQ(FlipPageContent::renderPixels(QSizeF(595, 842), QSizeF(400, 400), 1).height(), 400);

    PageFlipView *book = place({{"pages", {"b.pdf", "broken.pdf"}}}, presentation());
    ASSERT_FALSE(book->state().loading());
    ASSERT_EQ(book->state().items().size(), 4);
    test::renderScene(page.scene, QRectF(0, 0, 800, 400));
    test::renderScene(page.scene, QRectF(0, 0, 800, 400));
    EXPECT_EQ(pdf.renders, 1); // only the page shown, once
    // A turn keeps the page views of its scene from frame to frame.
    book->state().flip(true);
    for (int i = 0; i < 10; ++i) {
        clock.advance(40);
        test::renderScene(page.scene, QRectF(0, 0, 800, 400));
    }
    EXPECT_LE(pdf.renders, 5); // the four page views of the turn, not one per frame
    clock.advance(PageFlipViewState::kTurnMs);

    // The failed PDF's page.
    book->state().flip(false);
    clock.advance(PageFlipViewState::kTurnMs);
    book->state().flip(false);
    clock.advance(PageFlipViewState::kTurnMs);
    ASSERT_TRUE(book->state().items()[book->state().currentSpread()].isFailedPdf());
    EXPECT_EQ(FlipPageContent::failedText(), "PDF 加载失败");
}

} // namespace
} // namespace orv
