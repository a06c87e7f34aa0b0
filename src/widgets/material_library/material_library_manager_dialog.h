#pragma once

#include "core/material_library/material_library_records.h"
#include "widgets/material_library/material_dialog_environment.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orv {

// The manager's grid columns for a window of the given logical width: (width - 280) / 150,
// clamped to 3..7 and rounded to the nearest whole number.
int materialManagerColumns(int windowWidth);

// The types every one of the names fits, in type order: a name's extension is the text after
// its last "." lower-cased (none without a dot, which no type takes).
QList<MaterialLibraryType> materialBatchMoveTypes(const QList<MaterialLibraryItem> &items);

// "素材库": the full working view of the material library. Browses the six types and their
// folders, searches, uploads, makes, renames and deletes folders, opens an item's detail
// dialog and trashes single items; a long press on a card starts selection mode with batch
// tags, move and delete; the sidebar's "回收站" shows the trash with restore, delete for good
// and emptying.
//
// Listings and every library operation run on the thread pool (batches item by item); only
// the newest reload is applied, and nothing is applied once the dialog is gone.
class MaterialLibraryManagerDialog : public QWidget
{
    Q_OBJECT
public:
    explicit MaterialLibraryManagerDialog(MaterialDialogEnvironment environment = MaterialDialogEnvironment::current(),
                                          QWidget *parent = nullptr);
    ~MaterialLibraryManagerDialog() override;

    MaterialLibraryType currentType() const { return m_currentType; }
    const QString &currentGroup() const { return m_currentGroup; }
    const QStringList &groups() const { return m_groups; }
    const QList<MaterialLibraryItem> &items() const { return m_items; }
    const QList<MaterialLibraryTrashItem> &trashItems() const { return m_trashItems; }
    // The trash entries the search text lets through, in order.
    QList<MaterialLibraryTrashItem> shownTrashItems() const;
    bool showingTrash() const { return m_showingTrash; }
    bool selectionMode() const { return m_selectionMode; }
    bool loading() const { return m_loading; }
    const QSet<QString> &selectedPaths() const { return m_selected; }
    // The marked entries of `items`, in the order of `items`.
    QList<MaterialLibraryItem> selectedItems() const;
    bool searching() const;
    int columns() const;

    void reload();
    void selectType(MaterialLibraryType type);
    void selectGroup(const QString &group);
    void showTrash();
    // A message for a folder name that cannot be made, or none.
    std::optional<QString> validateGroupName(const QString &text) const;
    void addGroup();
    void renameGroup(const QString &group);
    void deleteGroup(const QString &group);
    void upload();
    void openDetail(const MaterialLibraryItem &item);
    void deleteItem(const MaterialLibraryItem &item);

    void toggle(const MaterialLibraryItem &item);
    void startSelection(const MaterialLibraryItem &item);
    void leaveSelection();
    void batchTags();
    void batchMove();
    void batchDelete();

    void restore(const MaterialLibraryTrashItem &entry);
    void permanentDelete(const MaterialLibraryTrashItem &entry);
    void clearTrash();

    QLineEdit *searchField() const { return m_search; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *clearTrashButton() const { return m_clearTrash; }
    QWidget *selectionBar() const { return m_selectionBar; }
    QLabel *selectionText() const { return m_selectionText; }
    QLabel *titleLabel() const { return m_title; }
    // The sidebar's live entries (types, trash, folders).
    QList<QPushButton *> sidebarEntries() const;
    // The centred text shown in place of the grid or the trash list, empty when none is.
    QString contentMessage() const;
    // The grid cell of the item at `index`, when it is built.
    QWidget *cell(int index) const { return m_cells.value(index); }

signals:
    // A reload's result was applied (or its failure shown).
    void reloaded();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs `work` on the thread pool and hands its failure (the printed form, empty when it
    // succeeded) to `done` on the UI thread while the dialog lives.
    void runInBackground(std::function<void()> work, std::function<void(const QString &failure)> done);
    // Runs `each` on every chosen item off the UI thread, then leaves selection mode, reloads
    // and shows `doneText` with the number of items that went through.
    void runBatch(const QList<MaterialLibraryItem> &chosen, std::function<void(const MaterialLibraryItem &)> each,
                  const QString &doneText);
    MaterialLibraryService *library();
    void applyView();
    void rebuildSidebar();
    void rebuildTrashList();
    void layoutGrid();
    void buildVisibleCells();
    QWidget *buildCell(int index);
    void refreshSelection();
    void cellReleased(int index);

    MaterialDialogEnvironment m_environment;
    MaterialLibraryType m_currentType = MaterialLibraryType::image;
    QStringList m_groups;
    QString m_currentGroup = QStringLiteral("默认");
    QList<MaterialLibraryItem> m_items;
    QList<MaterialLibraryTrashItem> m_trashItems;
    bool m_showingTrash = false;
    bool m_selectionMode = false;
    bool m_loading = true;
    QSet<QString> m_selected;
    int m_request = 0;
    bool m_buildQueued = false;

    QTimer m_longPress;
    int m_pressedIndex = -1;
    bool m_longPressed = false;

    QPushButton *m_close = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_sidebar = nullptr;
    // What the sidebar's entries were built from.
    QString m_sidebarKey;
    QVBoxLayout *m_sidebarLayout = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_upload = nullptr;
    QPushButton *m_newFolder = nullptr;
    QPushButton *m_clearTrash = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_selectionBar = nullptr;
    QLabel *m_selectionText = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_message = nullptr;
    QScrollArea *m_gridScroll = nullptr;
    QWidget *m_grid = nullptr;
    QHash<int, QWidget *> m_cells;
    QScrollArea *m_trashScroll = nullptr;
    QWidget *m_trashList = nullptr;
};

// Shows the manager (1080 x 700, 20 from the window's edges) as a modal dialog over the
// window of `context` and returns when it is closed (its close button or a tap outside).
void showMaterialLibraryManager(QWidget *context);

} // namespace orv
