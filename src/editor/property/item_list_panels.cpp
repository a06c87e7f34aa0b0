/*
 * Builds the list widgets of the item property forms. ItemListRow shows an elided title and
 * subtitle next to icon buttons for up, down, copy, edit and delete. ItemListSection holds a
 * column with such rows, an empty notice and an add button. EntryListPanel puts rows straight into
 * the column, while TimelineEntryList and DetailBlockListPanel put them in a ReorderableList with
 * drag handles and report drops through a reorder callback. Button, tap and reorder callbacks run
 * through runGuarded, and adoptFrom lets a live section take over a freshly built section's body
 * so it can refresh in place.
 */
#include "editor/property/item_list_panels.h"

#include "core/debug_print.h"
#include "core/ui/app_icons.h"
#include "widgets/common/follow_theme.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/property/section_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// Icon edge and minimum button edge, in pixels. The drag handle's size is derived from both.
constexpr int kIconSize = 18;
constexpr int kButtonSize = 32;

// Runs a row's callback; a throwing callback is printed, not passed to the event loop.
std::function<void()> guarded(std::function<void()> callback)
{
    // An empty callback stays empty, so callers can still test it and leave the button disabled or
    // the cursor unchanged.
    if (!callback)
        return {};
    return [callback = std::move(callback)] { runGuarded(QStringLiteral("条目操作失败: "), callback); };
}

QLabel *emptyNotice(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("itemListEmpty"));
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setContentsMargins(4, 6, 4, 6);
    return label;
}

QPushButton *makeAddButton(const QString &label, std::function<void()> add, QWidget *parent)
{
    auto *button = new QPushButton(appIcon(AppIconGlyph::add), label, parent);
    button->setObjectName(QStringLiteral("itemListAdd"));
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QPushButton#itemListAdd { border: 1px solid palette(mid);"
                                         " border-radius: 6px; padding: 6px; background: transparent; }"
                                         "QPushButton#itemListAdd:hover { background: palette(midlight); }"));
    // The button is the connection's context, so the connection ends when the button is deleted.
    QObject::connect(button, &QPushButton::clicked, button, guarded(std::move(add)));
    return button;
}

} // namespace

// ---- TimelineListIconButton ----

TimelineListIconButton::TimelineListIconButton(AppIconGlyph icon, const QString &tooltip,
                                               std::function<void()> onPressed, QWidget *parent)
    : QToolButton(parent)
{
    setIcon(appIcon(icon));
    setIconSize(QSize(kIconSize, kIconSize));
    setMinimumSize(kButtonSize, kButtonSize);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // A button without a callback is shown disabled, such as the up arrow of the first row.
    setEnabled(bool(onPressed));
    if (onPressed) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QToolButton::clicked, this, guarded(std::move(onPressed)));
    }
}

// ---- ItemListRow ----

ItemListRow::ItemListRow(const QString &title, const QString &subtitle, bool withHandle, Actions actions,
                         QWidget *parent)
    : QFrame(parent), m_title(title), m_subtitle(subtitle), m_tap(guarded(std::move(actions.tap)))
{
    setObjectName(QStringLiteral("itemListRow"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("QFrame#itemListRow { border: 1px solid palette(midlight); border-radius: 6px; }"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(2, 2, 2, 2);
    line->setSpacing(0);
    // With moves off, no arrow buttons are created. With moves on, an empty up or down gives a
    // disabled arrow.
    if (actions.moves) {
        m_up = new TimelineListIconButton(AppIconGlyph::arrowUpward, QStringLiteral("上移"), actions.up, this);
        m_down = new TimelineListIconButton(AppIconGlyph::arrowDownward, QStringLiteral("下移"), actions.down, this);
        line->addWidget(m_up);
        line->addWidget(m_down);
    }
    // The handle is only a label. Dragging is wired up by setDragHandle in addReorderableRows.
    if (withHandle) {
        m_handle = new QLabel(this);
        m_handle->setObjectName(QStringLiteral("itemDragHandle"));
        showGlyph(m_handle, AppIconGlyph::dragHandle, kIconSize);
        m_handle->setFixedSize(kIconSize + 8, kButtonSize);
        m_handle->setAlignment(Qt::AlignCenter);
        m_handle->setCursor(Qt::OpenHandCursor);
        m_handle->setToolTip(QStringLiteral("拖动排序"));
        line->addWidget(m_handle);
    }
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(6, 2, 4, 2);
    texts->setSpacing(0);
    m_titleLabel = new QLabel(this);
    m_subtitleLabel = new QLabel(this);
    m_subtitleLabel->setForegroundRole(QPalette::PlaceholderText);
    QFont small = m_subtitleLabel->font();
    small.setPixelSize(12);
    m_subtitleLabel->setFont(small);
    for (QLabel *label : {m_titleLabel, m_subtitleLabel}) {
        // The Ignored horizontal policy lets labels shrink below their text width, and elide then
        // cuts the text to fit.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // PlainText keeps user-entered titles from being read as rich text.
        label->setTextFormat(Qt::PlainText);
        texts->addWidget(label);
    }
    line->addLayout(texts, 1);
    if (actions.copy) {
        m_copy = new TimelineListIconButton(AppIconGlyph::contentCopy, QStringLiteral("复制"), actions.copy, this);
        line->addWidget(m_copy);
    }
    m_edit = new TimelineListIconButton(AppIconGlyph::edit, QStringLiteral("编辑"), actions.edit, this);
    m_delete = new TimelineListIconButton(AppIconGlyph::trashCan, QStringLiteral("删除"), actions.remove, this);
    line->addWidget(m_edit);
    line->addWidget(m_delete);
    if (m_tap)
        setCursor(Qt::PointingHandCursor);
    elide();
}

void ItemListRow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Acts only on a left-button release inside the row, so a press that is dragged off the row
    // does not trigger the tap.
    if (m_tap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_tap();
}

void ItemListRow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Re-elides on every resize, because the text that fits depends on the label width.
    elide();
}

void ItemListRow::elide()
{
    for (auto [label, text] : {std::pair{m_titleLabel, m_title}, std::pair{m_subtitleLabel, m_subtitle}}) {
        // The room has a floor of 40 pixels, so a label 10 pixels wide still shows 40 pixels of
        // text rather than none.
        const int room = std::max(label->width(), 40);
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, room));
        // The tooltip keeps the full text that elision may cut.
        label->setToolTip(text);
    }
}

