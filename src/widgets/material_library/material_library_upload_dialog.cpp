/*
 * Collects files and uploads them one at a time into a group. Files come from a click on the drop
 * zone, which opens the environment's file picker, or from drops routed to handleDrop. addFiles
 * skips duplicate paths and non-files, rejects types whose media kind differs from the fixed type,
 * and appends the rest as waiting candidates. upload() sets m_uploading, which blocks closing,
 * clearing and adding. uploadNext then walks the waiting candidates, runs each upload on the
 * thread pool and chains the next one from the watcher's finished slot.
 * showMaterialLibraryUploadDialog runs the dialog modally and reports whether any upload
 * succeeded.
 */
#include "widgets/material_library/material_library_upload_dialog.h"

#include "core/debug_print.h"
#include "core/material_library/material_library_service.h"
#include "core/services/media_kind.h"
#include "models/errors/app_exception.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/material_library/material_formats.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

namespace orv {

namespace {

// Every type other than music, video and PDF maps to image, so background, button and image are
// interchangeable under a fixed type.
MediaKind mediaKindOf(MaterialLibraryType type)
{
    switch (type) {
    case MaterialLibraryType::music:
        return MediaKind::audio;
    case MaterialLibraryType::video:
        return MediaKind::video;
    case MaterialLibraryType::pdf:
        return MediaKind::pdf;
    default:
        return MediaKind::image;
    }
}

// What one upload ended with: empty on success, else the failure's printed form.
struct UploadOutcome
{
    // The outcome is returned by value from the worker thread and read in the watcher's finished
    // slot.
    bool succeeded = false;
    QString error;
};

// refresh(): the buttons, texts and progress only, not the rows.
constexpr int kChromeOnly = -2;

const QColor kSuccessGreen(0x2E, 0x7D, 0x32);

} // namespace

MaterialLibraryUploadDialog::MaterialLibraryUploadDialog(QString group, std::optional<MaterialLibraryType> fixedType,
                                                         MaterialDialogEnvironment environment, QWidget *parent)
    : QWidget(parent), m_group(std::move(group)), m_fixedType(fixedType), m_environment(std::move(environment))
{
    const ColorScheme colors = materialDialogColors();
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("materialUploadDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(materialDialogHeader(this, AppIconGlyph::uploadFile, QStringLiteral("上传素材"), &m_close));
    layout->addWidget(materialDivider(this));

    m_dropZone = new QFrame(this);
    m_dropZone->setObjectName(QStringLiteral("dropZone"));
    m_dropZone->setMinimumHeight(128);
    m_dropZone->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_dropZone->setCursor(Qt::PointingHandCursor);
    m_dropZone->setStyleSheet(QStringLiteral("QFrame#dropZone { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                  .arg(colors.surfaceContainerLow.name(), colors.outlineVariant.name()));
    // The filter turns a left-button release on the zone into chooseFiles.
    m_dropZone->installEventFilter(this);
    auto *zone = new QVBoxLayout(m_dropZone);
    zone->setAlignment(Qt::AlignVCenter);
    auto *zoneIcon = new QLabel(m_dropZone);
    zoneIcon->setPixmap(appIcon(AppIconGlyph::driveFolderUpload, colors.primary).pixmap(40, 40));
    zoneIcon->setAlignment(Qt::AlignCenter);
    zone->addWidget(zoneIcon);
    m_dropTitle = new QLabel(m_dropZone);
    QFont titleFont = m_dropTitle->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::Medium);
    m_dropTitle->setFont(titleFont);
    m_dropTitle->setAlignment(Qt::AlignCenter);
    zone->addWidget(m_dropTitle);
    auto *accepted = materialMutedLabel(acceptedText(), 12, m_dropZone);
    accepted->setObjectName(QStringLiteral("acceptedExtensions"));
    accepted->setAlignment(Qt::AlignCenter);
    accepted->setWordWrap(true);
    zone->addWidget(accepted);
    // The zone's children ignore the mouse, so every click lands on the zone itself and reaches
    // the event filter.
    for (QWidget *child : m_dropZone->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *zoneMargin = new QVBoxLayout;
    zoneMargin->setContentsMargins(16, 16, 16, 16);
    zoneMargin->addWidget(m_dropZone);
    layout->addLayout(zoneMargin);

    m_progressRow = new QWidget(this);
    auto *progress = new QVBoxLayout(m_progressRow);
    progress->setContentsMargins(16, 0, 16, 6);
    progress->setSpacing(6);
    auto *counts = new QHBoxLayout;
    m_progressText = materialMutedLabel(QString(), 12, m_progressRow);
    counts->addWidget(m_progressText, 1);
    m_clear = new QPushButton(QStringLiteral("清空列表"), m_progressRow);
    m_clear->setFlat(true);
    m_clear->setAutoDefault(false);
    counts->addWidget(m_clear);
    progress->addLayout(counts);
    m_progress = new QProgressBar(m_progressRow);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    // A range of 0 to 1000 gives per-mille resolution; refresh scales the finished share onto it.
    m_progress->setRange(0, 1000);
    progress->addWidget(m_progress);
    layout->addWidget(m_progressRow);

    m_empty = materialMutedLabel(QStringLiteral("尚未选择文件"), 14, this);
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty, 1);
    m_scroll = new QScrollArea(this);
    QScrollArea *scroll = m_scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(scroll);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(16, 0, 16, 12);
    m_rowLayout->setSpacing(6);
    // The trailing stretch keeps the rows at the top. refresh relies on it staying the layout's
    // last item.
    m_rowLayout->addStretch();
    scroll->setWidget(m_rows);
    layout->addWidget(scroll, 1);

    layout->addWidget(materialDivider(this));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 10, 16, 10);
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setFlat(true);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    m_start = new QPushButton(appIcon(AppIconGlyph::cloudUpload, colors.onPrimary), QStringLiteral("开始上传"), this);
    m_start->setAutoDefault(false);
    m_start->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 18px; padding: 8px 20px; background: %1; color: %2; }"
                                          " QPushButton:disabled { background: %3; color: %4; }")
                               .arg(colors.primary.name(), colors.onPrimary.name(), colors.surfaceContainerHighest.name(),
                                    colors.onSurfaceVariant.name()));
    buttons->addWidget(m_start);
    layout->addLayout(buttons);

    // Closing is refused during a run; refresh also disables this button then.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (!m_uploading)
            emit closeRequested();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_uploading)
            emit closeRequested();
    });
    connect(m_start, &QPushButton::clicked, this, &MaterialLibraryUploadDialog::upload);
    connect(m_clear, &QPushButton::clicked, this, &MaterialLibraryUploadDialog::clearList);
    // The first refresh hides the progress row and the list, and shows the empty label.
    refresh();
}

