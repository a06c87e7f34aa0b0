/*
 * Builds the fixed sample contents that new list-bearing components start with. Each function
 * passes a JSON literal through the model's own fromJson, so a sample is read the same way as
 * stored data. Each call returns new values, and nothing is shared between calls.
 */
#include "widgets/component_system/builtin_component_samples.h"

namespace orv {

TimelineEntry BuiltInSamples::timelineEntry()
{
    // A single entry, whose description tells the user where to edit it.
    return TimelineEntry::fromJson({{"date", "2024-01"},
                                    {"title", "示例事件"},
                                    {"description", "双击在属性中编辑时间轴条目"},
                                    {"image", ""}});
}

QList<HotspotModel> BuiltInSamples::hotspots()
{
    // One action object whose type is "none", reused by both hotspots.
    const Json none = {{"type", "none"}};
    // Two hotspots with distinct ids, whose x and y are given as values between 0 and 1.
    return {
        HotspotModel::fromJson({{"id", "hotspot-a"}, {"label", "入口"}, {"x", 0.25}, {"y", 0.35},
                                {"detail", "一楼大厅入口"}, {"color", 0xFF00D68F}, {"action", none}}),
        HotspotModel::fromJson({{"id", "hotspot-b"}, {"label", "展厅"}, {"x", 0.7}, {"y", 0.6},
                                {"detail", "主展厅"}, {"color", 0xFFFF5B6A}, {"action", none}}),
    };
}

DetailBlock BuiltInSamples::detailBlock()
{
    // A single text block, whose content tells the user that text and images can be mixed.
    return DetailBlock::fromJson({{"type", "text"}, {"content", "双击在属性面板中添加图文段落，支持图片与文字混排。"}});
}

SurveyQuestion BuiltInSamples::surveyQuestion()
{
    // A required single-choice question with four options, and with no answer or explanation
    // filled in.
    return SurveyQuestion::fromJson({{"id", "survey-q-1"},
                                     {"title", "您对本次参观体验的满意度是？"},
                                     {"type", "single"},
                                     {"options", {"非常满意", "满意", "一般", "不满意"}},
                                     {"required", true},
                                     {"correctAnswer", ""},
                                     {"explanation", ""}});
}

QList<DutyShift> BuiltInSamples::dutyShifts()
{
    // Two shifts on consecutive days, with the same time range and colour but different
    // departments.
    return {
        DutyShift::fromJson({{"date", "2026-08-14"}, {"timeRange", "08:30-17:30"}, {"person", "张明"},
                             {"department", "综合管理部"}, {"phone", "13800000001"}, {"remark", "总值班"},
                             {"color", 0xFF2E7CF6}}),
        DutyShift::fromJson({{"date", "2026-08-15"}, {"timeRange", "08:30-17:30"}, {"person", "李华"},
                             {"department", "客户服务部"}, {"phone", "13800000002"}, {"remark", "展厅值守"},
                             {"color", 0xFF2E7CF6}}),
    };
}

QList<MeetingItem> BuiltInSamples::meetings()
{
    // Two meetings on the same day at times that do not overlap: one in the morning and one in the
    // afternoon.
    return {
        MeetingItem::fromJson({{"date", "2026-08-14"}, {"startTime", "09:00"}, {"endTime", "10:00"},
                               {"title", "项目周例会"}, {"location", "三楼会议室"}, {"host", "王强"},
                               {"attendees", "各部门负责人"}, {"description", "汇报本周工作进展与下周计划。"},
                               {"color", 0xFF2E7CF6}}),
        MeetingItem::fromJson({{"date", "2026-08-14"}, {"startTime", "14:30"}, {"endTime", "16:00"},
                               {"title", "新系统培训"}, {"location", "多功能厅"}, {"host", "赵敏"},
                               {"attendees", "运营组全员"}, {"description", "Orvanta系统后台配置操作培训。"},
                               {"color", 0xFF2E7CF6}}),
    };
}

} // namespace orv
