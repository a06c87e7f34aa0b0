// The fields of the gauge, table list and web page components.

#include "editor/property/specific_property_form.h"

namespace orv {

// Splits on commas, trims each cell and drops empty ones, so " a, ,b," gives ["a", "b"]. There is
// no quoting, and a comma always ends a cell.
QStringList SpecificPropertyForm::csv(const QString &text)
{
    QStringList cells;
    for (const QString &piece : text.split(u',')) {
        const QString cell = piece.trimmed();
        if (!cell.isEmpty())
            cells << cell;
    }
    return cells;
}

std::vector<QStringList> SpecificPropertyForm::csvRows(const QString &text)
{
    std::vector<QStringList> rows;
    // Lines are split on '\n', and a trailing '\r' is chopped so CRLF text parses the same way as
    // LF text.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList cells = csv(line);
        // Lines with no cells are skipped, so blank lines never become empty rows.
        if (!cells.isEmpty())
            rows.push_back(std::move(cells));
    }
    return rows;
}

namespace {

Json jsonList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// The list is shown joined by ", " and read back through csv. A round trip therefore normalises
// spacing and drops empty column names.
TextFieldCodec columnsCodec()
{
    return {[](const Json &value) { return jsonStringList(value).join(QStringLiteral(", ")); },
            [](const QString &text) { return jsonList(SpecificPropertyForm::csv(text)); }};
}

TextFieldCodec rowsCodec()
{
    // Each stored row becomes one comma-joined line, which is the format csvRows parses back.
    // Cells containing commas would split on the way back.
    return {[](const Json &value) {
                QStringList lines;
                for (const QStringList &row : jsonStringMatrix(value))
                    lines << row.join(u',');
                return lines.join(u'\n');
            },
            [](const QString &text) {
                Json rows = Json::array();
                for (const QStringList &row : SpecificPropertyForm::csvRows(text))
                    rows.push_back(jsonList(row));
                return rows;
            }};
}

} // namespace

// The decimals field accepts only whole numbers from 0 to 3.
PropertyFieldTable SpecificPropertyForm::gaugeFields()
{
    // The bounds write on commit only: every write rebuilds the gauge, which clamps the
    // value and thresholds into the bounds for good, so "200" typed must not pass 2.
    const NumberFieldOptions bound{.live = false};
    // Each select option pairs the stored key with its displayed label.
    return {
        selectField(QStringLiteral("显示样式"), QStringLiteral("style"),
                    {{QStringLiteral("arc"), QStringLiteral("经典弧形")},
                     {QStringLiteral("semicircle"), QStringLiteral("半圆仪表")},
                     {QStringLiteral("ring"), QStringLiteral("环形进度")},
                     {QStringLiteral("linear"), QStringLiteral("横向进度")},
                     {QStringLiteral("digital"), QStringLiteral("数字大屏")}}),
        textField(QStringLiteral("标题"), QStringLiteral("title")),
        numberField(QStringLiteral("当前数值"), QStringLiteral("value")),
        textField(QStringLiteral("单位"), QStringLiteral("unit")),
        numberField(QStringLiteral("最小值"), QStringLiteral("minValue"), bound),
        numberField(QStringLiteral("最大值"), QStringLiteral("maxValue"), bound),
        numberField(QStringLiteral("报警阈值"), QStringLiteral("warningValue")),
        numberField(QStringLiteral("危险阈值"), QStringLiteral("dangerValue")),
        numberField(QStringLiteral("小数位数"), QStringLiteral("decimals"), {.writeMin = 0, .writeMax = 3, .whole = true}),
        switchField(QStringLiteral("按阈值变色"), QStringLiteral("useThresholdColors")),
        colorField(QStringLiteral("进度颜色"), QStringLiteral("progressColor")),
        colorField(QStringLiteral("报警颜色"), QStringLiteral("warningColor")),
        colorField(QStringLiteral("危险颜色"), QStringLiteral("dangerColor")),
        colorField(QStringLiteral("轨道颜色"), QStringLiteral("trackColor")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
        switchField(QStringLiteral("显示刻度"), QStringLiteral("showTicks")),
        switchField(QStringLiteral("显示最小/最大值"), QStringLiteral("showMinMax")),
    };
}

PropertyFieldTable SpecificPropertyForm::tableListFields()
{
    // The columns are edited as one comma-separated line, and the rows as multiline text with one
    // row per line. Scroll speed is written within 0 to 1000.
    return {
        textField(QStringLiteral("列（逗号分隔）"), QStringLiteral("columns"), {}, columnsCodec()),
        textField(QStringLiteral("数据行（每行：单元格逗号分隔）"), QStringLiteral("rows"), {.multiline = true},
                  rowsCodec()),
        colorField(QStringLiteral("表头颜色"), QStringLiteral("headerColor")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        numberField(QStringLiteral("字号"), QStringLiteral("fontSize")),
        numberField(QStringLiteral("滚动速度（像素/秒，0 为不滚动）"), QStringLiteral("scrollSpeed"),
                    {.writeMin = 0, .writeMax = 1000}),
    };
}

PropertyFieldTable SpecificPropertyForm::webFields()
{
    // Plain bindings: the URL text and two switches, with no codec or limits.
    return {
        textField(QStringLiteral("URL"), QStringLiteral("url")),
        switchField(QStringLiteral("允许滚动"), QStringLiteral("allowScroll")),
        switchField(QStringLiteral("允许缩放"), QStringLiteral("allowZoom")),
    };
}

} // namespace orv
