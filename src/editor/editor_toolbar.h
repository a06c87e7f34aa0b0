#pragma once

#include "controllers/editor_save_status.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;

namespace orv {

class BusyIndicator;
class ClockSource;
class EditorController;
class GeometryCommands;
class SettingsController;

// The page-level actions the editor page gives its toolbar. An empty action leaves its
// button disabled.
struct EditorToolbarActions
{
    std::function<void()> preview;
    std::function<void()> save;
    std::function<void()> leave;
    std::function<void()> openSettings;
    std::function<void()> openProgramSettings;
};

// The bar across the top of the editor: logo and title, the orientation switch, the grid
// toggle, undo and redo, the program settings, the autosave status and the buttons
// preview, save, settings and exit. Every control follows the value it shows.
class EditorToolbar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 64;
    static constexpr const char *kLogoAsset = "assets/images/menu_info_logo.png";

    EditorToolbar(EditorController &editor, GeometryCommands &geometry, SettingsController &settings,
                  EditorToolbarActions actions, ClockSource *clock = nullptr, QWidget *parent = nullptr);

    static QString saveStatusText(EditorSaveStatus status);
    static QColor saveStatusColor(EditorSaveStatus status);

    QLabel *logo() const { return m_logo; }
    QLabel *statusLabel() const { return m_status; }
    QToolButton *landscapeButton() const { return m_landscape; }
    QToolButton *portraitButton() const { return m_portrait; }
    QToolButton *gridButton() const { return m_grid; }
    QToolButton *undoButton() const { return m_undo; }
    QToolButton *redoButton() const { return m_redo; }
    QToolButton *programSettingsButton() const { return m_programSettings; }
    QPushButton *previewButton() const { return m_preview; }
    QPushButton *saveButton() const { return m_save; }
    BusyIndicator *saveSpinner() const { return m_spinner; }
    QToolButton *settingsButton() const { return m_settings; }
    QToolButton *exitButton() const { return m_exit; }

private:
    void toggleGrid();
    void refreshOrientation();
    void refreshGrid();
    void refreshHistory();
    void refreshStatus();
    void refreshSaving();

    EditorController &m_editor;
    GeometryCommands &m_geometry;
    SettingsController &m_settingsController;
    EditorToolbarActions m_actions;

    QLabel *m_logo = nullptr;
    QToolButton *m_landscape = nullptr;
    QToolButton *m_portrait = nullptr;
    QToolButton *m_grid = nullptr;
    QToolButton *m_undo = nullptr;
    QToolButton *m_redo = nullptr;
    QToolButton *m_programSettings = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_save = nullptr;
    BusyIndicator *m_spinner = nullptr;
    QToolButton *m_settings = nullptr;
    QToolButton *m_exit = nullptr;
};

} // namespace orv
