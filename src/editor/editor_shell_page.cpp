/*
 * Assembles the editor screen from shared services and wires up its page-level behaviour. The
 * constructor builds the toolbar, a divider and a row of three parts: the tool panel, the canvas
 * column (canvas with corner panels, page panel, page actions) and the right column (property
 * panel over layer panel). It then follows the design orientation and watches the application
 * state. An application-wide event filter turns key presses inside the page into shortcut actions,
 * but skips writable text controls. Save and leave both report through whenSaved, and m_leaving
 * keeps leave requests from overlapping.
 */
#include "editor/editor_shell_page.h"

#include "controllers/editor_commands.h"
#include "controllers/editor_controller.h"
#include "controllers/geometry_commands.h"
#include "controllers/project_controller.h"
#include "controllers/property_controller.h"
#include "controllers/selection_controller.h"
#include "core/debug_print.h"
#include "core/utils/screen_adapter.h"
#include "editor/canvas/canvas_editing.h"
#include "editor/canvas/editor_canvas.h"
#include "editor/alignment_panel.h"
#include "editor/editor_section.h"
#include "editor/editor_toolbar.h"
#include "editor/layer_panel.h"
#include "editor/property/property_panel.h"
#include "editor/page_actions_bar.h"
#include "editor/page_panel.h"
#include "editor/quick_actions_panel.h"
#include "editor/property/specific_property_form.h"
#include "editor/tool_panel.h"
#include "models/errors/app_exception.h"
#include "widgets/component_system/component_renderer.h"
#include "widgets/common/app_toast.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orv {

