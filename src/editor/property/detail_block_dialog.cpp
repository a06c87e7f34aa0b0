/*
 * A modal dialog for adding or editing one content block. DetailBlockDialogState holds an editable
 * copy of every block field, whether or not the current type uses it. submit checks the fields the
 * chosen type requires, clamps the numbers and returns the block, or shows a toast and returns
 * nothing. The dialog keeps a type picker at the top of its column, and below it a panel that
 * showFields throws away and rebuilds whenever the type, the media or a layout-changing choice
 * changes. Each control writes straight into m_state, and the media pickers write their result
 * into the state and then rebuild the panel.
 */
#include "editor/property/detail_block_dialog.h"

#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "core/utils/chart_data_import.h"
#include "editor/property/hotspot_edit_dialog.h"
#include "editor/property/property_fields.h"
#include "editor/property/specific_property_form.h"
#include "widgets/common/app_toast.h"
#include "widgets/property/media_source_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace orv {

namespace {


// Each option's stored value is the enum's text name, which is the form enumFromText parses back
// in the change handlers.
template <class E>
PropertyDropdown::Options enumOptions(std::initializer_list<std::pair<E, const char16_t *>> items)
{
    PropertyDropdown::Options options;
    for (const auto &[value, label] : items)
        options.append({enumName(value), QString::fromUtf16(label)});
    return options;
}

QLabel *greyNote(const QString &text)
{
    auto *note = new QLabel(text);
    // Plain-text format means markup in the note, such as the formatting hint for body text, is
    // shown literally rather than rendered.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    return note;
}

} // namespace

// ---- State ----

DetailBlockDialogState::DetailBlockDialogState(const std::optional<DetailBlock> &block)
{
    // Without a block, for example when adding a new one, every member keeps its default value.
    if (!block)
        return;
    type = block->type;
    text = block->content;
    imageSource = block->imageSource;
    caption = block->caption;
    // Space height is held as whole-number text, because the spacer field writes it back in the
    // same form.
    spaceHeight = QString::number(qint64(roundHalfAway(block->spaceHeight)));
    images = block->images;
    level = block->level;
    fontSize = block->fontSize;
    fontColor = block->fontColor;
    bold = block->bold;
    italic = block->italic;
    underline = block->underline;
    align = block->align;
    lineHeight = block->lineHeight;
    fit = block->fit;
    aspectRatio = block->aspectRatio;
    radius = block->radius;
    layout = block->layout;
    actionType = block->action.type;
    actionTarget = block->action.target;
    dividerColor = block->dividerColor;
}

double DetailBlockDialogState::spaceHeightValue() const
{
    // Text that does not parse as a number falls back to 16.
    return ChartDataImport::parseDecimal(ChartDataImport::trimText(spaceHeight)).value_or(16);
}

std::optional<DetailBlock> DetailBlockDialogState::submit(const PropertyDropdown::Options &pages) const
{
    const QString content = ChartDataImport::trimText(text);
    const QString source = ChartDataImport::trimText(imageSource);
    std::optional<QString> refusal;
    // Each type has its own required field. Divider and spacer fall to the default case and have
    // none.
    switch (type) {
    case DetailBlockType::title:
    case DetailBlockType::text:
    case DetailBlockType::button:
        if (content.isEmpty())
            refusal = QStringLiteral("提示：内容不能为空");
        break;
    case DetailBlockType::image:
        if (source.isEmpty())
            refusal = QStringLiteral("提示：请选择图片");
        break;
    case DetailBlockType::images:
        if (images.isEmpty())
            refusal = QStringLiteral("提示：请至少添加一张图片");
        break;
    case DetailBlockType::imageText:
        if (source.isEmpty() || content.isEmpty())
            refusal = QStringLiteral("提示：图片与文字不能为空");
        break;
    case DetailBlockType::video:
        // For video blocks, the chosen file path is stored in the text content.
        if (content.isEmpty())
            refusal = QStringLiteral("提示：请选择视频");
        break;
    default:
        break;
    }
    if (refusal) {
        // On a refusal the toast explains the reason and no block is returned, so m_result stays
        // empty.
        AppToast::show(*refusal);
        return std::nullopt;
    }
    DetailBlock block;
    block.type = type;
    block.content = content;
    // The numbers are clamped here whatever the fields allowed. For example, a level of 5 becomes
    // 3 and a space height of "250" becomes 200, while "abc" becomes 16 and stays 16.
    block.level = std::clamp(level, 1, 3);
    block.fontSize = std::clamp(fontSize, 0.0, 200.0);
    block.fontColor = fontColor;
    block.bold = bold;
    block.italic = italic;
    block.underline = underline;
    block.align = align;
    block.lineHeight = std::clamp(lineHeight, 1.0, 3.0);
    block.imageSource = source;
    block.fit = fit;
    block.aspectRatio = std::clamp(aspectRatio, 0.2, 8.0);
    block.radius = std::clamp(radius, 0.0, 60.0);
    block.caption = ChartDataImport::trimText(caption);
    block.images = images;
    block.layout = layout;
    block.action.type = actionType;
    // Only a navigatePage action passes its target through navigationTarget with the page list.
    // Any other action type keeps the target text unchanged.
    block.action.target =
        actionType == ButtonActionType::navigatePage ? navigationTarget(actionTarget, pages) : actionTarget;
    // Fields the chosen type does not show are still copied into the block from the state.
    block.spaceHeight = std::clamp(spaceHeightValue(), 0.0, 200.0);
    block.dividerColor = dividerColor;
    return block;
}

