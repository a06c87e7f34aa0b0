#pragma once

#include "core/material_library/material_library_records.h"
#include "widgets/material_library/material_dialog_environment.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orv {

class MaterialAudioPreview;
class MaterialVideoPreview;

// One material in full: a preview (image, video, sound or PDF), its facts, tags and the places
// of the stored programs that use it, with rename, move, tag edit and move to the trash. Each
// change of the item is told to `onChanged`; usage lists load on the thread pool and only the
// newest load is shown.
class MaterialLibraryDetailDialog : public QWidget
{
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(const MaterialLibraryItem &item)>;

    MaterialLibraryDetailDialog(MaterialLibraryItem item, ChangeCallback onChanged = {},
                                MaterialDialogEnvironment environment = MaterialDialogEnvironment::current(),
                                QWidget *parent = nullptr);
    ~MaterialLibraryDetailDialog() override;

    const MaterialLibraryItem &item() const { return m_item; }
    const QList<MaterialLibraryUsage> &usages() const { return m_usages; }
    bool loadingUsages() const { return m_loadingUsages; }
    // The printed failure of the last usage load, empty after a good one.
    const QString &usageError() const { return m_usageError; }

    void rename();
    void move();
    void editTags();
    void remove();

    QPushButton *renameButton() const { return m_renameButton; }
    QPushButton *moveButton() const { return m_moveButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *closeButton() const { return m_close; }
    QWidget *preview() const { return m_preview; }
    // The visible texts of the information column, top to bottom.
    QStringList infoTexts() const;

signals:
    void closeRequested();
    void usagesLoaded();

private:
    void replace(const MaterialLibraryItem &item);
    void loadUsages();
    void buildPreview();
    void refreshInfo();

    MaterialLibraryItem m_item;
    ChangeCallback m_onChanged;
    MaterialDialogEnvironment m_environment;
    QList<MaterialLibraryUsage> m_usages;
    bool m_loadingUsages = true;
    QString m_usageError;
    int m_usageRequest = 0;

    QLabel *m_title = nullptr;
    QPushButton *m_close = nullptr;
    QWidget *m_previewArea = nullptr;
    QWidget *m_preview = nullptr;
    QWidget *m_info = nullptr;
    QVBoxLayout *m_infoLayout = nullptr;
    QPushButton *m_renameButton = nullptr;
    QPushButton *m_moveButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
};

// Shows the detail dialog (900 x 640, 20 from the window's edges; a tap outside closes it)
// and returns when it closes.
void showMaterialLibraryDetailDialog(QWidget *context, const MaterialLibraryItem &item,
                                     MaterialLibraryDetailDialog::ChangeCallback onChanged = {});

} // namespace orv
