#pragma once

#include "editor/property/item_dialogs.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <vector>

class QPushButton;
class QTableView;

namespace orv {

struct ChartDataImportResult;

// One row of the data being edited: its label and value texts as typed.
struct ChartDataRowEdit
{
    QString label;
    QString value;
};

struct ChartData
{
    QStringList labels;
    std::vector<double> values;
};

struct ChartDataDialogState
{
    // One row per position of the longer list; a missing label or value is an empty text.
    static std::vector<ChartDataRowEdit> buildRows(const QStringList &labels, const std::vector<double> &values);
    // An integral number without a point ("88"), any other as the shortest text that reads
    // back as the same number ("12.5"), below 0.000001 with an exponent ("1e-7").
    static QString formatValue(double value);
    // The rows with a label and a value that reads, in order; none (and the notice
    // "提示：至少保留一行有效数据") when no row remains.
    static std::optional<ChartData> save(const std::vector<ChartDataRowEdit> &rows);
};

// The rows as a table: label, value and a delete column; every row lives only as two texts,
// so large imports open at once.
class ChartDataTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { labelColumn, valueColumn, deleteColumn };

    explicit ChartDataTableModel(std::vector<ChartDataRowEdit> rows, QObject *parent = nullptr);

    const std::vector<ChartDataRowEdit> &rows() const { return m_rows; }
    void setRows(std::vector<ChartDataRowEdit> rows);
    void addRow();
    void removeRow(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ChartDataRowEdit> m_rows;
};

// "编辑图表数据": the rows by hand or from a file; returns the labels and values on "保存".
class ChartDataDialog : public ItemDialog
{
    Q_OBJECT
public:
    ChartDataDialog(const QStringList &labels, const std::vector<double> &values, QWidget *parent = nullptr);
    static std::optional<ChartData> ask(QWidget *parent, const QStringList &labels, const std::vector<double> &values);

    const std::optional<ChartData> &result() const { return m_result; }
    ChartDataTableModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QPushButton *addRowButton() const { return m_addRow; }
    QPushButton *importButton() const { return m_import; }

    // Asks for a file and imports it.
    void importFile();
    // Reads the file on a worker; the rows are replaced when it ends while the dialog is open.
    void importPath(const QString &path);
    // What the import ends with: the rows replaced and a notice, or a notice alone.
    void applyImport(const ChartDataImportResult &result);

signals:
    void importFinished();

protected:
    void done(int result) override;

private:
    ChartDataTableModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_addRow = nullptr;
    QPushButton *m_import = nullptr;
    std::optional<ChartData> m_result;
    bool m_closed = false;
};

} // namespace orv