namespace {

// The up and down moves of the row at the position; none where the row cannot go.
std::pair<std::function<void()>, std::function<void()>> moves(int position, int count,
                                                              const std::function<void(int, int)> &move)
{
    std::function<void()> up, down;
    // The first row gets no up and the last no down. With count 3, row 2 gets only up, and a
    // single row gets neither.
    if (move && position > 0)
        up = [move, position] { move(position, -1); };
    if (move && position < count - 1)
        down = [move, position] { move(position, +1); };
    return {up, down};
}

std::function<void()> at(const std::function<void(int)> &callback, int position)
{
    if (!callback)
        return {};
    // Binds the row's position now, so the callback later receives it without the row knowing its
    // index.
    return [callback, position] { callback(position); };
}

} // namespace

// ---- ItemListSection ----

ItemListSection::ItemListSection(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(this);
    // All content lives in m_body, so adoptFrom can swap it as one widget.
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 4, 0, 4);
    m_column->setSpacing(6);
    outer->addWidget(m_body);
}

void ItemListSection::addEmptyText(const QString &text)
{
    m_empty = emptyNotice(text, m_body);
    m_column->addWidget(m_empty);
}

void ItemListSection::addAddButton(const QString &label, std::function<void()> add, QBoxLayout *into)
{
    // into lets a heading layout host the button. Otherwise it goes at the end of the column.
    m_add = makeAddButton(label, std::move(add), m_body);
    (into ? into : m_column)->addWidget(m_add);
}

void ItemListSection::addReorderableRows(const QList<ItemListRow *> &rows, std::function<void(int, int)> reorder)
{
    QList<QWidget *> widgets;
    for (ItemListRow *row : rows) {
        m_rows << row;
        widgets << row;
    }
    // m_list must already have been created by the caller. Each row's handle becomes its drag
    // handle.
    m_list->setRows(widgets);
    for (ItemListRow *row : rows)
        m_list->setDragHandle(row, row->handle());
    if (reorder) {
        // Drops are passed on as old and new index, guarded like the button callbacks.
        m_list->onReorder = [reorder = std::move(reorder)](int oldPosition, int newPosition) {
            runGuarded(QStringLiteral("条目操作失败: "), [&] { reorder(oldPosition, newPosition); });
        };
    }
    m_column->addWidget(m_list);
}

