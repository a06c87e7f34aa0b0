/*
 * Holds the page commands shared by the page actions bar and the page strip, and builds the bar
 * itself. renamePage and deletePage each ask the user first, through a text prompt or a
 * confirmation, before they call EditorCommands. PageActionsBar lays out one compact button per
 * Action value, in enum order, with a divider before the reordering group. Each button runs its
 * command through runGuarded with a page-operation failure prefix.
 */
#include "editor/page_actions_bar.h"

#include "controllers/editor_commands.h"
#include "controllers/selection_controller.h"
#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "editor/floating_panel.h"
#include "models/page_model.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/dialog_parts.h"
#include "widgets/common/text_input_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

namespace orv {

void renamePage(QWidget *context, SelectionController &selection, EditorCommands &commands)
{
    // The page is captured before the dialog opens, so the answer applies to the page whose name
    // was shown.
    const PagePtr page = selection.selectedPage();
    if (!page)
        return;
    const std::optional<QString> text = TextInputDialog::prompt(
        context, {.title = QStringLiteral("重命名页面"), .label = QStringLiteral("页面名称"),
                  .initialValue = page->name, .confirmText = QStringLiteral("确定"),
                  .cancelText = QStringLiteral("取消")});
    // Only a cancelled dialog stops here; any answer that is returned is used as the new name.
    if (!text)
        return;
    // The page asked about, even if another one was selected while the dialog was open.
    if (selection.selectedPageId() != page->id)
        selection.selectPage(page->id);
    // The id is compared again after selectPage because the page may no longer be selectable, for
    // example if it was removed while the dialog was open. In that case nothing is renamed.
    if (selection.selectedPageId() == page->id)
        commands.renameSelectedPage(*text);
}

void deletePage(QWidget *context, EditorCommands &commands)
{
    if (!askConfirmation(context, QStringLiteral("删除页面"), QStringLiteral("页面及其全部组件将被删除，此操作无法撤销。"),
                         QStringLiteral("取消"), QStringLiteral("删除")))
        return;
    // A false result is taken to mean that the page was kept because it is the project's only one,
    // and a toast says so.
    if (!commands.deleteSelectedPage())
        AppToast::show(QStringLiteral("无法删除：项目至少需要保留一个页面"));
}

PageActionsBar::PageActionsBar(SelectionController &selection, EditorCommands &commands, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageActionsBar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(2);

    struct Entry
    {
        AppIconGlyph icon;
        QString text;
        std::function<void()> run;
    };
    // The entries are listed in the same order as the Action enum, so m_buttons[action] is the
    // button for that action. The lambdas hold references to the selection and commands, which
    // therefore must outlive the bar.
    const Entry entries[actionCount] = {
        {AppIconGlyph::add, QStringLiteral("新建"), [&commands] { commands.createPage(); }},
        {AppIconGlyph::contentCopy, QStringLiteral("复制"), [&commands] { commands.duplicateSelectedPage(); }},
        {AppIconGlyph::edit, QStringLiteral("重命名"), [this, &selection, &commands] { renamePage(window(), selection, commands); }},
        {AppIconGlyph::trashCan, QStringLiteral("删除"), [this, &commands] { deletePage(window(), commands); }},
        {AppIconGlyph::arrowUpward, QStringLiteral("向前排序"), [&commands] { commands.reorderSelectedPage(-1); }},
        {AppIconGlyph::arrowDownward, QStringLiteral("向后排序"), [&commands] { commands.reorderSelectedPage(+1); }},
        {AppIconGlyph::home, QStringLiteral("设为首页"), [&commands] { commands.setSelectedPageAsHome(); }},
    };
    for (int i = 0; i < actionCount; ++i) {
        // The divider goes before the move-forward button and separates the page-editing actions
        // from move forward, move back and set as home.
        if (i == moveForward) {
            auto *divider = new QFrame(this);
            divider->setFrameShape(QFrame::VLine);
            divider->setForegroundRole(QPalette::Mid);
            // The divider is 9 px wide and 16 px shorter than the bar, which gives 28 px.
            divider->setFixedSize(9, kHeight - 16);
            row->addWidget(divider, 0, Qt::AlignVCenter);
        }
        m_buttons[i] = compactIconButton(entries[i].icon, entries[i].text, 20, this);
        // Object names follow the enum values, from pageAction0 for create to pageAction6 for
        // setHome.
        m_buttons[i]->setObjectName(QStringLiteral("pageAction") + QString::number(i));
        connect(m_buttons[i], &QToolButton::clicked, this, [run = entries[i].run] {
            runGuarded(QStringLiteral("页面操作失败: "), run);
        });
        row->addWidget(m_buttons[i]);
    }
    row->addStretch(1);
}

} // namespace orv