namespace {

// Stands in for a part of the workspace that is not built yet.
QLabel *placeholderArea(const QString &name, const QString &title, QWidget *parent)
{
    auto *area = new QLabel(title, parent);
    area->setObjectName(name);
    area->setAlignment(Qt::AlignCenter);
    area->setForegroundRole(QPalette::PlaceholderText);
    area->setAutoFillBackground(true);
    area->setBackgroundRole(QPalette::Window);
    // Ignored size policies let the label shrink or grow with whatever slot it is given, instead
    // of its text setting a minimum size.
    area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return area;
}

QFrame *divider(QFrame::Shape shape, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setForegroundRole(QPalette::Mid);
    // An HLine is pinned to one pixel high and stretches across; any other shape is pinned to one
    // pixel wide.
    if (shape == QFrame::HLine)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

// Calls `done` with the outcome of the save on a later turn of the event loop, unless the
// page is gone by then: the result, or the printed failure when the save threw.
void whenSaved(QWidget *page, const QFuture<bool> &future,
               std::function<void(bool ok, const std::optional<QString> &failure)> done)
{
    // The watcher is parented to the page, and the page is also the connection's context. If the
    // page is destroyed first, the watcher and connection go with it and `done` never runs, which
    // keeps the `this` captures in the callers valid.
    auto *watcher = new QFutureWatcher<bool>(page);
    QObject::connect(watcher, &QFutureWatcher<bool>::finished, page, [watcher, done = std::move(done)] {
        // deleteLater rather than delete, because the watcher is still inside its finished
        // emission when this runs.
        watcher->deleteLater();
        bool ok = false;
        std::optional<QString> failure;
        try {
            // result() rethrows an exception stored in the future; it is caught and turned into
            // the failure text, and ok stays false.
            ok = watcher->future().result();
        } catch (...) {
            failure = describeCurrentException();
        }
        runGuarded(QStringLiteral("保存结果处理失败: "), [&] { done(ok, failure); });
    });
    // The future is set only after the connection exists, so even an already-finished future still
    // reaches the slot.
    watcher->setFuture(future);
}

} // namespace

EditorShellPage::EditorShellPage(EditorShellServices services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("editorShellPage"));
    setAutoFillBackground(true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    EditorToolbarActions actions;
    // Save and leave go to this page's own handlers, while preview and both settings actions pass
    // through unchanged; an empty one stays empty and the toolbar disables its button.
    actions.save = [this] { save(); };
    actions.leave = [this] { returnToPresentation(); };
    actions.preview = m_services.preview;
    actions.openSettings = m_services.openSettings;
    actions.openProgramSettings = m_services.openProgramSettings;
    m_toolbar = new EditorToolbar(m_services.editor, m_services.geometry, m_services.settings,
                                  std::move(actions), m_services.clock, this);
    root->addWidget(m_toolbar);
    root->addWidget(divider(QFrame::HLine, this));

    auto *workspace = new QHBoxLayout;
    workspace->setContentsMargins(0, 0, 0, 0);
    workspace->setSpacing(0);
    root->addLayout(workspace, 1);

    m_toolPanel = new ToolPanel(m_services.registry, m_services.selection, m_services.commands, this);
    m_toolPanel->setFixedWidth(kToolPanelWidth);
    workspace->addWidget(m_toolPanel);

    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("canvasColumn"));
    auto *middle = new QVBoxLayout(centre);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    // The canvas and the quick-actions panel are both built from this one bundle of controllers,
    // so they edit the same project and selection.
    CanvasEditing editing{m_services.projects, m_services.selection, m_services.editor, m_services.geometry,
                          m_services.properties};
    m_canvas = new EditorCanvas(editing, m_services.settings,
                                ComponentRenderer(m_services.registry, m_services.buildContext), {}, centre);
    middle->addWidget(m_canvas, 1);
    // These two panels are not added to the column layout; they are handed to the canvas as its
    // corner panels.
    m_alignmentPanel = new AlignmentPanel(m_services.projects, m_services.selection, m_services.geometry);
    m_quickActions = new QuickActionsPanel(editing, m_services.commands);
    m_canvas->setCornerPanels(m_alignmentPanel, m_quickActions);
    middle->addWidget(divider(QFrame::HLine, centre));
    m_pagePanel = new PagePanel(m_services.projects, m_services.selection, m_services.geometry,
                                m_services.commands, m_services.buildContext, centre);
    middle->addWidget(m_pagePanel);
    middle->addWidget(divider(QFrame::HLine, centre));
    m_pageActions = new PageActionsBar(m_services.selection, m_services.commands, centre);
    middle->addWidget(m_pageActions);
    workspace->addWidget(centre, 1);

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("rightPanels"));
    right->setFixedWidth(kRightPanelWidth);
    m_rightColumn = new QVBoxLayout(right);
    m_rightColumn->setContentsMargins(0, 0, 0, 0);
    m_rightColumn->setSpacing(0);
    m_propertyPanel = new PropertyPanel(PropertyPanelServices{m_services.projects, m_services.selection,
                                                              m_services.editor, m_services.geometry,
                                                              m_services.properties, m_services.assets},
                                        right);
    m_layerPanel = new LayerPanel(m_services.projects, m_services.selection, m_services.editor,
                                  m_services.commands, m_services.properties, right);
    // With the vertical policy Ignored, the right column's stretch factors alone split the height
    // between the two panels; followOrientation sets those factors.
    for (QWidget *panel : {static_cast<QWidget *>(m_propertyPanel), static_cast<QWidget *>(m_layerPanel)})
        panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_rightColumn->addWidget(m_propertyPanel);
    m_rightColumn->addWidget(m_layerPanel);
    workspace->addWidget(right);

    // Holds the keyboard focus from the start, so that the shortcuts work before any control
    // was clicked; Tab never lands on it.
    m_focusTarget = new QWidget(this);
    m_focusTarget->setObjectName(QStringLiteral("editorFocusTarget"));
    // ClickFocus keeps Tab from landing here while setFocus can still give it focus; the 1×1
    // geometry and lower() keep it tucked behind the other children.
    m_focusTarget->setFocusPolicy(Qt::ClickFocus);
    m_focusTarget->setGeometry(0, 0, 1, 1);
    m_focusTarget->lower();

    // Applies the stretches for the current orientation now, then again on each orientation
    // change.
    followOrientation();
    connect(&m_services.geometry, &GeometryCommands::orientationChanged, this, [this] { followOrientation(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { onApplicationStateChanged(state); });
    // Installed on the application, not the page, so key presses reach eventFilter before the
    // focused child handles them; eventFilter then narrows them to this page.
    qApp->installEventFilter(this);
}

EditorShellPage::~EditorShellPage() = default;

SpecificPropertyForm *EditorShellPage::componentForm() const
{
    // Without property tabs there is no component form, so null is returned.
    ComponentPropertyTabs *tabs = m_propertyPanel->tabs();
    return tabs ? tabs->componentForm() : nullptr;
}

// ---- Shortcuts ----

std::optional<EditorShellPage::ShortcutAction> EditorShellPage::shortcutFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is dropped so keypad arrows and Delete act like the main keys; other
    // modifiers must match exactly. For example, Ctrl+Alt+Z matches nothing.
    const Qt::KeyboardModifiers exact = modifiers & ~Qt::KeypadModifier;
    const bool none = exact == Qt::NoModifier;
    const bool ctrl = exact == Qt::ControlModifier;
    const bool shift = exact == Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Z:
        if (ctrl)
            return ShortcutAction{Shortcut::undo};
        // Ctrl+Shift+Z is a second redo binding beside Ctrl+Y.
        if (exact == (Qt::ControlModifier | Qt::ShiftModifier))
            return ShortcutAction{Shortcut::redo};
        return std::nullopt;
    case Qt::Key_Y:
        return ctrl ? std::optional(ShortcutAction{Shortcut::redo}) : std::nullopt;
    case Qt::Key_C:
        return ctrl ? std::optional(ShortcutAction{Shortcut::copy}) : std::nullopt;
    case Qt::Key_V:
        return ctrl ? std::optional(ShortcutAction{Shortcut::paste}) : std::nullopt;
    case Qt::Key_Delete:
        return none ? std::optional(ShortcutAction{Shortcut::remove}) : std::nullopt;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Arrows accept only no modifier or Shift alone.
        if (!none && !shift)
            return std::nullopt;
        // Example: Shift+Left gives step 10, so dx −10 and dy 0; a plain Down gives dx 0 and dy 1.
        const double step = shift ? 10 : 1;
        const double dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const double dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        return ShortcutAction{Shortcut::nudge, dx, dy};
    }
    default:
        return std::nullopt;
    }
}

