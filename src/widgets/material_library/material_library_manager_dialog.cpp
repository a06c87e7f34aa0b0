/*
 * Runs the material library manager: a sidebar of types, trash and folders, a search field, and
 * either a grid of material cards or a trash list. Every view change goes through reload, which
 * lists on the thread pool and, for the newest request only, stores the groups, items or trash and
 * calls applyView. applyView rebuilds the sidebar when its key changes, drops all grid cells and
 * shows the first stack page while loading, or the message, the trash list or the grid. The grid
 * builds the visible cards a few per event-loop turn, and an event filter on each card turns a
 * hold into selection mode and a short tap into a toggle or the detail dialog. Every change to the
 * library runs through runInBackground or runBatch and ends in another reload.
 */
#include "widgets/material_library/material_library_manager_dialog.h"

#include "core/material_library/material_library_service.h"
#include "core/material_library/material_library_type.h"
#include "models/errors/app_exception.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/material_library/material_formats.h"
#include "widgets/material_library/material_library_actions.h"
#include "widgets/material_library/material_grid_cell.h"
#include "widgets/material_library/material_library_detail_dialog.h"
#include "widgets/material_library/material_library_thumbnail.h"
#include "widgets/material_library/material_library_upload_dialog.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace orv {

namespace {

// Space between grid cells, handed to MaterialGridMetrics together with the column count and the
// cell aspect below.
constexpr int kGap = 10;
constexpr double kCellAspect = 0.92;
// The number of cells syncVisibleGridCells is given as its limit for one pass; any left over are
// built on a later turn of the event loop.
constexpr int kCellsPerTurn = 2;
// How long a left button must stay down on a card before the long-press timer starts selection
// mode.
constexpr int kLongPressMs = 500;
// The group that selectType and a successful deleteGroup return to, that validateGroupName refuses
// as a new name, and that gets no rename or delete menu in the sidebar.
const QString kDefaultGroup = QStringLiteral("默认");

// The six types in sidebar order; a search queries all of them, and materialBatchMoveTypes tests
// each of them.
const QList<MaterialLibraryType> &allTypes()
{
    static const QList<MaterialLibraryType> types{MaterialLibraryType::background, MaterialLibraryType::button,
                                                  MaterialLibraryType::image,      MaterialLibraryType::music,
                                                  MaterialLibraryType::video,      MaterialLibraryType::pdf};
    return types;
}

// What one background listing hands back to the UI thread: the groups, the chosen group and the
// items for the grid, or the trash entries, or the printed failure.
struct Listing
{
    QStringList groups;
    QString group;
    QList<MaterialLibraryItem> items;
    QList<MaterialLibraryTrashItem> trash;
    QString error;
};

// Lower-cased text after the last dot, or empty when there is none: "Logo.PNG" gives "png",
// "README" gives "", "file." gives "", ".gitignore" gives "gitignore".
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

} // namespace

// Maps the window width to a column count: (width - 280) / 150 is clamped to 3..7 and then
// rounded. A width of 1080 gives 800 / 150 = 5.33, so 5 columns; 500 gives 1.47, clamped to 3;
// 1600 gives 8.8, clamped to 7.
int materialManagerColumns(int windowWidth)
{
    const double raw = std::clamp((windowWidth - 280) / 150.0, 3.0, 7.0);
    return int(std::round(raw));
}

// Keeps each type whose extension list holds the extension of every chosen item, in allTypes
// order. An item without an extension fits no type, so one such item empties the result; an empty
// item list passes all_of for every type and gets all six.
QList<MaterialLibraryType> materialBatchMoveTypes(const QList<MaterialLibraryItem> &items)
{
    QList<MaterialLibraryType> targets;
    for (MaterialLibraryType type : allTypes()) {
        const QStringList &extensions = materialTypeExtensions(type);
        const bool fitsAll = std::all_of(items.begin(), items.end(), [&](const MaterialLibraryItem &item) {
            const QString extension = extensionOf(item.name);
            return !extension.isEmpty() && extensions.contains(extension);
        });
        if (fitsAll)
            targets.append(type);
    }
    return targets;
}

