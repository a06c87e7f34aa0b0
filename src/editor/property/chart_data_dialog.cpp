/*
 * Edits a chart's labels and values as text rows in a table dialog. buildRows turns the incoming
 * lists into rows, ChartDataTableModel holds them, and the table edits them in place. Rows are
 * appended with the add button, removed by clicking the delete column, or replaced all at once by
 * a file import that runs through a QFutureWatcher. On submit, save parses the rows into m_result.
 * done sets m_closed, so an import that finishes after the dialog closes leaves the rows
 * untouched.
 */
#include "editor/property/chart_data_dialog.h"

#include "core/ui/app_icons.h"
#include "core/utils/chart_data_import.h"
#include "widgets/common/app_toast.h"
#include "widgets/property/property_pickers.h"

#include <QColor>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace orv {

namespace {

// The value column's editor asks for a decimal keyboard.
class ValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only the value column's editor gets the numeric input hint; label editors keep the
        // default one.
        if (index.column() == ChartDataTableModel::valueColumn)
            editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        return editor;
    }
};

} // namespace

std::vector<ChartDataRowEdit> ChartDataDialogState::buildRows(const QStringList &labels,
                                                              const std::vector<double> &values)
{
    // Row count is the longer list's length; e.g. 3 labels and 2 values give 3 rows, the last with
    // an empty value.
    const std::size_t count = std::max(std::size_t(labels.size()), values.size());
    std::vector<ChartDataRowEdit> rows(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i < std::size_t(labels.size()))
            rows[i].label = labels[qsizetype(i)];
        if (i < values.size())
            rows[i].value = formatValue(values[i]);
    }
    return rows;
}

QString ChartDataDialogState::formatValue(double value)
{
    const double magnitude = std::fabs(value);
    // Comparing with 0 also catches -0, so it prints as "0", not "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Integral values print with no decimals, e.g. 88.0 gives "88". At 1e21 and above the exponent
    // path is used, so 1e21 gives "1e+21".
    if (value == std::trunc(value) && magnitude < 1e21)
        return QString::number(value, 'f', 0);
    // Shortest round-trip digits in fixed notation, e.g. 12.5 gives "12.5". Below 0.000001 the
    // exponent form follows.
    if (magnitude >= 1e-6 && magnitude < 1e21)
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    // "1e-07" -> "1e-7", "1e+21" -> "1e+21" with the exponent's zeros dropped.
    QString text = QString::number(value, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const QChar sign = exponent.at(0);
    exponent.remove(0, 1);
    // The size check keeps at least one digit, e.g. "07" becomes "7" but "0" stays "0"; so 1e-7
    // gives mantissa "1", sign '-' and exponent "7", which makes "1e-7".
    while (exponent.size() > 1 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return mantissa + u'e' + (sign == u'-' ? QStringLiteral("-") : QStringLiteral("+")) + exponent;
}

std::optional<ChartData> ChartDataDialogState::save(const std::vector<ChartDataRowEdit> &rows)
{
    ChartData data;
    for (const ChartDataRowEdit &row : rows) {
        // A row without a non-empty trimmed label or a parseable value is skipped silently; e.g.
        // ("A","5"), ("","3") saves only A with 5.
        const QString label = ChartDataImport::trimText(row.label);
        const std::optional<double> value = ChartDataImport::parseValue(row.value);
        if (label.isEmpty() || !value)
            continue;
        data.labels << label;
        data.values.push_back(*value);
    }
    // When every row was skipped, the notice is shown and nothing is saved.
    if (data.labels.isEmpty()) {
        AppToast::show(QStringLiteral("提示：至少保留一行有效数据"));
        return std::nullopt;
    }
    return data;
}

// ---- Table model ----

ChartDataTableModel::ChartDataTableModel(std::vector<ChartDataRowEdit> rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows))
{
}

void ChartDataTableModel::setRows(std::vector<ChartDataRowEdit> rows)
{
    // A reset tells attached views that the whole list changed at once.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ChartDataTableModel::addRow()
{
    const int at = int(m_rows.size());
    // The begin/end pair lets the view add the new, empty row.
    beginInsertRows({}, at, at);
    m_rows.emplace_back();
    endInsertRows();
}

void ChartDataTableModel::removeRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

int ChartDataTableModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ChartDataTableModel::columnCount(const QModelIndex &parent) const
{
    // Three columns, matching the Column enum.
    return parent.isValid() ? 0 : 3;
}

QVariant ChartDataTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const ChartDataRowEdit &row = m_rows[std::size_t(index.row())];
    // For the delete column this points at the value text, but that case never reads it.
    const QString &text = index.column() == labelColumn ? row.label : row.value;
    switch (index.column()) {
    case labelColumn:
    case valueColumn:
        // The edit role returns the raw text, so an editor on an empty cell opens empty, not with
        // the placeholder.
        if (role == Qt::EditRole)
            return text;
        if (role == Qt::DisplayRole)
            return text.isEmpty() ? (index.column() == labelColumn ? QStringLiteral("如 一月") : QStringLiteral("如 88"))
                                  : text;
        if (role == Qt::ForegroundRole && text.isEmpty())
            return QColor(0xFF9CA3AF);
        return {};
    case deleteColumn:
        if (role == Qt::DecorationRole)
            return appIcon(AppIconGlyph::trashCan);
        if (role == Qt::ToolTipRole)
            return QStringLiteral("删除行");
        return {};
    default:
        return {};
    }
}

bool ChartDataTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Texts are stored without checks; they are validated only when save runs.
    if (role != Qt::EditRole || !index.isValid() || index.column() == deleteColumn)
        return false;
    ChartDataRowEdit &row = m_rows[std::size_t(index.row())];
    (index.column() == labelColumn ? row.label : row.value) = value.toString();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ChartDataTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The delete column is enabled but not editable, so a click reaches the table's clicked
    // handler instead of opening an editor.
    if (index.column() == deleteColumn)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant ChartDataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The delete column has no header text.
    if (section == labelColumn)
        return QStringLiteral("标签");
    if (section == valueColumn)
        return QStringLiteral("数值");
    return {};
}

