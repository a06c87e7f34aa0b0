/*
 * Lets the user pick one or several library items from the allowed types and returns their
 * relative paths, in the order they were chosen, once the dialog is confirmed. Each reload lists
 * the current type's folders and the matching items on the thread pool, and only the newest
 * reload's result is applied. applyView then rebuilds the sidebar and picks the grid, a message or
 * page 0 of the stack. Grid cells are built in small batches as they scroll into view. Releasing a
 * card toggles it through the event filter, and the eye button opens the detail dialog, whose
 * changes are carried into the chosen paths.
 */
#include "widgets/material_library/material_library_picker_dialog.h"

#include "core/material_library/material_library_service.h"
#include "core/material_library/material_library_type.h"
#include "models/errors/app_exception.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/material_library/material_grid_cell.h"
#include "widgets/material_library/material_library_detail_dialog.h"
#include "widgets/material_library/material_library_thumbnail.h"
#include "widgets/material_library/material_library_upload_dialog.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace orv {

namespace {

// layoutGrid and buildVisibleCells both build their MaterialGridMetrics from these same values.
constexpr int kGap = 10;
constexpr double kCellAspect = 0.94;
// Handed to syncVisibleGridCells on each pass. When that pass reports more cells to build, another
// pass is queued rather than looping here.
constexpr int kCellsPerTurn = 2;

// The background result of a reload. error stays empty on success and otherwise holds the printed
// failure, in which case the other fields are not applied.
struct Listing
{
    QStringList groups;
    QString group;
    QList<MaterialLibraryItem> items;
    QString error;
};

} // namespace

int materialPickerColumns(int windowWidth)
{
    // For example, a width of 900 gives 650 / 145 ≈ 4.48, which rounds to 4. A width of 1200 gives
    // 6.55, which is clamped to 6. A width of 600 gives 2.41, which is raised to 3.
    const double raw = std::clamp((windowWidth - 250) / 145.0, 3.0, 6.0);
    return int(std::round(raw));
}

MaterialLibraryPickerDialog::MaterialLibraryPickerDialog(MaterialLibraryType initialType, QList<MaterialLibraryType> allowedTypes,
                                                         bool allowMultiple, MaterialDialogEnvironment environment,
                                                         QWidget *parent)
    : QWidget(parent), m_environment(std::move(environment)), m_allowed(std::move(allowedTypes)),
      m_allowMultiple(allowMultiple), m_currentType(initialType)
{
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("materialPickerDialog"));
    const ColorScheme colors = materialDialogColors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_upload = materialIconButton(this, AppIconGlyph::fileUpload, QStringLiteral("上传素材"));
    layout->addWidget(materialDialogHeader(this, AppIconGlyph::photoLibrary,
                                           allowMultiple ? QStringLiteral("添加素材") : QStringLiteral("选择素材"), &m_close,
                                           {m_upload}));
    layout->addWidget(materialDivider(this));

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    const MaterialSidebar side = materialSidebar(this, 210, colors);
    m_sidebar = side.sidebar;
    m_sidebarLayout = side.layout;
    body->addWidget(side.scroll);
    body->addWidget(materialDivider(this, true));

    auto *main = new QVBoxLayout;
    main->setContentsMargins(14, 12, 14, 12);
    main->setSpacing(10);
    m_search = materialSearchField(this, [this] { reload(); });
    m_search->setPlaceholderText(QStringLiteral("搜索名称、文件夹或标签"));
    main->addWidget(m_search);
    m_stack = new QStackedWidget(this);
    const MaterialGridPages pages = addMaterialGridPages(m_stack, colors);
    m_message = pages.message;
    m_gridScroll = pages.scroll;
    m_grid = pages.grid;
    // Viewport resizes reach eventFilter, which queues a relayout. Scrolling builds any newly
    // visible cells.
    m_gridScroll->viewport()->installEventFilter(this);
    connect(m_gridScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MaterialLibraryPickerDialog::buildVisibleCells);
    m_stack->addWidget(m_gridScroll);
    main->addWidget(m_stack, 1);
    body->addLayout(main, 1);
    layout->addLayout(body, 1);
    layout->addWidget(materialDivider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(18, 10, 16, 10);
    m_footer = materialMutedLabel(QString(), 12, this);
    footer->addWidget(m_footer, 1);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setFlat(true);
    m_cancel->setAutoDefault(false);
    footer->addWidget(m_cancel);
    m_confirm = new QPushButton(QStringLiteral("确定"), this);
    m_confirm->setAutoDefault(false);
    m_confirm->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 18px; padding: 8px 22px; background: %1; color: %2; }"
                                            " QPushButton:disabled { background: %3; color: %4; }")
                                 .arg(colors.primary.name(), colors.onPrimary.name(), colors.surfaceContainerHighest.name(),
                                      colors.onSurfaceVariant.name()));
    footer->addWidget(m_confirm);
    layout->addLayout(footer);

    connect(m_close, &QPushButton::clicked, this, [this] { emit finished(false); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit finished(false); });
    // The button is also disabled while nothing is chosen (see refreshSelection), so an empty
    // confirmation is never emitted.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (!m_selected.isEmpty())
            emit finished(true);
    });
    connect(m_upload, &QPushButton::clicked, this, &MaterialLibraryPickerDialog::upload);

    applyView();
    reload();
}

