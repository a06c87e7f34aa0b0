#include "models/component_factory.h"

#include "models/components/art_text_component.h"
#include "models/components/audio_component.h"
#include "models/components/button_component.h"
#include "models/components/chart_component.h"
#include "models/components/count_up_component.h"
#include "models/components/countdown_component.h"
#include "models/components/extension_component.h"
#include "models/components/gauge_component.h"
#include "models/components/image_carousel_component.h"
#include "models/components/image_component.h"
#include "models/components/live_stream_component.h"
#include "models/components/marquee_component.h"
#include "models/components/pdf_component.h"
#include "models/components/qr_code_component.h"
#include "models/components/table_list_component.h"
#include "models/components/text_component.h"
#include "models/components/time_component.h"
#include "models/components/video_carousel_component.h"
#include "models/components/video_component.h"
#include "models/components/web_view_component.h"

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
    // Types with a model of their own are dispatched here as their models land.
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
    default:
        return extensionFromJson(object, type);
    }
}

} // namespace orv
