/*
 * Builds the canvas widget: a view showing a DesignPage scene, with the zoom status at the
 * bottom-left, fit and lock buttons at the bottom-right and optional panels in the top corners.
 * Changes to the project, the selection, the orientation, the guides, the zoom and the settings
 * are read from the controllers and pushed into the page and the status. Zoom flows one way: the
 * view state changes the scale, reportZoom writes it to the geometry controller, and the status
 * follows. Fitting is deferred to the event loop and merged through m_fitPending, because the
 * viewport has its final size only after layout.
 */
#include "editor/canvas/editor_canvas.h"

#include "controllers/geometry_commands.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "editor/canvas/canvas_status.h"
#include "editor/canvas/design_page.h"
#include "editor/canvas/editor_canvas_state.h"
#include "editor/canvas/editor_canvas_view.h"

#include <QEvent>
#include <QPointer>
#include <QToolButton>

namespace orv {

namespace {

QToolButton *tonalButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIconSize(QSize(20, 20));
    button->setMinimumSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    // A 20-pixel radius on a 40-pixel minimum size makes the button round.
    button->setStyleSheet(QStringLiteral("QToolButton { background: palette(button); border-radius: 20px; }"
                                         "QToolButton:hover { background: palette(midlight); }"));
    return button;
}

} // namespace

EditorCanvas::EditorCanvas(CanvasEditing editing, SettingsController &settings, ComponentRenderer renderer,
                           std::optional<quint32> effectSeed, QWidget *parent)
    : QWidget(parent), m_editing(editing), m_settings(settings)
{
    setObjectName(QStringLiteral("canvasArea"));
    // With the Ignored policy the canvas takes whatever space the layout gives it and never pushes
    // for more.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    const ColorScheme &colors = renderer.context().colors;

    m_state = new EditorCanvasState(this);
    m_view = new EditorCanvasView(*m_state, this);
    m_view->setBackgroundBrush(colors.surfaceContainerLow);
    // Each pan or zoom made in the view is written back as the canvas zoom.
    m_view->onInteraction = [this] { reportZoom(); };
    // A tap on empty background clears the component selection.
    m_view->onBackgroundTap = [this] { m_editing.selection.clearComponent(); };

    m_page = new DesignPage(std::move(renderer), m_editing, m_editing.selection.selectedPage(),
                            m_editing.designSize(), m_editing.orientation(), DesignPage::Look::of(colors),
                            effectSeed, this);
    m_view->setScene(m_page);
    m_view->setDesignSize(m_page->designSize());

    m_status = new CanvasStatus([this] { zoomIn(); }, [this] { zoomOut(); }, this);
    m_lock = tonalButton(QStringLiteral("canvasLockButton"), this);
    connect(m_lock, &QToolButton::clicked, this, [this] { toggleLock(); });
    m_fit = tonalButton(QStringLiteral("canvasFitButton"), this);
    m_fit->setIcon(appIcon(AppIconGlyph::fitScreen));
    m_fit->setToolTip(QStringLiteral("适应画布"));
    connect(m_fit, &QToolButton::clicked, this, [this] { fitToView(); });
    updateLockButton();

    connect(&m_editing.projects, &ProjectController::projectChanged, this, [this] { refresh(); });
    connect(&m_editing.selection, &SelectionController::selectionChanged, this, [this] { refresh(); });
    connect(&m_editing.geometry, &GeometryCommands::orientationChanged, this, [this] { refresh(); });
    connect(&m_editing.geometry, &GeometryCommands::snapGuidesChanged, this,
            [this] { m_page->setGuides(m_editing.geometry.snapGuides()); });
    connect(&m_editing.geometry, &GeometryCommands::canvasZoomChanged, this, [this] { updateStatus(); });
    connect(&m_settings, &SettingsController::settingsChanged, this, [this] { followSettings(); });
    connect(m_state, &EditorCanvasState::canvasLockedChanged, this, [this] { updateLockButton(); });
    // Both run once now, so the grid, the page, the selection and the status match the controllers
    // before any signal fires.
    followSettings();
    refresh();
}

EditorCanvas::~EditorCanvas()
{
    // Gestures end while the controllers and the scene are still whole.
    m_page->endGestures();
}

void EditorCanvas::refresh()
{
    const QSizeF designSize = m_editing.designSize();
    // The design size can change with the orientation, so the layout and the view's size are set
    // before the page is filled.
    m_page->setLayout(designSize, m_editing.orientation());
    m_view->setDesignSize(m_page->designSize());
    m_page->showPage(m_editing.selection.selectedPage());
    m_page->setSelectedIds(m_editing.selection.selectedComponentIds());
    updateStatus();
    scheduleFit();
}

