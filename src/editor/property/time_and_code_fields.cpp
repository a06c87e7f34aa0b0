// The fields of the clock, marquee, countdown, count-up and QR code components.

#include "editor/property/specific_property_form.h"

namespace orv {

namespace {

QString customFormatLabel(const QVariant &format)
{
    // Wraps the stored value in "自定义（…）"; for example, a format of "HH" gives "自定义（HH）".
    // selectField receives this as its fourth argument.
    return QStringLiteral("自定义（") + format.toString() + QStringLiteral("）");
}

PropertyDropdown::Options precisionItems()
{
    // Shared by the countdown and count-up tables. Each stored value names the finest unit shown,
    // and its label lists every unit shown from days down to it.
    return {{QStringLiteral("day"), QStringLiteral("天")},
            {QStringLiteral("hour"), QStringLiteral("天 + 时")},
            {QStringLiteral("minute"), QStringLiteral("天 + 时 + 分")},
            {QStringLiteral("second"), QStringLiteral("天 + 时 + 分 + 秒")}};
}

} // namespace

const PropertyDropdown::Options &SpecificPropertyForm::timeFormatItems()
{
    // The keys are the stored format strings and the labels are their samples; the list order is
    // the dropdown order. As a function-local static, it is built on the first call and the
    // returned reference stays valid for the rest of the run.
    static const PropertyDropdown::Options items{
        {QStringLiteral("yyyy-MM-dd"), QStringLiteral("2026-08-11")},
        {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("2026-08-11 10:30")},
        {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("2026-08-11 10:30:45")},
        {QStringLiteral("yyyy年MM月dd日 HH:mm"), QStringLiteral("2026年08月11日 10:30")},
        {QStringLiteral("MM月dd日 HH:mm"), QStringLiteral("08月11日 10:30")},
        {QStringLiteral("HH:mm:ss"), QStringLiteral("10:30:45")},
        {QStringLiteral("HH:mm"), QStringLiteral("10:30")},
    };
    return items;
}

PropertyFieldTable SpecificPropertyForm::timeFields()
{
    return {
        selectField(QStringLiteral("日期格式"), QStringLiteral("format"), timeFormatItems(), customFormatLabel),
        fontField(QStringLiteral("字体"), QStringLiteral("fontFamily")),
        numberField(QStringLiteral("字号"), QStringLiteral("fontSize")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
    };
}

PropertyFieldTable SpecificPropertyForm::marqueeFields()
{
    return {
        textField(QStringLiteral("滚动内容"), QStringLiteral("text"), {.multiline = true}),
        numberField(QStringLiteral("字号"), QStringLiteral("fontSize")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
        selectField(QStringLiteral("滚动方向"), QStringLiteral("direction"),
                    {{QStringLiteral("left"), QStringLiteral("向左滚动")},
                     {QStringLiteral("right"), QStringLiteral("向右滚动")},
                     {QStringLiteral("up"), QStringLiteral("向上滚动")},
                     {QStringLiteral("down"), QStringLiteral("向下滚动")}}),
        numberField(QStringLiteral("滚动速度（像素/秒）"), QStringLiteral("speed"), {.writeMin = 1, .writeMax = 1000}),
    };
}

PropertyFieldTable SpecificPropertyForm::countdownFields()
{
    // Unlike the count-up table, this one reads targetTime rather than startTime and adds
    // expiredText; the remaining fields share the same keys and order.
    return {
        textField(QStringLiteral("标题"), QStringLiteral("title")),
        switchField(QStringLiteral("显示标题"), QStringLiteral("showTitle")),
        selectField(QStringLiteral("显示粒度"), QStringLiteral("precision"), precisionItems()),
        dateTimeField(QStringLiteral("目标时间"), QStringLiteral("targetTime")),
        numberField(QStringLiteral("字号"), QStringLiteral("fontSize")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
        textField(QStringLiteral("到期文案"), QStringLiteral("expiredText")),
    };
}

PropertyFieldTable SpecificPropertyForm::countUpFields()
{
    // The same layout as the countdown, keyed on startTime and without an expiry text.
    return {
        textField(QStringLiteral("标题"), QStringLiteral("title")),
        switchField(QStringLiteral("显示标题"), QStringLiteral("showTitle")),
        selectField(QStringLiteral("显示粒度"), QStringLiteral("precision"), precisionItems()),
        dateTimeField(QStringLiteral("开始时间"), QStringLiteral("startTime")),
        numberField(QStringLiteral("字号"), QStringLiteral("fontSize")),
        colorField(QStringLiteral("文字颜色"), QStringLiteral("textColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
    };
}

PropertyFieldTable SpecificPropertyForm::qrCodeFields()
{
    // The four level labels carry the recovery shares of the QR code standard's L, M, Q and H
    // levels: 7, 15, 25 and 30 percent.
    return {
        textField(QStringLiteral("内容（文本/链接）"), QStringLiteral("content"), {.multiline = true}),
        colorField(QStringLiteral("二维码颜色"), QStringLiteral("foregroundColor")),
        colorField(QStringLiteral("背景颜色"), QStringLiteral("backgroundColor")),
        selectField(QStringLiteral("纠错级别"), QStringLiteral("errorCorrectionLevel"),
                    {{QStringLiteral("low"), QStringLiteral("低（7%）")},
                     {QStringLiteral("medium"), QStringLiteral("中（15%）")},
                     {QStringLiteral("quartile"), QStringLiteral("较高（25%）")},
                     {QStringLiteral("high"), QStringLiteral("高（30%）")}}),
    };
}

} // namespace orv
