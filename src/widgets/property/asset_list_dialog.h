#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace orv {

class ReorderableList;

// The dialog's own copy of the list, made when it opens; the owner sees it only on "确定".
struct AssetListDialogState
{
    QStringList items;

    void removeAt(int index);
    void reorder(int oldIndex, int dropIndex);
};

// The list dialog of an asset list: rows (thumbnail, "<item> <n>", "删除", drag handle) over the
// dialog's copy, "取消" and "确定". Closing any other way counts as "取消".
class AssetListDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 460;
    static inline const QString kEmptyText = QStringLiteral("暂无素材，请关闭后点击下方按钮添加");

    AssetListDialog(const QStringList &items, const QString &title, const QString &itemLabel,
                    QWidget *parent = nullptr);

    // Shows the dialog modally over the window of `context`: the confirmed list, or none.
    static std::optional<QStringList> open(QWidget *context, const QStringList &items, const QString &title,
                                           const QString &itemLabel);
    // The content box for a window of this size: 90 % of its width up to 460, 62 % of its
    // height within 180..420.
    static QSize boxFor(const QSize &window);

    const AssetListDialogState &state() const { return m_state; }
    // The confirmed list once "确定" was pressed.
    const std::optional<QStringList> &result() const { return m_result; }
    ReorderableList *list() const { return m_list; }
    // Null while the copy holds items.
    QLabel *emptyLabel() const { return m_empty; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

    void removeAt(int index);
    void reorder(int oldIndex, int dropIndex);

signals:
    void finished();

private:
    void rebuild();

    AssetListDialogState m_state;
    QString m_itemLabel;
    std::optional<QStringList> m_result;
    QWidget *m_body = nullptr;
    ReorderableList *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

} // namespace orv