bool EditorShellPage::isEditingText(const QWidget *focused)
{
    // No focus widget means nothing is being typed into.
    if (!focused)
        return false;
    // A read-only editor counts as not editing, so shortcuts still apply while the focus is in
    // display-only text.
    if (const auto *line = qobject_cast<const QLineEdit *>(focused))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(focused))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(focused))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(focused))
        return !spin->isReadOnly();
    return false;
}

bool EditorShellPage::runEditorShortcut(const ShortcutAction &action)
{
    // Checked here as well because this method is public and can be called directly; when text is
    // being edited it does nothing and returns false.
    if (isEditingText(QApplication::focusWidget()))
        return false;
    runGuarded(QStringLiteral("快捷键执行失败: "), [&] {
        switch (action.shortcut) {
        case Shortcut::undo:
            m_services.editor.undo();
            break;
        case Shortcut::redo:
            m_services.editor.redo();
            break;
        case Shortcut::copy:
            m_services.commands.copySelectedComponents();
            break;
        case Shortcut::paste:
            m_services.commands.pasteClipboard();
            break;
        case Shortcut::remove:
            m_services.commands.deleteSelectedComponents();
            break;
        case Shortcut::nudge:
            m_services.geometry.nudgeSelectedComponents(action.dx, action.dy);
            break;
        }
    });
    // True means the action was dispatched, even if it threw inside the guard.
    return true;
}

bool EditorShellPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on widgets are considered; returning false lets Qt deliver everything else
    // normally.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Keys aimed at widgets that are neither this page nor one of its descendants are left alone.
    if (widget != this && !isAncestorOf(widget))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const std::optional<ShortcutAction> action = shortcutFor(key->key(), key->modifiers());
    if (!action)
        return false;
    // A key travelling up from a text field keeps its meaning there.
    QWidget *focused = QApplication::focusWidget();
    // With no focus widget, the widget that received the key is checked instead.
    if (isEditingText(focused ? focused : widget))
        return false;
    runEditorShortcut(*action);
    // Returning true consumes the key, so the focused control never sees a shortcut that has run.
    return true;
}