MaterialLibraryPickerDialog::~MaterialLibraryPickerDialog() = default;

bool MaterialLibraryPickerDialog::searching() const
{
    return !m_search->text().trimmed().isEmpty();
}

std::optional<MaterialLibraryType> MaterialLibraryPickerDialog::uploadType() const
{
    // Only a picker limited to exactly one type pins uploads to it. With several types allowed,
    // the upload dialog gets no type.
    if (m_allowed.size() == 1)
        return m_currentType;
    return std::nullopt;
}

int MaterialLibraryPickerDialog::columns() const
{
    // Columns follow the parent's width when there is a parent, otherwise the top-level window's
    // width.
    const QWidget *window = parentWidget() ? parentWidget() : this->window();
    return materialPickerColumns(window->width());
}

void MaterialLibraryPickerDialog::reload()
{
    // Each call takes a new request number. A finished listing whose number is no longer the
    // newest is dropped.
    const int request = ++m_request;
    m_loading = true;
    applyView();
    MaterialLibraryService *library = nullptr;
    try {
        // The library is fetched on the UI thread. If that throws, the failure is shown at once
        // and no background work starts.
        library = &m_environment.library();
    } catch (const std::exception &error) {
        m_loadError = describeException(error);
        m_loading = false;
        applyView();
        return;
    }
    const QString query = m_search->text();
    // A search covers every allowed type, while browsing covers only the current type.
    const QList<MaterialLibraryType> types = searching() ? m_allowed : QList<MaterialLibraryType>{m_currentType};
    // The watcher is a child of the dialog and its finished connection uses the dialog as context,
    // so it goes away with the dialog.
    auto *watcher = new QFutureWatcher<Listing>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        // Only the newest reload is shown: an older one answers a search or folder left behind.
        if (request != m_request)
            return;
        Listing listing = watcher->result();
        m_loading = false;
        // On failure the previous groups and items are kept, but the error message hides them
        // because applyView checks m_loadError before m_items.
        m_loadError = listing.error;
        if (listing.error.isEmpty()) {
            m_groups = listing.groups;
            m_currentGroup = listing.group;
            m_items = listing.items;
        }
        applyView();
        emit reloaded();
    });
    // Type, group, query and types are copied into the task, so later edits on the UI thread don't
    // reach a listing that is already running.
    watcher->setFuture(QtConcurrent::run([library, type = m_currentType, group = m_currentGroup, query, types] {
        Listing listing;
        try {
            listing.groups = library->listGroups(type);
            // A folder that no longer exists falls back to the first listed folder, or to an empty
            // name if the type has no folders.
            listing.group = listing.groups.contains(group) ? group : listing.groups.value(0);
            listing.items = library->searchItems(query, listing.group, types);
        } catch (...) {
            listing.error = describeCurrentException();
        }
        return listing;
    }));
}

void MaterialLibraryPickerDialog::selectType(MaterialLibraryType type)
{
    m_currentType = type;
    reload();
}