bool ItemListSection::adoptFrom(QWidget &fresh)
{
    auto *other = qobject_cast<ItemListSection *>(&fresh);
    // Only a section of exactly the same class is adopted. Any mismatch returns false and leaves
    // both sections untouched.
    if (!other || other->metaObject() != metaObject())
        return false;
    QWidget *old = m_body;
    layout()->removeWidget(old);
    old->hide();
    // deleteLater postpones destruction to the event loop, so the old widgets outlive any handler
    // of theirs that is still running.
    old->deleteLater();
    m_body = other->m_body;
    m_body->setParent(this);
    layout()->addWidget(m_body);
    m_body->show();
    m_column = other->m_column;
    m_rows = other->m_rows;
    m_list = other->m_list;
    m_empty = other->m_empty;
    m_add = other->m_add;
    // The fresh section is left without a body or list pointers, so its own teardown does not
    // touch widgets now owned here.
    other->m_body = nullptr;
    other->m_rows.clear();
    other->m_list = nullptr;
    other->m_empty = nullptr;
    other->m_add = nullptr;
    return true;
}

// ---- EntryListPanel ----

EntryListPanel::EntryListPanel(const Config &config, QWidget *parent) : ItemListSection(parent)
{
    setObjectName(QStringLiteral("entryListPanel"));
    column()->addWidget(new SectionLabel(config.title));
    // A zero or negative count shows the empty notice and no rows.
    if (config.count <= 0)
        addEmptyText(config.emptyText);
    for (int position = 0; position < config.count; ++position) {
        const auto [up, down] = moves(position, config.count, config.move);
        const QString title = config.rowTitle ? config.rowTitle(position) : QString();
        // A missing rowSubtitle, or one that returns nullopt, gives an empty string.
        const QString subtitle = config.rowSubtitle ? config.rowSubtitle(position).value_or(QString()) : QString();
        // Tapping a row runs the same edit callback as its edit button, and the row gets no drag
        // handle.
        auto *row = new ItemListRow(
            title, subtitle, false,
            {.up = up, .down = down, .edit = at(config.edit, position), .remove = at(config.remove, position),
             .tap = at(config.edit, position)});
        m_rows << row;
        column()->addWidget(row);
    }
    addAddButton(config.addLabel, config.add);
}

// ---- TimelineEntryList ----

TimelineEntryList::TimelineEntryList(const QList<TimelineEntry> &entries, Callbacks callbacks, QWidget *parent)
    : ItemListSection(parent)
{
    setObjectName(QStringLiteral("timelineEntryList"));
    if (entries.isEmpty()) {
        addEmptyText(QStringLiteral("暂无时间轴条目"));
    } else {
        // Created only when there are entries. addReorderableRows depends on it being set.
        m_list = new ReorderableList;
        QList<ItemListRow *> rows;
        for (int position = 0; position < entries.size(); ++position) {
            const TimelineEntry &entry = entries[position];
            // An empty date leaves just the title. Otherwise date and title are joined by two
            // spaces.
            const QString title = entry.date.isEmpty() ? entry.title : entry.date + QStringLiteral("  ") + entry.title;
            const auto [up, down] = moves(position, int(entries.size()), callbacks.move);
            rows << new ItemListRow(title, entry.description, true,
                                    {.up = up,
                                     .down = down,
                                     .edit = at(callbacks.edit, position),
                                     .remove = at(callbacks.remove, position)},
                                    m_list);
        }
        addReorderableRows(rows, callbacks.reorder);
    }
    // The add button follows the rows, or the empty notice when there are no entries.
    addAddButton(QStringLiteral("添加条目"), callbacks.add);
}

// ---- DetailBlockListPanel ----

DetailBlockListPanel::DetailBlockListPanel(const Config &config, QWidget *parent) : ItemListSection(parent)
{
    setObjectName(QStringLiteral("detailBlockListPanel"));
    auto *heading = new QHBoxLayout;
    heading->addWidget(new SectionLabel(config.title), 1);
    column()->addLayout(heading);
    // The add button sits in the heading beside the title, not under the list, and keeps its
    // natural width.
    addAddButton(QStringLiteral("添加内容块"), config.onAdd, heading);
    addButton()->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (config.itemCount <= 0) {
        addEmptyText(config.emptyText);
        // Returns before m_list is created, so an empty panel has no reorderable list.
        return;
    }
    m_list = new ReorderableList;
    QList<ItemListRow *> rows;
    for (int index = 0; index < config.itemCount; ++index) {
        auto *row = new ItemListRow(config.labelOf ? config.labelOf(index) : QString(),
                                    config.detailOf ? config.detailOf(index) : QString(), true,
                                    {.edit = at(config.onEdit, index),
                                     .remove = at(config.onDelete, index),
                                     .tap = at(config.onEdit, index),
                                     .copy = at(config.onCopy, index),
                                     .moves = false},
                                    m_list);
        // Each row is tagged with a key built from its index, such as detail-block-2 for the third
        // block.
        row->setProperty("itemKey", QStringLiteral("detail-block-%1").arg(index));
        rows << row;
    }
    addReorderableRows(rows, config.onReorder);
}

} // namespace orv
