/*
 * Checks the built-in component definitions against one expected table: each row's type, label,
 * category, icon and default size, which rows are enabled, and which platform drops which row.
 * Each definition's create function is then called to check the new component's common values, its
 * sample content and its JSON round trip. A registry filled by registerBuiltInComponents is
 * checked for what it offers per platform, what its create refuses, and that registering twice or
 * into a non-empty registry changes nothing. extensionName is checked last, for extension and
 * non-extension types.
 */
#include "models/component_factory.h"
#include "models/components/art_text_component.h"
#include "models/components/chart_component.h"
#include "models/components/duty_schedule_component.h"
#include "models/components/extension_component.h"
#include "models/components/hotspot_map_component.h"
#include "models/components/image_text_detail_component.h"
#include "models/components/meeting_schedule_component.h"
#include "models/components/survey_component.h"
#include "models/components/table_list_component.h"
#include "models/components/text_component.h"
#include "models/components/timeline_component.h"
#include "widgets/component_system/builtin_component_definitions.h"
#include "widgets/component_system/component_registry.h"

#include <gtest/gtest.h>

using namespace orv;
using T = ComponentType;
using G = AppIconGlyph;

namespace {

// One expected definition; kTable must list rows in the order builtInDefinitions returns them,
// because the first test compares the two by index.
struct Row
{
    T type;
    const char *label;
    const char *category;
    G icon;
    // Size a newly created component gets; the first test expects every row's position to be (120,
    // 120) whatever its size.
    double width;
    double height;
};

// The table the tool panel shows, in registration order.
const Row kTable[] = {
    {T::text, "文本", "基础", G::textFields, 420, 120},
    {T::artText, "艺术字", "基础", G::autoAwesome, 560, 200},
    {T::image, "图片", "基础", G::image, 480, 300},
    {T::button, "按钮", "基础", G::smartButton, 280, 88},
    {T::time, "时间", "基础", G::schedule, 460, 90},
    {T::marquee, "跑马灯", "信息", G::subtitles, 720, 80},
    {T::countdown, "倒计时", "信息", G::hourglassEmpty, 520, 160},
    {T::qrCode, "二维码", "信息", G::qrCode, 320, 320},
    {T::countUp, "正计时", "信息", G::timer, 520, 160},
    {T::chart, "图表", "数据", G::barChart, 560, 360},
    {T::gauge, "仪表盘", "数据", G::speed, 420, 300},
    {T::tableList, "表格列表", "数据", G::tableChart, 600, 360},
    {T::liveStream, "直播流", "媒体", G::liveTv, 640, 360},
    {T::audio, "音频", "媒体", G::musicNote, 420, 80},
    {T::timeline, "时间轴", "内容", G::timeline, 640, 520},
    {T::hotspotMap, "热点图", "内容", G::locationOn, 640, 420},
    {T::video, "视频", "基础", G::videoCollection, 640, 360},
    {T::imageCarousel, "图片轮播", "基础", G::viewCarousel, 720, 420},
    {T::webView, "网页", "内容", G::web, 800, 540},
    {T::pdf, "PDF 文档", "内容", G::pictureAsPdf, 720, 900},
    {T::mixedCarousel, "视频图片混播", "基础", G::movieFilter, 720, 420},
    {T::photoWall, "照片墙", "媒体", G::photoLibrary, 720, 480},
    {T::pageFlip, "翻书", "媒体", G::menuBook, 560, 420},
    {T::imageTextDetail, "图文详情弹窗", "交互", G::article, 480, 300},
    {T::signature, "手写签字", "交互", G::draw, 520, 260},
    {T::survey, "问卷答题", "交互", G::quiz, 560, 520},
    {T::videoWall, "视频墙", "媒体", G::videoCollection, 720, 420},
    {T::calendar, "日历", "内容", G::calendarMonth, 560, 440},
    {T::dutySchedule, "值班安排", "内容", G::eventAvailable, 620, 460},
    {T::meetingSchedule, "会议日程", "内容", G::eventNote, 620, 460},
    {T::camera, "摄像头", "扩展", G::videocam, 640, 360},
    {T::hdmi, "HDMI", "扩展", G::settingsInputHdmi, 640, 360},
    {T::svg, "SVG", "扩展", G::extension, 480, 300},
    {T::rtsp, "RTSP", "扩展", G::extension, 480, 300},
    {T::weather, "天气", "扩展", G::extension, 480, 300},
    {T::live2d, "Live2D", "扩展", G::extension, 480, 300},
    {T::digitalHuman, "数字人", "扩展", G::extension, 480, 300},
    {T::map, "地图", "扩展", G::extension, 480, 300},
};

// Builds a registry holding the built-ins for one platform, linux by default, so webView is not
// among what it offers.
ComponentRegistry builtIns(OsPlatform platform = OsPlatform::linux)
{
    int n = 0;
    // The lambda owns its own copy of n, and mutable lets it increment that copy, so each registry
    // numbers its ids separately; arg(++n) increments first, so a fresh registry's first id is
    // id-1, not id-0.
    ComponentRegistry registry({[n]() mutable { return QStringLiteral("id-%1").arg(++n); }, platform});
    registry.registerBuiltInComponents();
    return registry;
}

// A new component of a row, as its create function makes it.
ComponentPtr created(const ComponentDefinition &d, int zIndex = 0)
{
    // A fixed id and page that bypass any registry's id generator, so the tests can compare them
    // directly.
    return d.create(QStringLiteral("new-id"), QStringLiteral("page-1"), zIndex);
}

} // namespace

