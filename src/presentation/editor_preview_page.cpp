/*
 * Runs the editor's preview widget: a black DesignViewport that shows a PresentationPageView of
 * the current page, with a round close button kept in the top-right corner. refresh is the one
 * path that builds or updates the page view. It runs at construction, on every projectChanged, on
 * each resize and after each page change made in handleAction. handleAction wraps the button
 * actions in touch feedback and keeps a back history of page ids inside the preview. Callbacks go
 * through runGuarded, each with its own message prefix.
 */
#include "presentation/editor_preview_page.h"

#include "controllers/project_controller.h"
#include "core/debug_print.h"
#include "core/media/feedback_sound.h"
#include "core/ui/app_icons.h"
#include "core/utils/screen_adapter.h"
#include "models/page_model.h"
#include "models/project_model.h"
#include "presentation/presentation_page_view.h"
#include "presentation/touch_feedback_action.h"
#include "widgets/common/design_viewport.h"

#include <QResizeEvent>
#include <QToolButton>

namespace orv {

EditorPreviewPage::EditorPreviewPage(EditorPreviewServices services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("editorPreviewPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("EditorPreviewPage { background: black; }"));

    m_viewport = new DesignViewport(this);
    m_viewport->setBackgroundColor(Qt::black);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closePreview"));
    m_close->setIcon(appIcon(AppIconGlyph::close, Qt::white));
    m_close->setIconSize(QSize(24, 24));
    m_close->setToolTip(QStringLiteral("退出预览"));
    m_close->setFixedSize(44, 44);
    m_close->setStyleSheet(QStringLiteral(
        "QToolButton { background: rgba(0,0,0,150); border-radius: 22px; border: none; }"
        "QToolButton:hover { background: rgba(60,60,60,200); }"));
    connect(m_close, &QToolButton::clicked, this, [this] {
        // With no close function set, the button does nothing.
        if (m_services.close)
            runGuarded(QStringLiteral("退出预览失败: "), [this] { m_services.close(); });
    });

    connect(&m_services.projects, &ProjectController::projectChanged, this,
            [this] { runGuarded(QStringLiteral("预览刷新失败: "), [this] { refresh(); }); });

    const ProjectPtr program = m_services.projects.project();
    m_currentPageId = m_services.startPageId;
    // An empty start id falls back to the home page here. An id that finds no page falls back, in
    // refresh, to the first page.
    if (m_currentPageId.isEmpty() && program)
        m_currentPageId = program->homePageId;
    refresh();
}

EditorPreviewPage::~EditorPreviewPage()
{
    // The scene is detached from the viewport before the view is deleted, so the viewport is not
    // left pointing at a deleted view.
    m_viewport->setScene(nullptr);
    delete m_view;
}

void EditorPreviewPage::handleAction(const ButtonActionModel &action)
{
    auto run = withTouchFeedback(
        [this](const ButtonActionModel &a) {
            const ProjectPtr program = m_services.projects.project();
            if (!program)
                return;
            switch (a.type) {
            case ButtonActionType::navigatePage:
                // Only a page that exists is shown. The current id is pushed first so that
                // backPrevious returns to it, even when the target is the current page.
                if (m_services.projects.findPage(a.target)) {
                    m_history << m_currentPageId;
                    showPage(a.target);
                }
                break;
            case ButtonActionType::backHome:
                // The history is cleared, so backPrevious does nothing after going home.
                m_history.clear();
                showPage(program->homePageId);
                break;
            case ButtonActionType::backPrevious:
                if (!m_history.isEmpty())
                    showPage(m_history.takeLast());
                break;
            case ButtonActionType::none:
                break;
            }
        },
        [this] {
            // This is the feedback half of withTouchFeedback; an empty playFeedback falls back to
            // FeedbackSound::play.
            runGuarded(QStringLiteral("预览提示音失败: "), [this] {
                if (m_services.playFeedback)
                    m_services.playFeedback();
                else
                    FeedbackSound::play();
            });
        });
    runGuarded(QStringLiteral("预览按钮处理失败: "), [&] { run(action); });
}

void EditorPreviewPage::showPage(const QString &pageId)
{
    m_currentPageId = pageId;
    refresh();
}

void EditorPreviewPage::refresh()
{
    const ProjectPtr program = m_services.projects.project();
    // With no program, or a program without pages, the view is released and the viewport is left
    // empty.
    if (!program || program->pages.empty()) {
        m_viewport->setScene(nullptr);
        if (m_view)
            m_view->deleteLater();
        m_view = nullptr;
        return;
    }
    PagePtr page = m_services.projects.findPage(m_currentPageId);
    // m_currentPageId keeps the unknown id while the first page is shown.
    if (!page)
        page = program->pages.front();
    // The orientation follows the widget's current size, so a resize can switch the layout.
    const DesignOrientation orientation = ScreenAdapter::orientationFor(QSizeF(size()));
    const QSizeF designSize = ScreenAdapter::designSize(*program, orientation);
    // The same page id updates the existing view with the new page data and layout instead of
    // building a new view.
    if (m_view && m_view->page()->id == page->id) {
        m_view->setPage(page);
        m_view->setLayout(designSize, orientation);
    } else {
        PresentationPageView::Options options;
        // Taps in the page view come back here through onAction.
        options.onAction = [this](const ButtonActionModel &action) { handleAction(action); };
        options.onEnterEditor = [] {}; // the corner hold has no effect in the preview
        options.holdDuration = std::chrono::milliseconds(3000);
        options.cornerSize = 160;
        options.current = true;
        options.clock = m_services.clock;
        auto *view = new PresentationPageView(ComponentRenderer(m_services.registry, m_services.buildContext), page,
                                              designSize, orientation, options);
        m_viewport->setScene(view);
        // The old page may be handling the tap that moved on.
        if (m_view)
            m_view->deleteLater();
        m_view = view;
    }
    // Set on every path that shows a page, including the update path.
    m_viewport->setDesignSize(designSize);
}

void EditorPreviewPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_viewport->setGeometry(rect());
    // Keeps the button kCloseMargin from the top and right: at a width of 800 it sits at x = 800 -
    // 18 - 44 = 738.
    m_close->move(width() - kCloseMargin - m_close->width(), kCloseMargin);
    // Keeps the button above the viewport.
    m_close->raise();
    runGuarded(QStringLiteral("预览刷新失败: "), [this] { refresh(); });
}

} // namespace orv