// Builds the header, the sidebar, the toolbar, the selection bar and a stack holding the message
// page, the grid scroll area and the trash scroll area, then shows the empty view and starts the
// first listing.
MaterialLibraryManagerDialog::MaterialLibraryManagerDialog(MaterialDialogEnvironment environment, QWidget *parent)
    : QWidget(parent), m_environment(std::move(environment))
{
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("materialManagerDialog"));
    const ColorScheme colors = materialDialogColors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget *header = materialDialogHeader(this, AppIconGlyph::inventory2, QStringLiteral("素材库"), &m_close);
    // The header helper names its title label "dialogTitle"; applyView later switches its text
    // between the library and the trash title.
    m_title = header->findChild<QLabel *>(QStringLiteral("dialogTitle"));
    layout->addWidget(header);
    layout->addWidget(materialDivider(this));

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    const MaterialSidebar side = materialSidebar(this, 230, colors);
    m_sidebar = side.sidebar;
    m_sidebarLayout = side.layout;
    body->addWidget(side.scroll);
    body->addWidget(materialDivider(this, true));

    auto *main = new QVBoxLayout;
    main->setContentsMargins(14, 12, 14, 12);
    main->setSpacing(10);
    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(6);
    // The search field's own callback and Return both start a new listing, so every edit
    // re-queries the service.
    m_search = materialSearchField(this, [this] { reload(); });
    connect(m_search, &QLineEdit::returnPressed, this, &MaterialLibraryManagerDialog::reload);
    toolbar->addWidget(m_search, 1);
    m_upload = materialIconButton(this, AppIconGlyph::fileUpload, QStringLiteral("上传素材"));
    connect(m_upload, &QPushButton::clicked, this, &MaterialLibraryManagerDialog::upload);
    toolbar->addWidget(m_upload);
    m_newFolder = materialIconButton(this, AppIconGlyph::createNewFolder, QStringLiteral("新建文件夹"));
    connect(m_newFolder, &QPushButton::clicked, this, &MaterialLibraryManagerDialog::addGroup);
    toolbar->addWidget(m_newFolder);
    m_clearTrash = new QPushButton(appIcon(AppIconGlyph::cleaningServices), QStringLiteral("清空"), this);
    m_clearTrash->setFlat(true);
    m_clearTrash->setAutoDefault(false);
    connect(m_clearTrash, &QPushButton::clicked, this, &MaterialLibraryManagerDialog::clearTrash);
    toolbar->addWidget(m_clearTrash);
    m_hint = new QLabel(this);
    m_hint->setPixmap(appIcon(AppIconGlyph::touchApp, colors.onSurfaceVariant).pixmap(20, 20));
    m_hint->setToolTip(QStringLiteral("长按素材进入批量管理"));
    toolbar->addWidget(m_hint);
    main->addLayout(toolbar);

    m_selectionBar = new QFrame(this);
    m_selectionBar->setObjectName(QStringLiteral("selectionBar"));
    m_selectionBar->setStyleSheet(QStringLiteral("QFrame#selectionBar { background: %1; border-radius: 8px; }")
                                      .arg(colors.secondaryContainer.name()));
    auto *bar = new QHBoxLayout(m_selectionBar);
    bar->setContentsMargins(12, 2, 6, 2);
    m_selectionText = new QLabel(m_selectionBar);
    m_selectionText->setStyleSheet(QStringLiteral("color: ") + colors.onSecondaryContainer.name());
    bar->addWidget(m_selectionText, 1);
    // Makes one icon button in the selection bar and connects it to the given member slot; the
    // three batch actions all read selectedItems when they run.
    const auto barButton = [&](AppIconGlyph glyph, const QString &tip, void (MaterialLibraryManagerDialog::*slot)()) {
        QPushButton *button = materialIconButton(m_selectionBar, glyph, tip);
        connect(button, &QPushButton::clicked, this, slot);
        bar->addWidget(button);
    };
    barButton(AppIconGlyph::label, QStringLiteral("批量添加标签"), &MaterialLibraryManagerDialog::batchTags);
    barButton(AppIconGlyph::driveFileMove, QStringLiteral("批量移动"), &MaterialLibraryManagerDialog::batchMove);
    barButton(AppIconGlyph::trashCan, QStringLiteral("批量删除"), &MaterialLibraryManagerDialog::batchDelete);
    auto *leave = new QPushButton(QStringLiteral("退出"), m_selectionBar);
    leave->setFlat(true);
    leave->setAutoDefault(false);
    connect(leave, &QPushButton::clicked, this, &MaterialLibraryManagerDialog::leaveSelection);
    bar->addWidget(leave);
    main->addWidget(m_selectionBar);

    m_stack = new QStackedWidget(this);
    const MaterialGridPages pages = addMaterialGridPages(m_stack, colors);
    m_message = pages.message;
    m_gridScroll = pages.scroll;
    m_grid = pages.grid;
    // The viewport filter sees resizes, which lay the grid out again; scrolling builds the cells
    // that come into view.
    m_gridScroll->viewport()->installEventFilter(this);
    connect(m_gridScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MaterialLibraryManagerDialog::buildVisibleCells);
    m_stack->addWidget(m_gridScroll);
    m_trashScroll = new QScrollArea(m_stack);
    m_trashScroll->setFrameShape(QFrame::NoFrame);
    m_trashScroll->setWidgetResizable(true);
    m_trashScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_trashScroll);
    main->addWidget(m_stack, 1);
    body->addLayout(main, 1);
    layout->addLayout(body, 1);

    // A single-shot timer started on each left press over a card and stopped on release, so it
    // fires only when the button stays down for kLongPressMs.
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // A reload may have shortened m_items since the press, so an index out of range starts
        // nothing.
        if (m_pressedIndex < 0 || m_pressedIndex >= m_items.size())
            return;
        // Marks the press as used up, so the release that follows does not also toggle or open the
        // card.
        m_longPressed = true;
        startSelection(m_items.at(m_pressedIndex));
    });
    connect(m_close, &QPushButton::clicked, this, &MaterialLibraryManagerDialog::closeRequested);

    // applyView first sets titles, buttons and the sidebar for the initial state; reload then
    // raises m_loading and starts listing.
    applyView();
    reload();
}

MaterialLibraryManagerDialog::~MaterialLibraryManagerDialog() = default;

// Whitespace alone is not a search: "  " gives false, and reload then keeps to the current type
// instead of all types.
bool MaterialLibraryManagerDialog::searching() const
{
    return !m_search->text().trimmed().isEmpty();
}

// Counts columns from the parent's width (the window when there is no parent) instead of the
// viewport's, so the count follows materialManagerColumns' window-width table.
int MaterialLibraryManagerDialog::columns() const
{
    const QWidget *window = parentWidget() ? parentWidget() : this->window();
    return materialManagerColumns(window->width());
}

// Returns the selected items in the grid's order; a path in m_selected that is no longer listed is
// skipped.
QList<MaterialLibraryItem> MaterialLibraryManagerDialog::selectedItems() const
{
    QList<MaterialLibraryItem> chosen;
    for (const MaterialLibraryItem &item : m_items) {
        if (m_selected.contains(item.relativePath))
            chosen.append(item);
    }
    return chosen;
}

// Case-insensitive substring match on the trimmed query against the name and the original path: "
// logo " matches "Logo.png" or "images/logo/a.png". An empty query returns every entry.
QList<MaterialLibraryTrashItem> MaterialLibraryManagerDialog::shownTrashItems() const
{
    const QString query = m_search->text().trimmed().toLower();
    if (query.isEmpty())
        return m_trashItems;
    QList<MaterialLibraryTrashItem> shown;
    for (const MaterialLibraryTrashItem &entry : m_trashItems) {
        if (entry.name.toLower().contains(query) || entry.originalRelativePath.toLower().contains(query))
            shown.append(entry);
    }
    return shown;
}

