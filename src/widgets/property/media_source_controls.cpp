/*
 * Builds the media controls of the property forms: an image source control with a rounded preview,
 * a video source control, a strip of numbered asset tiles and a reorderable list of media rows.
 * Each control keeps the source or list it was built with and never edits it in place. Every pick,
 * edit, removal or reorder works out a whole new string or list and hands it to the owner's
 * callback, so the owner must build a new control to show the change (ThumbnailPreviewSlot does
 * this for the image control). Modal choosers are reached through the shared MediaSourceDialogs,
 * which current() fills with the real pickers on demand and setCurrent() can replace. Image
 * previews are built by buildConfiguredImage with a context that mediaControlBuildContext() reads
 * afresh from the material dialog environment on each call.
 */
#include "widgets/property/media_source_controls.h"

#include "core/debug_print.h"
#include "core/repositories/asset_repository.h"
#include "core/service_registry.h"
#include "core/services/media_service.h"
#include "core/ui/app_icons.h"
#include "widgets/common/follow_theme.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_placeholder.h"
#include "widgets/component_system/configured_image_view.h"
#include "widgets/component_system/rendering_helpers.h"
#include "widgets/material_library/material_dialog_environment.h"
#include "widgets/material_library/material_library_picker_dialog.h"
#include "widgets/property/asset_list_dialog.h"

#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// Fixed height of the preview areas of both the image and the video control.
constexpr int kPreviewHeight = 120;
// Side of a square tile in PropertyAssetList; the number band and the remove button are placed
// from it.
constexpr int kTileSize = 64;

// A function-local static, so there is one shared instance, made on first use; current() fills its
// empty members and setCurrent() replaces it whole.
MediaSourceDialogs &dialogsInUse()
{
    static MediaSourceDialogs dialogs;
    return dialogs;
}

// An auto-raised tool button with a 20-unit icon; the tooltip also serves as the accessible name.
QToolButton *iconButton(AppIconGlyph glyph, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(appIcon(glyph));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    return button;
}

// The file button, the library button and the edit button under a preview.
QWidget *sourceButtonRow(QWidget *parent, const QString &pickLabel, QPushButton **pick, QToolButton **library,
                         QToolButton **edit)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    *pick = new QPushButton(appIcon(AppIconGlyph::folder), pickLabel, row);
    (*pick)->setObjectName(QStringLiteral("pickFileButton"));
    (*pick)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    *library = iconButton(AppIconGlyph::photoLibrary, QStringLiteral("从素材库选择"), row);
    *edit = iconButton(AppIconGlyph::edit, QStringLiteral("修改来源"), row);
    // Only the pick button gets stretch, so it takes all the width the two icon buttons leave.
    layout->addWidget(*pick, 1);
    layout->addWidget(*library);
    layout->addWidget(*edit);
    return row;
}

// Wires the library and edit buttons of a source control to report a new source.
void connectSourceButtons(QWidget *owner, QToolButton *library, QToolButton *edit, const QString &source,
                          MaterialLibraryType type, const std::function<void(const QString &)> &onChanged)
{
    // A single-choice pick limited to the one material type; only the first returned path is used,
    // and an empty result (not confirmed) reports nothing.
    QObject::connect(library, &QToolButton::clicked, owner, [owner, type, onChanged] {
        runGuarded(QStringLiteral("素材选择失败: "), [&] {
            const QStringList paths = MediaSourceDialogs::current().pickFromLibrary(owner, {type}, type, false);
            if (!paths.isEmpty() && onChanged)
                onChanged(paths.first());
        });
    });
    // `source` is captured by value, so the dialog always opens on the source the control was
    // built with. editSourceDialog filters out cancel, blank and unchanged text, so onChanged only
    // hears a real change.
    QObject::connect(edit, &QToolButton::clicked, owner, [owner, source, onChanged] {
        runGuarded(QStringLiteral("修改来源失败: "), [&] {
            if (const std::optional<QString> edited = editSourceDialog(owner, source); edited && onChanged)
                onChanged(*edited);
        });
    });
}

// Word-wrapped text in the palette's placeholder colour at the given point size; used for the
// empty-list notices.
QLabel *mutedText(const QString &text, int pointSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setWordWrap(true);
    return label;
}

