/*
 * Shows one material in a modal overlay: a preview on the left chosen by the item's type, and a
 * scrolled column on the right with its facts, tags, usage places and the rename, move and delete
 * buttons. The constructor builds the fixed frame, then runs buildPreview, refreshInfo and
 * loadUsages in that order. refreshInfo throws away and rebuilds the whole info column from m_item
 * and the usage state each time something changes. Every successful edit goes through replace,
 * which updates m_item, reports it through the change callback and restarts the usage search on a
 * worker thread. A finished search is kept only if no newer one has started since.
 */
#include "widgets/material_library/material_library_detail_dialog.h"

#include "core/errors/app_exceptions.h"
#include "core/material_library/material_library_service.h"
#include "core/material_library/material_library_type.h"
#include "models/errors/app_exception.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/material_library/material_audio_preview.h"
#include "widgets/material_library/material_formats.h"
#include "widgets/material_library/material_library_actions.h"
#include "widgets/material_library/material_video_preview.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace orv {

namespace {

// Carries a usage search result from the worker thread to the GUI thread: either the usages or a
// non-empty error text, so no exception has to cross threads.
struct UsageOutcome
{
    QList<MaterialLibraryUsage> usages;
    QString error;
};

// Uses plain text so that names and tags are never read as rich text. A pixelSize of 0 keeps the
// inherited font, and an invalid colour adds no style sheet.
QLabel *textLabel(const QString &text, QWidget *parent, int pixelSize = 0, const QColor &color = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (pixelSize > 0) {
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
    }
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: ") + color.name());
    return label;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    QLabel *label = textLabel(text, parent, 15);
    QFont font = label->font();
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

// The image fitted inside its area and centred, or "图片文件不存在".
class FittedImage : public QLabel
{
public:
    FittedImage(const QString &path, QWidget *parent) : QLabel(parent)
    {
        setAlignment(Qt::AlignCenter);
        setMinimumSize(1, 1);
        // The Ignored policy lets the layout shrink the label below its current pixmap; otherwise
        // every scaled pixmap would hold the area at least that large.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        QImageReader reader(path);
        // Applies the file's orientation tag so that rotated photos appear upright.
        reader.setAutoTransform(true);
        // The file is decoded once here and scaled from this copy on every resize. A missing or
        // unreadable file leaves the image null, and the label shows the text instead.
        m_image = reader.read();
        if (m_image.isNull())
            setText(QStringLiteral("图片文件不存在"));
    }

    bool decoded() const { return !m_image.isNull(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        if (m_image.isNull())
            return;
        // The image is scaled in device pixels to stay sharp. For example, a 400×300 label at
        // ratio 2 gets an 800×600 image tagged with ratio 2, which is drawn at 400×300 logical
        // pixels.
        const qreal ratio = devicePixelRatioF();
        QImage scaled = m_image.scaled(size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        setPixmap(QPixmap::fromImage(scaled));
    }

private:
    QImage m_image;
};

} // namespace

MaterialLibraryDetailDialog::MaterialLibraryDetailDialog(MaterialLibraryItem item, ChangeCallback onChanged,
                                                         MaterialDialogEnvironment environment, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_onChanged(std::move(onChanged)), m_environment(std::move(environment))
{
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("materialDetailDialog"));
    const ColorScheme colors = materialDialogColors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(materialDialogHeader(this, materialTypeIcon(m_item.type), m_item.name, &m_close));
    // The header's title label is found by its object name so that refreshInfo can retitle it
    // after a rename. If no such label exists, m_title stays null and refreshInfo checks for that.
    m_title = findChild<QLabel *>(QStringLiteral("dialogTitle"));
    layout->addWidget(materialDivider(this));

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_previewArea = new QWidget(this);
    auto *previewLayout = new QVBoxLayout(m_previewArea);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    // The preview takes three shares of the width and the info column two (stretch 3 against the
    // scroll area's 2).
    body->addWidget(m_previewArea, 3);
    body->addWidget(materialDivider(this, true));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The column only scrolls vertically, so long values wrap instead of widening it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget(scroll);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(16, 12, 16, 16);
    m_info = new QWidget(column);
    m_infoLayout = new QVBoxLayout(m_info);
    m_infoLayout->setContentsMargins(0, 0, 0, 0);
    m_infoLayout->setSpacing(6);
    columnLayout->addWidget(m_info);
    columnLayout->addSpacing(8);
    columnLayout->addWidget(materialDivider(column));
    columnLayout->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const QString outlined = QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 16px; padding: 6px 14px; }")
                                 .arg(colors.outline.name());
    m_renameButton = new QPushButton(appIcon(AppIconGlyph::edit), QStringLiteral("重命名"), column);
    m_renameButton->setStyleSheet(outlined);
    m_moveButton = new QPushButton(appIcon(AppIconGlyph::driveFileMove), QStringLiteral("移动"), column);
    m_moveButton->setStyleSheet(outlined);
    m_deleteButton = new QPushButton(appIcon(AppIconGlyph::trashCan, colors.onError), QStringLiteral("删除"), column);
    m_deleteButton->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 16px; padding: 6px 14px; background: %1; color: %2; }"
                                                 " QPushButton:disabled { background: %3; color: %4; }")
                                      .arg(colors.error.name(), colors.onError.name(), colors.surfaceContainerHighest.name(),
                                           colors.onSurfaceVariant.name()));
    // A default material can never be deleted; remove repeats this check behind the disabled
    // button.
    m_deleteButton->setEnabled(!m_item.isDefault);
    for (QPushButton *button : {m_renameButton, m_moveButton, m_deleteButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    columnLayout->addLayout(buttons);
    if (m_item.isDefault) {
        columnLayout->addSpacing(8);
        columnLayout->addWidget(textLabel(QStringLiteral("系统默认素材不可删除"), column, 12, colors.onSurfaceVariant));
    }
    columnLayout->addStretch();
    scroll->setWidget(column);
    body->addWidget(scroll, 2);
    layout->addLayout(body, 1);

    connect(m_close, &QPushButton::clicked, this, &MaterialLibraryDetailDialog::closeRequested);
    connect(m_renameButton, &QPushButton::clicked, this, &MaterialLibraryDetailDialog::rename);
    connect(m_moveButton, &QPushButton::clicked, this, &MaterialLibraryDetailDialog::move);
    connect(m_deleteButton, &QPushButton::clicked, this, &MaterialLibraryDetailDialog::remove);

    // buildPreview fills m_previewArea and refreshInfo draws the info column before any usage
    // result exists. loadUsages then starts the background search, whose answer triggers another
    // refreshInfo.
    buildPreview();
    refreshInfo();
    loadUsages();
}

MaterialLibraryDetailDialog::~MaterialLibraryDetailDialog() = default;

void MaterialLibraryDetailDialog::buildPreview()
{
    QWidget *preview = nullptr;
    // Video and music get their own players, which are built from the environment. A PDF goes into
    // a QPdfView, and every other type, images included, goes to FittedImage.
    switch (m_item.type) {
    case MaterialLibraryType::video:
        preview = new MaterialVideoPreview(m_item, m_environment, m_previewArea);
        break;
    case MaterialLibraryType::music:
        preview = new MaterialAudioPreview(m_item, m_environment, m_previewArea);
        break;
    case MaterialLibraryType::pdf: {
        auto *view = new QPdfView(m_previewArea);
        // Parented to the view, so the document is deleted together with it.
        auto *document = new QPdfDocument(view);
        document->load(m_item.absolutePath);
        view->setDocument(document);
        preview = view;
        break;
    }
    default:
        preview = new FittedImage(m_item.absolutePath, m_previewArea);
        break;
    }
    // Kept so that replace can hand a renamed or moved item to a video preview.
    m_preview = preview;
    m_previewArea->layout()->addWidget(preview);
}

void MaterialLibraryDetailDialog::refreshInfo()
{
    const ColorScheme colors = materialDialogColors();
    if (m_title)
        m_title->setText(m_item.name);
    // Clears the previous build. Widgets are only scheduled for deletion because this runs inside
    // a click handler of one of them (the tag edit button, through editTags and replace). Chip
    // rows are nested layouts, so their widgets are taken out one level deep before each row is
    // deleted.
    while (QLayoutItem *entry = m_infoLayout->takeAt(0)) {
        if (QWidget *widget = entry->widget())
            widget->deleteLater();
        else if (QLayout *inner = entry->layout()) {
            while (QLayoutItem *child = inner->takeAt(0)) {
                if (child->widget())
                    child->widget()->deleteLater();
                delete child;
            }
        }
        delete entry;
    }
    // Adds one row: a 72-pixel grey caption beside a value that wraps.
    const auto infoRow = [&](const QString &label, const QString &value) {
        auto *row = new QWidget(m_info);
        row->setObjectName(QStringLiteral("infoRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 3, 0, 3);
        QLabel *name = textLabel(label, row, 0, colors.onSurfaceVariant);
        name->setFixedWidth(72);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QLabel *text = textLabel(value, row);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(name);
        line->addWidget(text, 1);
        m_infoLayout->addWidget(row);
    };
    infoRow(QStringLiteral("类型"), materialTypeLabel(m_item.type));
    infoRow(QStringLiteral("文件夹"), m_item.group);
    infoRow(QStringLiteral("大小"), formatMaterialSize(m_item.size));
    infoRow(QStringLiteral("修改时间"), formatMaterialDate(m_item.modified));

    m_infoLayout->addSpacing(6);
    m_infoLayout->addWidget(heading(QStringLiteral("标签"), m_info));
    // Chips wrap at the column's width.
    const int budget = 300;
    QHBoxLayout *line = nullptr;
    // Starting used at the budget, together with the null line, makes the first chip open a row.
    int used = budget;
    const auto place = [&](QWidget *chip) {
        const int width = chip->sizeHint().width();
        // For example, chips 120 and 150 wide: the first opens a row (used 120), and the second
        // fits because 120+6+150 = 276 ≤ 300 (used 276). A third chip 40 wide would need 322, so
        // it opens a new row.
        if (!line || used + 6 + width > budget) {
            line = new QHBoxLayout;
            line->setSpacing(6);
            m_infoLayout->addLayout(line);
            used = 0;
        } else {
            used += 6;
        }
        used += width;
        line->addWidget(chip);
    };
    for (const QString &tag : m_item.tags) {
        QLabel *chip = textLabel(tag, m_info, 12);
        chip->setObjectName(QStringLiteral("tagChip"));
        chip->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 6px; padding: 2px 8px; }")
                                .arg(colors.outlineVariant.name()));
        place(chip);
    }
    // The edit button is placed like a chip: it follows the last tag, or it opens a row of its own
    // when there are no tags.
    auto *edit = new QPushButton(appIcon(AppIconGlyph::edit), QStringLiteral("编辑"), m_info);
    edit->setIconSize(QSize(14, 14));
    edit->setAutoDefault(false);
    edit->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 6px; padding: 2px 8px; font-size: 12px; }")
                            .arg(colors.outline.name()));
    connect(edit, &QPushButton::clicked, this, &MaterialLibraryDetailDialog::editTags);
    place(edit);
    if (line)
        line->addStretch();

    m_infoLayout->addSpacing(6);
    m_infoLayout->addWidget(heading(QStringLiteral("使用位置"), m_info));
    // Chooses how usages are shown. While loading with no error, a busy bar appears. An error
    // while still marked loading, meaning a first search or a failed library lookup, replaces the
    // list. Otherwise the last known usages appear, or the "none found" text.
    if (m_loadingUsages && m_usageError.isEmpty()) {
        auto *loading = new QProgressBar(m_info);
        loading->setObjectName(QStringLiteral("usageProgress"));
        loading->setRange(0, 0);
        loading->setTextVisible(false);
        loading->setFixedSize(120, 4);
        m_infoLayout->addWidget(loading, 0, Qt::AlignHCenter);
    } else if (!m_usageError.isEmpty() && m_loadingUsages) {
        QLabel *failure = textLabel(m_usageError, m_info, 12, colors.error);
        failure->setWordWrap(true);
        m_infoLayout->addWidget(failure);
    } else if (m_usages.isEmpty()) {
        m_infoLayout->addWidget(textLabel(QStringLiteral("未发现使用位置"), m_info, 0, colors.onSurfaceVariant));
    } else {
        for (const MaterialLibraryUsage &usage : m_usages) {
            auto *row = new QWidget(m_info);
            auto *rowLine = new QHBoxLayout(row);
            rowLine->setContentsMargins(0, 2, 0, 2);
            auto *pin = new QLabel(row);
            pin->setPixmap(appIcon(AppIconGlyph::locationOn, colors.onSurfaceVariant).pixmap(18, 18));
            pin->setAlignment(Qt::AlignTop);
            rowLine->addWidget(pin);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(0);
            QLabel *title = textLabel(usage.programName + QStringLiteral(" / ") + usage.pageName, row, 13);
            title->setWordWrap(true);
            texts->addWidget(title);
            QLabel *subtitle = textLabel(usage.location + QStringLiteral(" · ") + usage.key, row, 11, colors.onSurfaceVariant);
            subtitle->setWordWrap(true);
            texts->addWidget(subtitle);
            rowLine->addLayout(texts, 1);
            m_infoLayout->addWidget(row);
        }
    }
    // A failed search does not clear m_usages or the loading flag. After an earlier success, the
    // old list therefore stays and the error is added below it.
    if (!m_usageError.isEmpty() && !m_loadingUsages) {
        QLabel *failure = textLabel(m_usageError, m_info, 12, colors.error);
        failure->setWordWrap(true);
        m_infoLayout->addWidget(failure);
    }
}