MaterialLibraryUploadDialog::~MaterialLibraryUploadDialog() = default;

int MaterialLibraryUploadDialog::finishedCount() const
{
    return int(std::count_if(m_candidates.begin(), m_candidates.end(),
                             [](const UploadCandidate &candidate) { return candidate.finished(); }));
}

bool MaterialLibraryUploadDialog::result() const
{
    // This is true once any candidate has succeeded, even when others failed.
    // showMaterialLibraryUploadDialog returns this value.
    return std::any_of(m_candidates.begin(), m_candidates.end(),
                       [](const UploadCandidate &candidate) { return candidate.status == UploadStatus::success; });
}

QStringList MaterialLibraryUploadDialog::acceptedExtensions() const
{
    return m_fixedType ? materialTypeExtensions(*m_fixedType) : MaterialLibraryService::allSupportedExtensions();
}

QString MaterialLibraryUploadDialog::acceptedText() const
{
    return QStringLiteral("支持 ") + acceptedExtensions().join(QStringLiteral(" / "));
}

void MaterialLibraryUploadDialog::handleDrop(const QString &method, const QVariant &arguments)
{
    // Drops are ignored during a run and for any method other than files.
    if (method != QLatin1String("files") || m_uploading)
        return;
    QVariantList list;
    // An absent or null argument means no files. Any type other than a list throws, and non-string
    // elements of a list are skipped.
    if (arguments.isValid() && !arguments.isNull()) {
        const int typeId = arguments.typeId();
        if (typeId != QMetaType::QVariantList && typeId != QMetaType::QStringList)
            throw std::invalid_argument("files 参数必须是列表");
        list = arguments.toList();
    }
    QStringList paths;
    for (const QVariant &element : list) {
        if (element.typeId() == QMetaType::QString)
            paths.append(element.toString());
    }
    addFiles(paths);
}