void MaterialLibraryPickerDialog::selectGroup(const QString &group)
{
    m_currentGroup = group;
    reload();
}

void MaterialLibraryPickerDialog::toggle(const MaterialLibraryItem &item)
{
    // m_selected is a list, so the order of choosing is kept. In single mode, choosing B while A
    // is chosen leaves only B, and tapping B again leaves nothing.
    if (m_selected.contains(item.relativePath)) {
        m_selected.removeAll(item.relativePath);
    } else {
        if (!m_allowMultiple)
            m_selected.clear();
        m_selected.append(item.relativePath);
    }
    refreshSelection();
}

void MaterialLibraryPickerDialog::followChosen(const QString &oldPath, const std::optional<QString> &newPath)
{
    // Paths that aren't chosen are ignored.
    const qsizetype index = m_selected.indexOf(oldPath);
    if (index < 0)
        return;
    // A deleted item is dropped, and so is one renamed onto a path that is already chosen, which
    // would otherwise appear twice. Any other rename replaces the path in its original position.
    if (!newPath || (*newPath != oldPath && m_selected.contains(*newPath)))
        m_selected.removeAt(index);
    else
        m_selected[index] = *newPath;
    refreshSelection();
}

void MaterialLibraryPickerDialog::preview(const MaterialLibraryItem &item)
{
    // The picker can be destroyed while the detail dialog waits, and alive catches that before any
    // member is touched.
    QPointer<MaterialLibraryPickerDialog> alive = this;
    // The picker learns of the item's changes only once the detail dialog has closed.
    std::optional<MaterialLibraryItem> last;
    // The callback keeps only the newest change. It is acted on after waitForMaterialDialog
    // returns.
    auto *dialog = new MaterialLibraryDetailDialog(item, [&last](const MaterialLibraryItem &changed) { last = changed; },
                                                   m_environment);
    ModalOverlay *overlay = openMaterialDialog(this, dialog, QSize(900, 640), 20, true);
    connect(dialog, &MaterialLibraryDetailDialog::closeRequested, overlay, &ModalOverlay::closeOverlay);
    waitForMaterialDialog(overlay);
    if (!alive)
        return;
    if (last) {
        // A changed item whose file no longer exists is treated as deleted. Otherwise its new
        // relative path replaces the old one.
        const bool gone = !QFileInfo::exists(last->absolutePath);
        followChosen(item.relativePath, gone ? std::nullopt : std::optional<QString>(last->relativePath));
    }
    reload();
}

void MaterialLibraryPickerDialog::upload()
{
    QPointer<MaterialLibraryPickerDialog> alive = this;
    // The upload targets the current folder. The list reloads only when something was uploaded and
    // the picker still exists.
    const bool uploaded = showMaterialLibraryUploadDialog(this, m_currentGroup, uploadType());
    if (alive && uploaded)
        reload();
}

QList<QPushButton *> MaterialLibraryPickerDialog::sidebarEntries() const
{
    QList<QPushButton *> entries;
    for (QPushButton *entry : m_sidebar->findChildren<QPushButton *>()) {
        // Entries marked stale by rebuildSidebar stay children until deleteLater runs, so they are
        // skipped here.
        if (!entry->property("stale").toBool())
            entries.append(entry);
    }
    return entries;
}

QString MaterialLibraryPickerDialog::gridMessage() const
{
    return m_stack->currentWidget() == m_message ? m_message->text() : QString();
}