// Gathers the texts of the info column in the order findChildren returns them: every non-empty
// label and every button's text.
QStringList MaterialLibraryDetailDialog::infoTexts() const
{
    QStringList texts;
    for (QWidget *widget : m_info->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty())
            texts.append(label->text());
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            texts.append(button->text());
    }
    return texts;
}

void MaterialLibraryDetailDialog::loadUsages()
{
    // The number is taken before anything can fail, so even a failed library lookup makes any
    // search still running stale.
    const int request = ++m_usageRequest;
    MaterialLibraryService *library = nullptr;
    // library() may throw. Its failure is shown in the usage section instead of starting a search.
    try {
        library = &m_environment.library();
    } catch (const std::exception &error) {
        m_usageError = describeException(error);
        refreshInfo();
        return;
    }
    // Parented to the dialog, so the watcher and its connection are destroyed with the dialog if
    // it goes first.
    auto *watcher = new QFutureWatcher<UsageOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        // Only the newest load is shown: an older one may describe a path the item left.
        if (request != m_usageRequest)
            return;
        const UsageOutcome outcome = watcher->result();
        m_usageError = outcome.error;
        // On failure the previous usages and the loading flag are left untouched, and refreshInfo
        // decides where the error goes.
        if (outcome.error.isEmpty()) {
            m_usages = outcome.usages;
            m_loadingUsages = false;
        }
        refreshInfo();
        emit usagesLoaded();
    });
    // The worker captures the service pointer and a copy of the relative path rather than m_item,
    // so later edits of the item cannot race with the search.
    watcher->setFuture(QtConcurrent::run([library, path = m_item.relativePath] {
        try {
            // Any exception, non-standard ones included, is turned into text here so that nothing
            // escapes the worker thread.
            return UsageOutcome{library->findUsages(path), {}};
        } catch (...) {
            return UsageOutcome{{}, describeCurrentException()};
        }
    }));
}