// Every caller that needs the service goes through here and stops on nullptr, so a throwing
// environment only shows a toast.
MaterialLibraryService *MaterialLibraryManagerDialog::library()
{
    try {
        return &m_environment.library();
    } catch (...) {
        AppToast::showError(describeCurrentException());
        return nullptr;
    }
}

// Runs work on the thread pool and hands done an empty string on success, or the printed exception
// when work throws.
void MaterialLibraryManagerDialog::runInBackground(std::function<void()> work,
                                                   std::function<void(const QString &failure)> done)
{
    // The watcher is the dialog's child: once the dialog is gone, no result reaches it.
    auto *watcher = new QFutureWatcher<QString>(this);
    // deleteLater only takes effect after this slot returns, so reading the watcher's result
    // afterwards is still valid.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    // Exceptions are caught inside the pool task and turned into text, so none crosses back to the
    // UI thread.
    watcher->setFuture(QtConcurrent::run([work = std::move(work)]() -> QString {
        try {
            work();
        } catch (...) {
            return describeCurrentException();
        }
        return {};
    }));
}

// Lists the current view in the background and shows it. Each call takes a new request number;
// every earlier listing still running is dropped when it finishes.
void MaterialLibraryManagerDialog::reload()
{
    const int request = ++m_request;
    // The loading flag makes applyView clear the grid and show the stack's first page until the
    // listing comes back.
    m_loading = true;
    applyView();
    MaterialLibraryService *service = library();
    // Without a service the loading state is lifted again, so the view falls back to what was last
    // listed.
    if (!service) {
        m_loading = false;
        applyView();
        return;
    }
    auto *watcher = new QFutureWatcher<Listing>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        // Only the newest reload is shown: an older one answers a search or folder left behind.
        if (request != m_request)
            return;
        const Listing listing = watcher->result();
        m_loading = false;
        // On failure only a toast shows and the last good groups, items and trash stay in place.
        if (!listing.error.isEmpty()) {
            AppToast::showError(listing.error);
        } else if (m_showingTrash) {
            // A trash listing replaces only the trash entries; groups and items keep their last
            // values, and the trash count in the sidebar changes only here.
            m_trashItems = listing.trash;
        } else {
            m_groups = listing.groups;
            m_currentGroup = listing.group;
            m_items = listing.items;
            QSet<QString> listed;
            for (const MaterialLibraryItem &item : m_items)
                listed.insert(item.relativePath);
            // Drops selected paths that are no longer listed, so a batch action never touches an
            // item that moved, was deleted or left the search.
            m_selected.intersect(listed);
        }
        applyView();
        emit reloaded();
    });
    // The task gets copies of the view state taken now, so later clicks on the UI thread cannot
    // change what it lists.
    const bool trash = m_showingTrash;
    const QString query = m_search->text();
    // A search covers all six types; otherwise only the current type is listed.
    const QList<MaterialLibraryType> types = searching() ? allTypes() : QList<MaterialLibraryType>{m_currentType};
    watcher->setFuture(QtConcurrent::run([service, trash, type = m_currentType, group = m_currentGroup, query, types] {
        Listing listing;
        try {
            if (trash) {
                listing.trash = service->listTrash();
            } else {
                listing.groups = service->listGroups(type);
                // When the chosen group is gone (renamed, deleted, or a new type) the first listed
                // group is used instead, and an empty group list gives an empty group name.
                listing.group = listing.groups.contains(group) ? group : listing.groups.value(0);
                listing.items = service->searchItems(query, listing.group, types);
            }
        } catch (...) {
            listing.error = describeCurrentException();
        }
        return listing;
    }));
}

// Switching type leaves the trash, ends selection and starts at kDefaultGroup; reload falls back
// to the first group if that one is not listed for the type.
void MaterialLibraryManagerDialog::selectType(MaterialLibraryType type)
{
    m_currentType = type;
    m_currentGroup = kDefaultGroup;
    m_showingTrash = false;
    m_selectionMode = false;
    m_selected.clear();
    reload();
}

// A tap on the group already shown does nothing, unless the trash is showing, in which case it
// returns to that group.
void MaterialLibraryManagerDialog::selectGroup(const QString &group)
{
    if (group == m_currentGroup && !m_showingTrash)
        return;
    m_currentGroup = group;
    m_showingTrash = false;
    m_selectionMode = false;
    m_selected.clear();
    reload();
}

// Selection mode and the current type and group are kept, so leaving the trash returns to the same
// folder.
void MaterialLibraryManagerDialog::showTrash()
{
    m_showingTrash = true;
    reload();
}

// Returns the message to show for a bad name, or nullopt when it may be used. Checks run in this
// order on the trimmed text: empty, equal to kDefaultGroup, already listed in m_groups, then
// containing '/', '\' or ':'.
std::optional<QString> MaterialLibraryManagerDialog::validateGroupName(const QString &text) const
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return QStringLiteral("请输入文件夹名称");
    if (name == kDefaultGroup)
        return QStringLiteral("“默认”文件夹已存在");
    if (m_groups.contains(name))
        return QStringLiteral("文件夹已存在");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return QStringLiteral("不能包含 /、\\、: 等字符");
    return std::nullopt;
}