// ---- Dialog ----

DetailBlockDialog::DetailBlockDialog(const std::optional<DetailBlock> &block, const PropertyDropdown::Options &pages,
                                     AssetRepository *assets, QWidget *parent)
    : ItemDialog(block ? QStringLiteral("编辑内容块") : QStringLiteral("添加内容块"), parent),
      m_state(block), m_pages(pages), m_assets(assets)
{
    setObjectName(QStringLiteral("detailBlockDialog"));
    setMinimumWidth(360);
    // The type picker stays at index 0 of the column, and showFields inserts the per-type panel at
    // index 1 below it.
    auto *type = new PropertyDropdown(
        QStringLiteral("内容类型"), QVariant(enumName(m_state.type)),
        enumOptions<DetailBlockType>({{DetailBlockType::title, u"标题"},
                                      {DetailBlockType::text, u"正文"},
                                      {DetailBlockType::image, u"单图"},
                                      {DetailBlockType::images, u"多图"},
                                      {DetailBlockType::imageText, u"图文"},
                                      {DetailBlockType::video, u"视频"},
                                      {DetailBlockType::divider, u"分割线"},
                                      {DetailBlockType::spacer, u"空白"},
                                      {DetailBlockType::button, u"按钮"}}),
        [this](const QVariant &value) {
            // Text that names no known type keeps the current type. The panel is rebuilt either
            // way.
            m_state.type = enumFromText<DetailBlockType>(value.toString(), m_state.type);
            showFields();
        });
    type->setObjectName(QStringLiteral("blockTypePicker"));
    column()->addWidget(type);
    showFields();
    setSubmit([this] {
        // The result is stored before the check, so ask can return it once the dialog closes.
        m_result = m_state.submit(m_pages);
        return m_result.has_value();
    });
}

std::optional<DetailBlock> DetailBlockDialog::ask(QWidget *parent, const std::optional<DetailBlock> &block,
                                                  const PropertyDropdown::Options &pages, AssetRepository *assets)
{
    return askWith<DetailBlockDialog>(parent, block, pages, assets);
}

void DetailBlockDialog::showFields()
{
    // The old fields go later: a control whose signal started this is still on the stack.
    if (m_fields) {
        // The old panel is hidden and taken out of the layout right away, so it never shows next
        // to the new one before its delayed deletion.
        m_fields->hide();
        column()->removeWidget(m_fields);
        m_fields->deleteLater();
    }
    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("blockTypeFields"));
    auto *fields = new QVBoxLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    buildTypeFields(fields);
    column()->insertWidget(1, m_fields);
    // Shown now (a layout shows a new child only later) so that the size takes it in.
    m_fields->show();
    // The dialog size is refitted after every rebuild, because switching type can add or remove
    // many rows.
    fitToFields();
}

void DetailBlockDialog::addNumber(QVBoxLayout *column, const QString &label, double value, double min, double max,
                                  std::function<void(double)> changed)
{
    column->addWidget(new PropertyNumberField(label, value, std::move(changed), min, max));
}