void MaterialLibraryUploadDialog::addFiles(const QStringList &paths)
{
    // Paths already listed, or seen earlier in the same batch, are skipped silently, as are
    // non-files. Only undetected or mismatched types are counted as unsupported.
    QSet<QString> known;
    for (const UploadCandidate &candidate : m_candidates)
        known.insert(candidate.path);
    int unsupported = 0;
    bool added = false;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || known.contains(path))
            continue;
        const std::optional<MaterialLibraryType> type = MaterialLibraryService::detectType(path);
        // With a fixed type, a file is accepted when its detected type shares the fixed type's
        // media kind. For example, a file detected as image is accepted under a fixed button type,
        // since both map to image.
        if (!type || (m_fixedType && mediaKindOf(*type) != mediaKindOf(*m_fixedType))) {
            ++unsupported;
            continue;
        }
        known.insert(path);
        m_candidates.append(UploadCandidate{path, info.size(), type, UploadStatus::waiting, {}});
        added = true;
    }
    // Rows are rebuilt only when something was added. The toast reports rejects even when other
    // files were added.
    if (added)
        refresh();
    if (unsupported > 0)
        AppToast::show(QStringLiteral("%1 个文件类型不支持").arg(unsupported));
}

void MaterialLibraryUploadDialog::chooseFiles()
{
    if (m_uploading)
        return;
    // The flag is checked again after the picker returns, in case a run started while the picker
    // was open.
    const std::optional<QStringList> chosen = m_environment.pickFiles(this, acceptedExtensions());
    if (!chosen || m_uploading)
        return;
    QStringList paths;
    for (const QString &path : *chosen) {
        if (!path.isEmpty())
            paths.append(path);
    }
    addFiles(paths);
}

void MaterialLibraryUploadDialog::clearList()
{
    if (m_uploading)
        return;
    m_candidates.clear();
    refresh();
}

void MaterialLibraryUploadDialog::upload()
{
    if (m_uploading || m_candidates.isEmpty())
        return;
    m_uploading = true;
    // The rows are unchanged here; only the buttons and the title switch to the running state.
    refresh(kChromeOnly);
    uploadNext(0, 0);
}

// Finds the first waiting candidate at or after from; succeeded carries this run's success count.
// Candidates that already succeeded or failed in an earlier run are not uploaded again.
void MaterialLibraryUploadDialog::uploadNext(int from, int succeeded)
{
    int index = from;
    while (index < m_candidates.size() && m_candidates[index].status != UploadStatus::waiting)
        ++index;
    // When no waiting candidate is left, the run ends: the chrome is re-enabled, a toast shows the
    // count, and runFinished carries this run's successes.
    if (index >= m_candidates.size()) {
        m_uploading = false;
        refresh(kChromeOnly);
        AppToast::show(QStringLiteral("上传完成：%1 个成功").arg(succeeded));
        emit runFinished(succeeded);
        return;
    }
    m_candidates[index].status = UploadStatus::uploading;
    refresh(index);
    // Getting the library can throw. That failure is recorded on this candidate only, and the run
    // moves on to the next one.
    MaterialLibraryService *library = nullptr;
    try {
        library = &m_environment.library();
    } catch (const std::exception &error) {
        m_candidates[index].status = UploadStatus::failed;
        m_candidates[index].error = describeException(error);
        refresh(index);
        uploadNext(index + 1, succeeded);
        return;
    }
    auto *watcher = new QFutureWatcher<UploadOutcome>(this);
    // The slot captures the index and the running success count. The index stays valid because
    // handleDrop, chooseFiles and clearList refuse to change the list during a run.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, index, succeeded] {
        watcher->deleteLater();
        const UploadOutcome outcome = watcher->result();
        UploadCandidate &candidate = m_candidates[index];
        candidate.status = outcome.succeeded ? UploadStatus::success : UploadStatus::failed;
        candidate.error = outcome.error;
        refresh(index);
        uploadNext(index + 1, succeeded + (outcome.succeeded ? 1 : 0));
    });
    // The worker captures the library pointer and its own copies of the group, path and fixed
    // type, never this. It turns any exception into a failed outcome, so nothing is thrown on the
    // pool thread.
    watcher->setFuture(QtConcurrent::run([library, group = m_group, path = m_candidates[index].path, type = m_fixedType] {
        try {
            library->uploadMaterial(group, path, type);
            return UploadOutcome{true, {}};
        } catch (...) {
            return UploadOutcome{false, describeCurrentException()};
        }
    }));
}

