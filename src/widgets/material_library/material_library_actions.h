#pragma once

#include "core/material_library/material_library_records.h"
#include "widgets/material_library/material_move_target_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace orv {

class MaterialLibraryService;

// The small dialogs the material library's screens share. Each is modal and closes as a
// cancel when the user presses outside it. They only ask; the caller acts on the answer,
// except showMaterialMoveDialog, which performs the move.

// "移入回收站": true only for "移入".
bool confirmMaterialDelete(QWidget *context, const QString &name);
// "重命名素材" with the current name; the text as typed, or none when cancelled. Enter
// submits nothing.
std::optional<QString> showMaterialRenameDialog(QWidget *context, const QString &currentName);
// "编辑标签" with the tags joined by ", " and the hint "多个标签用逗号分隔"; the text as typed,
// or none when cancelled.
std::optional<QString> showMaterialTagsDialog(QWidget *context, const QStringList &initialTags = {});
// "移动素材" (MaterialMoveTargetDialog); none when cancelled.
std::optional<MaterialMoveTarget> showMaterialMoveTargetDialog(QWidget *context, MaterialLibraryService &library,
                                                               const QList<MaterialLibraryType> &offered,
                                                               MaterialLibraryType preselected,
                                                               const QString &initialGroup = QStringLiteral("默认"));

// The types that accept the text after the last "." of the name (lower-cased), in type order;
// a name without a dot is compared whole.
QList<MaterialLibraryType> materialMoveTypesFor(const QString &name);
// Asks where to (the item's type and folder preselected) and moves the item there: the moved
// item, the same item when nothing changes, or none when cancelled or failed (the toast
// "移动失败：<printed failure>").
std::optional<MaterialLibraryItem> showMaterialMoveDialog(QWidget *context, MaterialLibraryService &library,
                                                          const MaterialLibraryItem &item);

} // namespace orv