void DetailBlockDialog::buildImageStyleFields(QVBoxLayout *column)
{
    column->addWidget(new PropertyDropdown(
        QStringLiteral("图片显示"), QVariant(enumName(m_state.fit)),
        enumOptions<ComponentFit>({{ComponentFit::cover, u"等比裁剪铺满"},
                                   {ComponentFit::contain, u"完整显示"},
                                   {ComponentFit::fill, u"拉伸铺满"},
                                   {ComponentFit::none, u"原图"}}),
        [this](const QVariant &value) { m_state.fit = enumFromText<ComponentFit>(value.toString(), m_state.fit); }));
    // These are the preset ratios. withExtraOption adds the current ratio as an option when it is
    // not a preset, labelled with up to four significant digits, so 1.25 is shown as "1.25".
    const PropertyDropdown::Options ratios{{16.0 / 9.0, QStringLiteral("16:9")},
                                           {4.0 / 3.0, QStringLiteral("4:3")},
                                           {1.0, QStringLiteral("1:1")},
                                           {1.5, QStringLiteral("3:2")}};
    column->addWidget(new PropertyDropdown(
        QStringLiteral("图片比例"), QVariant(m_state.aspectRatio),
        withExtraOption(ratios, QVariant(m_state.aspectRatio),
                        [](const QVariant &value) { return QString::number(value.toDouble(), 'g', 4); }),
        [this](const QVariant &value) { m_state.aspectRatio = value.toDouble(); }));
    addNumber(column, QStringLiteral("圆角"), m_state.radius, 0, 60, [this](double value) { m_state.radius = value; });
}