// 38 definitions in table order; only the first 30 (indices 0 to 29, ending at meetingSchedule)
// are enabled, and only webView lists linux as unsupported.
TEST(BuiltInDefinitions, ThirtyEightRowsInTableOrder)
{
    const std::vector<ComponentDefinition> rows = builtInDefinitions();
    ASSERT_EQ(rows.size(), std::size(kTable));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &want = kTable[i];
        const ComponentDefinition &d = rows[i];
        // Failures report the 1-based row number, so they can be matched to kTable.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(d.type, want.type);
        EXPECT_EQ(d.label, QString::fromUtf8(want.label));
        EXPECT_EQ(d.category, QString::fromUtf8(want.category));
        EXPECT_EQ(d.icon, want.icon);
        // Rows 30 to 37, camera through map, are present but disabled.
        EXPECT_EQ(d.enabled, i < 30);
        EXPECT_EQ(d.unsupportedPlatforms.contains(OsPlatform::linux), want.type == T::webView);
        EXPECT_TRUE(d.render);

        // Every new component: its type and model, named with the label, at (120, 120)
        // with the row's size, and the plain common values.
        const ComponentPtr c = created(d, 7);
        EXPECT_EQ(c->type(), want.type);
        EXPECT_EQ(c->id, "new-id");
        EXPECT_EQ(c->pageId, "page-1");
        EXPECT_EQ(c->zIndex, 7);
        EXPECT_EQ(c->name, QString::fromUtf8(want.label));
        EXPECT_EQ(c->geometry.x, 120);
        EXPECT_EQ(c->geometry.y, 120);
        EXPECT_EQ(c->geometry.width, want.width);
        EXPECT_EQ(c->geometry.height, want.height);
        EXPECT_EQ(c->geometry.rotation, 0);
        // Creation sets no separate portrait geometry; the component keeps only its main geometry.
        EXPECT_FALSE(c->portraitGeometry);
        EXPECT_EQ(c->opacity, 1);
        EXPECT_TRUE(c->visible);
        EXPECT_FALSE(c->locked);
        EXPECT_EQ(c->animationEffect, ComponentAnimationEffect::none);
        EXPECT_EQ(c->animationDuration, 2);
        // Saved and read back, it is the same component.
        EXPECT_TRUE(ComponentFactory::fromJson(c->toJson())->equals(*c));
    }
}

