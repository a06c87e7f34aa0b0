#pragma once

#include "models/enums/model_enums.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/component_system/component_build_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace orv {

class ClockSource;
class ClockTimer;
class ComponentRegistry;
class DesignViewport;
class EmptyPresentationView;
class EnteringEditorDialog;
class PageEntrance;
class PresentationController;
class PresentationPageView;
class RoutePresence;
class ProjectController;
class SettingsController;
class WelcomeOverlay;
struct ButtonActionModel;

// What the presentation shell works with. The controllers and the registry must outlive it.
struct PresentationShellServices
{
    PresentationController &presentation;
    ProjectController &projects;
    SettingsController &settings;
    const ComponentRegistry &registry;
    // How the page views reach media and the theme's colours.
    ComponentBuildContext buildContext;

    // The navigator: the name of the route shown and the push of a route. Empty: the
    // shell cannot leave its route.
    std::function<QString()> currentRoute;
    std::function<bool(const QString &)> pushRoute;
    // The route the editor entry opens.
    QString editorRoute = QStringLiteral("/editor");
    // The touch-feedback sound; empty: FeedbackSound::play.
    std::function<void()> playFeedback;
    // Asks for a line of text; empty: TextInputDialog::prompt.
    std::function<std::optional<QString>(QWidget *, TextInputDialog::Params)> promptText;
    // Times the entrances, the corner hold and the wait before the editor; null: the
    // system clock.
    ClockSource *clock = nullptr;
};

// The screen of "/presentation": the page of the current program at the presentation
// controller's index, full screen and letterboxed to the program's design size for the
// window's orientation. Every new index plays the page's entrance (the page's own transition,
// else the program's); taps on buttons play the touch-feedback sound and go to the
// controller. A new program of one empty page shows the welcome card over it. The editor
// opens from the page's corner hold or the card's button, behind the edit password when
// one is set.
//
// The page follows every change of the program and of the index: a republished page is
// updated in place, a turned window changes the design size without a new entrance, and a
// program that replaces the current one other than through the program library (the
// start-up's program arriving late) starts at its home page.
class PresentationShellPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHoldMs = 3000;
    static constexpr double kCornerSize = 160;
    static constexpr int kEditorEntryDelayMs = 120;

    explicit PresentationShellPage(PresentationShellServices services, QWidget *parent = nullptr);
    ~PresentationShellPage() override;

    // Plays the touch-feedback sound without waiting for it, then hands the action to the
    // presentation controller. The action callback of every page.
    void handleButtonAction(const ButtonActionModel &action);
    // The way into the editor: the password when one is set, the wait, then "/editor".
    // One entry at a time; a call while one is under way does nothing.
    void openEditor();
    // Asks for the edit password; true when it is right. A wrong one shows the error toast.
    bool promptEditPassword();

    // Whether anybody sees the shell: false while it is covered (the screensaver) or its
    // route is not on top. The page's live items run only while it is shown.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    // What is shown, for tests and tools.
    PresentationPageView *pageView() const { return m_page; }
    DesignViewport *viewport() const { return m_viewport; }
    PageEntrance *entrance() const { return m_entrance; }
    WelcomeOverlay *welcomeOverlay() const { return m_welcome; }
    EmptyPresentationView *emptyView() const { return m_empty; }
    // The wait before the editor while it is shown, else null.
    EnteringEditorDialog *enteringDialog() const;
    // The index shown; -1 while no page is.
    int shownIndex() const { return m_shownIndex; }
    DesignOrientation orientation() const { return m_orientation; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onProgramChanged();
    void onProgramSynchronized();
    // Brings the page area and the welcome card up to the program and the index.
    void refresh();
    void showPage(int index, const QSizeF &designSize);
    void dropPage();
    void updateWelcome();
    void continueEditorEntry();
    void navigateToEditor();
    void finishEditorEntry();
    ClockSource &clock() const;

    PresentationShellServices m_services;
    DesignViewport *m_viewport = nullptr;
    EmptyPresentationView *m_empty = nullptr;
    WelcomeOverlay *m_welcome = nullptr;
    QPointer<EnteringEditorDialog> m_entering;
    // The page's scene; deleted later, since a tap inside it may replace it.
    PresentationPageView *m_page = nullptr;
    PageEntrance *m_entrance = nullptr;
    std::unique_ptr<ClockTimer> m_entryDelay;
    RoutePresence *m_route = nullptr;

    int m_shownIndex = -1;
    int m_loggedIndex = -1;
    // What the running or last entrance was played for.
    int m_entranceIndex = -1;
    std::optional<PageTransitionEffect> m_entranceEffect;
    DesignOrientation m_orientation = DesignOrientation::landscape;
    QString m_programId;
    // A program replaced the current one; unless the program library follows with its
    // synchronisation, presentation starts again at the home page.
    bool m_awaitingSync = false;
    bool m_entryRunning = false;
    bool m_started = false;
    bool m_shown = true;
};

} // namespace orv
