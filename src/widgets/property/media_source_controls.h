#pragma once

#include "core/services/media_kind.h"
#include "models/enums/model_enums.h"
#include "widgets/component_system/component_view.h"

#include <QGraphicsView>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace orv {

class ReorderableList;
struct ComponentBuildContext;

// The media controls of the property forms. A source is a storage-relative path or a network
// address; the controls never import files themselves (the file buttons call back to the
// owning form) and report lists whole.

// Moves the item at `oldIndex` to the drop position counted before the move (0..n); an old
// index outside the list changes nothing.
QStringList reorderedSources(QStringList sources, int oldIndex, int dropIndex);
// The old list followed by each picked path it does not hold yet, in the picked order.
QStringList appendNewSources(const QStringList &current, const QStringList &picked);

// The modal choosers the media controls open; tests put in their own answers.
struct MediaSourceDialogs
{
    // The material library picker: the chosen relative paths, empty when not confirmed.
    std::function<QStringList(QWidget *context, QList<MaterialLibraryType> allowed, MaterialLibraryType initial,
                              bool multiple)>
        pickFromLibrary;
    // The text entered in the source dialog, none when cancelled.
    std::function<std::optional<QString>(QWidget *context, const QString &current)> promptSource;

    // The library picker and the text-input dialog unless a test set others.
    static const MediaSourceDialogs &current();
    // Empty members restore the dialogs.
    static void setCurrent(MediaSourceDialogs dialogs);
};

// "修改来源": the trimmed text entered for the source when it is neither blank nor the current
// source; none when cancelled, blank or unchanged.
std::optional<QString> editSourceDialog(QWidget *context, const QString &current);

// What the image previews need to load stored files: the registered asset store of the
// material dialogs' environment (only network addresses load without one).
ComponentBuildContext mediaControlBuildContext();

// One component view (an image or its placeholder) filling the widget.
class MediaViewFrame : public QGraphicsView
{
    Q_OBJECT
public:
    explicit MediaViewFrame(ComponentViewPtr view, QWidget *parent = nullptr);
    ComponentView *view() const { return m_view; }
    // Shows another view in place of the one shown.
    void setView(ComponentViewPtr view);
    // The message of the placeholder shown, empty when the view shows a picture (or loads).
    QString placeholderMessage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ComponentView *m_view = nullptr;
};

// The small tile of one list entry: a camera for videos, "PDF" for documents, else the image.
class CompactMediaThumbnail : public QWidget
{
    Q_OBJECT
public:
    CompactMediaThumbnail(const QString &source, MediaKind kind, ComponentFit fit, QWidget *parent = nullptr);
    MediaKind kind() const { return m_kind; }
    // The image frame for image-like kinds, null for the icon tiles.
    MediaViewFrame *imageFrame() const { return m_frame; }
    // The tile's caption ("PDF"), empty for the other kinds.
    QString caption() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MediaKind m_kind;
    MediaViewFrame *m_frame = nullptr;
};

// The image source control: a 120-pixel preview (a tap calls onTapPreview), a clear button
// over it while the source is not blank, then the file button, "从素材库选择" and "修改来源".
class PropertyThumbnailPreview : public QWidget
{
    Q_OBJECT
public:
    PropertyThumbnailPreview(const QString &source, std::function<void()> onPickFile,
                             std::function<void(const QString &)> onChanged, const QString &pickLabel,
                             MaterialLibraryType materialType, std::function<void()> onTapPreview,
                             std::function<void()> onClear, QWidget *parent = nullptr);

    const QString &source() const { return m_source; }
    MediaViewFrame *preview() const { return m_preview; }
    // Null while the source is blank.
    QToolButton *clearButton() const { return m_clear; }
    QPushButton *pickButton() const { return m_pick; }
    QToolButton *libraryButton() const { return m_library; }
    QToolButton *editButton() const { return m_edit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_source;
    std::function<void()> m_onTapPreview;
    MediaViewFrame *m_preview = nullptr;
    QToolButton *m_clear = nullptr;
    QPushButton *m_pick = nullptr;
    QToolButton *m_library = nullptr;
    QToolButton *m_edit = nullptr;
};

// Holds one image source control and remakes it when the source to show changes.
class ThumbnailPreviewSlot : public QWidget
{
    Q_OBJECT
public:
    explicit ThumbnailPreviewSlot(QWidget *parent = nullptr);
    // Shows `source`: `make` builds the control for it unless the shown one has that source.
    void showSource(const QString &source, const std::function<PropertyThumbnailPreview *(const QString &)> &make);
    // Null before the first source is shown.
    PropertyThumbnailPreview *control() const { return m_control; }

private:
    PropertyThumbnailPreview *m_control = nullptr;
};

// The video source control: a preview area that offers "点击预览视频" while a source is set
// (else "请选择视频", not tappable), then "选择并导入本地视频", the library and the edit button.
class PropertyVideoPreview : public QWidget
{
    Q_OBJECT
public:
    PropertyVideoPreview(const QString &source, std::function<void()> onPickFile,
                         std::function<void(const QString &)> onChanged, std::function<void()> onPreview,
                         MaterialLibraryType materialType, QWidget *parent = nullptr);

