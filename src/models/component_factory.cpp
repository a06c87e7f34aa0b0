/*
 * Turns a component's JSON object into its model. The "type" value is mapped to a ComponentType,
 * falling back to unknown. Each built-in type with a case below goes to its class's fromJson,
 * which reads the common fields and then its own fields() list. Every other value, including
 * unknown, goes to extensionFromJson. That builds an ExtensionComponent from the common fields,
 * the enum value, an optional raw type name and the "configuration" object.
 */
#include "models/component_factory.h"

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
#include "models/components/video_carousel_component.h"
#include "models/components/video_component.h"
#include "models/components/video_wall_component.h"
#include "models/components/web_view_component.h"

namespace orv {

namespace {

ComponentPtr extensionFromJson(const Json &object, ComponentType type)
{
    const Json &typeValue = jsonAt(object, "type");
    std::optional<QString> rawType;
    // The raw name is kept only for an unknown type: a string "type" such as "myWidget" is stored
    // verbatim, while a number or other non-string becomes "unknown". A recognised type without
    // its own case leaves rawType empty and keeps the enum value.
    if (type == ComponentType::unknown)
        rawType = typeValue.is_string() ? jsonString(typeValue) : QStringLiteral("unknown");
    const Json &configuration = jsonAt(object, "configuration");
    // A "configuration" that is not an object is replaced by an empty object, so the extension
    // always holds an object.
    return std::make_shared<ExtensionComponent>(
        ComponentCommonFields::fromJson(object), type, std::move(rawType),
        configuration.is_object() ? configuration : Json::object());
}

} // namespace

ComponentPtr ComponentFactory::fromJson(const Json &object)
{
    // "type" values that enumFromName does not recognise come back as ComponentType::unknown.
    const auto type = enumFromName(jsonAt(object, "type"), ComponentType::unknown);
    switch (type) {
    // Each case returns the class's shared_ptr<const T>, converted to ComponentPtr.
    case ComponentType::text: return TextComponent::fromJson(object);
    case ComponentType::artText: return ArtTextComponent::fromJson(object);
    case ComponentType::image: return ImageComponent::fromJson(object);
    case ComponentType::button: return ButtonComponent::fromJson(object);
    case ComponentType::marquee: return MarqueeComponent::fromJson(object);
    case ComponentType::countdown: return CountdownComponent::fromJson(object);
    case ComponentType::qrCode: return QrCodeComponent::fromJson(object);
    case ComponentType::countUp: return CountUpComponent::fromJson(object);
    case ComponentType::chart: return ChartComponent::fromJson(object);
    case ComponentType::tableList: return TableListComponent::fromJson(object);
    case ComponentType::liveStream: return LiveStreamComponent::fromJson(object);
    case ComponentType::audio: return AudioComponent::fromJson(object);
    case ComponentType::time: return TimeComponent::fromJson(object);
    case ComponentType::video: return VideoComponent::fromJson(object);
    case ComponentType::webView: return WebViewComponent::fromJson(object);
    case ComponentType::pdf: return PdfComponent::fromJson(object);
    case ComponentType::gauge: return GaugeComponent::fromJson(object);
    case ComponentType::imageCarousel: return ImageCarouselComponent::fromJson(object);
    case ComponentType::videoCarousel: return VideoCarouselComponent::fromJson(object);
    case ComponentType::imageTextDetail: return ImageTextDetailComponent::fromJson(object);
    case ComponentType::signature: return SignatureComponent::fromJson(object);
    case ComponentType::survey: return SurveyComponent::fromJson(object);
    case ComponentType::videoWall: return VideoWallComponent::fromJson(object);
    case ComponentType::calendar: return CalendarComponent::fromJson(object);
    case ComponentType::dutySchedule: return DutyScheduleComponent::fromJson(object);
    case ComponentType::meetingSchedule: return MeetingScheduleComponent::fromJson(object);
    case ComponentType::mixedCarousel: return MixedCarouselComponent::fromJson(object);
    case ComponentType::photoWall: return PhotoWallComponent::fromJson(object);
    case ComponentType::pageFlip: return PageFlipComponent::fromJson(object);
    case ComponentType::hotspotMap: return HotspotMapComponent::fromJson(object);
    case ComponentType::timeline: return TimelineComponent::fromJson(object);
    // Reached by unknown and by every enum value that has no case above.
    default:
        return extensionFromJson(object, type);
    }
}

} // namespace orv
