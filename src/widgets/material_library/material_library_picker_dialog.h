#pragma once

#include "core/material_library/material_library_records.h"
#include "widgets/material_library/material_dialog_environment.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace orv {

// The picker's grid columns for a window of the given logical width: (width - 250) / 145,
// clamped to 3..6 and rounded to the nearest whole number.
int materialPickerColumns(int windowWidth);

// "选择素材" / "添加素材": browses the allowed types and their folders, searches, previews an
// item in the detail dialog, uploads, and chooses one item or several. Listings run on the
// thread pool; only the newest reload is applied. The selection holds relative paths in the
// order chosen and survives reloads.
class MaterialLibraryPickerDialog : public QWidget
{
    Q_OBJECT
public:
    MaterialLibraryPickerDialog(MaterialLibraryType initialType, QList<MaterialLibraryType> allowedTypes,
                                bool allowMultiple,
                                MaterialDialogEnvironment environment = MaterialDialogEnvironment::current(),
                                QWidget *parent = nullptr);
    ~MaterialLibraryPickerDialog() override;

    MaterialLibraryType currentType() const { return m_currentType; }
    const QString &currentGroup() const { return m_currentGroup; }
    const QStringList &groups() const { return m_groups; }
    const QList<MaterialLibraryItem> &items() const { return m_items; }
    const QStringList &selectedPaths() const { return m_selected; }
    bool loading() const { return m_loading; }
    bool searching() const;
    // The printed failure of the last reload, empty after a good one.
    const QString &loadError() const { return m_loadError; }
    const QList<MaterialLibraryType> &allowedTypes() const { return m_allowed; }
    // The fixed type the upload dialog gets: the one allowed type, else none.
    std::optional<MaterialLibraryType> uploadType() const;
    int columns() const;

    void reload();
    void selectType(MaterialLibraryType type);
    void selectGroup(const QString &group);
    void toggle(const MaterialLibraryItem &item);
    void preview(const MaterialLibraryItem &item);
    void upload();
    // Follows a chosen item after its detail dialog: a new path in place of the old one, or
    // none when it is gone.
    void followChosen(const QString &oldPath, const std::optional<QString> &newPath);

    QLineEdit *searchField() const { return m_search; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *uploadButton() const { return m_upload; }
    QLabel *footerText() const { return m_footer; }
    // The sidebar's entries: type labels, then folder names; checked when selected.
    QList<QPushButton *> sidebarEntries() const;
    // The grid cell of the item at `index`, when it is built.
    QWidget *cell(int index) const { return m_cells.value(index); }
    QString gridMessage() const;

signals:
    void reloaded();
    // "确定" (accepted) or any way of cancelling.
    void finished(bool accepted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyView();
    void rebuildSidebar();
    void layoutGrid();
    void buildVisibleCells();
    QWidget *buildCell(int index);
    void refreshSelection();

    MaterialDialogEnvironment m_environment;
    QList<MaterialLibraryType> m_allowed;
    bool m_allowMultiple;
    MaterialLibraryType m_currentType;
    QStringList m_groups;
    QString m_currentGroup = QStringLiteral("默认");
    QList<MaterialLibraryItem> m_items;
    QStringList m_selected;
    bool m_loading = true;
    QString m_loadError;
    int m_request = 0;
    bool m_buildQueued = false;

    QPushButton *m_close = nullptr;
    QPushButton *m_upload = nullptr;
    QWidget *m_sidebar = nullptr;
    // What the sidebar's entries were built from.
    QString m_sidebarKey;
    QVBoxLayout *m_sidebarLayout = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_message = nullptr;
    QScrollArea *m_gridScroll = nullptr;
    QWidget *m_grid = nullptr;
    QHash<int, QWidget *> m_cells;
    QLabel *m_footer = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

// Shows the picker (900 x 620, 22 from the window's edges; a tap outside cancels) and returns
// the chosen relative paths in the order chosen, or an empty list when it was not confirmed.
// An empty `allowedTypes` means the initial type alone; an initial type outside them is
// replaced by the first of them.
QStringList showMaterialLibraryPicker(QWidget *context, QList<MaterialLibraryType> allowedTypes,
                                      MaterialLibraryType initialType, bool allowMultiple = false);

} // namespace orv
