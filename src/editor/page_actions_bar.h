#pragma once

#include <QWidget>

class QToolButton;

namespace orv {

class EditorCommands;
class SelectionController;

// Asks "重命名页面" with the selected page's name and renames that page to the trimmed
// answer; nothing without a selected page, on cancel or for a blank answer.
void renamePage(QWidget *context, SelectionController &selection, EditorCommands &commands);
// Asks "删除页面" and, on a yes, deletes the selected page; the refusal for the only page
// shows a notice.
void deletePage(QWidget *context, EditorCommands &commands);

// The band of page commands under the page strip: new, duplicate, rename, delete, move
// forward, move back and set as home page, all acting on the selected page.
class PageActionsBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    enum Action { create, duplicate, rename, remove, moveForward, moveBack, setHome, actionCount };

    PageActionsBar(SelectionController &selection, EditorCommands &commands, QWidget *parent = nullptr);

    QToolButton *button(Action action) const { return m_buttons[action]; }

private:
    QToolButton *m_buttons[actionCount] = {};
};

} // namespace orv
