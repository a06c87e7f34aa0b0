/*
 * Checks that the page built by the presentation route's binding creates working PDF and web views
 * when the binding gets only a service registry. The test writes a ten-page PDF into the fixture's
 * storage and points the web engine module at an application data folder. It then registers the
 * fixture's controllers, a built-in component registry and an asset repository, and builds the
 * page from that registry. Finally it finds each view among the page's graphics items and checks
 * the PDF page label, the loaded browser widget and the data folder the engine created.
 */
#include "shell_fixture.h"

#include "app/presentation_binding.h"
#include "core/repositories/asset_repository.h"
#include "core/service_registry.h"
#include "app/web_engine_module.h"
#include "models/component_factory.h"
#include "widgets/component_system/views/document/pdf_component_view.h"
#include "widgets/component_system/views/document/pdf_document_item.h"
#include "widgets/component_system/views/document/pdf_page_controls.h"
#include "widgets/component_system/views/web/web_view_component_view.h"
#include "widgets/render_support.h"

#include <QDir>
#include <QGraphicsView>
#include <QPainter>
#include <QPdfWriter>

namespace orv::test {
namespace {

// Builds a component of the given type on page "home" with a fixed 180 by 240 box at (10, 10); id,
// pageId, type and geometry are written over any same keys in `own`.
ComponentPtr part(const char *type, const char *id, Json own)
{
    own["id"] = id;
    own["pageId"] = "home";
    own["type"] = type;
    own["geometry"] = {{"x", 10.0}, {"y", 10.0}, {"width", 180.0}, {"height", 240.0}};
    return ComponentFactory::fromJson(own);
}

// Returns the first item of type T found in the scene of any graphics view inside the page, or
// nullptr if none matches.
template <class T>
T *findView(QWidget &page)
{
    // Views without a scene are skipped because `scene()` would be null.
    for (QGraphicsView *view : page.findChildren<QGraphicsView *>()) {
        if (!view->scene())
            continue;
        // Items that are not graphics objects give a null `toGraphicsObject()`, so the cast
        // returns null and the search goes on.
        for (QGraphicsItem *item : view->scene()->items()) {
            if (auto *found = qobject_cast<T *>(item->toGraphicsObject()))
                return found;
        }
    }
    return nullptr;
}

// The presentation route's binding gives the views the asset store and browsers of the web engine module.
TEST_F(ShellTest, DocumentAndWebViewsThroughTheRouteBinding)
{
    const QString root = *storage.root();
    QDir(root).mkpath("assets/documents");
    {
        // The painter is destroyed before the writer, so the PDF file is complete when the inner
        // block closes and before the view opens it.
        QPdfWriter writer(root + "/assets/documents/ten.pdf");
        QPainter painter(&writer);
        // The writer begins with one page and each `newPage()` adds one, so nine calls give the
        // ten pages that the label "1 / 10" counts.
        for (int i = 1; i < 10; ++i)
            writer.newPage();
    }
    // Set before the web engine module loads, since the variable is read from the environment when
    // the engine starts.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    WebEngineModule::instance().setApplicationDataFolder(dir.filePath("appdata"));

    projects.setProject(shellProgram(
        "p", {shellPage("home", 0xFF202020,
                        {part("pdf", "doc", {{"source", "assets/documents/ten.pdf"}}),
                         part("webView", "web", {{"url", "http://127.0.0.1:9/"}})})}));
    AssetRepository assets(storage);
    ComponentRegistry builtIns;
    builtIns.registerBuiltInComponents();
    ServiceRegistry services;
    // Each no-op deleter lets the registry share an object owned by the fixture or this test
    // without deleting it when the registry lets go.
    services.put(std::shared_ptr<PresentationController>(&presentation, [](auto *) {}));
    services.put(std::shared_ptr<ProjectController>(&projects, [](auto *) {}));
    services.put(std::shared_ptr<SettingsController>(&settings, [](auto *) {}));
    services.put(std::shared_ptr<ComponentRegistry>(&builtIns, [](auto *) {}));
    services.put(std::shared_ptr<AssetRepository>(&assets, [](auto *) {}));
    // The page takes all its dependencies from `services`, so this checks the binding's wiring
    // rather than objects handed in directly.
    std::unique_ptr<QWidget> page(PresentationBinding(services).createPage());
    page->resize(400, 300);
    page->show();
    settle();

    auto *pdf = findView<PdfComponentView>(*page);
    ASSERT_NE(pdf, nullptr);
    // The document loads asynchronously, so the test waits until it reports ready before reading
    // the controls.
    ASSERT_TRUE(waitUntil([&] { return pdf->document() && pdf->document()->isReady(); }));
    EXPECT_EQ(pdf->controls()->label(), "1 / 10");

    auto *web = findView<WebViewComponentView>(*page);
    ASSERT_NE(web, nullptr);
    ASSERT_NE(web->browser(), nullptr) << "the route's binding opened the web engine module";
    EXPECT_TRUE(WebEngineModule::instance().isLoaded());
    EXPECT_TRUE(web->browser()->widget()->inherits("QWebEngineView"));
    // The module created this folder under the data folder set above, showing the browser used
    // that setting.
    EXPECT_TRUE(QDir(dir.filePath("appdata/webview2_data")).exists());
}

} // namespace
} // namespace orv::test