void MaterialLibraryPickerDialog::rebuildSidebar()
{
    // A reload that changed none of the entries keeps them: a search keystroke rebuilds
    // nothing here.
    QStringList key{QString::number(int(m_currentType)), searching() ? QStringLiteral("s") : QString(), m_currentGroup};
    for (MaterialLibraryType type : m_allowed)
        key << QString::number(int(type));
    key << m_groups;
    const QString joined = key.join(QChar(0));
    if (joined == m_sidebarKey) {
        // A tap on the selected entry unchecked it: it shows selected again.
        for (QPushButton *button : sidebarEntries())
            button->setChecked(button->property("entrySelected").toBool());
        return;
    }
    m_sidebarKey = joined;
    // Old entries are taken out of the layout and hidden. Their deletion is deferred because the
    // tapped button may still be running its click handler.
    while (QLayoutItem *entry = m_sidebarLayout->takeAt(0)) {
        // An entry may be the sender of the tap that got here: it goes later, hidden.
        if (QWidget *widget = entry->widget()) {
            widget->hide();
            widget->setProperty("stale", true);
            widget->deleteLater();
        }
        delete entry;
    }
    const auto title = [this](const QString &text) {
        auto *label = new QLabel(text, m_sidebar);
        QFont font = label->font();
        font.setPixelSize(14);
        font.setWeight(QFont::Medium);
        label->setFont(font);
        label->setContentsMargins(6, 6, 6, 4);
        m_sidebarLayout->addWidget(label);
    };
    const auto entry = [&](AppIconGlyph glyph, const QString &text, bool selected) {
        auto *button = new QPushButton(appIcon(glyph), text, m_sidebar);
        button->setCheckable(true);
        button->setChecked(selected);
        button->setProperty("entrySelected", selected);
        button->setAutoDefault(false);
        m_sidebarLayout->addWidget(button);
        return button;
    };
    title(QStringLiteral("类型"));
    for (MaterialLibraryType type : m_allowed) {
        // While searching, no type entry shows as selected, because the results span every allowed
        // type.
        QPushButton *button = entry(materialTypeIcon(type), materialTypeLabel(type), type == m_currentType && !searching());
        connect(button, &QPushButton::clicked, this, [this, type] { selectType(type); });
    }
    m_sidebarLayout->addWidget(materialDivider(m_sidebar));
    title(materialTypeLabel(m_currentType) + QStringLiteral("文件夹"));
    for (const QString &group : m_groups) {
        QPushButton *button = entry(AppIconGlyph::folder, group, group == m_currentGroup);
        connect(button, &QPushButton::clicked, this, [this, group] { selectGroup(group); });
    }
    m_sidebarLayout->addStretch();
}

void MaterialLibraryPickerDialog::applyView()
{
    rebuildSidebar();
    // Every built cell is discarded on each view change. The grid rebuilds its visible cells from
    // m_items afterwards.
    qDeleteAll(m_cells);
    m_cells.clear();
    if (m_loading) {
        // Page 0 of the stack is shown while a listing is running.
        m_stack->setCurrentIndex(0);
    } else if (!m_loadError.isEmpty()) {
        m_message->setText(m_loadError);
        m_stack->setCurrentWidget(m_message);
    } else if (m_items.isEmpty()) {
        m_message->setText(searching() ? QStringLiteral("没有匹配的素材") : QStringLiteral("当前文件夹暂无素材"));
        m_stack->setCurrentWidget(m_message);
    } else {
        m_stack->setCurrentWidget(m_gridScroll);
        layoutGrid();
    }
    refreshSelection();
}

void MaterialLibraryPickerDialog::layoutGrid()
{
    const int width = m_gridScroll->viewport()->width();
    placeGridCells(m_grid, width, m_items.size(), MaterialGridMetrics::of(width, columns(), kGap, kCellAspect), m_cells);
    buildVisibleCells();
}

void MaterialLibraryPickerDialog::buildVisibleCells()
{
    // Cleared first, so a pass that still has cells left can queue the next one.
    m_buildQueued = false;
    // Nothing is built unless the grid page is showing and there are items, because a queued pass
    // may arrive after the view has changed.
    if (m_items.isEmpty() || m_stack->currentWidget() != m_gridScroll)
        return;
    const QWidget *viewport = m_gridScroll->viewport();
    const int top = m_gridScroll->verticalScrollBar()->value();
    const bool more = syncVisibleGridCells(
        m_cells, m_items.size(), top, top + viewport->height(),
        MaterialGridMetrics::of(viewport->width(), columns(), kGap, kCellAspect), kCellsPerTurn,
        [this](int index) { return buildCell(index); });
    if (more && !m_buildQueued) {
        m_buildQueued = true;
        QTimer::singleShot(0, this, &MaterialLibraryPickerDialog::buildVisibleCells);
    }
    refreshSelection();
}