void MaterialLibraryDetailDialog::replace(const MaterialLibraryItem &item)
{
    // The new item is shown first, then the caller is told about it, and then usages are searched
    // again under its new path.
    m_item = item;
    if (auto *video = qobject_cast<MaterialVideoPreview *>(m_preview))
        video->setItem(item);
    refreshInfo();
    if (m_onChanged)
        m_onChanged(item);
    loadUsages();
}

void MaterialLibraryDetailDialog::rename()
{
    QPointer<MaterialLibraryDetailDialog> alive = this;
    const std::optional<QString> text = showMaterialRenameDialog(this, m_item.name);
    // The dialog may have been destroyed while the nested prompt ran, so alive guards every later
    // access to members.
    if (!alive || !text)
        return;
    const QString trimmed = text->trimmed();
    // A blank answer, or one equal to the current name after trimming, does nothing.
    if (trimmed.isEmpty() || trimmed == m_item.name)
        return;
    try {
        // A thrown failure leaves m_item unchanged and is shown as a toast.
        replace(m_environment.library().renameMaterial(m_item, *text));
    } catch (const std::exception &error) {
        AppToast::show(QStringLiteral("重命名失败：") + describeException(error));
    }
}

void MaterialLibraryDetailDialog::move()
{
    QPointer<MaterialLibraryDetailDialog> alive = this;
    MaterialLibraryService *library = nullptr;
    try {
        // The service is fetched before the prompt, so a failure here is reported without asking
        // anything.
        library = &m_environment.library();
    } catch (const std::exception &error) {
        AppToast::show(QStringLiteral("移动失败：") + describeException(error));
        return;
    }
    // showMaterialMoveDialog performs the move itself and shows its own failures; here only a
    // moved item is applied.
    const std::optional<MaterialLibraryItem> moved = showMaterialMoveDialog(this, *library, m_item);
    if (alive && moved)
        replace(*moved);
}

