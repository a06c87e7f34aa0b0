/*
 * Chooses what a PDF component shows and keeps its page controls in step with the document.
 * rebuild deletes any placeholder, controls and document. It then shows either a placeholder (no
 * source, not interactive, not active or a network source) or a PdfDocumentItem with
 * PdfPageControls stacked above it. updateComponent rebuilds only when the document settings,
 * interactivity or activity change; other edits just swap the stored component. The document's
 * status and page signals feed m_shownPage and refreshControls, and a failure hides the document
 * behind an error placeholder.
 */
#include "widgets/component_system/views/document/pdf_component_view.h"

#include "models/components/pdf_component.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/views/document/pdf_document_item.h"
#include "widgets/component_system/views/document/pdf_page_controls.h"

#include <limits>

namespace orv {

namespace {

// These four fields alone decide whether a new component needs the document rebuilt.
bool sameDocument(const PdfComponent &a, const PdfComponent &b)
{
    return a.source == b.source && a.startPage == b.startPage && a.allowSwipe == b.allowSwipe
           && a.allowZoom == b.allowZoom;
}

} // namespace

PdfComponentView::PdfComponentView(const ComponentBuildContext &context, std::shared_ptr<const PdfComponent> component,
                                   bool interactive, bool active)
    : m_context(context), m_component(std::move(component)), m_interactive(interactive), m_active(active)
{
    setFlag(ItemClipsChildrenToShape);
    rebuild();
}

PdfComponentView::~PdfComponentView() = default;

QString PdfComponentView::loadFailedMessage()
{
    return QStringLiteral("PDF 加载失败，请检查文件是否存在或已损坏");
}

bool PdfComponentView::updateComponent(const std::shared_ptr<const BaseComponent> &component,
                                       const ComponentRenderContext &renderContext)
{
    auto pdf = std::dynamic_pointer_cast<const PdfComponent>(component);
    // Anything that is not a PDF component returns false and leaves this view untouched.
    if (!pdf)
        return false;
    const bool interactive = renderContext.interactive();
    // The change is worked out before the members are overwritten, since it compares against them.
    const bool changed = !sameDocument(*pdf, *m_component) || interactive != m_interactive
                         || renderContext.isActive != m_active;
    m_component = std::move(pdf);
    m_interactive = interactive;
    m_active = renderContext.isActive;
    if (changed)
        rebuild();
    return true;
}

void PdfComponentView::rebuild()
{
    delete m_placeholder;
    m_placeholder = nullptr;
    delete m_controls;
    m_controls = nullptr;
    delete m_document;
    m_document = nullptr;
    // The page counter goes back to 1 so new controls start there.
    m_shownPage = 1;

    const QString source = m_component->source.trimmed();
    // The checks run in this order, so an empty source shows its own placeholder even when the
    // view is not interactive or not active.
    if (source.isEmpty())
        return showPlaceholder(AppIconGlyph::pictureAsPdf, QStringLiteral("请选择 PDF 文档"));
    if (!m_interactive)
        return showPlaceholder(AppIconGlyph::pictureAsPdf, QStringLiteral("PDF 文档\n预览模式可翻页缩放"));
    if (!m_active)
        return showPlaceholder(AppIconGlyph::pictureAsPdf, QStringLiteral("PDF 将在页面显示时加载"));
    if (m_context.networkSource(source))
        return showPlaceholder(AppIconGlyph::cloudOff, QStringLiteral("PDF 仅支持已导入的本地文件"));
    // A source the storage refuses (absolute, outside the root, storage not ready) opens
    // nothing and fails like a missing file.
    showDocument(m_context.resolvedPath(source));
}

void PdfComponentView::showPlaceholder(AppIconGlyph icon, const QString &message)
{
    m_placeholder = static_cast<ComponentPlaceholder *>(
        addFillingChild(std::make_unique<ComponentPlaceholder>(m_context, icon, message)));
    // The placeholder sits at z 0, below the controls at z 1.
    m_placeholder->setZValue(0);
}

void PdfComponentView::showDocument(const QString &path)
{
    const std::int64_t start = m_component->startPage;
    // Swiping off gives a row layout, and zoom off caps zoom at 1.
    PdfDocumentItem::Options options{
        .row = !m_component->allowSwipe,
        .maxZoom = m_component->allowZoom ? 8.0 : 1.0,
        .startPage = int(std::clamp<std::int64_t>(start, 1, std::numeric_limits<int>::max())),
    };
    m_document = new PdfDocumentItem(path, options, m_context.clockSource(), this);
    m_document->setSize(size());
    m_controls = new PdfPageControls(this);
    m_controls->setZValue(1);
    m_controls->setSize(size());
    connect(m_document, &PdfDocumentItem::statusChanged, this, &PdfComponentView::documentStatusChanged);
    connect(m_document, &PdfDocumentItem::currentPageChanged, this, [this](int page) {
        if (page != m_shownPage) {
            m_shownPage = page;
            refreshControls();
        }
    });
    connect(m_controls, &PdfPageControls::firstPageRequested, m_document, [this] { m_document->goToPage(1); });
    // The document may already have failed in its constructor, before the status signal was
    // connected, so the failure is handled here.
    if (m_document->hasFailed())
        documentStatusChanged(); // nothing to open: the failure right away
    refreshControls();
}

void PdfComponentView::documentStatusChanged()
{
    if (!m_document)
        return;
    // The placeholder check keeps repeated status changes from adding a second error placeholder.
    if (m_document->hasFailed() && !m_placeholder) {
        m_placeholder = static_cast<ComponentPlaceholder *>(addFillingChild(
            std::make_unique<ComponentPlaceholder>(m_context, AppIconGlyph::errorOutline, loadFailedMessage())));
        m_document->hide();
    }
    m_shownPage = m_document->currentPage();
    refreshControls();
}

void PdfComponentView::refreshControls()
{
    if (!m_controls)
        return;
    const bool ready = m_document && m_document->isReady();
    // Until the document is ready the controls show the page out of 1, with the button disabled.
    m_controls->setPage(m_shownPage, ready ? m_document->pageCount() : 1);
    m_controls->setButtonEnabled(ready);
}

void PdfComponentView::resized()
{
    if (m_document)
        m_document->setSize(size());
    if (m_controls)
        m_controls->setSize(size());
}

} // namespace orv