// ---- Dialog ----

ChartDataDialog::ChartDataDialog(const QStringList &labels, const std::vector<double> &values, QWidget *parent)
    : ItemDialog(QStringLiteral("编辑图表数据"), parent)
{
    setObjectName(QStringLiteral("chartDataDialog"));
    m_model = new ChartDataTableModel(ChartDataDialogState::buildRows(labels, values), this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("chartDataTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new ValueDelegate(m_table));
    m_table->setMinimumSize(440, 300);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(34);
    // AllEditTriggers starts editing on a single click; NoSelection leaves no highlighted cells
    // behind.
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(ChartDataTableModel::labelColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ChartDataTableModel::valueColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ChartDataTableModel::deleteColumn, QHeaderView::Fixed);
    header->resizeSection(ChartDataTableModel::deleteColumn, 40);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    // The clicked handler handles row deletion for cells in the delete column.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == ChartDataTableModel::deleteColumn)
            m_model->removeRow(index.row());
    });
    column()->addWidget(m_table, 1);

    auto *actions = new QHBoxLayout;
    m_addRow = new QPushButton(appIcon(AppIconGlyph::add), QStringLiteral("添加行"), this);
    m_addRow->setFlat(true);
    connect(m_addRow, &QPushButton::clicked, this, [this] {
        m_model->addRow();
        // Scrolls so the new row at the end is visible.
        m_table->scrollToBottom();
    });
    m_import = new QPushButton(appIcon(AppIconGlyph::uploadFile), QStringLiteral("导入 Excel/CSV"), this);
    m_import->setFlat(true);
    connect(m_import, &QPushButton::clicked, this, [this] { importFile(); });
    actions->addWidget(m_addRow);
    actions->addStretch(1);
    actions->addWidget(m_import);
    column()->addLayout(actions);

    setSubmit([this] {
        // m_result is overwritten on each attempt. The submit returns false when save finds no
        // valid row.
        m_result = ChartDataDialogState::save(m_model->rows());
        return m_result.has_value();
    });
}

std::optional<ChartData> ChartDataDialog::ask(QWidget *parent, const QStringList &labels,
                                              const std::vector<double> &values)
{
    return askWith<ChartDataDialog>(parent, labels, values);
}

void ChartDataDialog::importFile()
{
    const QStringList picked =
        PropertyPickers::current().pickFiles(this, {QStringLiteral("xlsx"), QStringLiteral("csv")}, false);
    // A cancelled picker gives an empty list, which leaves the rows as they are.
    if (picked.isEmpty() || picked.first().isEmpty())
        return;
    importPath(picked.first());
}

void ChartDataDialog::importPath(const QString &path)
{
    // The watcher belongs to the dialog: a dialog destroyed meanwhile takes it along, and
    // a closed one drops the result.
    auto *watcher = new QFutureWatcher<ChartDataImportResult>(this);
    // deleteLater only defers deletion to the event loop, so the result can still be read below.
    // importFinished is emitted whether the result was applied or dropped.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (!m_closed)
            applyImport(watcher->future().result());
        emit importFinished();
    });
    // The future is set after connect, so the finished signal cannot be missed.
    watcher->setFuture(ChartDataImport::importChartDataFromFile(path));
}

void ChartDataDialog::applyImport(const ChartDataImportResult &result)
{
    // Errors are checked first, then empty results; either case leaves the rows as they were.
    if (result.error) {
        AppToast::show(QStringLiteral("导入失败：") + *result.error);
        return;
    }
    if (result.rows.isEmpty()) {
        AppToast::show(QStringLiteral("导入失败：未解析到有效数据（需两列：标签,数值）"));
        return;
    }
    std::vector<ChartDataRowEdit> rows;
    rows.reserve(std::size_t(result.rows.size()));
    for (const ChartDataRow &row : result.rows)
        rows.push_back({row.label, ChartDataDialogState::formatValue(row.value)});
    m_model->setRows(std::move(rows));
    // The notice reports the number of rows imported.
    AppToast::show(QStringLiteral("导入成功：%1 行").arg(result.rows.size()));
}

void ChartDataDialog::done(int result)
{
    // The flag is set before the base class closes the dialog, so any later import result is
    // dropped.
    m_closed = true;
    ItemDialog::done(result);
}

} // namespace orv
