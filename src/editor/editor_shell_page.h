#pragma once

#include "models/enums/model_enums.h"
#include "widgets/component_system/component_build_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orv {

class AlignmentPanel;
class AssetRepository;
class ClockSource;
class ComponentRegistry;
class EditorCanvas;
class EditorCommands;
class EditorController;
class EditorSection;
class EditorToolbar;
class GeometryCommands;
class LayerPanel;
class PageActionsBar;
class PagePanel;
class PropertyPanel;
class ProjectController;
class PropertyController;
class QuickActionsPanel;
class SelectionController;
class SettingsController;
class SpecificPropertyForm;
class ToolPanel;

// What the editor page works with; everything must outlive the page.
struct EditorShellServices
{
    ProjectController &projects;
    SelectionController &selection;
    EditorController &editor;
    EditorCommands &commands;
    GeometryCommands &geometry;
    PropertyController &properties;
    SettingsController &settings;
    const ComponentRegistry &registry;
    // How the canvas builds the components' views (asset paths, theme colours).
    ComponentBuildContext buildContext;

    // Replaces the whole route stack by the named route; empty: the editor cannot be left.
    std::function<bool(const QString &)> replaceAllRoutes;
    QString presentationRoute = QStringLiteral("/presentation");
    // Opened from the toolbar; an empty one leaves its button disabled.
    std::function<void()> preview;
    std::function<void()> openSettings;
    std::function<void()> openProgramSettings;
    // Puts the window in full screen before presentation comes back; empty: the page's
    // own window goes full screen.
    std::function<void()> enterFullScreen;
    // The spinner's timer; null: the system clock.
    ClockSource *clock = nullptr;
    // Where the property forms import local files; null: they cannot.
    AssetRepository *assets = nullptr;
};

// The screen of "/editor": the toolbar over the workspace (tool panel, the canvas column,
// the property and layer panels). It runs the keyboard shortcuts while the focus is inside
// it, starts a save when the application goes inactive or hidden, and carries out the
// toolbar's save and leave.
class EditorShellPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kToolPanelWidth = 230;
    static constexpr int kRightPanelWidth = 320;

    // The shortcuts' actions.
    enum class Shortcut { undo, redo, copy, paste, remove, nudge };
    struct ShortcutAction
    {
        Shortcut shortcut;
        double dx = 0;
        double dy = 0;
    };

    explicit EditorShellPage(EditorShellServices services, QWidget *parent = nullptr);
    ~EditorShellPage() override;

    // The action of a key with exactly these modifiers (the keypad flag ignored), if any.
    static std::optional<ShortcutAction> shortcutFor(int key, Qt::KeyboardModifiers modifiers);
    // Whether the control takes typed text: a writable line, text or spin-box editor.
    static bool isEditingText(const QWidget *focused);
    // Runs the action unless the focused control edits text; whether it ran.
    bool runEditorShortcut(const ShortcutAction &action);

    // The toolbar's save: a toast with the outcome of a successful save.
    void save();
    // The toolbar's exit: writes unsaved changes, then presentation replaces every route.
    // Stays when the write fails.
    void returnToPresentation();

    EditorToolbar *toolbar() const { return m_toolbar; }
    ToolPanel *toolPanel() const { return m_toolPanel; }
    EditorCanvas *canvasArea() const { return m_canvas; }
    PropertyPanel *propertyPanel() const { return m_propertyPanel; }
    LayerPanel *layerPanel() const { return m_layerPanel; }
    PagePanel *pagePanel() const { return m_pagePanel; }
    PageActionsBar *pageActions() const { return m_pageActions; }
    AlignmentPanel *alignmentPanel() const { return m_alignmentPanel; }
    QuickActionsPanel *quickActions() const { return m_quickActions; }
    // The fields of the selected component's type; null while no component is selected.
    SpecificPropertyForm *componentForm() const;
    QWidget *focusTarget() const { return m_focusTarget; }
    bool isLeaving() const { return m_leaving; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void followOrientation();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void finishLeaving();

    EditorShellServices m_services;
    EditorToolbar *m_toolbar = nullptr;
    ToolPanel *m_toolPanel = nullptr;
    EditorCanvas *m_canvas = nullptr;
    PropertyPanel *m_propertyPanel = nullptr;
    LayerPanel *m_layerPanel = nullptr;
    PagePanel *m_pagePanel = nullptr;
    PageActionsBar *m_pageActions = nullptr;
    AlignmentPanel *m_alignmentPanel = nullptr;
    QuickActionsPanel *m_quickActions = nullptr;
    QVBoxLayout *m_rightColumn = nullptr;
    QWidget *m_focusTarget = nullptr;
    bool m_opened = false;
    bool m_leaving = false;
};

} // namespace orv
