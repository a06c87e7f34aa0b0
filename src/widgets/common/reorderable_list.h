#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QFrame;
class QVBoxLayout;

namespace orv {

// A column of rows that the operator reorders by dragging, only through each row's drag
// handle. A drop reports the row's old position and the new one counted before the row is
// taken out (0..n): dropping row 0 below the last of three reports (0, 3). A drop that
// leaves the row where it was reports nothing.
class ReorderableList : public QWidget
{
    Q_OBJECT
public:
    explicit ReorderableList(QWidget *parent = nullptr);

    // Lays out exactly these rows in this order (taking them as children); rows that were
    // shown before and are not in the list are only taken out, the caller deletes them.
    void setRows(const QList<QWidget *> &rows);
    const QList<QWidget *> &rows() const { return m_rows; }
    // A press on the handle starts a drag of the row.
    void setDragHandle(QWidget *row, QWidget *handle);

    // The drop position (0..n) for a point at this height in the list's coordinates.
    int dropIndexAt(int y) const;
    // The running drag's row, or -1.
    int draggedRow() const { return m_dragged; }

    std::function<void(int oldIndex, int newIndex)> onReorder;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showIndicator(int dropIndex);

    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_rows;
    QFrame *m_indicator = nullptr;
    int m_dragged = -1;
    int m_drop = -1;
};

} // namespace orv