void EditorCanvas::followSettings()
{
    const SettingsPtr settings = m_settings.settings();
    // With no settings object yet, the grid shows.
    m_page->setShowGrid(settings ? settings->editorShowGrid : true);
}

void EditorCanvas::reportZoom()
{
    m_editing.geometry.setCanvasZoom(m_state->scale());
    updateStatus();
}

void EditorCanvas::updateStatus()
{
    m_status->setStatus(m_page->designSize(), m_editing.geometry.canvasZoom());
    layoutChrome();
}

void EditorCanvas::updateLockButton()
{
    const bool locked = m_state->canvasLocked();
    m_lock->setIcon(appIcon(locked ? AppIconGlyph::lock : AppIconGlyph::lockOpen));
    m_lock->setToolTip(locked ? QStringLiteral("解锁画布") : QStringLiteral("锁定画布"));
}

void EditorCanvas::toggleLock()
{
    m_state->setCanvasLocked(!m_state->canvasLocked());
}

void EditorCanvas::zoomIn()
{
    // If zoomBy returns false, nothing is reported.
    if (m_state->zoomBy(EditorCanvasState::kZoomInFactor))
        reportZoom();
}

void EditorCanvas::zoomOut()
{
    if (m_state->zoomBy(EditorCanvasState::kZoomOutFactor))
        reportZoom();
}

void EditorCanvas::fitToView()
{
    // An explicit fit always reports the zoom, unlike fitIfChanged.
    m_state->refit(QSizeF(m_view->viewport()->size()), m_page->designSize());
    reportZoom();
}

void EditorCanvas::fitIfChanged()
{
    m_fitPending = false;
    // The flag is already cleared, so the next show or resize schedules a fit again.
    if (!isVisible())
        return;
    // The zoom is reported only when fitCanvas says the fit changed.
    if (m_state->fitCanvas(QSizeF(m_view->viewport()->size()), m_page->designSize()))
        reportZoom();
}

void EditorCanvas::scheduleFit()
{
    // After the current frame, when the viewport has its final size.
    if (m_fitPending)
        return;
    m_fitPending = true;
    // The QPointer becomes null if the canvas is destroyed before the queued call runs, and the
    // call then does nothing.
    QPointer<EditorCanvas> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                runGuarded(QStringLiteral("画布适配失败: "), [&] { self->fitIfChanged(); });
        },
        Qt::QueuedConnection);
}

void EditorCanvas::setCornerPanels(QWidget *topLeft, QWidget *topRight)
{
    m_topLeft = topLeft;
    m_topRight = topRight;
    for (QWidget *panel : {topLeft, topRight}) {
        if (panel) {
            // Reparented so the panels float over the view; the filter keeps them in place when
            // they resize or appear.
            panel->setParent(this);
            panel->installEventFilter(this);
        }
    }
    layoutChrome();
}

bool EditorCanvas::eventFilter(QObject *watched, QEvent *event)
{
    // A panel that changed its size or appeared keeps its corner.
    if ((watched == m_topLeft || watched == m_topRight)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeCornerPanels();
    return QWidget::eventFilter(watched, event);
}

void EditorCanvas::placeCornerPanels()
{
    if (m_topLeft) {
        m_topLeft->move(kEdge, kEdge);
        m_topLeft->raise();
    }
    if (m_topRight) {
        // The x depends on the canvas width and the panel width, so it is recomputed on both kinds
        // of resize.
        m_topRight->move(width() - kEdge - m_topRight->width(), kEdge);
        m_topRight->raise();
    }
}

void EditorCanvas::layoutChrome()
{
    // The view fills the whole widget; the chrome is raised above it below.
    m_view->setGeometry(rect());
    m_status->adjustSize();
    m_status->move(kEdge, height() - kEdge - m_status->height());
    // expandedTo keeps at least the 40×40 minimum when the size hint is smaller.
    const QSize fit = m_fit->sizeHint().expandedTo(m_fit->minimumSize());
    const QSize lock = m_lock->sizeHint().expandedTo(m_lock->minimumSize());
    m_fit->resize(fit);
    m_lock->resize(lock);
    m_fit->move(width() - kEdge - fit.width(), height() - kEdge - fit.height());
    // The lock button sits left of the fit button, kButtonGap apart, on the same bottom line.
    m_lock->move(m_fit->x() - kButtonGap - lock.width(), height() - kEdge - lock.height());
    m_status->raise();
    m_fit->raise();
    m_lock->raise();
    placeCornerPanels();
}

void EditorCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChrome();
    // A new size may need a new fit once layout settles.
    scheduleFit();
}

void EditorCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutChrome();
    scheduleFit();
}

void EditorCanvas::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The window was left in the middle of a gesture: its end may never come.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_page->endGestures();
}

} // namespace orv
