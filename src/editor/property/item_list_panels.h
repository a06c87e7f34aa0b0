#pragma once

#include "models/components/timeline_entry.h"
#include "widgets/property/property_controls.h"

#include <QFrame>
#include <QToolButton>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QBoxLayout;
class QVBoxLayout;

namespace orv {

enum class AppIconGlyph : char16_t;
class ReorderableList;

// The compact icon button of the item rows: an 18 px icon in at least 32 × 32 px, with its
// tooltip; without a callback it is shown disabled.
class TimelineListIconButton : public QToolButton
{
    Q_OBJECT
public:
    TimelineListIconButton(AppIconGlyph icon, const QString &tooltip, std::function<void()> onPressed,
                           QWidget *parent = nullptr);
};

// One card of an item list: up and down, an optional drag handle, the title and subtitle on
// one line each, edit and delete. A tap elsewhere on the card runs `onTap` (when set).
class ItemListRow : public QFrame
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> up;   // none: disabled
        std::function<void()> down; // none: disabled
        std::function<void()> edit;
        std::function<void()> remove;
        std::function<void()> tap; // none: the tap does nothing
        std::function<void()> copy; // none: no copy button
        bool moves = true;          // false: no up and down buttons
    };

    ItemListRow(const QString &title, const QString &subtitle, bool withHandle, Actions actions,
                QWidget *parent = nullptr);

    TimelineListIconButton *upButton() const { return m_up; }
    TimelineListIconButton *downButton() const { return m_down; }
    TimelineListIconButton *editButton() const { return m_edit; }
    TimelineListIconButton *deleteButton() const { return m_delete; }
    // Null without a copy action.
    TimelineListIconButton *copyButton() const { return m_copy; }
    // Null without a handle.
    QLabel *handle() const { return m_handle; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_title;
    QString m_subtitle;
    std::function<void()> m_tap;
    TimelineListIconButton *m_up = nullptr;
    TimelineListIconButton *m_down = nullptr;
    TimelineListIconButton *m_edit = nullptr;
    TimelineListIconButton *m_delete = nullptr;
    TimelineListIconButton *m_copy = nullptr;
    QLabel *m_handle = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
};

// What the two list panels share: their contents (rows, empty-list text, add button) sit
// in one body. A panel built for a changed list hands its body over (`adoptFrom`); the old
// body is deleted later, so a row whose button started the change outlives its handler.
class ItemListSection : public QWidget, public AdoptingControl
{
    Q_OBJECT
public:
    const QList<ItemListRow *> &rows() const { return m_rows; }
    // Null while the list has items.
    QLabel *emptyLabel() const { return m_empty; }
    QPushButton *addButton() const { return m_add; }
    bool adoptFrom(QWidget &fresh) override;

protected:
    explicit ItemListSection(QWidget *parent);
    // The column the contents go into.
    QVBoxLayout *column() const { return m_column; }
    void addEmptyText(const QString &text);
    // The add button at the end of the column, or at the end of `into` when given.
    void addAddButton(const QString &label, std::function<void()> add, QBoxLayout *into = nullptr);
    // Puts the rows into a list dragged by their handles; `reorder` gets each drop.
    void addReorderableRows(const QList<ItemListRow *> &rows, std::function<void(int, int)> reorder);

    QList<ItemListRow *> m_rows;
    ReorderableList *m_list = nullptr;

private:
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_add = nullptr;
};

// A section of an item list in a property form: its title, the empty-list text or one row
// per item, and the add button. Holds no state; the form builds it anew after each change.
class EntryListPanel : public ItemListSection
{
    Q_OBJECT
public:
    struct Config
    {
        QString title;
        QString emptyText;
        QString addLabel;
        int count = 0;
        std::function<QString(int)> rowTitle;
        std::function<std::optional<QString>(int)> rowSubtitle;
        std::function<void()> add;
        std::function<void(int)> edit;
        std::function<void(int)> remove;
        std::function<void(int position, int step)> move;
    };

    explicit EntryListPanel(const Config &config, QWidget *parent = nullptr);
};

// The timeline's entries: rows dragged to another place by their handle, up and down,
// edit and delete, and "添加条目". Holds no state.
class TimelineEntryList : public ItemListSection
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void()> add;
        std::function<void(int)> edit;
        std::function<void(int)> remove;
        std::function<void(int position, int step)> move;
        std::function<void(int oldPosition, int newPosition)> reorder;
    };

    TimelineEntryList(const QList<TimelineEntry> &entries, Callbacks callbacks, QWidget *parent = nullptr);

    // Null while the list is empty.
    ReorderableList *list() const { return m_list; }
};

// The blocks of an image-text detail: a heading with "添加内容块", then one card per block
// dragged by its handle, with copy, edit and delete. Holds no state.
class DetailBlockListPanel : public ItemListSection
{
    Q_OBJECT
public:
    struct Config
    {
        QString title;
        QString emptyText;
        int itemCount = 0;
        std::function<QString(int)> labelOf;
        std::function<QString(int)> detailOf;
        std::function<void()> onAdd;
        std::function<void(int)> onEdit;
        std::function<void(int)> onDelete;
        std::function<void(int)> onCopy;
        std::function<void(int oldIndex, int newIndex)> onReorder;
    };

    explicit DetailBlockListPanel(const Config &config, QWidget *parent = nullptr);

    // Null while there are no blocks.
    ReorderableList *list() const { return m_list; }
};

} // namespace orv