// Returns three texts: the full path, the type label with the formatted size, and the status. A
// failure shows its message, or 失败 when it has none.
QStringList MaterialLibraryUploadDialog::rowTexts(int index) const
{
    const UploadCandidate &candidate = m_candidates.at(index);
    const QString label = candidate.type ? materialTypeLabel(*candidate.type) : QStringLiteral("未知类型");
    QString status;
    switch (candidate.status) {
    case UploadStatus::waiting:
        status = QStringLiteral("等待");
        break;
    case UploadStatus::uploading:
        status = QStringLiteral("上传中");
        break;
    case UploadStatus::success:
        status = QStringLiteral("已上传");
        break;
    case UploadStatus::failed:
        status = candidate.error.isEmpty() ? QStringLiteral("失败") : candidate.error;
        break;
    }
    return {candidate.path, label + QStringLiteral(" · ") + formatMaterialSize(candidate.size), status};
}

QWidget *MaterialLibraryUploadDialog::buildRow(const UploadCandidate &candidate)
{
    const ColorScheme colors = materialDialogColors();
    // The index is derived from the candidate's address, so the argument must be an element of
    // m_candidates, not a copy.
    const int index = int(&candidate - m_candidates.data());
    const QStringList texts = rowTexts(index);
    auto *row = new QFrame(m_rows);
    row->setObjectName(QStringLiteral("uploadRow"));
    row->setFixedHeight(54);
    row->setStyleSheet(QStringLiteral("QFrame#uploadRow { border: 1px solid %1; border-radius: 8px; }").arg(colors.outlineVariant.name()));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 4, 12, 4);
    line->setSpacing(10);
    auto *icon = new QLabel(row);
    icon->setPixmap(appIcon(candidate.type ? materialTypeIcon(*candidate.type) : AppIconGlyph::insertDriveFile).pixmap(24, 24));
    line->addWidget(icon);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *path = new QLabel(row);
    QFont pathFont = path->font();
    pathFont.setPixelSize(13);
    path->setFont(pathFont);
    // The path is elided to 380 pixels, and the tooltip keeps the full path.
    path->setText(QFontMetrics(pathFont).elidedText(texts[0], Qt::ElideRight, 380));
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    path->setToolTip(texts[0]);
    column->addWidget(path);
    column->addWidget(materialMutedLabel(texts[1], 11, row));
    line->addLayout(column, 1);

    // Waiting keeps the window text colour and the schedule glyph.
    QColor color = palette().color(QPalette::WindowText);
    AppIconGlyph glyph = AppIconGlyph::schedule;
    switch (candidate.status) {
    case UploadStatus::waiting:
        break;
    case UploadStatus::uploading:
        color = colors.primary;
        glyph = AppIconGlyph::sync;
        break;
    case UploadStatus::success:
        color = kSuccessGreen;
        glyph = AppIconGlyph::checkCircleOutline;
        break;
    case UploadStatus::failed:
        color = colors.error;
        glyph = AppIconGlyph::errorOutline;
        break;
    }
    auto *status = new QLabel(row);
    QFont statusFont = status->font();
    statusFont.setPixelSize(12);
    status->setFont(statusFont);
    status->setText(QFontMetrics(statusFont).elidedText(texts[2], Qt::ElideRight, 200));
    status->setToolTip(texts[2]);
    status->setStyleSheet(QStringLiteral("color: ") + color.name());
    line->addWidget(status);
    auto *statusIcon = new QLabel(row);
    statusIcon->setPixmap(appIcon(glyph, color).pixmap(18, 18));
    line->addWidget(statusIcon);
    return row;
}