// Reading a component back from its common keys alone gives the reader's defaults for everything
// else, so the read-back equals the created component only where creation adds nothing beyond
// common values. The ten types in differing get sample content or other creation values (see the
// next test), so their read-back differs.
TEST(BuiltInDefinitions, NewComponentsTakeTheReadersDefaultsExceptTheCreationValues)
{
    const ComponentRegistry registry = builtIns();
    const std::set<T> differing = {T::text,     T::artText,         T::chart,  T::tableList,
                                   T::timeline, T::hotspotMap,      T::imageTextDetail,
                                   T::survey,   T::dutySchedule,    T::meetingSchedule};
    for (const Row &row : kTable) {
        // definitionOf also finds disabled and platform-unsupported rows, such as camera and
        // webView on linux, so every row can be created here.
        const ComponentPtr c = created(*registry.definitionOf(row.type));
        // The same component read from its common keys alone.
        const ComponentPtr read = ComponentFactory::fromJson(c->commonToJson());
        // enumName names the failing type in the failure message.
        EXPECT_EQ(read->equals(*c), !differing.contains(row.type)) << enumName(row.type).toStdString();
    }
    // Extension types are created as ExtensionComponent, with an empty configuration object and a
    // rawType() that tests false.
    for (T type : {T::camera, T::hdmi, T::svg, T::map}) {
        // dynamic_pointer_cast yields null if the created component is not an ExtensionComponent,
        // and the ASSERT stops before it is dereferenced.
        auto extension = std::dynamic_pointer_cast<const ExtensionComponent>(created(*registry.definitionOf(type)));
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(extension->configuration(), Json::object());
        EXPECT_FALSE(extension->rawType());
    }
}

