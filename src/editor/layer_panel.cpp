/*
 * Shows the selected page's components as a reorderable list of rows, top layer first, and turns
 * row and header clicks into selection, property and layer commands. LayerPanel listens for
 * project and selection changes and merges them into one queued refresh. That refresh reuses
 * LayerRow widgets by component id, or takes them from a spare pool. Each LayerRow redraws only
 * the parts whose component fields or selected state changed. Any public read of the rows first
 * flushes a pending refresh, so callers never see rows that are out of date.
 */
#include "editor/layer_panel.h"

#include "controllers/editor_commands.h"
#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "controllers/property_controller.h"
#include "controllers/selection_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "editor/editor_section.h"
#include "editor/floating_panel.h"
#include "models/page_model.h"
#include "widgets/common/follow_theme.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/component_system/rendering_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

namespace {

// Shows the glyph centred in a fixed box 6 px larger than the glyph itself; for example, an 18 px
// handle sits in a 24 × 24 label.
QLabel *iconLabel(AppIconGlyph glyph, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    showGlyph(label, glyph, size);
    label->setFixedSize(size + 6, size + 6);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The page's components, highest zIndex first (list order kept for equal values, reversed).
std::vector<ComponentPtr> topFirst(const PagePtr &page)
{
    // With no page selected, this returns an empty list, which refresh shows as the empty-state
    // label.
    std::vector<ComponentPtr> rows;
    if (!page)
        return rows;
    rows = page->components;
    // Sorting stably by ascending zIndex and then reversing puts the highest layer first. Ties
    // come out in reverse list order: A(z1), B(z0), C(z1) sorts to B, A, C and is shown as C, A,
    // B.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ComponentPtr &a, const ComponentPtr &b) { return a->zIndex < b->zIndex; });
    std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace

// ---- LayerRow ----

LayerRow::LayerRow(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("layerRow"));
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 2);
    outer->setSpacing(0);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("layerRowBody"));
    m_body = body;
    outer->addWidget(body);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(2);
    m_icon = new QLabel(body);
    m_icon->setFixedSize(24, 24);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);
    m_name = new QLabel(body);
    m_name->setObjectName(QStringLiteral("layerName"));
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_name, 1);
    m_rename = compactIconButton(AppIconGlyph::edit, QStringLiteral("重命名"), 16, body);
    m_visibility = compactIconButton(AppIconGlyph::visibility, QStringLiteral("隐藏"), 17, body);
    m_lock = compactIconButton(AppIconGlyph::lockOpen, QStringLiteral("锁定"), 17, body);
    row->addWidget(m_rename);
    row->addWidget(m_visibility);
    row->addWidget(m_lock);
    m_handle = iconLabel(AppIconGlyph::dragHandle, 18, body);
    m_handle->setObjectName(QStringLiteral("layerDragHandle"));
    row->addWidget(m_handle);
}

void LayerRow::setComponent(const ComponentPtr &component, bool selected)
{
    // Each flag compares the new component and selection with the stored ones before they are
    // replaced. On the first call m_component is null, so every part is drawn. The component
    // passed in is dereferenced, so it must not be null.
    const bool typeChanged = !m_component || m_component->type() != component->type();
    const bool lookChanged = !m_component || selected != m_selected;
    // A change of selection changes the glyph colour, so the visibility and lock icons are redrawn
    // even when their state is the same.
    const bool visibleChanged = !m_component || lookChanged || component->visible != m_component->visible;
    const bool lockedChanged = !m_component || lookChanged || component->locked != m_component->locked;
    const bool idChanged = !m_component || m_component->id != component->id;
    const bool nameChanged = !m_component || m_component->name != component->name;
    m_component = component;
    m_selected = selected;
    if (idChanged)
        setObjectName(QStringLiteral("layer-") + component->id);
    // On the highlight the glyphs take its text colour, elsewhere the palette's text colour.
    const QPalette::ColorRole ink = selected ? QPalette::HighlightedText : QPalette::WindowText;
    // The type icon is repainted whenever the ink changes, because the glyph colour is baked into
    // the label.
    if (typeChanged || lookChanged)
        showGlyph(m_icon, componentTypeIcon(component->type()), 18, ink);
    if (nameChanged)
        updateName();
    if (visibleChanged) {
        m_visibility->setIcon(
            appIcon(component->visible ? AppIconGlyph::visibility : AppIconGlyph::visibilityOff, ink));
        m_visibility->setToolTip(component->visible ? QStringLiteral("隐藏") : QStringLiteral("显示"));
    }
    if (lockedChanged) {
        m_lock->setIcon(appIcon(component->locked ? AppIconGlyph::lock : AppIconGlyph::lockOpen, ink));
        m_lock->setToolTip(component->locked ? QStringLiteral("解锁") : QStringLiteral("锁定"));
    }
    if (lookChanged) {
        m_rename->setIcon(appIcon(AppIconGlyph::edit, ink));
        showGlyph(m_handle, AppIconGlyph::dragHandle, 18, ink);
        m_name->setForegroundRole(selected ? QPalette::HighlightedText : QPalette::WindowText);
        // update() repaints the highlighted body that paintEvent draws for the selected state.
        update();
    }
}

