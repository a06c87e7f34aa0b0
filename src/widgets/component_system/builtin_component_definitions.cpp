/*
 * Builds the built-in component catalogue from one constant table. Each row gives a type, label,
 * category, icon and default size, and functionsOf pairs the row with a create function and a
 * renderer. builtInDefinitions turns the rows into definitions in table order, then appends
 * disabled placeholders for the extension types. Create functions are closures over the row.
 * Called with an id, a page id and a z order, they return a freshly defaulted model with its
 * common fields reset and any per-type sample content added. The label and icon lookups search the
 * same table and fall back to the extension name and the generic glyph.
 */
#include "widgets/component_system/builtin_component_definitions.h"

#include "models/components/art_text_component.h"
#include "models/components/audio_component.h"
#include "models/components/button_component.h"
#include "models/components/calendar_component.h"
#include "models/components/chart_component.h"
#include "models/components/count_up_component.h"
#include "models/components/countdown_component.h"
#include "models/components/duty_schedule_component.h"
#include "models/components/extension_component.h"
#include "models/components/gauge_component.h"
#include "models/components/hotspot_map_component.h"
#include "models/components/image_carousel_component.h"
#include "models/components/image_component.h"
#include "models/components/image_text_detail_component.h"
#include "models/components/live_stream_component.h"
#include "models/components/marquee_component.h"
#include "models/components/meeting_schedule_component.h"
#include "models/components/mixed_carousel_component.h"
#include "models/components/page_flip_component.h"
#include "models/components/pdf_component.h"
#include "models/components/photo_wall_component.h"
#include "models/components/qr_code_component.h"
#include "models/components/signature_component.h"
#include "models/components/survey_component.h"
#include "models/components/table_list_component.h"
#include "models/components/text_component.h"
#include "models/components/time_component.h"
#include "models/components/timeline_component.h"
#include "models/components/video_component.h"
#include "models/components/video_wall_component.h"
#include "models/components/web_view_component.h"
#include "widgets/component_system/builtin_component_samples.h"
#include "widgets/component_system/renderers/advanced_component_renderers.h"
#include "widgets/component_system/renderers/basic_component_renderers.h"
#include "widgets/component_system/renderers/data_component_renderers.h"
#include "widgets/component_system/renderers/info_component_renderers.h"
#include "widgets/component_system/renderers/interaction_component_renderers.h"
#include "widgets/component_system/renderers/media_component_renderers.h"
#include "widgets/component_system/unsupported_component_view.h"