void MaterialLibraryDetailDialog::editTags()
{
    QPointer<MaterialLibraryDetailDialog> alive = this;
    const std::optional<QString> text = showMaterialTagsDialog(this, m_item.tags);
    if (!alive || !text)
        return;
    try {
        MaterialLibraryService &library = m_environment.library();
        // Splits on both ASCII and full-width commas, keeping the pieces as they are. For example
        // "a, b，c" gives "a", " b" and "c".
        library.setTags(m_item, text->split(QRegularExpression(QStringLiteral("[,，]"))));
        // The returned value of setTags is not used. The fresh item comes from relisting its type
        // and folder and matching the relative path.
        const QList<MaterialLibraryItem> items = library.listItems(m_item.type, m_item.group);
        const auto found = std::find_if(items.begin(), items.end(), [this](const MaterialLibraryItem &entry) {
            return entry.relativePath == m_item.relativePath;
        });
        // An item no longer listed there is reported through the same tag-saving toast.
        if (found == items.end())
            throw FileOperationException(QStringLiteral("素材不存在：") + m_item.relativePath);
        replace(*found);
    } catch (const std::exception &error) {
        AppToast::show(QStringLiteral("标签保存失败：") + describeException(error));
    }
}

void MaterialLibraryDetailDialog::remove()
{
    if (m_item.isDefault)
        return;
    QPointer<MaterialLibraryDetailDialog> alive = this;
    if (!confirmMaterialDelete(this, m_item.name) || !alive)
        return;
    try {
        m_environment.library().deleteMaterial(m_item);
    } catch (const std::exception &error) {
        AppToast::show(QStringLiteral("删除失败：") + describeException(error));
        return;
    }
    // A copy is passed because the callback may lead to this dialog's destruction, which would
    // take m_item with it.
    const MaterialLibraryItem removed = m_item;
    if (m_onChanged)
        m_onChanged(removed);
    // Asks to close only when the callback has left the dialog alive.
    if (alive)
        emit closeRequested();
}

void showMaterialLibraryDetailDialog(QWidget *context, const MaterialLibraryItem &item,
                                     MaterialLibraryDetailDialog::ChangeCallback onChanged)
{
    // Created without a parent; openMaterialDialog puts it into a 900×640 overlay over the
    // context.
    auto *dialog = new MaterialLibraryDetailDialog(item, std::move(onChanged));
    ModalOverlay *overlay = openMaterialDialog(context, dialog, QSize(900, 640), 20, true);
    // Both the header's close button and a successful delete close the overlay through
    // closeRequested.
    QObject::connect(dialog, &MaterialLibraryDetailDialog::closeRequested, overlay, &ModalOverlay::closeOverlay);
    waitForMaterialDialog(overlay);
}

} // namespace orv