// Asks for a folder name, creates it in the current type off the UI thread and, on success, shows
// that folder.
void MaterialLibraryManagerDialog::addGroup()
{
    TextInputDialog::Params params;
    params.title = QStringLiteral("新建文件夹");
    params.label = QStringLiteral("文件夹名称");
    params.validator = [this](const QString &text, const std::optional<QString> &) { return validateGroupName(text); };
    // The prompt may outlive this dialog, so the QPointer is checked before any member is touched.
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const std::optional<QString> text = TextInputDialog::prompt(this, params);
    if (!alive || !text || text->trimmed().isEmpty())
        return;
    MaterialLibraryService *service = library();
    if (!service)
        return;
    const MaterialLibraryType type = m_currentType;
    const QString name = *text;
    runInBackground([service, type, name] { service->addGroup(type, name); },
                    [this, name](const QString &failure) {
                        if (!failure.isEmpty()) {
                            AppToast::showError(QStringLiteral("新建失败：") + failure);
                            return;
                        }
                        // The listing is told to land on the new folder; reload falls back to the
                        // first group if the service stored it under another name.
                        m_currentGroup = name.trimmed();
                        reload();
                    });
}

// Renames a folder of the current type; keeping the old name counts as valid in the prompt but
// then does nothing.
void MaterialLibraryManagerDialog::renameGroup(const QString &group)
{
    TextInputDialog::Params params;
    params.title = QStringLiteral("重命名文件夹");
    params.label = QStringLiteral("新名称");
    params.initialValue = group;
    // Without this early accept, validateGroupName would refuse the unchanged name because it is
    // already in m_groups.
    params.validator = [this, group](const QString &text, const std::optional<QString> &) -> std::optional<QString> {
        if (text.trimmed() == group)
            return std::nullopt;
        return validateGroupName(text);
    };
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const std::optional<QString> text = TextInputDialog::prompt(this, params);
    if (!alive || !text || text->trimmed().isEmpty() || text->trimmed() == group)
        return;
    MaterialLibraryService *service = library();
    if (!service)
        return;
    const MaterialLibraryType type = m_currentType;
    const QString name = *text;
    runInBackground([service, type, group, name] { service->renameGroup(type, group, name); },
                    [this, name](const QString &failure) {
                        if (!failure.isEmpty()) {
                            AppToast::showError(QStringLiteral("重命名失败：") + failure);
                            return;
                        }
                        m_currentGroup = name.trimmed();
                        reload();
                        AppToast::show(QStringLiteral("文件夹已重命名，节目引用已同步更新"));
                    });
}

// Asks first, then deletes the folder of the current type in the background; on success the view
// returns to kDefaultGroup.
void MaterialLibraryManagerDialog::deleteGroup(const QString &group)
{
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const bool agreed = askConfirmation(this, QStringLiteral("删除文件夹"),
                                        QStringLiteral("文件夹“%1”中的素材会移入回收站，确定继续吗？").arg(group),
                                        QStringLiteral("取消"), QStringLiteral("删除"));
    if (!alive || !agreed)
        return;
    MaterialLibraryService *service = library();
    if (!service)
        return;
    const MaterialLibraryType type = m_currentType;
    runInBackground([service, type, group] { service->deleteGroup(type, group); },
                    [this](const QString &failure) {
                        if (!failure.isEmpty()) {
                            AppToast::showError(QStringLiteral("删除失败：") + failure);
                            // The items before the failing one are in the trash now: the grid
                            // must not keep showing them.
                            reload();
                            return;
                        }
                        m_currentGroup = kDefaultGroup;
                        reload();
                    });
}

// Opens the upload dialog for the current group and lists again only when it reports an upload and
// this dialog still exists.
void MaterialLibraryManagerDialog::upload()
{
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const bool uploaded = showMaterialLibraryUploadDialog(this, m_currentGroup, std::nullopt);
    if (alive && uploaded)
        reload();
}

// Shows one item's detail dialog and waits for it to close. The change callback holds a QPointer,
// so changes made inside the detail dialog refresh the grid only while this dialog lives; a final
// reload after closing catches the rest.
void MaterialLibraryManagerDialog::openDetail(const MaterialLibraryItem &item)
{
    QPointer<MaterialLibraryManagerDialog> alive = this;
    auto *dialog = new MaterialLibraryDetailDialog(
        item,
        [alive](const MaterialLibraryItem &) {
            if (alive)
                alive->reload();
        },
        m_environment);
    ModalOverlay *overlay = openMaterialDialog(this, dialog, QSize(900, 640), 20, true);
    connect(dialog, &MaterialLibraryDetailDialog::closeRequested, overlay, &ModalOverlay::closeOverlay);
    waitForMaterialDialog(overlay);
    if (alive)
        reload();
}

// Asks before moving one card's item to the trash; only a success lists again, a failure leaves
// the grid as it was.
void MaterialLibraryManagerDialog::deleteItem(const MaterialLibraryItem &item)
{
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const bool agreed = confirmMaterialDelete(this, item.name);
    if (!alive || !agreed)
        return;
    MaterialLibraryService *service = library();
    if (!service)
        return;
    runInBackground([service, item] { service->deleteMaterial(item); },
                    [this](const QString &failure) {
                        if (!failure.isEmpty()) {
                            AppToast::showError(QStringLiteral("删除失败：") + failure);
                            return;
                        }
                        reload();
                    });
}

// QSet::remove reports whether the path was there, so one lookup decides between unselecting and
// selecting.
void MaterialLibraryManagerDialog::toggle(const MaterialLibraryItem &item)
{
    if (!m_selected.remove(item.relativePath))
        m_selected.insert(item.relativePath);
    refreshSelection();
}

// Entered from the long-press timer: the held item becomes the first selection.
void MaterialLibraryManagerDialog::startSelection(const MaterialLibraryItem &item)
{
    m_selectionMode = true;
    m_selected.insert(item.relativePath);
    refreshSelection();
}

void MaterialLibraryManagerDialog::leaveSelection()
{
    m_selectionMode = false;
    m_selected.clear();
    refreshSelection();
}

