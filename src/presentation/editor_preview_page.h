#pragma once

#include "models/enums/model_enums.h"
#include "models/shared_records.h"
#include "widgets/component_system/component_build_context.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QToolButton;

namespace orv {

class ClockSource;
class ComponentRegistry;
class DesignViewport;
class PresentationPageView;
class ProjectController;

// What the preview works with; all of it must outlive the page.
struct EditorPreviewServices
{
    ProjectController &projects;
    const ComponentRegistry &registry;
    ComponentBuildContext buildContext;
    // The page shown first; empty or unknown: the home page, else the first page.
    QString startPageId;
    // "退出预览": leaves the preview's route.
    std::function<void()> close;
    // The touch-feedback sound; empty: FeedbackSound::play.
    std::function<void()> playFeedback;
    ClockSource *clock = nullptr;
};

// The editor's preview: one page of the current program full screen on black, drawn as
// presentation draws it, with working buttons. Page changes stay inside the preview (its own
// back history); the program's rotation, schedule and idle return do not run here, and the
// corner hold that opens the editor does nothing.
class EditorPreviewPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCloseMargin = 18;

    explicit EditorPreviewPage(EditorPreviewServices services, QWidget *parent = nullptr);
    ~EditorPreviewPage() override;

    const QString &currentPageId() const { return m_currentPageId; }
    const QStringList &backHistory() const { return m_history; }
    // The action of a tapped component: the sound, then a move inside the preview.
    void handleAction(const ButtonActionModel &action);

    PresentationPageView *pageView() const { return m_view; }
    DesignViewport *viewport() const { return m_viewport; }
    QToolButton *closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage(const QString &pageId);
    void refresh();

    EditorPreviewServices m_services;
    QString m_currentPageId;
    QStringList m_history;
    DesignViewport *m_viewport = nullptr;
    PresentationPageView *m_view = nullptr;
    QToolButton *m_close = nullptr;
};

} // namespace orv
