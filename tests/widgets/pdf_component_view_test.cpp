/*
 * Tests the PDF component view: the fixture writes a ten-page PDF into a temporary root and builds
 * views from JSON with a fake clock and a resolver that rejects absolute or ".." paths. show()
 * puts a view into a shown 360×480 scene and waits until its document is ready or has failed. The
 * tests cover placeholders that never open a file, load failures, start-page clamping, drag and
 * flick scrolling timed by advancing the fake clock, zoom limits, off-thread page rendering and
 * reaction to updateComponent. PdfPageLayout geometry is checked on its own at the end. Each test
 * deletes its views, which also takes them out of the scene.
 */
#include "render_support.h"

#include "support/fake_clock.h"
#include "models/components/pdf_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/document/pdf_component_view.h"
#include "widgets/component_system/views/document/pdf_document_item.h"
#include "widgets/component_system/views/document/pdf_page_controls.h"
#include "widgets/component_system/views/document/pdf_page_layout.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace orv;
using orv::test::ShownScene;
using orv::test::waitUntil;

namespace {

// Writes a document of `pages` A5 pages, each with its number in large print.
void writePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // At 72 dpi painter units are points, so the 400×500 text rectangle fits inside an A5 page of
    // about 420×595.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer already starts on the first page, so a new page is begun only before the
        // second and later ones.
        if (i > 0)
            writer.newPage();
        QFont font;
        font.setPixelSize(120);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 400, 500), Qt::AlignCenter, QString::number(i + 1));
    }
}

class PdfView : public ::testing::Test
{
protected:
    PdfView()
    {
        // Drags, flicks and page animations read time from the fake clock, so tests move time
        // forward explicitly with advance().
        context.clock = &clock;
        context.isNetworkSource = [](const QString &s) { return s.startsWith("http://") || s.startsWith("https://"); };
        // Like the asset store: relative paths inside the root only.
        context.resolveAssetPath = [this](const QString &s) -> QString {
            // Throwing for absolute paths or ".." is what turns "../outside.pdf" and "/etc/hosts"
            // into load failures even though those files exist.
            if (QDir::isAbsolutePath(s) || s.contains(".."))
                throw std::runtime_error("outside the storage root");
            return root.filePath(s);
        };
        writePdf(root.filePath("ten.pdf"), 10);
    }

    std::unique_ptr<PdfComponentView> make(Json own, bool interactive = true, bool active = true)
    {
        // Identity and type are overwritten, so callers pass only the PDF settings; the 360×480
        // size matches the shown scene.
        own["id"] = "pdf-1";
        own["pageId"] = "p";
        own["type"] = "pdf";
        auto model = PdfComponent::fromJson(own);
        auto view = std::make_unique<PdfComponentView>(context, model, interactive, active);
        view->setSize(QSizeF(360, 480));
        return view;
    }

    // Shows the view and waits until its document is ready or failed.
    PdfComponentView *show(std::unique_ptr<PdfComponentView> view)
    {
        // The scene owns the view after addItem; the raw pointer is returned so the test can
        // delete it.
        PdfComponentView *raw = view.release();
        shown.scene.addItem(raw);
        waitUntil([raw] {
            // A view without a document (a placeholder case) ends the wait at once.
            return !raw->document() || raw->document()->isReady() || raw->document()->hasFailed();
        });
        return raw;
    }

    QTemporaryDir root;
    FakeClock clock;
    ComponentBuildContext context;
    ShownScene shown{QSizeF(360, 480)};
};

} // namespace