// Adds the same tag text to every selected item in one service call; the grid lists again whether
// or not it failed.
void MaterialLibraryManagerDialog::batchTags()
{
    const QList<MaterialLibraryItem> chosen = selectedItems();
    if (chosen.isEmpty())
        return;
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const std::optional<QString> text = showMaterialTagsDialog(this);
    if (!alive || !text)
        return;
    MaterialLibraryService *service = library();
    if (!service)
        return;
    runInBackground([service, chosen, tags = *text] { service->addTags(chosen, tags); },
                    [this](const QString &failure) {
                        reload();
                        if (failure.isEmpty())
                            AppToast::show(QStringLiteral("标签已更新"));
                        else
                            AppToast::showError(failure);
                    });
}

// Moves the selection to a type and group the user picks, offering only the types whose extensions
// fit every chosen item.
void MaterialLibraryManagerDialog::batchMove()
{
    const QList<MaterialLibraryItem> chosen = selectedItems();
    if (chosen.isEmpty())
        return;
    const QList<MaterialLibraryType> targets = materialBatchMoveTypes(chosen);
    if (targets.isEmpty()) {
        AppToast::showError(QStringLiteral("所选素材格式不同，请分批移动"));
        return;
    }
    MaterialLibraryService *service = library();
    if (!service)
        return;
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const std::optional<MaterialMoveTarget> target = showMaterialMoveTargetDialog(this, *service, targets, m_currentType);
    if (!alive || !target)
        return;
    // A failing item stays where it is; the others still move.
    runBatch(chosen, [service, target = *target](const MaterialLibraryItem &item) {
        service->moveMaterial(item, target.type, target.group);
    }, QStringLiteral("已移动 %1 个素材"));
}

// Applies each to every chosen item on the thread pool, then leaves selection mode, lists again
// and shows doneText with the success count. Five chosen with two failing shows 3.
void MaterialLibraryManagerDialog::runBatch(const QList<MaterialLibraryItem> &chosen,
                                            std::function<void(const MaterialLibraryItem &)> each,
                                            const QString &doneText)
{
    // Item by item off the UI thread; a failing item is skipped, the count says how many went.
    auto done = std::make_shared<int>(0);
    runInBackground(
        [chosen, each = std::move(each), done] {
            for (const MaterialLibraryItem &item : chosen) {
                try {
                    each(item);
                    ++*done;
                } catch (...) {
                }
            }
        },
        [this, done, doneText](const QString &) {
            m_selectionMode = false;
            m_selected.clear();
            reload();
            AppToast::show(doneText.arg(*done));
        });
}

// Asks with the count of selected items, then moves them to the trash one by one through runBatch.
void MaterialLibraryManagerDialog::batchDelete()
{
    const QList<MaterialLibraryItem> chosen = selectedItems();
    if (chosen.isEmpty())
        return;
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const bool agreed = askConfirmation(this, QStringLiteral("批量删除"),
                                        QStringLiteral("确定将 %1 个素材移入回收站吗？").arg(chosen.size()),
                                        QStringLiteral("取消"), QStringLiteral("移入"));
    if (!alive || !agreed)
        return;
    MaterialLibraryService *service = library();
    if (!service)
        return;
    runBatch(chosen, [service](const MaterialLibraryItem &item) { service->deleteMaterial(item); },
             QStringLiteral("已移入回收站 %1 个素材"));
}

// Restores one trash entry and names the type and group it went back to, which the service
// returns.
void MaterialLibraryManagerDialog::restore(const MaterialLibraryTrashItem &entry)
{
    MaterialLibraryService *service = library();
    if (!service)
        return;
    // Shared so the pool task can write the restored item and the done callback can read it
    // afterwards.
    auto restored = std::make_shared<MaterialLibraryItem>();
    runInBackground([service, entry, restored] { *restored = service->restoreTrashItem(entry); },
                    [this, restored](const QString &failure) {
                        if (!failure.isEmpty()) {
                            AppToast::showError(QStringLiteral("恢复失败：") + failure);
                            return;
                        }
                        reload();
                        AppToast::show(QStringLiteral("已恢复到 %1 / %2")
                                           .arg(materialTypeLabel(restored->type), restored->group));
                    });
}

// Asks before permanently deleting one trash entry; the list is reloaded either way.
void MaterialLibraryManagerDialog::permanentDelete(const MaterialLibraryTrashItem &entry)
{
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const bool agreed = askConfirmation(this, QStringLiteral("永久删除"),
                                        QStringLiteral("确定永久删除“%1”吗？此操作不可恢复。").arg(entry.name),
                                        QStringLiteral("取消"), QStringLiteral("永久删除"));
    if (!alive || !agreed)
        return;
    MaterialLibraryService *service = library();
    if (!service)
        return;
    runInBackground([service, entry] { service->permanentlyDeleteTrashItem(entry); },
                    [this](const QString &failure) {
                        reload();
                        if (!failure.isEmpty())
                            AppToast::showError(failure);
                    });
}

// Asks before emptying the whole trash; the list is reloaded either way, and the button is
// disabled by applyView while the trash is empty.
void MaterialLibraryManagerDialog::clearTrash()
{
    QPointer<MaterialLibraryManagerDialog> alive = this;
    const bool agreed = askConfirmation(this, QStringLiteral("清空回收站"), QStringLiteral("确定永久删除回收站中的全部素材吗？"),
                                        QStringLiteral("取消"), QStringLiteral("清空"));
    if (!alive || !agreed)
        return;
    MaterialLibraryService *service = library();
    if (!service)
        return;
    runInBackground([service] { service->clearTrash(); },
                    [this](const QString &failure) {
                        reload();
                        if (failure.isEmpty())
                            AppToast::show(QStringLiteral("回收站已清空"));
                        else
                            AppToast::showError(failure);
                    });
}