// row selects the work. kChromeOnly stops after the chrome, an index of an already built row
// rebuilds only that row, and any other value rebuilds every row.
void MaterialLibraryUploadDialog::refresh(int row)
{
    m_dropTitle->setText(m_uploading ? QStringLiteral("正在上传，请稍候") : QStringLiteral("拖拽文件到窗口，或点击选择多个文件"));
    m_close->setEnabled(!m_uploading);
    m_cancel->setEnabled(!m_uploading);
    m_start->setEnabled(!m_uploading && !m_candidates.isEmpty());
    m_clear->setVisible(!m_uploading);
    m_progressRow->setVisible(!m_candidates.isEmpty());
    const int finished = finishedCount();
    m_progressText->setText(QStringLiteral("%1 / %2 已处理").arg(finished).arg(m_candidates.size()));
    // For example, 2 finished out of 3 gives int(666.67), so 666.
    m_progress->setValue(m_candidates.isEmpty() ? 0 : int(1000.0 * finished / m_candidates.size()));
    m_empty->setVisible(m_candidates.isEmpty());
    m_scroll->setVisible(!m_candidates.isEmpty());
    if (row == kChromeOnly)
        return;
    // count() - 1 leaves out the trailing stretch, so an index past the built rows falls through
    // to a full rebuild.
    if (row >= 0 && row < m_rowLayout->count() - 1) {
        // Only this row changed: it alone is built again.
        QLayoutItem *item = m_rowLayout->takeAt(row);
        delete item->widget();
        delete item;
        m_rowLayout->insertWidget(row, buildRow(m_candidates[row]));
        return;
    }
    // Removes every row except the stretch, then inserts the rows again ahead of it in candidate
    // order.
    while (m_rowLayout->count() > 1) {
        QLayoutItem *item = m_rowLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_candidates.size(); ++i)
        m_rowLayout->insertWidget(i, buildRow(m_candidates[i]));
}

bool MaterialLibraryUploadDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Every release on the zone is consumed, but only the left button opens the picker.
    if (watched == m_dropZone && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            chooseFiles();
        return true;
    }
    // Escape closes the dialog only while no run is under way.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && qobject_cast<ModalOverlay *>(watched)) {
        if (!m_uploading)
            emit closeRequested();
        // Escape is consumed whether or not a run is under way.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the dialog in a 720 x 560 overlay and waits in waitForMaterialDialog until it closes. It
// returns whether any file was uploaded successfully.
bool showMaterialLibraryUploadDialog(QWidget *context, const QString &group, std::optional<MaterialLibraryType> fixedType)
{
    const MaterialDialogEnvironment &environment = MaterialDialogEnvironment::current();
    auto *dialog = new MaterialLibraryUploadDialog(group, fixedType, environment);
    ModalOverlay *overlay = openMaterialDialog(context, dialog, QSize(720, 560), 24, false);
    // The overlay's key presses pass through the dialog's event filter, which handles Escape.
    overlay->installEventFilter(dialog);
    // The guarded pointer makes the drop handler ignore any drop that arrives after the dialog has
    // been destroyed.
    QPointer<MaterialLibraryUploadDialog> alive = dialog;
    // Drops reach the dialog while it is open; a newer listener replaces it.
    std::function<void()> removeHandler;
    if (environment.installDropHandler) {
        removeHandler = environment.installDropHandler([alive](const QString &method, const QVariant &arguments) {
            if (alive)
                alive->handleDrop(method, arguments);
        });
    }
    bool result = false;
    // result is set when closing is requested, just before the overlay closes, and is returned
    // once waitForMaterialDialog comes back.
    QObject::connect(dialog, &MaterialLibraryUploadDialog::closeRequested, overlay, [dialog, overlay, &result] {
        result = dialog->result();
        overlay->closeOverlay();
    });
    waitForMaterialDialog(overlay);
    // The drop handler is removed only after the dialog has closed.
    if (removeHandler)
        removeHandler();
    return result;
}

} // namespace orv