    QWidget *previewArea() const { return m_area; }
    QString previewText() const;
    QPushButton *pickButton() const { return m_pick; }
    QToolButton *libraryButton() const { return m_library; }
    QToolButton *editButton() const { return m_edit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_source;
    std::function<void()> m_onPreview;
    QWidget *m_area = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_pick = nullptr;
    QToolButton *m_library = nullptr;
    QToolButton *m_edit = nullptr;
};

// A list of media paths as a strip of numbered tiles with remove buttons, "添加素材" (library,
// several at once) and the list dialog button "<title> (<count>)".
class PropertyAssetList : public QWidget
{
    Q_OBJECT
public:
    PropertyAssetList(QStringList items, std::function<void(const QStringList &)> onChanged, const QString &title,
                      const QString &itemLabel, const QString &emptyText, MaterialLibraryType materialType,
                      QList<MaterialLibraryType> allowedTypes, QWidget *parent = nullptr);

    const QStringList &items() const { return m_items; }
    QList<CompactMediaThumbnail *> tiles() const { return m_tiles; }
    // The remove button of tile i.
    QToolButton *removeButton(int index) const { return m_removes.value(index); }
    // Null while the list holds items.
    QLabel *emptyLabel() const { return m_empty; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *listButton() const { return m_listButton; }

    void removeAt(int index);
    void addFromLibrary();
    void openListDialog();

private:
    QStringList m_items;
    std::function<void(const QStringList &)> m_onChanged;
    QString m_title;
    QString m_itemLabel;
    MaterialLibraryType m_materialType;
    QList<MaterialLibraryType> m_allowed;
    QList<CompactMediaThumbnail *> m_tiles;
    QList<QToolButton *> m_removes;
    QLabel *m_empty = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_listButton = nullptr;
};

// A row of a reorderable media list: thumbnail, "<label> <n>", delete ("删除") and drag handle.
struct MediaListRow
{
    QWidget *row = nullptr;
    QToolButton *remove = nullptr;
    QWidget *handle = nullptr;
};
MediaListRow makeMediaListRow(const QString &source, int thumbnailSize, ComponentFit fit, const QString &label);

// One row per source in a reorderable list inside a vertical scroll area; a row's delete
// button calls `remove` with its index, a finished drag calls `reorder` (old, drop index).
struct MediaRowList
{
    QScrollArea *scroll = nullptr;
    ReorderableList *list = nullptr;
    QList<MediaListRow> rows;
};
MediaRowList makeMediaRowList(const QStringList &sources, int thumbnailSize, ComponentFit fit,
                              const std::function<QString(int index)> &label, QObject *context,
                              const std::function<void(int)> &remove, std::function<void(int, int)> reorder);

// The video wall's list: rows reordered by their handles and deleted at once; every change
// reports the new list. Empty: "暂无媒体，点击下方按钮添加".
class PropertyMediaSourceList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxHeight = 200;

    PropertyMediaSourceList(QStringList sources, std::function<void(const QStringList &)> onChanged,
                            QWidget *parent = nullptr);

    const QStringList &sources() const { return m_sources; }
    // Null while empty.
    ReorderableList *list() const { return m_list; }
    QList<MediaListRow> rows() const { return m_rows; }
    QLabel *emptyLabel() const { return m_empty; }

    void removeAt(int index);
    void reorder(int oldIndex, int dropIndex);

private:
    QStringList m_sources;
    std::function<void(const QStringList &)> m_onChanged;
    ReorderableList *m_list = nullptr;
    QList<MediaListRow> m_rows;
    QLabel *m_empty = nullptr;
};

} // namespace orv