QWidget *MaterialLibraryPickerDialog::buildCell(int index)
{
    const MaterialLibraryItem &item = m_items.at(index);
    // The "pickerCell" object name given here is how eventFilter recognises card releases.
    const MaterialCard card =
        makeMaterialCard(item, index, QStringLiteral("pickerCell"), materialDialogColors(), this, m_grid);
    MaterialGridCell *cell = card.cell;
    card.layout->setContentsMargins(2, 2, 2, 4);
    card.layout->setSpacing(4);
    QLabel *name = materialCardName(cell);
    // Long names are cut with an ellipsis at 200 pixels.
    name->setText(name->fontMetrics().elidedText(item.name, Qt::ElideRight, 200));
    name->setContentsMargins(6, 0, 6, 0);
    card.layout->addWidget(name);

    auto *eye = new MaterialOverlayButton(AppIconGlyph::visibility, 28, 16, cell);
    eye->setObjectName(QStringLiteral("previewButton"));
    eye->setToolTip(QStringLiteral("预览"));
    eye->move(6, 6);
    // The item is captured by value, so preview gets this entry even if a reload replaces m_items
    // before the click.
    connect(eye, &QPushButton::clicked, this, [this, item] { preview(item); });
    cell->setSelected(m_selected.contains(item.relativePath));
    return cell;
}

void MaterialLibraryPickerDialog::refreshSelection()
{
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        auto *cell = static_cast<MaterialGridCell *>(it.value());
        // A cell whose index is past m_items gets a default item with an empty path, which shows
        // as not chosen.
        cell->setSelected(m_selected.contains(m_items.value(it.key()).relativePath));
    }
    if (m_allowMultiple)
        m_footer->setText(QStringLiteral("已选 %1 个").arg(m_selected.size()));
    else
        m_footer->setText(m_selected.isEmpty() ? QStringLiteral("点击选择素材") : QStringLiteral("已选择 1 个素材"));
    m_confirm->setEnabled(!m_selected.isEmpty());
}

bool MaterialLibraryPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gridScroll->viewport() && event->type() == QEvent::Resize) {
        // Queued so the relayout runs after the resize has settled. The grid-page check is
        // repeated when it runs because the view may have changed by then.
        QMetaObject::invokeMethod(this, [this] {
            if (!m_items.isEmpty() && m_stack->currentWidget() == m_gridScroll)
                layoutGrid();
        }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("pickerCell")) {
        auto *cell = static_cast<QWidget *>(watched);
        // Only a left-button release that ends inside the card toggles it, so a press that is
        // dragged off the card does nothing.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && cell->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            const int index = cell->property("itemIndex").toInt();
            if (index >= 0 && index < m_items.size())
                toggle(m_items.at(index));
        }
        // Card releases are consumed whether or not they toggled anything.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QStringList showMaterialLibraryPicker(QWidget *context, QList<MaterialLibraryType> allowedTypes,
                                      MaterialLibraryType initialType, bool allowMultiple)
{
    QList<MaterialLibraryType> allowed;
    // Duplicates are dropped and the first occurrence keeps its place. For example, [A, B, A] with
    // initial type C becomes [A, B], and the initial type becomes A.
    for (MaterialLibraryType type : allowedTypes) {
        if (!allowed.contains(type))
            allowed.append(type);
    }
    // With no allowed types, the initial type is the only one.
    if (allowed.isEmpty())
        allowed.append(initialType);
    if (!allowed.contains(initialType))
        initialType = allowed.first();
    auto *dialog = new MaterialLibraryPickerDialog(initialType, allowed, allowMultiple);
    ModalOverlay *overlay = openMaterialDialog(context, dialog, QSize(900, 620), 22, true);
    QStringList result;
    // result lives on this function's stack and is filled only on confirm. Cancel, close or a tap
    // outside returns an empty list.
    QObject::connect(dialog, &MaterialLibraryPickerDialog::finished, overlay, [dialog, overlay, &result](bool accepted) {
        if (accepted)
            result = dialog->selectedPaths();
        overlay->closeOverlay();
    });
    waitForMaterialDialog(overlay);
    return result;
}

} // namespace orv