TEST_F(PdfView, PlaceholdersNeverOpenAFile)
{
    const struct
    {
        Json own;
        bool interactive;
        bool active;
        AppIconGlyph icon;
        const char *message;
    } cases[] = {
        {{{"source", "  "}}, true, true, AppIconGlyph::pictureAsPdf, "请选择 PDF 文档"},
        {{{"source", "ten.pdf"}}, false, true, AppIconGlyph::pictureAsPdf, "PDF 文档\n预览模式可翻页缩放"},
        {{{"source", "ten.pdf"}}, true, false, AppIconGlyph::pictureAsPdf, "PDF 将在页面显示时加载"},
        {{{"source", "https://x/a.pdf"}}, true, true, AppIconGlyph::cloudOff, "PDF 仅支持已导入的本地文件"},
    };
    for (const auto &c : cases) {
        auto view = make(c.own, c.interactive, c.active);
        // None of these cases may create a document or page controls, only a placeholder with the
        // expected icon and text.
        ASSERT_NE(view->placeholder(), nullptr) << c.message;
        EXPECT_EQ(view->placeholder()->message(), QString::fromUtf8(c.message));
        EXPECT_EQ(view->placeholder()->icon(), c.icon);
        EXPECT_EQ(view->document(), nullptr) << c.message;
        EXPECT_EQ(view->controls(), nullptr) << c.message;
    }
}

TEST_F(PdfView, UnreadableSourcesShowTheLoadFailure)
{
    QFile junk(root.filePath("junk.pdf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // A file of 4096 copies of one byte is not a PDF, so it exists but cannot be parsed.
    junk.write(QByteArray(4096, '\x5a'));
    junk.close();
    // outside.pdf is a real PDF just outside the root, so only the resolver's ".." rule makes it
    // fail.
    writePdf(QDir(root.path()).absoluteFilePath("../outside.pdf"), 1);

    // The four sources are unparsable, absent, outside the root and absolute; each shows the
    // failure placeholder, while the controls stay visible at "1 / 1" with the button disabled.
    for (const char *source : {"junk.pdf", "missing.pdf", "../outside.pdf", "/etc/hosts"}) {
        PdfComponentView *view = show(make({{"source", source}}));
        ASSERT_NE(view->placeholder(), nullptr) << source;
        EXPECT_EQ(view->placeholder()->message(), PdfComponentView::loadFailedMessage()) << source;
        EXPECT_EQ(view->placeholder()->icon(), AppIconGlyph::errorOutline);
        ASSERT_NE(view->controls(), nullptr);
        EXPECT_EQ(view->controls()->label(), "1 / 1") << source;
        EXPECT_FALSE(view->controls()->isButtonEnabled());
        delete view;
    }
    // The temporary directory only removes its own contents, so the file written beside it is
    // deleted by hand.
    QFile::remove(QDir(root.path()).absoluteFilePath("../outside.pdf"));
}

TEST_F(PdfView, StartPageIsClampedToTheDocument)
{
    // Start pages below 1 clamp to page 1 and those past the end clamp to page 10; 4 is kept.
    for (const auto &[start, label] : {std::pair{0, "1 / 10"}, {-3, "1 / 10"}, {4, "4 / 10"}, {99, "10 / 10"}}) {
        PdfComponentView *view = show(make({{"source", "ten.pdf"}, {"startPage", start}}));
        ASSERT_TRUE(view->document() && view->document()->isReady()) << start;
        EXPECT_EQ(view->placeholder(), nullptr);
        EXPECT_EQ(view->controls()->label(), label) << start;
        EXPECT_TRUE(view->controls()->isButtonEnabled());
        delete view;
    }
}

TEST_F(PdfView, DraggingShowsThePageAtTheCentreAndTheButtonGoesBackToPageOne)
{
    PdfComponentView *view = show(make({{"source", "ten.pdf"}}));
    PdfDocumentItem *document = view->document();
    ASSERT_TRUE(document && document->isReady());
    EXPECT_EQ(view->controls()->label(), "1 / 10");

    // Pages fill the width: each A5 page is (360 - 16) wide, about 486 high.
    const double pageStep = document->layout().pages[1].top() - document->layout().pages[0].top();
    QWidget *viewport = shown.view.viewport();
    // The finger moves from y = 400 to y = 100 in 20 px steps, each 16 ms apart, which scrolls the
    // document by about 300 px.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(180, 400));
    for (int y = 380; y >= 100; y -= 20) {
        clock.advance(16);
        QTest::mouseMove(viewport, QPoint(180, y));
    }
    // A half-second pause before release leaves no release speed, so the offset stays where the
    // drag ended.
    clock.advance(500); // held still: no flick
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(180, 100));
    EXPECT_NEAR(document->offset().y(), 300, 1);
    // Moving on to exactly two page steps puts the top of page 3 at the top of the view.
    document->scrollBy(QPointF(0, 2 * pageStep - 300));
    EXPECT_EQ(view->controls()->label(), "3 / 10");
    EXPECT_EQ(view->shownPage(), 3);

    // The button's centre is mapped from the controls item to scene coordinates and then to
    // viewport pixels for the click.
    const QPoint button = shown.view.mapFromScene(view->controls()->mapToScene(view->controls()->buttonRect().center()));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, button);
    EXPECT_EQ(view->controls()->label(), "3 / 10") << "the way back is animated";
    clock.advance(PdfDocumentItem::kGoToPageMs + 20);
    EXPECT_EQ(view->controls()->label(), "1 / 10");
    EXPECT_DOUBLE_EQ(document->offset().y(), 0);
    delete view;
}

