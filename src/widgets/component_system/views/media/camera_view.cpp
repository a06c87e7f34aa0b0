/*
 * Chooses the capture source of a camera view and retries others, handing the choice to an inner
 * VideoComponentView. start resets m_state and bumps m_start; with no configured source, it shows
 * the generic source and asks the camera service for devices, whose reply replaces the candidates.
 * Open errors from the inner view move through the candidates, and each change ends in rebuild,
 * which passes fresh parameters to the inner view.
 */
#include "widgets/component_system/views/media/camera_view.h"

#include "core/camera/camera_device_service.h"
#include "core/camera/camera_query.h"
#include "core/debug_print.h"
#include "models/components/extension_component.h"
#include "models/components/video_component.h"
#include "widgets/component_system/component_render_context.h"
#include "widgets/component_system/renderers/derived_video_component.h"
#include "widgets/component_system/views/media/video_component_view.h"

namespace orv {

CameraView::CameraView(const ComponentBuildContext &context, std::shared_ptr<const ExtensionComponent> component,
                       QString source, bool isActive)
    : m_context(context), m_component(std::move(component)), m_source(std::move(source).trimmed()),
      m_isActive(isActive)
{
    setObjectName(QStringLiteral("camera-") + m_component->id);
    // Made inactive first: an open that fails at once then finds the view in place.
    VideoViewParameters idle = parameters();
    idle.active = false;
    auto video = std::make_unique<VideoComponentView>(m_context, std::move(idle), [this] { onOpenError(); });
    m_video = static_cast<VideoComponentView *>(addFillingChild(std::move(video)));
    start();
}

CameraView::~CameraView() = default;

bool CameraView::updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext)
{
    auto camera = std::dynamic_pointer_cast<const ExtensionComponent>(component);
    // Only a camera extension with the same id is taken; anything else returns false.
    if (!camera || camera->type() != ComponentType::camera || camera->id != m_component->id)
        return false;
    m_component = std::move(camera);
    m_isActive = renderContext.isActive;
    // The source is read again from the new configuration and compared with the trimmed one kept.
    const QString source = configuredVideoSource(*m_component);
    if (source != m_source) {
        m_source = source;
        start();
    } else {
        rebuild();
    }
    return true;
}

void CameraView::start()
{
    ++m_start;
    if (!m_source.isEmpty()) {
        // A configured source is its own sole candidate, so an open failure has nothing to move on
        // to.
        m_state = {m_source, {m_source}, 0};
        rebuild();
        return;
    }
    // There are no candidates until the device list arrives, so a failure of the generic source
    // before then stops the search at once.
    m_state = {CameraQuery::genericSource(), {}, 0};
    rebuild();
    detect();
}

void CameraView::detect()
{
    const int start = m_start;
    // The start number is captured, so onDevicesListed can tell apart a reply to an older start.
    m_context.cameras().listSources(this, [this, start](const QStringList &sources) { onDevicesListed(start, sources); });
}

void CameraView::onDevicesListed(int start, const QStringList &sources)
{
    // A list asked for before the configured source changed belongs to that earlier start.
    if (start != m_start || sources.isEmpty())
        return;
    m_state.candidates = sources;
    m_state.index = 0;
    // The inner view is rebuilt only when the first device differs from the source shown.
    if (m_state.source != sources.first()) {
        m_state.source = sources.first();
        rebuild();
    }
}

void CameraView::onOpenError()
{
    // Errors of an inactive view do not advance the candidates.
    if (!m_isActive)
        return;
    // With candidates [a, b], a failing moves to b; b failing gives next 2, which is not below 2,
    // and the search ends.
    const int next = m_state.index + 1;
    if (next < m_state.candidates.size()) {
        m_state.index = next;
        m_state.source = m_state.candidates.at(next);
        debugPrint(QStringLiteral("==== 摄像头切换设备源: %1 ====").arg(m_state.source));
        rebuild();
        return;
    }
    debugPrint(QStringLiteral("==== 摄像头所有候选源均打开失败 ===="));
}

VideoViewParameters CameraView::parameters() const
{
    // Interactive in the editor too, so that the device plays there as well.
    return VideoViewParameters{videoOfExternalSource(*m_component, m_state.source), true, m_isActive};
}

void CameraView::rebuild()
{
    m_video->setParameters(parameters());
}

} // namespace orv
