#pragma once

#include "models/enums/model_enums.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QComboBox;
class QPushButton;

namespace orv {

class MaterialLibraryService;

// Where a material should go.
struct MaterialMoveTarget
{
    MaterialLibraryType type = MaterialLibraryType::background;
    QString group;
    bool operator==(const MaterialMoveTarget &) const = default;
};

// "移动素材": a type drop-down ("分类") over the offered types and a folder drop-down
// ("文件夹") over the folders of the selected type, loaded off the UI thread each time a type
// is selected. A loaded list keeps the selected folder when the type has it, else selects
// "默认" (the first). "移动" answers the selection; a press outside or "取消" cancels.
class MaterialMoveTargetDialog : public QDialog
{
    Q_OBJECT
public:
    MaterialMoveTargetDialog(MaterialLibraryService &library, QList<MaterialLibraryType> offered,
                             MaterialLibraryType preselected, QString initialGroup,
                             QWidget *parent = nullptr);

    std::optional<MaterialLibraryType> selectedType() const { return m_type; }
    const QString &selectedGroup() const { return m_group; }
    const QStringList &folders() const { return m_folders; }
    // Whether a folder list is still being read.
    bool loading() const { return m_loading; }
    std::optional<MaterialMoveTarget> result() const { return m_result; }

    QComboBox *typeBox() const { return m_typeBox; }
    QComboBox *folderBox() const { return m_folderBox; }
    QPushButton *moveButton() const { return m_move; }

    void selectType(MaterialLibraryType type);
    void selectGroup(const QString &group);
    // What "移动" does: closes with the selection; nothing while no type is selected.
    void confirm();

signals:
    void foldersLoaded();

private:
    void loadFolders();
    void showFolders();

    MaterialLibraryService &m_library;
    QList<MaterialLibraryType> m_offered;
    // Starts as the preselected type, offered or not.
    std::optional<MaterialLibraryType> m_type;
    QString m_group;
    QStringList m_folders;
    bool m_loading = false;
    int m_request = 0;
    bool m_filling = false;
    std::optional<MaterialMoveTarget> m_result;
    QComboBox *m_typeBox = nullptr;
    QComboBox *m_folderBox = nullptr;
    QPushButton *m_move = nullptr;
};

} // namespace orv