TEST_F(PdfView, AFlickGlidesOnAndStops)
{
    PdfComponentView *view = show(make({{"source", "ten.pdf"}}));
    QWidget *viewport = shown.view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(180, 400));
    // Four 40 px moves, 16 ms apart, with release at once, leave a fast upward motion that keeps
    // scrolling after the finger lifts.
    for (int y = 360; y >= 200; y -= 40) {
        clock.advance(16);
        QTest::mouseMove(viewport, QPoint(180, y));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(180, 200));
    const double released = view->document()->offset().y();
    clock.advance(3000);
    EXPECT_GT(view->document()->offset().y(), released + 200);
    const double settled = view->document()->offset().y();
    clock.advance(1000);
    // One more second changes nothing, so the glide has come to a full stop.
    EXPECT_EQ(view->document()->offset().y(), settled);
    delete view;
}

TEST_F(PdfView, ZoomStaysWithinItsLimits)
{
    for (bool allowZoom : {true, false}) {
        PdfComponentView *view = show(make({{"source", "ten.pdf"}, {"allowZoom", allowZoom}}));
        PdfDocumentItem *document = view->document();
        ASSERT_TRUE(document->isReady());
        // A pinch through touch points, spreading two fingers to twice their distance.
        QPointingDevice *screen = QTest::createTouchDevice();
        // The fingers start 60 px apart and end 120 px apart, so an allowed pinch doubles the
        // zoom.
        QTest::touchEvent(shown.view.viewport(), screen).press(0, {150, 200}).press(1, {210, 200});
        QTest::touchEvent(shown.view.viewport(), screen).move(0, {120, 200}).move(1, {240, 200});
        QTest::touchEvent(shown.view.viewport(), screen).release(0, {120, 200}).release(1, {240, 200});
        EXPECT_DOUBLE_EQ(document->zoom(), allowZoom ? 2.0 : 1.0) << allowZoom;

        // A factor of 100 is clamped to the maximum of 8, and a factor of 0.001 to the minimum of
        // 1; with zoom disallowed the zoom stays at 1.
        document->zoomBy(100, QPointF(180, 240));
        EXPECT_DOUBLE_EQ(document->zoom(), allowZoom ? 8.0 : 1.0);
        document->zoomBy(0.001, QPointF(180, 240));
        EXPECT_DOUBLE_EQ(document->zoom(), 1.0);
        delete view;
    }
}