// ---- Opening and lifecycle ----

void EditorShellPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_opened makes the first-show work run once; later shows only call the base implementation.
    if (m_opened)
        return;
    m_opened = true;
    // Focus goes to the hidden target so the shortcuts work before anything is clicked.
    m_focusTarget->setFocus(Qt::OtherFocusReason);
    // After the first frame: the design orientation of the window's shape.
    QPointer<EditorShellPage> self(this);
    // Queued so it runs on a later turn, once the window has its shown size; the QPointer turns it
    // into a no-op if the page was deleted in between.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self)
                return;
            runGuarded(QStringLiteral("编辑器方向设置失败: "), [&] {
                const QSize size = self->window()->size();
                self->m_services.geometry.setOrientation(ScreenAdapter::orientationFor(QSizeF(size)));
            });
        },
        Qt::QueuedConnection);
}

void EditorShellPage::followOrientation()
{
    // The layer panel takes 20 % of the right column in landscape and 40 % in portrait.
    const bool portrait = m_services.geometry.orientation() == DesignOrientation::portrait;
    // Index 0 is the property panel and index 1 the layer panel, in the order the constructor
    // added them; reordering those widgets would swap the shares.
    m_rightColumn->setStretch(0, portrait ? 3 : 4);
    m_rightColumn->setStretch(1, portrait ? 2 : 1);
}

void EditorShellPage::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Only leaving the active state triggers a flush; becoming active does nothing.
    if (state == Qt::ApplicationActive)
        return;
    // Inactive, hidden or suspended: the unsaved changes are written now, not awaited; the
    // outcome shows in the toolbar.
    runGuarded(QStringLiteral("保存失败: "), [this] {
        // Nothing is flushed when there are no unsaved changes.
        if (m_services.editor.dirty())
            m_services.editor.flushPendingSave();
    });
}

// ---- Save and leave ----

void EditorShellPage::save()
{
    // A thrown save gives an error toast, and a plain false result gives none. On success the
    // toast reports any missing assets; for example, 3 missing picks the second message with 3
    // filled in.
    whenSaved(this, m_services.editor.saveProject(), [this](bool ok, const std::optional<QString> &failure) {
        if (failure) {
            AppToast::showError(QStringLiteral("保存失败：") + *failure);
            return;
        }
        if (!ok)
            return; // the toolbar shows the failure
        const qsizetype missing = m_services.editor.missingAssets().size();
        AppToast::show(missing == 0 ? QStringLiteral("保存成功：项目配置已写入 project.json")
                                    : QStringLiteral("保存成功，资源有缺失：检测到 %1 个本地资源文件缺失").arg(missing));
    });
}

void EditorShellPage::returnToPresentation()
{
    // m_leaving blocks a second leave while one is under way; every failure path resets it so the
    // exit button can be tried again.
    if (m_leaving)
        return;
    m_leaving = true;
    // A clean project needs no save and leaves at once.
    if (!m_services.editor.dirty()) {
        finishLeaving();
        return;
    }
    whenSaved(this, m_services.editor.saveProject(), [this](bool ok, const std::optional<QString> &failure) {
        if (failure)
            AppToast::showError(QStringLiteral("保存失败：") + *failure);
        // Either kind of failure, thrown or false, keeps the editor open.
        if (!ok || failure) {
            m_leaving = false;
            return;
        }
        finishLeaving();
    });
}

void EditorShellPage::finishLeaving()
{
    // The caller's full-screen hook wins. Otherwise the top-level window goes full screen, unless
    // that window is the page itself or is already full screen.
    if (m_services.enterFullScreen)
        m_services.enterFullScreen();
    else if (QWidget *top = window(); top && top != this && !top->isFullScreen())
        top->showFullScreen();
    // An empty replaceAllRoutes counts as failure, as does a false result: it is logged and
    // m_leaving reset. On success m_leaving stays true.
    if (!m_services.replaceAllRoutes || !m_services.replaceAllRoutes(m_services.presentationRoute)) {
        debugPrint(QStringLiteral("EditorShellPage: 无法回到展示模式"));
        m_leaving = false;
    }
}

} // namespace orv