void DetailBlockDialog::buildTypeFields(QVBoxLayout *column)
{
    // The text fields bind to a state member through a member pointer. Forcing live on means the
    // state follows every keystroke, not only a commit.
    const auto textField = [this, column](const QString &label, QString DetailBlockDialogState::*field,
                                          PropertyTextFieldOptions options = {}) {
        options.live = true;
        auto *edit = new PropertyTextField(label, m_state.*field,
                                           [this, field](const QString &typed) { m_state.*field = typed; }, options);
        column->addWidget(edit);
        return edit;
    };
    const auto alignPicker = [this, column] {
        column->addWidget(new PropertyDropdown(
            QStringLiteral("对齐方式"), QVariant(enumName(m_state.align)),
            enumOptions<DetailTextAlign>({{DetailTextAlign::left, u"左对齐"},
                                          {DetailTextAlign::center, u"居中"},
                                          {DetailTextAlign::right, u"右对齐"},
                                          {DetailTextAlign::justify, u"两端对齐"}}),
            [this](const QVariant &value) {
                m_state.align = enumFromText<DetailTextAlign>(value.toString(), m_state.align);
            }));
    };
    const auto fontSizeField = [this, column] {
        addNumber(column, QStringLiteral("字号（0=默认）"), m_state.fontSize, 0, 200,
                  [this](double value) { m_state.fontSize = value; });
    };
    // The colour field holds a reference to the state member. A stored 0 shows the given default
    // colour but stays 0 until a colour is picked.
    const auto colorField = [column](const QString &label, Argb &value, Argb shownDefault) {
        column->addWidget(new PropertyColorField(label, value == 0 ? shownDefault : value,
                                                 [&value](Argb color) { value = color; }));
    };
    const auto imageSourceControl = [this, column] {
        column->addWidget(new PropertyThumbnailPreview(
            m_state.imageSource, [this] { pickImage(); },
            [this](const QString &path) {
                // A typed path is trimmed before it is stored, and the panel is rebuilt so the
                // preview follows the new path.
                m_state.imageSource = path.trimmed();
                showFields();
            },
            QStringLiteral("选择图片"), MaterialLibraryType::image, [this] { pickImage(); },
            [this] {
                m_state.imageSource.clear();
                showFields();
            }));
    };
    const auto buttonRow = [column](QList<QPushButton *> buttons) {
        auto *row = new QHBoxLayout;
        // The buttons share the row evenly.
        for (QPushButton *button : buttons)
            row->addWidget(button, 1);
        column->addLayout(row);
    };

    switch (m_state.type) {
    case DetailBlockType::title:
        textField(QStringLiteral("标题文字"), &DetailBlockDialogState::text);
        // The levels are offered as qlonglong values and read back with toInt. submit still clamps
        // the level to the range 1 to 3.
        column->addWidget(new PropertyDropdown(
            QStringLiteral("标题级别"), QVariant(qlonglong(m_state.level)),
            {{qlonglong(1), QStringLiteral("一级标题")},
             {qlonglong(2), QStringLiteral("二级标题")},
             {qlonglong(3), QStringLiteral("三级标题")}},
            [this](const QVariant &value) { m_state.level = value.toInt(); }));
        alignPicker();
        fontSizeField();
        colorField(QStringLiteral("标题颜色"), m_state.fontColor, 0xFF1F2937);
        break;
    case DetailBlockType::text: {
        textField(QStringLiteral("正文内容"), &DetailBlockDialogState::text, {.multiline = true});
        column->addWidget(greyNote(QStringLiteral("支持 <b>粗体</b> <i>斜体</i> <u>下划线</u> "
                                                  "<color=#ff0000>颜色</color> <size=20>字号</size>")));
        alignPicker();
        fontSizeField();
        addNumber(column, QStringLiteral("行高"), m_state.lineHeight, 1, 3,
                  [this](double value) { m_state.lineHeight = std::clamp(value, 1.0, 3.0); });
        colorField(QStringLiteral("文字颜色"), m_state.fontColor, 0xFF1F2937);
        auto *toggles = new QHBoxLayout;
        // Each switch receives a pointer to its own flag in m_state and writes only that flag.
        for (auto [label, flag] : {std::pair{QStringLiteral("加粗"), &m_state.bold},
                                   std::pair{QStringLiteral("斜体"), &m_state.italic},
                                   std::pair{QStringLiteral("下划线"), &m_state.underline}}) {
            auto *toggle = new PropertySwitch(label, *flag, [flag](bool on) { *flag = on; });
            QFont font = toggle->font();
            font.setPointSize(13);
            toggle->setFont(font);
            toggles->addWidget(toggle);
        }
        column->addLayout(toggles);
        break;
    }
    case DetailBlockType::image:
        imageSourceControl();
        buttonRow({outlinedButton(AppIconGlyph::photoLibrary, QStringLiteral("从素材库选择"),
                                  [this] { pickImageFromLibrary(); })});
        buildImageStyleFields(column);
        textField(QStringLiteral("图片说明（可选）"), &DetailBlockDialogState::caption);
        break;
    case DetailBlockType::images: {
        if (m_state.images.isEmpty())
            column->addWidget(greyNote(QStringLiteral("尚未添加图片")));
        // The image rows are numbered from 1. Each row has a remove button bound to its index at
        // the time the panel was built.
        for (int i = 0; i < m_state.images.size(); ++i) {
            auto *row = new QHBoxLayout;
            auto *path = new QLabel(QStringLiteral("%1. %2").arg(i + 1).arg(m_state.images[i]));
            path->setTextFormat(Qt::PlainText);
            path->setMinimumWidth(1);
            QFont small = path->font();
            small.setPointSize(9);
            path->setFont(small);
            row->addWidget(path, 1);
            auto *remove = new QToolButton;
            remove->setIcon(appIcon(AppIconGlyph::close));
            remove->setToolTip(QStringLiteral("删除"));
            connect(remove, &QToolButton::clicked, this, [this, i] {
                // The bounds check skips the removal when the index is no longer inside the list,
                // but the panel is rebuilt anyway.
                if (i < m_state.images.size())
                    m_state.images.removeAt(i);
                showFields();
            });
            row->addWidget(remove);
            column->addLayout(row);
        }
        buttonRow({outlinedButton(AppIconGlyph::addPhotoAlternate, QStringLiteral("批量选择图片"),
                                  [this] { pickImages(); }),
                   outlinedButton(AppIconGlyph::photoLibrary, QStringLiteral("素材库"),
                                  [this] { pickImagesFromLibrary(); })});
        buildImageStyleFields(column);
        break;
    }
    case DetailBlockType::imageText:
        imageSourceControl();
        textField(QStringLiteral("文字内容"), &DetailBlockDialogState::text, {.multiline = true});
        column->addWidget(new PropertyDropdown(
            QStringLiteral("布局"), QVariant(enumName(m_state.layout)),
            enumOptions<DetailImageLayout>({{DetailImageLayout::imageLeft, u"左图右文"},
                                            {DetailImageLayout::imageRight, u"右图左文"}}),
            [this](const QVariant &value) {
                m_state.layout = enumFromText<DetailImageLayout>(value.toString(), m_state.layout);
            }));
        alignPicker();
        buildImageStyleFields(column);
        break;
    case DetailBlockType::video: {
        PropertyTextField *source = textField(QStringLiteral("视频来源"), &DetailBlockDialogState::text);
        // The video source is read-only in the editor, so it can change only through the two
        // picker buttons below it.
        if (auto *line = qobject_cast<QLineEdit *>(source->editor())) {
            line->setReadOnly(true);
            line->setPlaceholderText(QStringLiteral("点击下方按钮选择视频"));
        }
        buttonRow({outlinedButton(AppIconGlyph::videocam, QStringLiteral("选择本地视频"), [this] { pickVideo(); }),
                   outlinedButton(AppIconGlyph::videoCollection, QStringLiteral("素材库"),
                                  [this] { pickVideoFromLibrary(); })});
        addNumber(column, QStringLiteral("圆角"), m_state.radius, 0, 60, [this](double value) { m_state.radius = value; });
        break;
    }
    case DetailBlockType::divider:
        column->addWidget(greyNote(QStringLiteral("在当前位置插入一条分隔线")));
        colorField(QStringLiteral("分割线颜色"), m_state.dividerColor, 0xFF9CA3AF);
        break;
    case DetailBlockType::spacer:
        // The spacer shows the parsed height. An edit writes it back as rounded whole-number text.
        addNumber(column, QStringLiteral("空白高度"), m_state.spaceHeightValue(), 0, 200, [this](double value) {
            m_state.spaceHeight = QString::number(qint64(roundHalfAway(value)));
        });
        break;
    case DetailBlockType::button:
        textField(QStringLiteral("按钮文字"), &DetailBlockDialogState::text);
        column->addWidget(actionPicker(m_state.actionType, m_state.actionTarget, m_pages,
                                       [this](ButtonActionType type, const QString &target) {
                                           // Only a change of action type rebuilds the panel. A
                                           // change of target alone just updates the state.
                                           const bool reshow = type != m_state.actionType;
                                           m_state.actionType = type;
                                           m_state.actionTarget = target;
                                           if (reshow)
                                               showFields();
                                       }));
        break;
    }
}

