#pragma once

#include "app/presentation_binding.h"
#include "models/project_model.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
#include "widgets/render_support.h"

#include <QWidget>

#include <memory>

namespace orv::test {

// A component of page "p1" at (x, y), of the given size, with its own fields.
inline Json pageComponent(const char *id, const char *type, double x, double y, Json own,
                          double width = 400, double height = 300)
{
    own["id"] = id;
    own["pageId"] = "p1";
    own["type"] = type;
    own["name"] = id;
    own["x"] = x;
    own["y"] = y;
    own["width"] = width;
    own["height"] = height;
    return own;
}

// The presentation route's page built by its binding over a registry, shown at 1280 x 720;
// `root()` is the shown page's item once its page view exists (null when none came).
class ShownPresentation
{
public:
    explicit ShownPresentation(ServiceRegistry &registry) : m_binding(registry)
    {
        if (!m_binding.isComplete())
            return;
        m_page.reset(m_binding.createPage());
        m_shell = dynamic_cast<PresentationShellPage *>(m_page.get());
        if (!m_shell)
            return;
        m_page->resize(1280, 720);
        m_page->show();
        waitUntil([this] { return m_shell->pageView() != nullptr; });
    }

    PresentationShellPage *shell() const { return m_shell; }
    QGraphicsItem *root() const
    {
        return m_shell && m_shell->pageView() ? m_shell->pageView()->pageItem() : nullptr;
    }

private:
    PresentationBinding m_binding;
    std::unique_ptr<QWidget> m_page;
    PresentationShellPage *m_shell = nullptr;
};

} // namespace orv::test