TEST_F(PdfView, VisiblePagesAreRenderedOffTheUiThread)
{
    PdfComponentView *view = show(make({{"source", "ten.pdf"}}));
    PdfPageRenderer &renderer = view->document()->renderer();
    // Page images appear later than the view, so the check waits for the first page before looking
    // at the others.
    ASSERT_TRUE(waitUntil([&] { return !renderer.image(0).isNull(); }));
    EXPECT_TRUE(renderer.image(1).isNull() || renderer.image(0).size().width() > 300);
    // Page 6 starts several page heights below the 480 px view, so it must not have an image yet.
    EXPECT_TRUE(renderer.image(5).isNull()) << "pages out of sight are not rendered";
    const QImage page = orv::test::renderScene(shown.scene, QRectF(0, 0, 360, 480));
    // Grey around the page, white paper, and the big "1" in black ink.
    EXPECT_EQ(page.pixelColor(3, 240), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_GT(orv::test::inkShare(page, QRect(120, 160, 120, 160), Qt::white), 0.05);
    delete view;
}

TEST_F(PdfView, DocumentFollowsTheActivePageAndItsSettings)
{
    // An inactive view opens nothing, so show() returns at once with no document.
    PdfComponentView *view = show(make({{"source", "ten.pdf"}}, true, false));
    EXPECT_EQ(view->document(), nullptr);
    Json own{{"id", "pdf-1"}, {"pageId", "p"}, {"type", "pdf"}, {"source", "ten.pdf"}, {"startPage", 2}};
    auto model = PdfComponent::fromJson(own);
    ASSERT_TRUE(view->updateComponent(model, ComponentRenderContext::presentation({}, true)));
    ASSERT_TRUE(waitUntil([&] { return view->document() && view->document()->isReady(); }));
    EXPECT_EQ(view->controls()->label(), "2 / 10");
    PdfDocumentItem *opened = view->document();
    // The same value again keeps the open document.
    ASSERT_TRUE(view->updateComponent(model, ComponentRenderContext::presentation({}, true)));
    EXPECT_EQ(view->document(), opened);
    // Switching the context to inactive closes the document and shows the deferred-load
    // placeholder again.
    ASSERT_TRUE(view->updateComponent(model, ComponentRenderContext::presentation({}, false)));
    EXPECT_EQ(view->document(), nullptr);
    EXPECT_EQ(view->placeholder()->message(), "PDF 将在页面显示时加载");
    delete view;
}

TEST(PdfPageLayout, RowAndColumn)
{
    const QList<QSizeF> sizes{{100, 200}, {150, 100}};
    // Pages are laid out with an 8 px margin and an 8 px gap: the second page in a row starts at 8
    // + 100 + 8 = 116, and the row measures 116 + 150 + 8 = 274 by 8 + 200 + 8 = 216.
    const PdfPageLayout row = PdfPageLayout::row(sizes);
    EXPECT_EQ(row.pages, (QList<QRectF>{{8, 8, 100, 200}, {116, 8, 150, 100}}));
    EXPECT_EQ(row.size, QSizeF(274, 216));

    const PdfPageLayout column = PdfPageLayout::column(sizes);
    // The column is as wide as its widest page plus margins, 150 + 16 = 166, and narrower pages
    // are centred: (166 − 100) / 2 = 33. The second page starts at 8 + 200 + 8 = 216.
    EXPECT_EQ(column.pages, (QList<QRectF>{{33, 8, 100, 200}, {8, 216, 150, 100}}));
    EXPECT_EQ(column.size, QSizeF(166, 324));

    EXPECT_EQ(column.pageAt({50, 100}), 0);
    // y = 213 lies in the gap between 208 and 216, 3 px from page 1 and 5 px from page 0, so page
    // 1 is chosen; an empty layout has no page and gives −1.
    EXPECT_EQ(column.pageAt({50, 213}), 1) << "in the margin: the nearer page";
    EXPECT_EQ(PdfPageLayout::row({}).pageAt({0, 0}), -1);
}