// static_pointer_cast is enough here because each definition's create already gave the right
// concrete type, as the first test checked through type().
TEST(BuiltInDefinitions, CreationValuesAndSampleContents)
{
    const ComponentRegistry registry = builtIns();
    auto make = [&](T type) { return created(*registry.definitionOf(type)); };

    auto text = std::static_pointer_cast<const TextComponent>(make(T::text));
    EXPECT_EQ(text->content, "双击编辑文本");
    auto art = std::static_pointer_cast<const ArtTextComponent>(make(T::artText));
    EXPECT_TRUE(art->gradientEnabled && art->strokeEnabled && art->shadowEnabled);
    // Art text is in differing because create turns on gradient, stroke and shadow, while reading
    // its common keys alone leaves all three off.
    auto artRead = ArtTextComponent::fromJson(art->commonToJson());
    EXPECT_FALSE(artRead->gradientEnabled || artRead->strokeEnabled || artRead->shadowEnabled);

    auto chart = std::static_pointer_cast<const ChartComponent>(make(T::chart));
    EXPECT_EQ(chart->labels, QStringList({"A", "B", "C"}));
    EXPECT_EQ(chart->values, std::vector<double>({30, 55, 80}));
    auto table = std::static_pointer_cast<const TableListComponent>(make(T::tableList));
    EXPECT_EQ(table->columns, QStringList({"名称", "数值"}));
    EXPECT_EQ(table->rows, std::vector<QStringList>({{"项目A", "100"}, {"项目B", "200"}}));

    auto timeline = std::static_pointer_cast<const TimelineComponent>(make(T::timeline));
    ASSERT_EQ(timeline->entries.size(), 1);
    // The single sample entry is compared through its JSON form, which also pins its key names and
    // the empty image value.
    EXPECT_EQ(timeline->entries[0].toJson(),
              Json({{"date", "2024-01"}, {"title", "示例事件"}, {"description", "双击在属性中编辑时间轴条目"}, {"image", ""}}));
    EXPECT_EQ(timeline->maxVisibleItems, 3);

    auto map = std::static_pointer_cast<const HotspotMapComponent>(make(T::hotspotMap));
    ASSERT_EQ(map->hotspots.size(), 2);
    EXPECT_EQ(map->hotspots[0].id, "hotspot-a");
    EXPECT_EQ(map->hotspots[0].label, "入口");
    EXPECT_EQ(map->hotspots[0].x, 0.25);
    EXPECT_EQ(map->hotspots[0].y, 0.35);
    EXPECT_EQ(map->hotspots[0].detail, "一楼大厅入口");
    EXPECT_EQ(map->hotspots[0].color, 0xFF00D68F);
    EXPECT_EQ(map->hotspots[1].id, "hotspot-b");
    EXPECT_EQ(map->hotspots[1].label, "展厅");
    EXPECT_EQ(map->hotspots[1].x, 0.7);
    EXPECT_EQ(map->hotspots[1].color, 0xFFFF5B6A);
    // The sample hotspots carry no button action.
    EXPECT_EQ(map->hotspots[1].action.type, ButtonActionType::none);

    auto detail = std::static_pointer_cast<const ImageTextDetailComponent>(make(T::imageTextDetail));
    ASSERT_EQ(detail->blocks.size(), 1);
    // The expected block starts from the reader's defaults for an empty object, so only its type
    // and content are set; the equality check then requires every other field of the sample to
    // stay at its default.
    DetailBlock block = DetailBlock::fromJson(Json::object());
    block.type = DetailBlockType::text;
    block.content = "双击在属性面板中添加图文段落，支持图片与文字混排。";
    EXPECT_EQ(detail->blocks[0], block);

    auto survey = std::static_pointer_cast<const SurveyComponent>(make(T::survey));
    EXPECT_EQ(survey->title, "满意度问卷");
    EXPECT_EQ(survey->description, "感谢您的参与，请根据实际情况作答。");
    ASSERT_EQ(survey->questions.size(), 1);
    const SurveyQuestion &q = survey->questions[0];
    EXPECT_EQ(q.id, "survey-q-1");
    EXPECT_EQ(q.title, "您对本次参观体验的满意度是？");
    EXPECT_EQ(q.type, SurveyQuestionType::single);
    EXPECT_EQ(q.options, QStringList({"非常满意", "满意", "一般", "不满意"}));
    EXPECT_TRUE(q.required);
    // The sample question has neither an answer key nor an explanation.
    EXPECT_TRUE(q.correctAnswer.isEmpty() && q.explanation.isEmpty());

    auto duty = std::static_pointer_cast<const DutyScheduleComponent>(make(T::dutySchedule));
    ASSERT_EQ(duty->shifts.size(), 2);
    EXPECT_EQ(duty->shifts[0].date, "2026-08-14");
    EXPECT_EQ(duty->shifts[0].department, "综合管理部");
    EXPECT_EQ(duty->shifts[0].remark, "总值班");
    EXPECT_EQ(duty->shifts[1].date, "2026-08-15");
    EXPECT_EQ(duty->shifts[1].timeRange, "08:30-17:30");
    EXPECT_EQ(duty->shifts[1].department, "客户服务部");
    EXPECT_EQ(duty->shifts[1].remark, "展厅值守");
    EXPECT_EQ(duty->shifts[1].color, 0xFF2E7CF6);
    // Contact fields are only required to be filled and different per shift, not fixed to
    // particular values.
    EXPECT_FALSE(duty->shifts[0].person.isEmpty() || duty->shifts[0].phone.isEmpty());
    EXPECT_NE(duty->shifts[0].person, duty->shifts[1].person);

    auto meetings = std::static_pointer_cast<const MeetingScheduleComponent>(make(T::meetingSchedule));
    ASSERT_EQ(meetings->meetings.size(), 2);
    EXPECT_EQ(meetings->meetings[0].title, "项目周例会");
    EXPECT_EQ(meetings->meetings[0].startTime, "09:00");
    EXPECT_EQ(meetings->meetings[0].location, "三楼会议室");
    EXPECT_EQ(meetings->meetings[1].startTime, "14:30");
    EXPECT_EQ(meetings->meetings[1].endTime, "16:00");
    EXPECT_EQ(meetings->meetings[1].attendees, "运营组全员");
    EXPECT_EQ(meetings->meetings[1].description, "Orvanta系统后台配置操作培训。");
    // As with the shifts, the two meetings only need different hosts.
    EXPECT_NE(meetings->meetings[0].host, meetings->meetings[1].host);
}