// ---- Media pickers: each applies its result only while the dialog is open ----

void DetailBlockDialog::pickImage()
{
    // Without an asset repository, picking a local image does nothing.
    if (!m_assets)
        return;
    pickAndImport(*m_assets, imageFileExtensions(), this, [this](const std::optional<QString> &path) {
        // An empty or missing path leaves the current image in place.
        if (path && !path->isEmpty()) {
            m_state.imageSource = *path;
            showFields();
        }
    }, this);
}

void DetailBlockDialog::pickImageFromLibrary()
{
    // The false argument asks for a single item, and only the first picked path is used.
    const QStringList picked = MediaSourceDialogs::current().pickFromLibrary(this, {MaterialLibraryType::image},
                                                                             MaterialLibraryType::image, false);
    if (!picked.isEmpty()) {
        m_state.imageSource = picked.first();
        showFields();
    }
}

void DetailBlockDialog::pickImages()
{
    if (!m_assets)
        return;
    pickAndImportMultiple(*m_assets, imageFileExtensions(), this, [this](const QStringList &paths) {
        if (!paths.isEmpty()) {
            // Picked images are added to the end of the list rather than replacing it.
            m_state.images << paths;
            showFields();
        }
    }, this);
}

void DetailBlockDialog::pickImagesFromLibrary()
{
    const QStringList picked = MediaSourceDialogs::current().pickFromLibrary(this, {MaterialLibraryType::image},
                                                                             MaterialLibraryType::image, true);
    if (!picked.isEmpty()) {
        m_state.images << picked;
        showFields();
    }
}

void DetailBlockDialog::pickVideo()
{
    if (!m_assets)
        return;
    // Only these video file extensions are offered. The chosen path goes into the block's text
    // content.
    pickAndImport(*m_assets, {"mp4", "mov", "m4v", "mkv", "webm"}, this, [this](const std::optional<QString> &path) {
        if (path && !path->isEmpty()) {
            m_state.text = *path;
            showFields();
        }
    }, this);
}

void DetailBlockDialog::pickVideoFromLibrary()
{
    const QStringList picked = MediaSourceDialogs::current().pickFromLibrary(this, {MaterialLibraryType::video},
                                                                             MaterialLibraryType::video, false);
    if (!picked.isEmpty()) {
        // A library pick replaces the current video source with the first item picked.
        m_state.text = picked.first();
        showFields();
    }
}

} // namespace orv
