/*
 * Provides the small prompts shared by the material library screens. Four of them only ask: a
 * delete confirmation, a rename prompt, a tag prompt and the move-target dialog.
 * showMaterialMoveDialog chains two steps: it first offers only the types whose extensions match
 * the item's file name, then asks the service to move the item. Any std::exception thrown by the
 * move becomes a toast, so its callers only ever see a result or an empty optional.
 */
#include "widgets/material_library/material_library_actions.h"

#include "core/material_library/material_library_service.h"
#include "core/material_library/material_library_type.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"
#include "widgets/common/text_input_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace orv {

namespace {

// Runs the dialog modally; false when it was cancelled or its parent took it away.
template <class Dialog>
bool runDialog(QPointer<Dialog> dialog)
{
    // exec runs a nested event loop, and the parent may delete the dialog during it, so the
    // QPointer is checked before the dialog is touched again.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return false;
    // Deletion is deferred, so a caller holding its own guard can still read the dialog's result
    // after this returns.
    dialog->deleteLater();
    return accepted;
}

} // namespace

bool confirmMaterialDelete(QWidget *context, const QString &name)
{
    // Returns true only when the user picks the confirm button; the material's name is quoted
    // inside the question.
    return askConfirmation(context, QStringLiteral("移入回收站"),
                           QStringLiteral("确定将“") + name + QStringLiteral("”移入回收站吗？"), QStringLiteral("取消"),
                           QStringLiteral("移入"), true);
}

std::optional<QString> showMaterialRenameDialog(QWidget *context, const QString &currentName)
{
    TextInputDialog::Params params;
    params.title = QStringLiteral("重命名素材");
    params.initialValue = currentName;
    params.confirmText = QStringLiteral("保存");
    params.closesOnOutsideTap = true;
    return TextInputDialog::prompt(context, std::move(params));
}

std::optional<QString> showMaterialTagsDialog(QWidget *context, const QStringList &initialTags)
{
    TextInputDialog::Params params;
    params.title = QStringLiteral("编辑标签");
    params.hint = QStringLiteral("多个标签用逗号分隔");
    // The tags are shown joined by ", ", and the caller splits the returned text itself.
    params.initialValue = initialTags.join(QStringLiteral(", "));
    params.confirmText = QStringLiteral("保存");
    params.closesOnOutsideTap = true;
    return TextInputDialog::prompt(context, std::move(params));
}

std::optional<MaterialMoveTarget> showMaterialMoveTargetDialog(QWidget *context, MaterialLibraryService &library,
                                                               const QList<MaterialLibraryType> &offered,
                                                               MaterialLibraryType preselected,
                                                               const QString &initialGroup)
{
    QPointer<MaterialMoveTargetDialog> dialog =
        new MaterialMoveTargetDialog(library, offered, preselected, initialGroup, context);
    // runDialog receives its pointer by value, so this second guard tells whether the dialog
    // survived. After an accepted run the dialog is only scheduled for deletion, so result() is
    // still readable.
    const QPointer<MaterialMoveTargetDialog> kept = dialog;
    if (!runDialog(dialog) || !kept)
        return std::nullopt;
    return kept->result();
}

QList<MaterialLibraryType> materialMoveTypesFor(const QString &name)
{
    // With no dot, lastIndexOf gives -1 and mid(0) keeps the whole name. For example "Clip.MP4"
    // gives "mp4" and "readme" gives "readme".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = name.mid(dot + 1).toLower();
    QList<MaterialLibraryType> types;
    // Types keep their enumeration order, and each type is appended at most once because the loop
    // runs over types, not extensions.
    for (MaterialLibraryType type : enumValues<MaterialLibraryType>()) {
        if (materialTypeExtensions(type).contains(extension))
            types.append(type);
    }
    return types;
}

std::optional<MaterialLibraryItem> showMaterialMoveDialog(QWidget *context, MaterialLibraryService &library,
                                                          const MaterialLibraryItem &item)
{
    const std::optional<MaterialMoveTarget> target =
        showMaterialMoveTargetDialog(context, library, materialMoveTypesFor(item.name), item.type, item.group);
    if (!target)
        return std::nullopt;
    // A failure of the move is reported here rather than thrown to the caller.
    try {
        return library.moveMaterial(item, target->type, target->group);
    } catch (const std::exception &error) {
        AppToast::show(QStringLiteral("移动失败：") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

} // namespace orv
