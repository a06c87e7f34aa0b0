#pragma once

#include "core/material_library/material_library_type.h"
#include "widgets/material_library/material_dialog_environment.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace orv {

enum class UploadStatus { waiting, uploading, success, failed };

// One file offered for upload.
struct UploadCandidate
{
    QString path;
    qint64 size = 0;
    std::optional<MaterialLibraryType> type;
    UploadStatus status = UploadStatus::waiting;
    QString error;

    bool finished() const { return status == UploadStatus::success || status == UploadStatus::failed; }
};

// "上传素材": collects files (the file dialog or drops on the window), checks them against the
// library's types (and the fixed type, by media kind) and uploads them one at a time into the
// folder `group`, each on the thread pool, showing each one's outcome. While a run is under
// way the list does not change and the dialog cannot be closed.
class MaterialLibraryUploadDialog : public QWidget
{
    Q_OBJECT
public:
    MaterialLibraryUploadDialog(QString group, std::optional<MaterialLibraryType> fixedType,
                                MaterialDialogEnvironment environment = MaterialDialogEnvironment::current(),
                                QWidget *parent = nullptr);
    ~MaterialLibraryUploadDialog() override;

    const QList<UploadCandidate> &candidates() const { return m_candidates; }
    bool uploading() const { return m_uploading; }
    int finishedCount() const;
    // What closing reports: a candidate in the list was uploaded.
    bool result() const;
    // "支持 ..." of the drop zone.
    QString acceptedText() const;
    QStringList acceptedExtensions() const;

    // The drop channel's method call: "files" with a list of paths while idle.
    void handleDrop(const QString &method, const QVariant &arguments);
    void addFiles(const QStringList &paths);
    void chooseFiles();
    void upload();
    void clearList();

    QPushButton *closeButton() const { return m_close; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *clearButton() const { return m_clear; }
    QWidget *dropZone() const { return m_dropZone; }
    // The texts of the candidate's row: the path, "<label> · <size>" and the status.
    QStringList rowTexts(int index) const;

signals:
    // Close or "取消" while idle.
    void closeRequested();
    // An upload run ended.
    void runFinished(int succeeded);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void uploadNext(int from, int succeeded);
    // Redraws the chrome and the rows, or only the given row when one is given.
    void refresh(int row = -1);
    QWidget *buildRow(const UploadCandidate &candidate);

    QString m_group;
    std::optional<MaterialLibraryType> m_fixedType;
    MaterialDialogEnvironment m_environment;
    QList<UploadCandidate> m_candidates;
    bool m_uploading = false;

    QPushButton *m_close = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_clear = nullptr;
    QWidget *m_dropZone = nullptr;
    QLabel *m_dropTitle = nullptr;
    QWidget *m_progressRow = nullptr;
    QLabel *m_progressText = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
};

// Shows the upload dialog (720 x 560, 24 from the window's edges; the barrier does not close
// it) with the drop channel served while it is open; true when it closes with an uploaded file
// in its list.
bool showMaterialLibraryUploadDialog(QWidget *context, const QString &group,
                                     std::optional<MaterialLibraryType> fixedType = std::nullopt);

} // namespace orv
