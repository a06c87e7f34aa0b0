#include "models/component_factory.h"

#include "models/components/calendar_component.h"
#include "models/components/duty_schedule_component.h"
#include "models/components/extension_component.h"
#include "models/components/hotspot_map_component.h"
#include "models/components/image_text_detail_component.h"
#include "models/components/meeting_schedule_component.h"
#include "models/components/mixed_carousel_component.h"
#include "models/components/page_flip_component.h"
#include "models/components/photo_wall_component.h"
#include "models/components/signature_component.h"
#include "models/components/survey_component.h"
#include "models/components/timeline_component.h"
#include "models/components/video_wall_component.h"

namespace orv {

namespace {

ComponentPtr extensionFromJson(const Json &object, ComponentType type)
{
    const Json &typeValue = jsonAt(object, "type");
    std::optional<QString> rawType;
    if (type == ComponentType::unknown)
        rawType = typeValue.is_string() ? jsonString(typeValue) : QStringLiteral("unknown");
    const Json &configuration = jsonAt(object, "configuration");
    return std::make_shared<ExtensionComponent>(
        ComponentCommonFields::fromJson(object), type, std::move(rawType),
        configuration.is_object() ? configuration : Json::object());
}

} // namespace

ComponentPtr ComponentFactory::fromJson(const Json &object)
{
    const auto type = enumFromName(jsonAt(object, "type"), ComponentType::unknown);
    switch (type) {
    case ComponentType::imageTextDetail:
        return ImageTextDetailComponent::fromJson(object);
    case ComponentType::signature:
        return SignatureComponent::fromJson(object);
    case ComponentType::survey:
        return SurveyComponent::fromJson(object);
    case ComponentType::videoWall:
        return VideoWallComponent::fromJson(object);
    case ComponentType::calendar:
        return CalendarComponent::fromJson(object);
    case ComponentType::dutySchedule:
        return DutyScheduleComponent::fromJson(object);
    case ComponentType::meetingSchedule:
        return MeetingScheduleComponent::fromJson(object);
    case ComponentType::mixedCarousel:
        return MixedCarouselComponent::fromJson(object);
    case ComponentType::photoWall:
        return PhotoWallComponent::fromJson(object);
    case ComponentType::pageFlip:
        return PageFlipComponent::fromJson(object);
    case ComponentType::hotspotMap:
        return HotspotMapComponent::fromJson(object);
    case ComponentType::timeline:
        return TimelineComponent::fromJson(object);
    default:
        return extensionFromJson(object, type);
    }
}

} // namespace orv
