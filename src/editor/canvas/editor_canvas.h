#pragma once

#include "editor/canvas/canvas_editing.h"
#include "widgets/component_system/component_renderer.h"

#include <QWidget>

#include <optional>

class QToolButton;

namespace orv {

class CanvasStatus;
class DesignPage;
class EditorCanvasState;
class EditorCanvasView;
class SettingsController;

// The centre of the editor: the selected page at its design size in a zoomable, pannable
// view, with grid, rulers, snap guides and the page's effect, the status line with the zoom
// buttons at the bottom left and the lock and fit buttons at the bottom right. It follows
// the program, the selection, the orientation, the guides and the grid setting.
class EditorCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kEdge = 12;
    static constexpr int kButtonGap = 8;

    EditorCanvas(CanvasEditing editing, SettingsController &settings, ComponentRenderer renderer,
                 std::optional<quint32> effectSeed = {}, QWidget *parent = nullptr);
    ~EditorCanvas() override;

    EditorCanvasState &state() const { return *m_state; }
    EditorCanvasView *view() const { return m_view; }
    DesignPage *designPage() const { return m_page; }
    CanvasStatus *status() const { return m_status; }
    QToolButton *lockButton() const { return m_lock; }
    QToolButton *fitButton() const { return m_fit; }

    void zoomIn();
    void zoomOut();
    void fitToView();
    void toggleLock();
    // Fits now when the viewport or the design size changed since the last fit.
    void fitIfChanged();
    // Panels floating over the canvas, 12 from the top-left and top-right corners; the
    // canvas takes them as children and keeps them placed.
    void setCornerPanels(QWidget *topLeft, QWidget *topRight);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void followSettings();
    void reportZoom();
    void updateStatus();
    void updateLockButton();
    void layoutChrome();
    void placeCornerPanels();
    void scheduleFit();

    CanvasEditing m_editing;
    SettingsController &m_settings;
    EditorCanvasState *m_state = nullptr;
    EditorCanvasView *m_view = nullptr;
    DesignPage *m_page = nullptr;
    CanvasStatus *m_status = nullptr;
    QToolButton *m_lock = nullptr;
    QToolButton *m_fit = nullptr;
    QWidget *m_topLeft = nullptr;
    QWidget *m_topRight = nullptr;
    bool m_fitPending = false;
};

} // namespace orv
