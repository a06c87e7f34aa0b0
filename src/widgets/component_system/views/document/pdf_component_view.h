#pragma once

#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <QPointer>

namespace orv {

enum class AppIconGlyph : char16_t;
struct PdfComponent;
class ComponentPlaceholder;
class PdfDocumentItem;
class PdfPageControls;

// A PDF document component. In presentation, on the current page, the stored document
// (PdfDocumentItem) with the page label and the back-to-first-page button over it;
// otherwise, and for empty, network or unreadable sources, a placeholder. The document
// is opened afresh when the page becomes current again or the component's document
// settings change.
class PdfComponentView : public ComponentView
{
    Q_OBJECT
public:
    PdfComponentView(const ComponentBuildContext &context, std::shared_ptr<const PdfComponent> component,
                     bool interactive, bool active);
    ~PdfComponentView() override;

    static QString loadFailedMessage();

    bool updateComponent(const std::shared_ptr<const BaseComponent> &component,
                         const ComponentRenderContext &renderContext) override;

    // What is shown: the placeholder (null when the document is shown), the document (null
    // when not opened) and the controls over it (null without a document).
    ComponentPlaceholder *placeholder() const { return m_placeholder; }
    PdfDocumentItem *document() const { return m_document; }
    PdfPageControls *controls() const { return m_controls; }
    int shownPage() const { return m_shownPage; }

protected:
    void resized() override;

private:
    void rebuild();
    void showPlaceholder(AppIconGlyph icon, const QString &message);
    void showDocument(const QString &path);
    void documentStatusChanged();
    void refreshControls();

    ComponentBuildContext m_context;
    std::shared_ptr<const PdfComponent> m_component;
    bool m_interactive;
    bool m_active;
    int m_shownPage = 1;
    ComponentPlaceholder *m_placeholder = nullptr;
    PdfDocumentItem *m_document = nullptr;
    PdfPageControls *m_controls = nullptr;
};

} // namespace orv
