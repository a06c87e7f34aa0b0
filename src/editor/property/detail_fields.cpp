// The image-text detail's fields and the operations on its block list.

#include "editor/property/detail_block_dialog.h"
#include "editor/property/hotspot_edit_dialog.h"
#include "editor/property/item_list_edits.h"
#include "editor/property/item_list_panels.h"
#include "editor/property/specific_property_form.h"

#include "controllers/project_controller.h"
#include "core/ui/app_icons.h"
#include "models/components/image_text_detail_component.h"
#include "widgets/property/media_source_controls.h"

#include <QPointer>

#include <cmath>

namespace orv {

namespace {

// JSON key under which the form stores the block list; every add, edit, copy, delete and reorder
// below rewrites the whole list under this key.
const QString kBlocks = QStringLiteral("blocks");

// Looks the name up by the enum's integer value, so the nine names must stay in the same order as
// DetailBlockType's enumerators.
QString typeName(DetailBlockType type)
{
    static const QStringList names{QStringLiteral("标题"), QStringLiteral("正文"),  QStringLiteral("单图"),
                                   QStringLiteral("多图"), QStringLiteral("图文"),  QStringLiteral("视频"),
                                   QStringLiteral("分割线"), QStringLiteral("空白"), QStringLiteral("按钮")};
    const int index = int(type);
    // A value outside the list gives an empty name instead of reading out of range.
    return index >= 0 && index < names.size() ? names[index] : QString();
}

QString ratioLabel(const QVariant &value)
{
    // Rounds the ratio to a whole percent, e.g. 0.72 → "72%".
    return QStringLiteral("%1%").arg(qint64(roundHalfAway(value.toDouble() * 100)));
}

PropertyDropdown::Options ratioOptions(std::initializer_list<double> ratios)
{
    // Each ratio stays the stored value and its percent text becomes the label, e.g. {0.5, 0.6} →
    // (0.5, "50%"), (0.6, "60%").
    PropertyDropdown::Options options;
    for (const double ratio : ratios)
        options.append({ratio, ratioLabel(ratio)});
    return options;
}

// The cover: the image source control, its file button importing into the asset store.
PropertyField coverField()
{
    // The lambdas capture the form by reference, so the preview widget must not outlive the form;
    // both the file button and the library button get the same pick action.
    return customField(QStringLiteral("cover"), [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
        const auto pick = [&form] {
            // Imported files are mapped to a {"cover": path} patch, which importInto applies to
            // the form.
            form.importInto(imageFileExtensions(),
                            [](const QString &path) { return Json{{"cover", path.toStdString()}}; });
        };
        return new PropertyThumbnailPreview(
            jsonString(value), pick,
            [&form](const QString &path) { form.write(QStringLiteral("cover"), path.trimmed().toStdString()); },
            QStringLiteral("选择封面图片"), MaterialLibraryType::image, pick,
            [&form] { form.write(QStringLiteral("cover"), ""); });
    });
}

} // namespace

QString SpecificPropertyForm::detailBlockLabel(const DetailBlock &block)
{
    // An image block with no content text falls back to its image source, so the list still shows
    // something to tell it apart; the text is then cut by ellipsis to 14 characters.
    const QString text =
        block.type == DetailBlockType::image && block.content.isEmpty() ? block.imageSource : block.content;
    return typeName(block.type) + QStringLiteral("：") + ellipsis(text, 14);
}

QString SpecificPropertyForm::detailBlockDetail(const DetailBlock &block,
                                                const std::function<QString(const QString &)> &pageName)
{
    // Builds the second line of a list entry, one summary per block type; pageName turns a
    // navigation target id into something readable.
    switch (block.type) {
    case DetailBlockType::image:
        return block.imageSource.isEmpty() ? block.content : block.imageSource;
    case DetailBlockType::images:
        return QStringLiteral("%1 张图片").arg(block.images.size());
    case DetailBlockType::imageText:
        return block.layout == DetailImageLayout::imageLeft ? QStringLiteral("左图右文") : QStringLiteral("右图左文");
    case DetailBlockType::video:
        return block.content;
    case DetailBlockType::divider:
        return QStringLiteral("内容分隔线");
    case DetailBlockType::spacer:
        return QStringLiteral("高度 %1").arg(qint64(roundHalfAway(block.spaceHeight)));
    case DetailBlockType::button: {
        const PropertyDropdown::Options &actions = buttonActionOptions();
        const int index = int(block.action.type);
        // The action label is found by the action type's integer value, so it relies on
        // buttonActionOptions listing the actions in enum order.
        QString text = index >= 0 && index < actions.size() ? actions[index].second : QString();
        if (block.action.type == ButtonActionType::navigatePage)
            text += QStringLiteral("：") + pageName(block.action.target);
        return text;
    }
    // Remaining types (the text kinds) show their text, or a placeholder when it is empty.
    default:
        return block.content.isEmpty() ? QStringLiteral("文字内容") : block.content;
    }
}

QString SpecificPropertyForm::pageName(const QString &pageId) const
{
    // Linear search over the project's pages; when no page has the id, the id itself is returned,
    // so a target whose page is gone shows its raw id.
    for (const PagePtr &page : m_context.properties.projects().pages()) {
        if (page->id == pageId)
            return page->name;
    }
    return pageId;
}

void SpecificPropertyForm::addDetailBlock(const QList<DetailBlock> &blocks)
{
    // ask returns only after the dialog closes, and the form can be destroyed while it is open;
    // the QPointer is null then and the write is skipped.
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<DetailBlock> block = DetailBlockDialog::ask(
        window(), std::nullopt, pageOptions(m_context.properties.projects()), m_context.assets);
    // A cancelled dialog gives no block, and the list is left untouched.
    if (block && self)
        writeList(kBlocks, appendListItem(itemListJson(blocks), block->toJson()));
}

void SpecificPropertyForm::editDetailBlock(const QList<DetailBlock> &blocks, int index)
{
    if (index < 0 || index >= blocks.size())
        return;
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<DetailBlock> block = DetailBlockDialog::ask(
        window(), blocks[index], pageOptions(m_context.properties.projects()), m_context.assets);
    if (block && self)
        writeList(kBlocks, replaceListItem(itemListJson(blocks), index, block->toJson()));
}

void SpecificPropertyForm::copyDetailBlock(const QList<DetailBlock> &blocks, int index)
{
    if (index < 0 || index >= blocks.size())
        return;
    Json list = itemListJson(blocks);
    // The duplicate goes right after the original, e.g. copying index 2 of 5 blocks puts the copy
    // at index 3 and leaves 6 blocks.
    list.insert(list.begin() + index + 1, blocks[index].toJson());
    writeList(kBlocks, list);
}

void SpecificPropertyForm::deleteDetailBlock(const QList<DetailBlock> &blocks, int index)
{
    writeList(kBlocks, removeListItem(itemListJson(blocks), index));
}

void SpecificPropertyForm::reorderDetailBlock(const QList<DetailBlock> &blocks, int oldIndex, int newIndex)
{
    // The drop's old and new positions are turned into a move step by dropMoveStep; moveEntry then
    // writes the moved list under kBlocks.
    moveEntry(itemListJson(blocks), oldIndex, dropMoveStep(oldIndex, newIndex), kBlocks);
}

PropertyFieldTable SpecificPropertyForm::detailPopupFields()
{
    // The first field builds the block list panel from the current JSON value; the remaining
    // fields are plain popup settings bound to their JSON keys.
    return {
        customField(kBlocks,
                    [](const Json &value, SpecificPropertyForm &form) -> QWidget * {
                        // Each panel callback captures this parsed snapshot by value and passes it
                        // to the form's operation, which builds and writes a whole new list from
                        // it.
                        const QList<DetailBlock> blocks = jsonDetailBlockList(value);
                        const auto pageName = [&form](const QString &id) { return form.pageName(id); };
                        return new DetailBlockListPanel({
                            .title = QStringLiteral("图文内容"),
                            .emptyText = QStringLiteral("暂无图文内容，点「添加内容块」开始"),
                            .itemCount = int(blocks.size()),
                            .labelOf = [blocks](int i) { return detailBlockLabel(blocks[i]); },
                            .detailOf = [blocks, pageName](int i) { return detailBlockDetail(blocks[i], pageName); },
                            .onAdd = [&form, blocks] { form.addDetailBlock(blocks); },
                            .onEdit = [&form, blocks](int i) { form.editDetailBlock(blocks, i); },
                            .onDelete = [&form, blocks](int i) { form.deleteDetailBlock(blocks, i); },
                            .onCopy = [&form, blocks](int i) { form.copyDetailBlock(blocks, i); },
                            .onReorder = [&form, blocks](int from,
                                                         int to) { form.reorderDetailBlock(blocks, from, to); },
                        });
                    }),
        textField(QStringLiteral("弹窗标题"), QStringLiteral("title")),
        textField(QStringLiteral("按钮文字"), QStringLiteral("buttonText")),
        coverField(),
        switchField(QStringLiteral("弹窗中显示封面"), QStringLiteral("showCover")),
        selectField(QStringLiteral("弹窗宽度比例"), QStringLiteral("popupWidthRatio"),
                    ratioOptions({0.5, 0.6, 0.72, 0.85, 0.95}), ratioLabel),
        selectField(QStringLiteral("弹窗高度比例"), QStringLiteral("popupHeightRatio"),
                    ratioOptions({0.5, 0.6, 0.72, 0.84, 0.95}), ratioLabel),
        colorField(QStringLiteral("主题色"), QStringLiteral("accentColor")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
        switchField(QStringLiteral("内容超长自动滚动（触摸暂停）"), QStringLiteral("autoScroll")),
    };
}

} // namespace orv