void LayerRow::paintEvent(QPaintEvent *event)
{
    // The base frame is painted first. Qt paints child widgets after their parent, so the icon,
    // name and buttons in the body appear on top of the highlight drawn below.
    QFrame::paintEvent(event);
    if (!m_selected)
        return;
    // The selected row's body on the highlight colour.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    // Only the body's rectangle is filled, so the 2 px bottom margin of the outer layout stays as
    // a gap between rows.
    painter.drawRoundedRect(QRectF(m_body->geometry()), 6, 6);
}

void LayerRow::updateName()
{
    if (!m_component)
        return;
    const QString elided = m_name->fontMetrics().elidedText(m_component->name, Qt::ElideRight,
                                                            std::max(0, m_name->width()));
    // Before the first layout the label's width is 0, and eliding would give an empty string, so
    // the full name is shown until resizeEvent elides it again.
    m_name->setText(m_name->width() > 0 ? elided : m_component->name);
    // The tooltip always carries the full name, even when the label shows it elided.
    m_name->setToolTip(m_component->name);
}

void LayerRow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateName();
}

void LayerRow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // A tap counts only for the left button, released inside the row, so a press that is dragged
    // off the row selects nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
        onTap();
}

// ---- LayerPanel ----

LayerPanel::LayerPanel(ProjectController &projects, SelectionController &selection, EditorController &editor,
                       EditorCommands &commands, PropertyController &properties, QWidget *parent)
    : QWidget(parent), m_projects(projects), m_selection(selection), m_editor(editor), m_commands(commands),
      m_properties(properties)
{
    setObjectName(QStringLiteral("layerPanel"));
    // Each header action's callback captures the panel. The move actions work on layer indices
    // where 0 is the bottom, and the copy and delete actions go straight to the commands on the
    // current selection.
    const std::vector<LayerAction> actions{
        {AppIconGlyph::verticalAlignTop, QStringLiteral("置顶"), [this] { moveToEdge(true); }},
        {AppIconGlyph::arrowUpward, QStringLiteral("上移"), [this] { moveBy(+1); }},
        {AppIconGlyph::arrowDownward, QStringLiteral("下移"), [this] { moveBy(-1); }},
        {AppIconGlyph::verticalAlignBottom, QStringLiteral("置底"), [this] { moveToEdge(false); }},
        {AppIconGlyph::contentCopy, QStringLiteral("复制"), [this] { m_commands.duplicateSelectedComponent(); }},
        {AppIconGlyph::trashCan, QStringLiteral("删除"), [this] { m_commands.deleteSelectedComponents(); }},
    };
    QList<QWidget *> headerWidgets;
    for (const LayerAction &action : actions) {
        QToolButton *button = compactIconButton(action.icon, action.tooltip, 16, nullptr);
        // The callback is copied into the slot because the actions vector is local and is
        // destroyed when the constructor returns.
        connect(button, &QToolButton::clicked, this, [callback = action.callback] {
            runGuarded(QStringLiteral("图层操作失败: "), callback);
        });
        m_headerButtons << button;
        headerWidgets << button;
    }

    m_stack = new QStackedWidget;
    m_empty = new QLabel(QStringLiteral("当前页面没有组件"), m_stack);
    m_empty->setObjectName(QStringLiteral("layerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    // Stack page 0 is the empty-state label and page 1 is the scrolling list; refresh switches
    // between them by whether the page has components.
    m_stack->addWidget(m_empty);
    auto *scroll = new QScrollArea(m_stack);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new ReorderableList;
    m_list->setObjectName(QStringLiteral("layerList"));
    // A drag in the list reports row positions in top-first order; reorderLayer converts them into
    // a layer index.
    m_list->onReorder = [this](int from, int to) { reorderLayer(from, to); };
    scroll->setWidget(m_list);
    m_stack->addWidget(scroll);

    m_section = new EditorSection(QStringLiteral("图层"), m_stack, headerWidgets, true, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);

    // A command often changes the selection and the program in a row: the rows follow
    // once, after the last change.
    connect(&projects, &ProjectController::projectChanged, this, [this] { scheduleRefresh(); });
    connect(&selection, &SelectionController::selectionChanged, this, [this] { scheduleRefresh(); });
    // The first fill is done directly, so the panel shows its rows as soon as it is built.
    refresh();
}

std::optional<int> LayerPanel::layerIndexForDrop(int count, int oldIndex, int newIndex)
{
    if (oldIndex < 0 || oldIndex >= count)
        return std::nullopt;
    // newIndex is counted before the dragged row is removed, so a drop below the row's old place
    // lands one slot higher. For example, with count 5, oldIndex 1 and newIndex 4, the target is 3
    // and the layer is 5 − 1 − 3 = 1. With oldIndex 3 and newIndex 0, the layer is 4, the top.
    const int target = newIndex > oldIndex ? newIndex - 1 : newIndex;
    if (target < 0 || target >= count)
        return std::nullopt;
    // Rows are listed top first but layers count from the bottom, so the row position is mirrored.
    return count - 1 - target;
}

void LayerPanel::scheduleRefresh()
{
    // Any number of signals before the queued call runs lead to one refresh.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, [this] { flushRefresh(); }, Qt::QueuedConnection);
}

void LayerPanel::flushRefresh() const
{
    // refresh clears the flag, so a queued flush that arrives after an accessor has already
    // refreshed does nothing.
    if (m_refreshPending)
        const_cast<LayerPanel *>(this)->refresh();
}

LayerRow *LayerPanel::row(const QString &componentId) const
{
    flushRefresh();
    return m_rows.value(componentId);
}

QLabel *LayerPanel::emptyLabel() const
{
    flushRefresh();
    return m_empty;
}

QList<LayerRow *> LayerPanel::rows() const
{
    flushRefresh();
    QList<LayerRow *> rows;
    // Rows are taken in the list's own order, which refresh set to top first.
    for (QWidget *row : m_list->rows())
        rows << static_cast<LayerRow *>(row);
    return rows;
}

LayerRow *LayerPanel::makeRow()
{
    auto *row = new LayerRow(m_list);
    // Each slot reads row->component() when it is clicked, not when it is connected, because a row
    // is reused for other components on later refreshes.
    connect(row->renameButton(), &QToolButton::clicked, this, [this, row] {
        runGuarded(QStringLiteral("重命名失败: "), [&] { renameComponent(row->component()); });
    });
    connect(row->visibilityButton(), &QToolButton::clicked, this, [this, row] {
        runGuarded(QStringLiteral("图层操作失败: "), [&] { toggleVisible(row->component()); });
    });
    connect(row->lockButton(), &QToolButton::clicked, this, [this, row] {
        runGuarded(QStringLiteral("图层操作失败: "), [&] { toggleLocked(row->component()); });
    });
    row->onTap = [this, row] { selectAlone(row->component()); };
    // Only the handle starts a drag, so clicks on the name and buttons keep their own meaning.
    m_list->setDragHandle(row, row->dragHandle());
    return row;
}

void LayerPanel::refresh()
{
    // The flag is cleared first, so a signal raised during the refresh schedules a new one.
    m_refreshPending = false;
    const std::vector<ComponentPtr> components = topFirst(m_selection.selectedPage());
    // The primary selected id alone marks a row as selected.
    const std::optional<QString> &primary = m_selection.selectedComponentId();
    // Rows are kept by component id; rows of components no longer listed are reused for
    // the new ones, so that switching pages updates rows in place instead of building them.
    QHash<QString, LayerRow *> kept;
    for (const ComponentPtr &component : components) {
        if (LayerRow *row = m_rows.take(component->id))
            kept.insert(component->id, row);
    }
    // Rows whose ids are not on the current page go to the spare pool instead of being deleted.
    // Switching from a page with A, B and C to one with X and Y gives X and Y two of those rows
    // and leaves one spare.
    for (LayerRow *spare : std::as_const(m_rows))
        m_spareRows << spare;
    QList<QWidget *> ordered;
    for (const ComponentPtr &component : components) {
        LayerRow *row = kept.value(component->id);
        if (!row) {
            // A new row is built only when the spare pool is empty.
            row = m_spareRows.isEmpty() ? makeRow() : m_spareRows.takeLast();
            kept.insert(component->id, row);
        }
        row->setComponent(component, primary && *primary == component->id);
        ordered << row;
    }
    // setRows receives the full order, top first, on every refresh.
    m_list->setRows(ordered);
    m_rows = kept;
    m_stack->setCurrentIndex(components.empty() ? 0 : 1);
}

void LayerPanel::selectAlone(ComponentPtr component)
{
    if (component)
        m_selection.selectComponent(component->pageId, component->id);
}

void LayerPanel::reorderLayer(int oldIndex, int newIndex)
{
    const QList<LayerRow *> shown = rows();
    const std::optional<int> layer = layerIndexForDrop(int(shown.size()), oldIndex, newIndex);
    if (!layer)
        return;
    // The dragged component is selected first because the layer command moves the selected
    // component.
    selectAlone(shown[oldIndex]->component());
    m_commands.moveSelectedLayerTo(*layer);
}

void LayerPanel::moveToEdge(bool top)
{
    const PagePtr page = m_selection.selectedPage();
    if (!page || page->components.empty())
        return;
    // With n components the top layer is n − 1 and the bottom is 0.
    m_commands.moveSelectedLayerTo(top ? int(page->components.size()) - 1 : 0);
}

void LayerPanel::moveBy(int step)
{
    const PagePtr page = m_selection.selectedPage();
    const ComponentPtr component = m_selection.selectedComponent();
    if (!page || !component)
        return;
    std::vector<ComponentPtr> ascending = topFirst(page);
    // Reversing the top-first list gives bottom-first order, so a component's position in it is
    // its layer index. A component at index 2 moved with step +1 is sent to layer 3.
    std::reverse(ascending.begin(), ascending.end());
    const auto at = std::find_if(ascending.begin(), ascending.end(),
                                 [&](const ComponentPtr &c) { return c->id == component->id; });
    if (at == ascending.end())
        return;
    m_commands.moveSelectedLayerTo(int(at - ascending.begin()) + step);
}

void LayerPanel::renameComponent(ComponentPtr component)
{
    if (!component)
        return;
    const std::optional<QString> text = TextInputDialog::prompt(
        window(), {.title = QStringLiteral("重命名组件"), .label = QStringLiteral("名称"),
                   .initialValue = component->name, .confirmText = QStringLiteral("确定"),
                   .cancelText = QStringLiteral("取消")});
    // A cancelled dialog, or an answer that is only whitespace, changes nothing. Any other answer
    // is passed on as typed.
    if (!text || text->trimmed().isEmpty())
        return;
    // The component may have gone while the dialog was open.
    if (!m_projects.findComponent(component->pageId, component->id))
        return;
    // The component is selected before renaming because the rename command acts on the selection.
    selectAlone(component);
    m_commands.renameSelectedComponent(*text);
}

void LayerPanel::toggleVisible(ComponentPtr component)
{
    if (!component)
        return;
    selectAlone(component);
    // The new value is the opposite of the value read before selecting. The change is marked only
    // when updateCommon reports success.
    if (m_properties.updateCommon({.visible = !component->visible}))
        m_editor.markChanged();
}

void LayerPanel::toggleLocked(ComponentPtr component)
{
    if (!component)
        return;
    selectAlone(component);
    // Works the same way as toggleVisible, with the locked flag.
    if (m_properties.updateCommon({.locked = !component->locked}))
        m_editor.markChanged();
}

} // namespace orv