// A widget that paints a rounded box in the strongest surface-container colour.
class PreviewArea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Colours are read on every paint, so a theme switch shows on the next repaint without
    // rebuilding the widget. The box covers the whole widget with radius 8.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(materialDialogColors().surfaceContainerHighest);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// Clips a child widget to rounded corners by a mask that follows its size.
void roundCorners(QWidget *widget, double radius)
{
    // The mask is a polygon taken at the widget's current size, so it must be set after the size
    // is final and set again after each resize. Tiles and list thumbnails are sized first and
    // never resized; the preview area is re-masked in eventFilter.
    QPainterPath path;
    path.addRoundedRect(QRectF(widget->rect()), radius, radius);
    widget->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace

// ---- Pure rules ----

QStringList reorderedSources(QStringList sources, int oldIndex, int dropIndex)
{
    // The drop index counts slots before removal, so a move downward lands one lower after the
    // take. Example: [a,b,c,d], old 1, drop 3: take b gives [a,c,d], and old < drop gives target
    // 2, so the result is [a,c,b,d]. With old 2 and drop 0 the target is 0, giving [c,a,b,d]. The
    // clamp sends a drop past the end to the end, and a negative drop to 0.
    if (oldIndex < 0 || oldIndex >= sources.size())
        return sources;
    const QString moved = sources.takeAt(oldIndex);
    const int target = std::clamp(oldIndex < dropIndex ? dropIndex - 1 : dropIndex, 0, int(sources.size()));
    sources.insert(target, moved);
    return sources;
}

// The check is against the growing result, so repeats inside `picked` are dropped too. Example:
// current [a,b], picked [b,c,c] gives [a,b,c].
QStringList appendNewSources(const QStringList &current, const QStringList &picked)
{
    QStringList result = current;
    for (const QString &path : picked) {
        if (!result.contains(path))
            result << path;
    }
    return result;
}

// Only empty members are filled, so a test may replace one dialog and keep the other real. The
// defaults are written into the shared instance, so the filled functions stay for later calls.
const MediaSourceDialogs &MediaSourceDialogs::current()
{
    MediaSourceDialogs &dialogs = dialogsInUse();
    if (!dialogs.pickFromLibrary) {
        // The default picker forwards all four arguments unchanged.
        dialogs.pickFromLibrary = [](QWidget *context, QList<MaterialLibraryType> allowed, MaterialLibraryType initial,
                                     bool multiple) {
            return showMaterialLibraryPicker(context, std::move(allowed), initial, multiple);
        };
    }
    if (!dialogs.promptSource) {
        dialogs.promptSource = [](QWidget *context, const QString &current) {
            // The default prompt is a text input dialog preset with the current source.
            TextInputDialog::Params params;
            params.title = QStringLiteral("修改来源");
            params.label = QStringLiteral("本地路径或网络地址");
            params.initialValue = current;
            return TextInputDialog::prompt(context, params);
        };
    }
    return dialogs;
}

void MediaSourceDialogs::setCurrent(MediaSourceDialogs dialogs)
{
    // Any empty member of `dialogs` is refilled with its default the next time current() runs.
    dialogsInUse() = std::move(dialogs);
}

// Example: current "a.png" and entered "  a.png " trims to the current value, giving none; entered
// "   " trims to blank, also none; cancelling gives none before trimming.
std::optional<QString> editSourceDialog(QWidget *context, const QString &current)
{
    const std::optional<QString> entered = MediaSourceDialogs::current().promptSource(context, current);
    if (!entered)
        return std::nullopt;
    const QString text = entered->trimmed();
    if (text.isEmpty() || text == current)
        return std::nullopt;
    return text;
}

// Built fresh on each call: the current theme colours and the network test, plus a path resolver
// only when the environment has a service registry holding an AssetRepository. Without one,
// resolveAssetPath keeps its default.
ComponentBuildContext mediaControlBuildContext()
{
    ComponentBuildContext context;
    context.colors = materialDialogColors();
    context.isNetworkSource = &AssetRepository::isNetworkSource;
    const ServiceRegistry *services = MaterialDialogEnvironment::current().services;
    if (AssetRepository *assets = services ? services->find<AssetRepository>() : nullptr)
        context.resolveAssetPath = [assets](const QString &source) { return assets->resolveAssetPath(source); };
    return context;
}

// ---- MediaViewFrame ----

MediaViewFrame::MediaViewFrame(ComponentViewPtr view, QWidget *parent) : QGraphicsView(parent)
{
    // Mouse events pass through to the widget beneath, so clicks land on the parent area that
    // PropertyThumbnailPreview watches. The scene must exist before setView, which adds the item
    // to scene().
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(Qt::transparent);
    setStyleSheet(QStringLiteral("background: transparent"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setScene(new QGraphicsScene(this));
    setView(std::move(view));
}

void MediaViewFrame::setView(ComponentViewPtr view)
{
    // Deletes the previous item (null on the first call) before taking ownership of the new one.
    // The view must not be null, because its size is set at once to the viewport's; later sizes
    // come from resizeEvent.
    delete m_view;
    m_view = view.release();
    scene()->addItem(m_view);
    m_view->setSize(viewport()->size());
}

QString MediaViewFrame::placeholderMessage() const
{
    // A bare placeholder gives its own message; an image view gives one only while it currently
    // holds a placeholder; anything else gives an empty string.
    if (auto *placeholder = qobject_cast<ComponentPlaceholder *>(m_view))
        return placeholder->message();
    if (auto *image = qobject_cast<ConfiguredImageView *>(m_view); image && image->placeholder())
        return image->placeholder()->message();
    return {};
}

void MediaViewFrame::resizeEvent(QResizeEvent *event)
{
    // The scene rect is pinned at the origin with the viewport's size. With top-left alignment,
    // the item then fills the frame exactly and never scrolls.
    QGraphicsView::resizeEvent(event);
    const QSizeF size = viewport()->size();
    scene()->setSceneRect(QRectF(QPointF(), size));
    m_view->setSize(size);
}

// ---- CompactMediaThumbnail ----

CompactMediaThumbnail::CompactMediaThumbnail(const QString &source, MediaKind kind, ComponentFit fit, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    // Videos and the three document kinds return early with no frame and no layout: m_frame stays
    // null and paintEvent draws an icon instead. Every other kind shows the image itself.
    if (kind == MediaKind::video || kind == MediaKind::pdf || kind == MediaKind::word ||
        kind == MediaKind::presentation)
        return;
    m_frame = new MediaViewFrame(buildConfiguredImage(mediaControlBuildContext(), 0, fit, source), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

QString CompactMediaThumbnail::caption() const
{
    // Word and presentation files get the same "PDF" caption as PDFs.
    return m_kind == MediaKind::pdf || m_kind == MediaKind::word || m_kind == MediaKind::presentation
               ? QStringLiteral("PDF")
               : QString();
}

void CompactMediaThumbnail::paintEvent(QPaintEvent *)
{
    // When an image frame exists it is a child covering the tile, so there is nothing to paint
    // here.
    if (m_frame)
        return;
    const ColorScheme colors = materialDialogColors();
    QPainter painter(this);
    painter.fillRect(rect(), colors.surfaceContainerHighest);
    const QColor ink = colors.onSurfaceVariant;
    if (m_kind == MediaKind::video) {
        paintAppIcon(painter, QRectF(rect()), AppIconGlyph::videocam, 26, ink);
        return;
    }
    // For a 64-high tile the centre is 32: the icon band runs from y 8 to 38 and the caption band
    // from 38 to 54.
    const QRectF box(rect());
    paintAppIcon(painter, QRectF(box.left(), box.center().y() - 24, box.width(), 30), AppIconGlyph::pictureAsPdf,
                 26, ink);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(box.left(), box.center().y() + 6, box.width(), 16), Qt::AlignCenter, caption());
}

// ---- PropertyThumbnailPreview ----

PropertyThumbnailPreview::PropertyThumbnailPreview(const QString &source, std::function<void()> onPickFile,
                                                   std::function<void(const QString &)> onChanged,
                                                   const QString &pickLabel, MaterialLibraryType materialType,
                                                   std::function<void()> onTapPreview, std::function<void()> onClear,
                                                   QWidget *parent)
    : QWidget(parent), m_source(source), m_onTapPreview(std::move(onTapPreview))
{
    setObjectName(QStringLiteral("propertyThumbnailPreview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    auto *area = new PreviewArea(this);
    area->setFixedHeight(kPreviewHeight);
    area->setCursor(Qt::PointingHandCursor);
    // Taps on the area and its resizes are handled in eventFilter.
    area->installEventFilter(this);
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_preview = new MediaViewFrame(
        buildConfiguredImage(mediaControlBuildContext(), 0, ComponentFit::contain, source), area);
    areaLayout->addWidget(m_preview);
    // The source is fixed for this control's lifetime, so a control built with a blank source
    // never has a clear button. The button's place is set in eventFilter when the area gets its
    // size.
    if (!source.trimmed().isEmpty()) {
        m_clear = new QToolButton(area);
        m_clear->setObjectName(QStringLiteral("clearSourceButton"));
        m_clear->setToolTip(QStringLiteral("清除"));
        m_clear->setAccessibleName(QStringLiteral("清除"));
        m_clear->setFixedSize(32, 32);
        // onClear is moved into the slot; a null callback makes the button do nothing.
        connect(m_clear, &QToolButton::clicked, this, [onClear = std::move(onClear)] {
            if (onClear)
                runGuarded(QStringLiteral("清除来源失败: "), onClear);
        });
    }
    column->addWidget(area);
    column->addWidget(sourceButtonRow(this, pickLabel, &m_pick, &m_library, &m_edit));
    // The preview's notices and the clear button take the theme's colours: made again on a
    // switch (the first run keeps the preview just made).
    followTheme(this, [this, first = true]() mutable {
        if (!first)
            m_preview->setView(buildConfiguredImage(mediaControlBuildContext(), 0, ComponentFit::contain, m_source));
        first = false;
        if (m_clear) {
            const ColorScheme colors = materialDialogColors();
            m_clear->setIcon(appIcon(AppIconGlyph::trashCan, colors.error));
            QColor surface = colors.surface;
            // Radius 16 on a 32-square button makes it round, and the 0.92 alpha lets the picture
            // show faintly through.
            surface.setAlphaF(0.92f);
            m_clear->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 16px; }")
                                       .arg(surface.name(QColor::HexArgb)));
        }
    });
    connect(m_pick, &QPushButton::clicked, this, [onPickFile = std::move(onPickFile)] {
        if (onPickFile)
            runGuarded(QStringLiteral("选择文件失败: "), onPickFile);
    });
    // Library and edit results go straight to onChanged; this control does not change its own
    // source.
    connectSourceButtons(this, m_library, m_edit, source, materialType, onChanged);
}

bool PropertyThumbnailPreview::eventFilter(QObject *watched, QEvent *event)
{
    // m_preview was added to the area's layout, so its parent widget is the area. A release on the
    // area is consumed whatever the button, but only the left button taps the preview.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_preview->parentWidget()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_onTapPreview)
            runGuarded(QStringLiteral("预览点击失败: "), m_onTapPreview);
        return true;
    }
    if (event->type() == QEvent::Resize && watched == m_preview->parentWidget()) {
        // The area clips the picture to its own rounded corners.
        auto *area = m_preview->parentWidget();
        // Example: for an area 300 wide the clear button moves to x 262 (300 − 6 − 32), y 6.
        // raise() keeps it above the preview frame, which was added earlier.
        roundCorners(area, 8);
        if (m_clear) {
            m_clear->move(area->width() - 6 - m_clear->width(), 6);
            m_clear->raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- ThumbnailPreviewSlot ----

ThumbnailPreviewSlot::ThumbnailPreviewSlot(QWidget *parent) : QWidget(parent)
{
    // The layout starts empty; showSource adds each control to it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void ThumbnailPreviewSlot::showSource(const QString &source,
                                      const std::function<PropertyThumbnailPreview *(const QString &)> &make)
{
    // An unchanged source keeps the shown control as it is instead of rebuilding it.
    if (m_control && m_control->source() == source)
        return;
    if (m_control) {
        // Later: the old control may be the sender of the change that led here.
        m_control->hide();
        m_control->deleteLater();
    }
    // `make` must return a control; it is reparented to this slot before being added to the
    // layout.
    m_control = make(source);
    m_control->setParent(this);
    layout()->addWidget(m_control);
}

// ---- PropertyVideoPreview ----

PropertyVideoPreview::PropertyVideoPreview(const QString &source, std::function<void()> onPickFile,
                                           std::function<void(const QString &)> onChanged,
                                           std::function<void()> onPreview, MaterialLibraryType materialType,
                                           QWidget *parent)
    : QWidget(parent), m_source(source), m_onPreview(std::move(onPreview))
{
    setObjectName(QStringLiteral("propertyVideoPreview"));
    // Whether the source is blank is decided once here and sets the cursor, the glyph, its size
    // (48 or 42) and the text.
    const bool hasSource = !source.trimmed().isEmpty();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    m_area = new PreviewArea(this);
    m_area->setFixedHeight(kPreviewHeight);
    m_area->installEventFilter(this);
    if (hasSource)
        m_area->setCursor(Qt::PointingHandCursor);
    auto *areaLayout = new QVBoxLayout(m_area);
    areaLayout->setAlignment(Qt::AlignCenter);
    auto *icon = new QLabel(m_area);
    const int iconSize = hasSource ? 48 : 42;
    showGlyph(icon, hasSource ? AppIconGlyph::playCircle : AppIconGlyph::videocam, iconSize);
    icon->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(hasSource ? QStringLiteral("点击预览视频") : QStringLiteral("请选择视频"), m_area);
    m_text->setAlignment(Qt::AlignCenter);
    areaLayout->addWidget(icon);
    areaLayout->addWidget(m_text);
    column->addWidget(m_area);
    column->addWidget(
        sourceButtonRow(this, QStringLiteral("选择并导入本地视频"), &m_pick, &m_library, &m_edit));
    connect(m_pick, &QPushButton::clicked, this, [onPickFile = std::move(onPickFile)] {
        if (onPickFile)
            runGuarded(QStringLiteral("选择文件失败: "), onPickFile);
    });
    connectSourceButtons(this, m_library, m_edit, source, materialType, onChanged);
}

QString PropertyVideoPreview::previewText() const
{
    // Either of the two texts set in the constructor, as it stands.
    return m_text->text();
}

bool PropertyVideoPreview::eventFilter(QObject *watched, QEvent *event)
{
    // A release on the area is always consumed; the preview runs only for a non-blank source, the
    // left button and a set callback.
    if (watched == m_area && event->type() == QEvent::MouseButtonRelease) {
        if (!m_source.trimmed().isEmpty() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            m_onPreview)
            runGuarded(QStringLiteral("视频预览失败: "), m_onPreview);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- PropertyAssetList ----

namespace {

// A 64 x 64 tile: the thumbnail, the number along the bottom and the remove button.
QWidget *assetTile(const QString &source, int number, const QString &itemLabel, CompactMediaThumbnail **thumbnail,
                   QToolButton **remove)
{
    // The tile has no parent until the row layout takes it. The number band fills the bottom 16
    // units (y 48 to 64). The 18-square remove button sits at x 44, y 2, inside the top-right
    // corner.
    auto *tile = new QWidget;
    tile->setFixedSize(kTileSize, kTileSize);
    tile->setToolTip(itemLabel + QLatin1Char(' ') + QString::number(number));
    *thumbnail = new CompactMediaThumbnail(source, MediaService::detectKind(source), ComponentFit::contain, tile);
    (*thumbnail)->setGeometry(0, 0, kTileSize, kTileSize);
    roundCorners(*thumbnail, 6);
    auto *numberLabel = new QLabel(QString::number(number), tile);
    numberLabel->setAlignment(Qt::AlignCenter);
    numberLabel->setGeometry(0, kTileSize - 16, kTileSize, 16);
    numberLabel->setStyleSheet(QStringLiteral("background: rgba(0,0,0,138); color: white; font-size: 10pt; "
                                              "border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;"));
    *remove = new QToolButton(tile);
    (*remove)->setIcon(appIcon(AppIconGlyph::close, Qt::white));
    (*remove)->setIconSize(QSize(12, 12));
    (*remove)->setFixedSize(18, 18);
    (*remove)->move(kTileSize - 2 - 18, 2);
    (*remove)->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,115); border: none; "
                                            "border-radius: 9px; }"));
    return tile;
}

} // namespace

// The list is copied once and never changed here; each tile's remove button captures its own
// index, which stays valid because m_items does not change.
PropertyAssetList::PropertyAssetList(QStringList items, std::function<void(const QStringList &)> onChanged,
                                     const QString &title, const QString &itemLabel, const QString &emptyText,
                                     MaterialLibraryType materialType, QList<MaterialLibraryType> allowedTypes,
                                     QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_onChanged(std::move(onChanged)), m_title(title),
      m_itemLabel(itemLabel), m_materialType(materialType), m_allowed(std::move(allowedTypes))
{
    setObjectName(QStringLiteral("propertyAssetList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    // With no items, only the notice is shown: m_tiles and m_removes stay empty and removeButton()
    // gives null for any index.
    if (m_items.isEmpty()) {
        m_empty = mutedText(emptyText, 12, this);
        column->addWidget(m_empty);
    } else {
        auto *strip = new QScrollArea(this);
        strip->setFrameShape(QFrame::NoFrame);
        // The strip is 8 units taller than a tile; it scrolls horizontally only.
        strip->setFixedHeight(72);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        for (int i = 0; i < m_items.size(); ++i) {
            CompactMediaThumbnail *thumbnail = nullptr;
            QToolButton *remove = nullptr;
            row->addWidget(assetTile(m_items[i], i + 1, m_itemLabel, &thumbnail, &remove));
            m_tiles << thumbnail;
            m_removes << remove;
            // The remove button captures the tile's index at build time.
            connect(remove, &QToolButton::clicked, this, [this, i] { removeAt(i); });
        }
        row->addStretch(1);
        strip->setWidget(content);
        column->addWidget(strip);
    }
    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(appIcon(AppIconGlyph::photoLibrary), QStringLiteral("添加素材"), this);
    m_add->setFlat(true);
    // Example: title "T" with 3 items gives "T (3)".
    m_listButton = new QPushButton(appIcon(AppIconGlyph::viewList),
                                   m_title + QStringLiteral(" (") + QString::number(m_items.size()) + QLatin1Char(')'),
                                   this);
    m_listButton->setFlat(true);
    buttons->addWidget(m_add);
    buttons->addStretch(1);
    buttons->addWidget(m_listButton);
    column->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, [this] { runGuarded(QStringLiteral("添加素材失败: "), [this] { addFromLibrary(); }); });
    connect(m_listButton, &QPushButton::clicked, this,
            [this] { runGuarded(QStringLiteral("素材列表失败: "), [this] { openListDialog(); }); });
}

void PropertyAssetList::removeAt(int index)
{
    // Works on a copy and reports it. An index out of range or a missing callback does nothing.
    if (index < 0 || index >= m_items.size() || !m_onChanged)
        return;
    QStringList rest = m_items;
    rest.removeAt(index);
    m_onChanged(rest);
}

void PropertyAssetList::addFromLibrary()
{
    // A multiple-choice pick over the allowed types, opening on m_materialType. If every picked
    // path is already listed, onChanged still fires, with an equal list.
    const QStringList picked = MediaSourceDialogs::current().pickFromLibrary(this, m_allowed, m_materialType, true);
    if (picked.isEmpty() || !m_onChanged)
        return;
    m_onChanged(appendNewSources(m_items, picked));
}

void PropertyAssetList::openListDialog()
{
    // The dialog's edited list is reported whole; a missing result (none) reports nothing.
    const std::optional<QStringList> edited = AssetListDialog::open(this, m_items, m_title, m_itemLabel);
    if (edited && m_onChanged)
        m_onChanged(*edited);
}

// ---- Rows of the reorderable lists ----

MediaListRow makeMediaListRow(const QString &source, int thumbnailSize, ComponentFit fit, const QString &label)
{
    // The row has no parent; the caller places it. The thumbnail's kind is detected from the
    // source path, and its size is fixed before the corners are masked.
    MediaListRow parts;
    parts.row = new QWidget;
    parts.row->setObjectName(QStringLiteral("mediaListRow"));
    auto *layout = new QHBoxLayout(parts.row);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);
    auto *thumbnail = new CompactMediaThumbnail(source, MediaService::detectKind(source), fit, parts.row);
    thumbnail->setFixedSize(thumbnailSize, thumbnailSize);
    roundCorners(thumbnail, 6);
    auto *text = new QLabel(label, parts.row);
    QFont font = text->font();
    font.setPointSize(13);
    text->setFont(font);
    parts.remove = iconButton(AppIconGlyph::trashCan, QStringLiteral("删除"), parts.row);
    auto *handle = new QLabel(parts.row);
    handle->setObjectName(QStringLiteral("dragHandle"));
    showGlyph(handle, AppIconGlyph::dragHandle, 22);
    parts.handle = handle;
    layout->addWidget(thumbnail);
    layout->addWidget(text, 1);
    layout->addWidget(parts.remove);
    layout->addWidget(handle);
    return parts;
}

MediaRowList makeMediaRowList(const QStringList &sources, int thumbnailSize, ComponentFit fit,
                              const std::function<QString(int index)> &label, QObject *context,
                              const std::function<void(int)> &remove, std::function<void(int, int)> reorder)
{
    // The scroll area and list have no parent; the caller reparents the scroll area. Delete
    // connections use `context` as receiver, so they end with it.
    MediaRowList made;
    made.scroll = new QScrollArea;
    made.scroll->setFrameShape(QFrame::NoFrame);
    made.scroll->setWidgetResizable(true);
    made.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    made.list = new ReorderableList;
    QList<QWidget *> rows;
    for (int i = 0; i < sources.size(); ++i) {
        MediaListRow row = makeMediaListRow(sources[i], thumbnailSize, fit, label(i));
        // `remove` is copied into each connection together with the row's index.
        QObject::connect(row.remove, &QToolButton::clicked, context, [remove, i] { remove(i); });
        made.rows << row;
        rows << row.row;
    }
    made.list->setRows(rows);
    for (const MediaListRow &row : std::as_const(made.rows))
        made.list->setDragHandle(row.row, row.handle);
    // The list later calls this with the old index and the drop index, which reorderedSources
    // expects.
    made.list->onReorder = std::move(reorder);
    made.scroll->setWidget(made.list);
    return made;
}

// ---- PropertyMediaSourceList ----

PropertyMediaSourceList::PropertyMediaSourceList(QStringList sources,
                                                 std::function<void(const QStringList &)> onChanged, QWidget *parent)
    : QWidget(parent), m_sources(std::move(sources)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("propertyMediaSourceList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // An empty list returns early: m_list stays null and m_rows empty.
    if (m_sources.isEmpty()) {
        m_empty = mutedText(QStringLiteral("暂无媒体，点击下方按钮添加"), 12, this);
        column->addWidget(m_empty);
        return;
    }
    MediaRowList built = makeMediaRowList(
        m_sources, 56, ComponentFit::cover, [](int i) { return QStringLiteral("媒体 ") + QString::number(i + 1); },
        this, [this](int i) { removeAt(i); }, [this](int from, int to) { reorder(from, to); });
    m_list = built.list;
    m_rows = built.rows;
    QScrollArea *scroll = built.scroll;
    scroll->setParent(this);
    // The scroll area takes the list's preferred height up to 200; for example, a hint of 320
    // gives 200 and the rows scroll.
    scroll->setFixedHeight(std::min(kMaxHeight, m_list->sizeHint().height()));
    column->addWidget(scroll);
}

void PropertyMediaSourceList::removeAt(int index)
{
    // Reports a copy without the row; m_sources is left unchanged.
    if (index < 0 || index >= m_sources.size() || !m_onChanged)
        return;
    QStringList rest = m_sources;
    rest.removeAt(index);
    m_onChanged(rest);
}

void PropertyMediaSourceList::reorder(int oldIndex, int dropIndex)
{
    // Same guard as reorderedSources, plus a missing callback. A list is reported even when
    // nothing moves: old 1 with drop 2 gives target 1, the same list.
    if (oldIndex < 0 || oldIndex >= m_sources.size() || !m_onChanged)
        return;
    m_onChanged(reorderedSources(m_sources, oldIndex, dropIndex));
}

} // namespace orv