// Lists the sidebar's push buttons except the replaced ones that still wait for deleteLater.
QList<QPushButton *> MaterialLibraryManagerDialog::sidebarEntries() const
{
    QList<QPushButton *> entries;
    for (QPushButton *entry : m_sidebar->findChildren<QPushButton *>()) {
        if (!entry->property("stale").toBool())
            entries.append(entry);
    }
    return entries;
}

// Returns the message only when the message page is showing, else an empty string.
QString MaterialLibraryManagerDialog::contentMessage() const
{
    return m_stack->currentWidget() == m_message ? m_message->text() : QString();
}

// Rebuilds the sidebar from the type, trash flag, trash count, current group and group list.
void MaterialLibraryManagerDialog::rebuildSidebar()
{
    // A reload that changed none of the entries keeps them: a search keystroke rebuilds
    // nothing here.
    QStringList key{QString::number(int(m_currentType)), m_showingTrash ? QStringLiteral("t") : QString(),
                    QString::number(m_trashItems.size()), m_currentGroup};
    key << m_groups;
    // QChar(0) separates the parts, so no name can join two parts into the same key.
    const QString joined = key.join(QChar(0));
    if (joined == m_sidebarKey) {
        // A tap on the selected entry unchecked it: it shows selected again.
        for (QPushButton *button : sidebarEntries())
            button->setChecked(button->property("entrySelected").toBool());
        return;
    }
    m_sidebarKey = joined;
    // Every entry is taken out of the layout now, while its widget is only hidden, marked stale
    // and deleted later.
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
        QLabel *label = materialMutedLabel(text, 14, m_sidebar);
        label->setContentsMargins(6, 6, 6, 4);
        m_sidebarLayout->addWidget(label);
    };
    // Makes a checkable sidebar button whose stored entrySelected value lets an unchanged rebuild
    // restore its checked state.
    const auto entry = [&](AppIconGlyph glyph, const QString &text, bool selected, QWidget *parent) {
        auto *button = new QPushButton(appIcon(glyph), text, parent);
        button->setCheckable(true);
        button->setChecked(selected);
        button->setProperty("entrySelected", selected);
        button->setAutoDefault(false);
        return button;
    };
    title(QStringLiteral("分类"));
    for (MaterialLibraryType type : allTypes()) {
        QPushButton *button = entry(materialTypeIcon(type), materialTypeLabel(type),
                                    type == m_currentType && !m_showingTrash, m_sidebar);
        connect(button, &QPushButton::clicked, this, [this, type] { selectType(type); });
        m_sidebarLayout->addWidget(button);
    }
    m_sidebarLayout->addWidget(materialDivider(m_sidebar));
    QPushButton *trash = entry(AppIconGlyph::trashCan,
                               QStringLiteral("回收站\n%1 个素材").arg(m_trashItems.size()), m_showingTrash, m_sidebar);
    trash->setObjectName(QStringLiteral("trashEntry"));
    connect(trash, &QPushButton::clicked, this, &MaterialLibraryManagerDialog::showTrash);
    m_sidebarLayout->addWidget(trash);
    // The folder list belongs to the current type and is left out while the trash shows.
    if (!m_showingTrash) {
        m_sidebarLayout->addWidget(materialDivider(m_sidebar));
        title(materialTypeLabel(m_currentType) + QStringLiteral("文件夹"));
        for (const QString &group : m_groups) {
            auto *row = new QWidget(m_sidebar);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(0);
            QPushButton *button = entry(AppIconGlyph::folder, group, group == m_currentGroup, row);
            connect(button, &QPushButton::clicked, this, [this, group] { selectGroup(group); });
            rowLayout->addWidget(button, 1);
            // kDefaultGroup gets no menu, so it can be neither renamed nor deleted from here.
            if (group != kDefaultGroup) {
                auto *more = new QToolButton(row);
                more->setIcon(appIcon(AppIconGlyph::moreVert));
                more->setToolTip(QStringLiteral("文件夹操作"));
                more->setAutoRaise(true);
                more->setPopupMode(QToolButton::InstantPopup);
                more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
                auto *menu = new QMenu(more);
                menu->addAction(QStringLiteral("重命名"), this, [this, group] { renameGroup(group); });
                menu->addAction(QStringLiteral("删除"), this, [this, group] { deleteGroup(group); });
                more->setMenu(menu);
                rowLayout->addWidget(more);
            }
            m_sidebarLayout->addWidget(row);
        }
    }
    m_sidebarLayout->addStretch();
}

// Sets the title, placeholder and toolbar for grid or trash, then rebuilds the content. All grid
// cells are deleted on each call and built again by layoutGrid, so cards never show stale items.
void MaterialLibraryManagerDialog::applyView()
{
    m_title->setText(m_showingTrash ? QStringLiteral("素材库 · 回收站") : QStringLiteral("素材库"));
    m_search->setPlaceholderText(m_showingTrash ? QStringLiteral("搜索回收站") : QStringLiteral("搜索素材名称、文件夹或标签"));
    m_upload->setVisible(!m_showingTrash);
    m_newFolder->setVisible(!m_showingTrash);
    m_clearTrash->setVisible(m_showingTrash);
    // Emptying is allowed only when the last trash listing held entries.
    m_clearTrash->setEnabled(!m_trashItems.isEmpty());
    rebuildSidebar();
    qDeleteAll(m_cells);
    m_cells.clear();
    if (m_loading) {
        m_stack->setCurrentIndex(0);
    } else if (m_showingTrash) {
        rebuildTrashList();
    } else if (m_items.isEmpty()) {
        m_message->setText(searching() ? QStringLiteral("没有匹配的素材") : QStringLiteral("当前文件夹暂无素材，点击上传或拖入文件"));
        m_stack->setCurrentWidget(m_message);
    } else {
        m_stack->setCurrentWidget(m_gridScroll);
        layoutGrid();
    }
    // Runs last so the hint, selection bar and selection text match the mode after every view
    // change.
    refreshSelection();
}