// Going through registry.create instead of the definition: the id comes from the registry's
// generator (id-1 on its first call) and the page id from the argument.
TEST(BuiltInDefinitions, NewTextThroughTheRegistry)
{
    const ComponentRegistry registry = builtIns();
    const ComponentPtr c = registry.create(QStringLiteral("home"), T::text, 0);
    EXPECT_EQ(c->zIndex, 0);
    EXPECT_EQ(c->id, "id-1");
    EXPECT_EQ(c->pageId, "home");
    const ComponentGeometry &g = c->geometry;
    // One tuple of doubles, so a mismatch prints all five geometry values together.
    EXPECT_EQ(std::make_tuple(g.x, g.y, g.width, g.height, g.rotation), std::make_tuple(120.0, 120.0, 420.0, 120.0, 0.0));
    EXPECT_EQ(c->name, "文本");
    // The JSON round trip must keep the concrete TextComponent type and its sample content.
    auto back = std::dynamic_pointer_cast<const TextComponent>(ComponentFactory::fromJson(c->toJson()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->content, "双击编辑文本");
}

// definitions() lists only what a registry offers on its platform: the enabled rows in table
// order, minus any that mark that platform unsupported. Windows keeps all 30 enabled rows; linux
// drops webView, leaving 29 that end at meetingSchedule.
TEST(BuiltInDefinitions, OfferedTypesPerPlatform)
{
    auto offered = [](OsPlatform platform) {
        std::vector<T> types;
        for (const ComponentDefinition &d : builtIns(platform).definitions())
            types.push_back(d.type);
        return types;
    };
    const std::vector<T> windows = offered(OsPlatform::windows);
    ASSERT_EQ(windows.size(), 30u);
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(windows[i], kTable[i].type);
    const std::vector<T> linux = offered(OsPlatform::linux);
    EXPECT_EQ(linux.size(), 29u);
    EXPECT_EQ(std::count(linux.begin(), linux.end(), T::webView), 0);
    EXPECT_EQ(linux.back(), T::meetingSchedule);

    // create throws std::logic_error for a registered but disabled type (camera), a type with no
    // built-in row (videoCarousel) and a type unsupported on the registry's platform (webView on
    // linux).
    const ComponentRegistry registry = builtIns();
    EXPECT_THROW(registry.create("p", T::camera, 0), std::logic_error);
    EXPECT_THROW(registry.create("p", T::videoCarousel, 0), std::logic_error);
    EXPECT_THROW(registry.create("p", T::webView, 0), std::logic_error);
}

// A second registerBuiltInComponents call adds nothing: the existing definitions stay at the same
// addresses, and the count stays at 29.
TEST(BuiltInDefinitions, RegisteringAgainChangesNothing)
{
    ComponentRegistry registry = builtIns();
    const ComponentDefinition *first = registry.definitionOf(T::text);
    registry.registerBuiltInComponents();
    EXPECT_EQ(registry.definitionOf(T::text), first);
    EXPECT_EQ(registry.definitions().size(), 29u);

    // A registry that holds one definition already gets none of the built-ins.
    ComponentRegistry other;
    ComponentDefinition own;
    own.type = T::gauge;
    own.label = "自定义";
    other.registerDefinition(own);
    other.registerBuiltInComponents();
    // Only the custom gauge is present, and the built-in gauge label does not replace its own.
    EXPECT_EQ(other.definitionOf(T::text), nullptr);
    EXPECT_EQ(other.definitionOf(T::gauge)->label, "自定义");
}

// extensionName gives the display label for extension types; other types, gauge and unknown among
// them, get their plain enum name.
TEST(BuiltInDefinitions, ExtensionNames)
{
    const std::pair<T, const char *> names[] = {
        {T::svg, "SVG"}, {T::rtsp, "RTSP"}, {T::hdmi, "HDMI"}, {T::weather, "天气"}, {T::camera, "摄像头"},
        {T::live2d, "Live2D"}, {T::digitalHuman, "数字人"}, {T::map, "地图"}, {T::gauge, "gauge"},
        {T::unknown, "unknown"},
    };
    for (const auto &[type, name] : names)
        EXPECT_EQ(extensionName(type), QString::fromUtf8(name));
}