namespace orv {

namespace {

using G = AppIconGlyph;

// One row of the table; its label is also the name of each new component.
struct Row
{
    ComponentType type;
    // Stored as UTF-8 and turned into a QString each time a definition, a new component's name or
    // a label lookup needs it.
    const char *label;
    const char *category;
    AppIconGlyph icon;
    // The default size of a new component; every new component is placed at (120, 120) with this
    // size.
    double width;
    double height;
};

// Rows 1 to 32 in registration order; the six extension placeholders follow from
// kExtensionTypes.
constexpr Row kRows[] = {
    {ComponentType::text, "文本", "基础", G::textFields, 420, 120},
    {ComponentType::artText, "艺术字", "基础", G::autoAwesome, 560, 200},
    {ComponentType::image, "图片", "基础", G::image, 480, 300},
    {ComponentType::button, "按钮", "基础", G::smartButton, 280, 88},
    {ComponentType::time, "时间", "基础", G::schedule, 460, 90},
    {ComponentType::marquee, "跑马灯", "信息", G::subtitles, 720, 80},
    {ComponentType::countdown, "倒计时", "信息", G::hourglassEmpty, 520, 160},
    {ComponentType::qrCode, "二维码", "信息", G::qrCode, 320, 320},
    {ComponentType::countUp, "正计时", "信息", G::timer, 520, 160},
    {ComponentType::chart, "图表", "数据", G::barChart, 560, 360},
    {ComponentType::gauge, "仪表盘", "数据", G::speed, 420, 300},
    {ComponentType::tableList, "表格列表", "数据", G::tableChart, 600, 360},
    {ComponentType::liveStream, "直播流", "媒体", G::liveTv, 640, 360},
    {ComponentType::audio, "音频", "媒体", G::musicNote, 420, 80},
    {ComponentType::timeline, "时间轴", "内容", G::timeline, 640, 520},
    {ComponentType::hotspotMap, "热点图", "内容", G::locationOn, 640, 420},
    {ComponentType::video, "视频", "基础", G::videoCollection, 640, 360},
    {ComponentType::imageCarousel, "图片轮播", "基础", G::viewCarousel, 720, 420},
    {ComponentType::webView, "网页", "内容", G::web, 800, 540},
    {ComponentType::pdf, "PDF 文档", "内容", G::pictureAsPdf, 720, 900},
    {ComponentType::mixedCarousel, "视频图片混播", "基础", G::movieFilter, 720, 420},
    {ComponentType::photoWall, "照片墙", "媒体", G::photoLibrary, 720, 480},
    {ComponentType::pageFlip, "翻书", "媒体", G::menuBook, 560, 420},
    {ComponentType::imageTextDetail, "图文详情弹窗", "交互", G::article, 480, 300},
    {ComponentType::signature, "手写签字", "交互", G::draw, 520, 260},
    {ComponentType::survey, "问卷答题", "交互", G::quiz, 560, 520},
    {ComponentType::videoWall, "视频墙", "媒体", G::videoCollection, 720, 420},
    {ComponentType::calendar, "日历", "内容", G::calendarMonth, 560, 440},
    {ComponentType::dutySchedule, "值班安排", "内容", G::eventAvailable, 620, 460},
    {ComponentType::meetingSchedule, "会议日程", "内容", G::eventNote, 620, 460},
    {ComponentType::camera, "摄像头", "扩展", G::videocam, 640, 360},
    {ComponentType::hdmi, "HDMI", "扩展", G::settingsInputHdmi, 640, 360},
};

// These types have no table row. They get definitions only as placeholders, sharing a 480 by 300
// size, the label from extensionName and the generic extension glyph.
constexpr ComponentType kExtensionTypes[] = {ComponentType::svg,     ComponentType::rtsp,
                                             ComponentType::weather, ComponentType::live2d,
                                             ComponentType::digitalHuman, ComponentType::map};
constexpr double kExtensionWidth = 480;
constexpr double kExtensionHeight = 300;

// A linear search that returns the first row of the type. It returns null for the placeholder
// types and any unlisted type, and the label and icon lookups turn that null into fallbacks.
const Row *rowOf(ComponentType type)
{
    for (const Row &row : kRows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

// The common fields of every new component: named with the label, at (120, 120) with the
// row's size, no portrait geometry, opaque, visible, unlocked, no animation over 2 s.
ComponentCommonFields newCommon(const QString &label, double width, double height, const QString &id,
                                const QString &pageId, int zIndex)
{
    ComponentCommonFields common;
    common.id = id;
    common.pageId = pageId;
    common.zIndex = zIndex;
    common.name = label;
    common.geometry.x = 120;
    common.geometry.y = 120;
    common.geometry.width = width;
    common.geometry.height = height;
    common.geometry.rotation = 0;
    // Cleared so that a new component has only its landscape geometry.
    common.portraitGeometry.reset();
    common.opacity = 1;
    common.visible = true;
    common.locked = false;
    common.animationEffect = ComponentAnimationEffect::none;
    common.animationDuration = 2;
    return common;
}

// A new component of model T: the type fields as its reader gives them for an empty
// object, then the row's own creation values.
template <class T>
ComponentCreateFunction createModel(const Row &row, void (*adjust)(T &) = nullptr)
{
    // The row is captured by value, so the closure keeps the table data after functionsOf returns.
    // adjust is a plain function pointer, so only captureless lambdas can be passed.
    return [row, adjust](const QString &id, const QString &pageId, int zIndex) -> ComponentPtr {
        // Reading an empty JSON object gives the model's reader defaults. The result is
        // dereferenced at once, so T::fromJson must succeed on an empty object for every table
        // type.
        auto model = std::make_shared<T>(*T::fromJson(Json::object()));
        // Assigning through the base-class reference replaces only the common part, so the type
        // fields from the reader survive. adjust runs afterwards and can change either part.
        static_cast<ComponentCommonFields &>(*model) =
            newCommon(QString::fromUtf8(row.label), row.width, row.height, id, pageId, zIndex);
        if (adjust)
            adjust(*model);
        return model;
    };
}

ComponentCreateFunction createExtension(ComponentType type, const QString &label, double width, double height)
{
    return [type, label, width, height](const QString &id, const QString &pageId, int zIndex) -> ComponentPtr {
        // Extension components carry their type explicitly, with an empty JSON payload and
        // std::nullopt in the remaining argument. The camera and HDMI rows use this path too, with
        // their table label and size.
        return std::make_shared<ExtensionComponent>(newCommon(label, width, height, id, pageId, zIndex), type,
                                                    std::nullopt, Json::object());
    };
}

// A row's create and render functions, returned together so builtInDefinitions can move them into
// the definition.
struct Functions
{
    ComponentCreateFunction create;
    ComponentRenderFunction render;
};

Functions functionsOf(const Row &r)
{
    // Each table type picks its model class and renderer group here. A type without a case falls
    // to the default and gets empty functions.
    switch (r.type) {
    case ComponentType::text:
        // A new text component starts with a hint text in place of the reader's default content.
        return {createModel<TextComponent>(r, [](TextComponent &c) { c.content = QStringLiteral("双击编辑文本"); }),
                &BasicComponentRenderers::text};
    case ComponentType::artText:
        return {createModel<ArtTextComponent>(r, [](ArtTextComponent &c) {
                    // All three styling effects are switched on, so a new art text shows gradient,
                    // stroke and shadow from the start.
                    c.gradientEnabled = c.strokeEnabled = c.shadowEnabled = true;
                }),
                &BasicComponentRenderers::artText};
    case ComponentType::image: return {createModel<ImageComponent>(r), &BasicComponentRenderers::image};
    case ComponentType::button: return {createModel<ButtonComponent>(r), &BasicComponentRenderers::button};
    case ComponentType::time: return {createModel<TimeComponent>(r), &BasicComponentRenderers::time};
    case ComponentType::marquee: return {createModel<MarqueeComponent>(r), &InfoComponentRenderers::marquee};
    case ComponentType::countdown: return {createModel<CountdownComponent>(r), &InfoComponentRenderers::countdown};
    case ComponentType::qrCode: return {createModel<QrCodeComponent>(r), &InfoComponentRenderers::qrCode};
    case ComponentType::countUp: return {createModel<CountUpComponent>(r), &DataComponentRenderers::countUp};
    case ComponentType::chart:
        return {createModel<ChartComponent>(r, [](ChartComponent &c) {
                    // The placeholder labels A, B and C give a new chart three categories from the
                    // start.
                    c.labels = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
                }),
                &DataComponentRenderers::chart};
    case ComponentType::gauge: return {createModel<GaugeComponent>(r), &DataComponentRenderers::gauge};
    case ComponentType::tableList:
        return {createModel<TableListComponent>(r, [](TableListComponent &c) {
                    // Two starting column headers for a new table.
                    c.columns = {QStringLiteral("名称"), QStringLiteral("数值")};
                }),
                &DataComponentRenderers::tableList};
    case ComponentType::liveStream:
        return {createModel<LiveStreamComponent>(r), &DataComponentRenderers::liveStream};
    case ComponentType::audio: return {createModel<AudioComponent>(r), &DataComponentRenderers::audio};
    case ComponentType::timeline:
        return {createModel<TimelineComponent>(r, [](TimelineComponent &c) {
                    // One sample entry, with at most three entries shown at once.
                    c.entries = {BuiltInSamples::timelineEntry()};
                    c.maxVisibleItems = 3;
                }),
                &AdvancedComponentRenderers::timeline};
    case ComponentType::hotspotMap:
        return {createModel<HotspotMapComponent>(r, [](HotspotMapComponent &c) { c.hotspots = BuiltInSamples::hotspots(); }),
                &AdvancedComponentRenderers::hotspotMap};
    case ComponentType::video: return {createModel<VideoComponent>(r), &MediaComponentRenderers::video};
    case ComponentType::imageCarousel:
        return {createModel<ImageCarouselComponent>(r), &MediaComponentRenderers::imageCarousel};
    case ComponentType::webView: return {createModel<WebViewComponent>(r), &MediaComponentRenderers::webView};
    case ComponentType::pdf: return {createModel<PdfComponent>(r), &MediaComponentRenderers::pdf};
    case ComponentType::mixedCarousel:
        return {createModel<MixedCarouselComponent>(r), &AdvancedComponentRenderers::mixedCarousel};
    case ComponentType::photoWall: return {createModel<PhotoWallComponent>(r), &AdvancedComponentRenderers::photoWall};
    case ComponentType::pageFlip: return {createModel<PageFlipComponent>(r), &AdvancedComponentRenderers::pageFlip};
    case ComponentType::imageTextDetail:
        return {createModel<ImageTextDetailComponent>(r, [](ImageTextDetailComponent &c) {
                    c.blocks = {BuiltInSamples::detailBlock()};
                }),
                &InteractionComponentRenderers::imageTextDetail};
    case ComponentType::signature:
        return {createModel<SignatureComponent>(r), &InteractionComponentRenderers::signature};
    case ComponentType::survey:
        return {createModel<SurveyComponent>(r, [](SurveyComponent &c) {
                    c.questions = {BuiltInSamples::surveyQuestion()};
                    c.title = QStringLiteral("满意度问卷");
                    c.description = QStringLiteral("感谢您的参与，请根据实际情况作答。");
                }),
                &InteractionComponentRenderers::survey};
    case ComponentType::videoWall:
        return {createModel<VideoWallComponent>(r), &InteractionComponentRenderers::videoWall};
    case ComponentType::calendar: return {createModel<CalendarComponent>(r), &InteractionComponentRenderers::calendar};
    case ComponentType::dutySchedule:
        return {createModel<DutyScheduleComponent>(r, [](DutyScheduleComponent &c) { c.shifts = BuiltInSamples::dutyShifts(); }),
                &InteractionComponentRenderers::dutySchedule};
    case ComponentType::meetingSchedule:
        return {createModel<MeetingScheduleComponent>(r, [](MeetingScheduleComponent &c) {
                    c.meetings = BuiltInSamples::meetings();
                }),
                &InteractionComponentRenderers::meetingSchedule};
    case ComponentType::camera:
    // Camera and HDMI are created as extension components under their own types. Unlike the
    // placeholder types, which get the unsupported view, they are drawn by the external video
    // renderer.
    case ComponentType::hdmi:
        return {createExtension(r.type, QString::fromUtf8(r.label), r.width, r.height),
                &AdvancedComponentRenderers::externalVideo};
    default: return {};
    }
}

} // namespace

std::vector<ComponentDefinition> builtInDefinitions()
{
    std::vector<ComponentDefinition> definitions;
    for (const Row &row : kRows) {
        Functions functions = functionsOf(row);
        ComponentDefinition d;
        d.type = row.type;
        d.label = QString::fromUtf8(row.label);
        d.category = QString::fromUtf8(row.category);
        d.icon = row.icon;
        d.create = std::move(functions.create);
        d.render = std::move(functions.render);
        // The external video inputs are shown when a program holds them, not offered.
        d.enabled = row.type != ComponentType::camera && row.type != ComponentType::hdmi;
        if (row.type == ComponentType::webView)
            d.unsupportedPlatforms = {OsPlatform::linux};
        definitions.push_back(std::move(d));
    }
    // Placeholders of the extension types: shown as not available, never offered.
    const ComponentRenderFunction unsupported = [](const ComponentBuildContext &context, const ComponentPtr &component,
                                                   const ComponentRenderContext &) -> ComponentViewPtr {
        return std::make_unique<UnsupportedComponentView>(context, *component);
    };
    // Placeholders go after the table rows in kExtensionTypes order, so the list holds the 32
    // table definitions followed by 6 placeholders.
    for (ComponentType type : kExtensionTypes) {
        ComponentDefinition d;
        d.type = type;
        d.label = extensionName(type);
        d.category = QStringLiteral("扩展");
        d.icon = AppIconGlyph::extension;
        // A placeholder still has a create function, so a component of its type can be made at the
        // shared 480 by 300 size.
        d.create = createExtension(type, d.label, kExtensionWidth, kExtensionHeight);
        d.render = unsupported;
        d.enabled = false;
        definitions.push_back(std::move(d));
    }
    return definitions;
}

QString extensionName(ComponentType type)
{
    switch (type) {
    case ComponentType::svg: return QStringLiteral("SVG");
    case ComponentType::rtsp: return QStringLiteral("RTSP");
    // HDMI and camera appear here even though they have table rows. builtInLabel reaches this
    // switch only for types without a row, while createExtension callers and placeholders use it
    // directly.
    case ComponentType::hdmi: return QStringLiteral("HDMI");
    case ComponentType::weather: return QStringLiteral("天气");
    case ComponentType::camera: return QStringLiteral("摄像头");
    case ComponentType::live2d: return QStringLiteral("Live2D");
    case ComponentType::digitalHuman: return QStringLiteral("数字人");
    case ComponentType::map: return QStringLiteral("地图");
    // Any other type falls back to the enum's own name.
    default: return enumName(type);
    }
}

QString builtInLabel(ComponentType type)
{
    const Row *row = rowOf(type);
    // The table label comes first; only types without a row use extensionName.
    return row ? QString::fromUtf8(row->label) : extensionName(type);
}

AppIconGlyph builtInIcon(ComponentType type)
{
    const Row *row = rowOf(type);
    // Types without a row, the placeholders included, share the generic extension glyph.
    return row ? row->icon : AppIconGlyph::extension;
}

} // namespace orv