// Builds a fresh list widget with one row per shown trash entry, or shows the empty-trash message
// when the filter leaves nothing.
void MaterialLibraryManagerDialog::rebuildTrashList()
{
    const QList<MaterialLibraryTrashItem> shown = shownTrashItems();
    if (shown.isEmpty()) {
        m_message->setText(QStringLiteral("回收站为空"));
        m_stack->setCurrentWidget(m_message);
        return;
    }
    const ColorScheme colors = materialDialogColors();
    // The previous list goes away after the current event, since one of its buttons may have
    // started this rebuild.
    if (m_trashList)
        m_trashList->deleteLater();
    m_trashList = new QWidget;
    m_trashList->setStyleSheet(QStringLiteral("QFrame#trashRow { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                   .arg(colors.surfaceContainerLow.name(), colors.outlineVariant.name()));
    auto *list = new QVBoxLayout(m_trashList);
    list->setContentsMargins(0, 0, 4, 0);
    list->setSpacing(6);
    for (const MaterialLibraryTrashItem &entry : shown) {
        auto *row = new QFrame(m_trashList);
        row->setObjectName(QStringLiteral("trashRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 6, 8);
        line->setSpacing(0);
        auto *icon = new QLabel(row);
        icon->setPixmap(appIcon(materialTypeIcon(entry.type), colors.primary).pixmap(22, 22));
        line->addWidget(icon);
        line->addSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new QLabel(row);
        QFont bold = name->font();
        bold.setWeight(QFont::DemiBold);
        name->setFont(bold);
        name->setTextFormat(Qt::PlainText);
        name->setMinimumWidth(0);
        // Ignored width lets long names and paths shrink with the row instead of widening the
        // list.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setText(entry.name);
        texts->addWidget(name);
        QLabel *origin = materialMutedLabel(QStringLiteral("原位置：") + entry.originalRelativePath, 11, row);
        origin->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(origin);
        line->addLayout(texts, 1);
        // The stored time is turned from microseconds to milliseconds: 1,500,000 µs becomes 1,500
        // ms, then local time for display.
        const QDateTime deleted = QDateTime::fromMSecsSinceEpoch(entry.deletedAt.microsecondsSinceEpoch() / 1000).toLocalTime();
        line->addWidget(materialMutedLabel(formatMaterialDate(deleted), 11, row));
        QPushButton *restoreButton = materialIconButton(row, AppIconGlyph::restore, QStringLiteral("恢复"));
        connect(restoreButton, &QPushButton::clicked, this, [this, entry] { restore(entry); });
        line->addWidget(restoreButton);
        QPushButton *purge = materialIconButton(row, AppIconGlyph::deleteForever, QStringLiteral("永久删除"));
        connect(purge, &QPushButton::clicked, this, [this, entry] { permanentDelete(entry); });
        line->addWidget(purge);
        list->addWidget(row);
    }
    list->addStretch();
    // Taking the old list out first means the scroll area does not delete it itself; the
    // deleteLater above is its only removal.
    m_trashScroll->takeWidget();
    m_trashScroll->setWidget(m_trashList);
    m_stack->setCurrentWidget(m_trashScroll);
}

// Sizes the grid and places a slot for every item from the viewport width, then builds the cards
// that are in view.
void MaterialLibraryManagerDialog::layoutGrid()
{
    const int width = m_gridScroll->viewport()->width();
    placeGridCells(m_grid, width, m_items.size(), MaterialGridMetrics::of(width, columns(), kGap, kCellAspect), m_cells);
    buildVisibleCells();
}

// Builds the cards in the visible band from the scroll position to one viewport height below it,
// up to kCellsPerTurn per call. When more remain, one further pass is queued for the next
// event-loop turn, and m_buildQueued keeps it to a single queued pass.
void MaterialLibraryManagerDialog::buildVisibleCells()
{
    m_buildQueued = false;
    // Nothing is built while loading, for the trash or for an empty folder, since the grid page is
    // not showing then.
    if (m_items.isEmpty() || m_stack->currentWidget() != m_gridScroll)
        return;
    const QWidget *viewport = m_gridScroll->viewport();
    const int top = m_gridScroll->verticalScrollBar()->value();
    const bool more = syncVisibleGridCells(
        m_cells, m_items.size(), top, top + viewport->height(),
        MaterialGridMetrics::of(viewport->width(), columns(), kGap, kCellAspect), kCellsPerTurn,
        [this](int index) { return buildCell(index); },
        [this](int index) {
            // A long press on a card the sync reports is cancelled, so the timer never starts
            // selection for that index.
            if (index == m_pressedIndex)
                m_longPress.stop();
        });
    if (more && !m_buildQueued) {
        m_buildQueued = true;
        QTimer::singleShot(0, this, &MaterialLibraryManagerDialog::buildVisibleCells);
    }
    refreshSelection();
}

// Builds the card for m_items[index]: the thumbnail with a type-and-size badge, then the name and
// either a default mark or a delete button.
QWidget *MaterialLibraryManagerDialog::buildCell(int index)
{
    const ColorScheme colors = materialDialogColors();
    const MaterialLibraryItem &item = m_items.at(index);
    const MaterialCard card = makeMaterialCard(item, index, QStringLiteral("managerCell"), colors, this, m_grid);
    MaterialGridCell *cell = card.cell;
    QVBoxLayout *layout = card.layout;
    MaterialLibraryThumbnail *thumbnail = card.thumbnail;
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The badge sits in the thumbnail's lower left corner and may reach nearly to its right
    // edge before it is cut short.
    auto *overlay = new QVBoxLayout(thumbnail);
    overlay->setContentsMargins(6, 6, 2, 6);
    overlay->addStretch();
    auto *badge = new MaterialBadge(materialTypeLabel(item.type) + QStringLiteral(" · ") + formatMaterialSize(item.size), thumbnail);
    overlay->addWidget(badge, 0, Qt::AlignLeft);
    badge->setObjectName(QStringLiteral("cellBadge"));
    QFont small = badge->font();
    small.setPixelSize(10);
    badge->setFont(small);
    // The badge lets clicks through, so presses on it still reach the card and its long-press
    // handling.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(6, 0, 2, 2);
    footer->setSpacing(2);
    QLabel *name = materialCardName(cell);
    // Cut to the width the footer leaves it, whenever that changes.
    name->setProperty("fullName", item.name);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setMinimumWidth(0);
    // eventFilter elides this label to its own width each time it is resized, reading the full
    // name back from its property.
    name->installEventFilter(this);
    footer->addWidget(name, 1);
    // Default items show a mark instead of the delete button, so they cannot be moved to the trash
    // from the grid.
    if (item.isDefault) {
        auto *verified = new QLabel(cell);
        verified->setPixmap(appIcon(AppIconGlyph::verified, colors.onSurfaceVariant).pixmap(14, 14));
        verified->setToolTip(QStringLiteral("系统默认"));
        footer->addWidget(verified);
    } else {
        auto *remove = new QPushButton(appIcon(AppIconGlyph::trashCan, colors.error), QString(), cell);
        remove->setObjectName(QStringLiteral("cellDelete"));
        remove->setToolTip(QStringLiteral("移入回收站"));
        remove->setIconSize(QSize(16, 16));
        remove->setFixedSize(26, 26);
        remove->setFlat(true);
        remove->setAutoDefault(false);
        connect(remove, &QPushButton::clicked, this, [this, item] { deleteItem(item); });
        footer->addWidget(remove);
    }
    layout->addLayout(footer);
    // A card built after a scroll picks up the current selection at once.
    cell->setSelected(m_selected.contains(item.relativePath));
    return cell;
}

// Shows the hint only outside trash and selection, shows the selection bar only in selection mode,
// and brings every built card and the selection count up to date.
void MaterialLibraryManagerDialog::refreshSelection()
{
    m_hint->setVisible(!m_showingTrash && !m_selectionMode);
    m_selectionBar->setVisible(m_selectionMode);
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        auto *cell = static_cast<MaterialGridCell *>(it.value());
        // Selection mode hides the cards' own delete buttons; the cards stay as they are, so
        // that the card under a held finger lives on.
        if (auto *remove = cell->findChild<QPushButton *>(QStringLiteral("cellDelete")))
            remove->setVisible(!m_selectionMode);
        // QList::value gives a default item for an index past the end, so an out-of-range key only
        // leaves the card unselected.
        cell->setSelected(m_selected.contains(m_items.value(it.key()).relativePath));
    }
    m_selectionText->setText(QStringLiteral("已选择 %1 个素材").arg(m_selected.size()));
}

// A short tap on a card: toggles it in selection mode, otherwise opens its detail dialog; an index
// no longer listed does nothing.
void MaterialLibraryManagerDialog::cellReleased(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Copied, because openDetail waits while reloads may replace m_items.
    const MaterialLibraryItem item = m_items.at(index);
    if (m_selectionMode)
        toggle(item);
    else
        openDetail(item);
}

// Handles three kinds of watched object: the grid viewport, card name labels and cards.
bool MaterialLibraryManagerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gridScroll->viewport() && event->type() == QEvent::Resize) {
        // The grid is laid out again after the resize event has been handled, and only while the
        // grid page shows items.
        QMetaObject::invokeMethod(this, [this] {
            if (!m_items.isEmpty() && m_stack->currentWidget() == m_gridScroll)
                layoutGrid();
        }, Qt::QueuedConnection);
        return QWidget::eventFilter(watched, event);
    }
    // Name labels are recognised by object name and re-elided to their new width: a long name in a
    // narrower card ends in "…".
    if (event->type() == QEvent::Resize && watched->objectName() == QLatin1String("cellName")) {
        auto *name = static_cast<QLabel *>(watched);
        name->setText(name->fontMetrics().elidedText(name->property("fullName").toString(), Qt::ElideRight, name->width()));
        return QWidget::eventFilter(watched, event);
    }
    // Everything but cards goes to the default handling.
    if (watched->objectName() != QLatin1String("managerCell"))
        return QWidget::eventFilter(watched, event);
    auto *cell = static_cast<QWidget *>(watched);
    const int index = cell->property("itemIndex").toInt();
    switch (event->type()) {
    // A left press marks the card and starts the long-press timer; the press is consumed either
    // way.
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressedIndex = index;
            m_longPressed = false;
            m_longPress.start();
        }
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release counts as a tap only if it ends the press on this same card before the timer
        // fired.
        const bool wasPressed = m_pressedIndex == index && m_longPress.isActive();
        m_longPress.stop();
        m_pressedIndex = -1;
        // A tap also needs the left button, no long press, and a release inside the card.
        // cellReleased is queued so the detail dialog, which waitForMaterialDialog holds until it
        // closes, opens after this release has been handled.
        if (mouse->button() == Qt::LeftButton && wasPressed && !m_longPressed && cell->rect().contains(mouse->position().toPoint()))
            QMetaObject::invokeMethod(this, [this, index] { cellReleased(index); }, Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Opens a manager in a 1080 x 700 overlay, 20 from the context's edges, where a tap outside closes
// it, and returns only when the overlay closes.
void showMaterialLibraryManager(QWidget *context)
{
    auto *dialog = new MaterialLibraryManagerDialog;
    ModalOverlay *overlay = openMaterialDialog(context, dialog, QSize(1080, 700), 20, true);
    QObject::connect(dialog, &MaterialLibraryManagerDialog::closeRequested, overlay, &ModalOverlay::closeOverlay);
    waitForMaterialDialog(overlay);
}

} // namespace orv
