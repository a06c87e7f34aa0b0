#pragma once

#include "models/base_component.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/component_view.h"

#include <QStringList>

#include <memory>

namespace orv {

class ExtensionComponent;
class VideoComponentView;
struct VideoViewParameters;

// Which capture source a camera view shows and which it would try next.
struct CameraViewState
{
    // The source shown now.
    QString source;
    // The sources to try in order; empty until the device list arrives.
    QStringList candidates;
    // Position of the shown source among the candidates.
    int index = 0;
};

// The live picture of a capture device, in the editor and in presentation alike, played by
// an inner video view that owns the player. A configured source is played as it is, once.
// Without one the view starts at once on the platform's generic capture source, switches to
// the first device listed and moves forward one device per open failure, never starting over.
class CameraView : public ComponentView
{
    Q_OBJECT
public:
    // `source`: the configuration's "source", trimmed; empty when none is configured.
    CameraView(const ComponentBuildContext &context, std::shared_ptr<const ExtensionComponent> component,
               QString source, bool isActive);
    ~CameraView() override;

    // A new value of the camera: another configured source starts over; otherwise the inner
    // view follows the new geometry and active flag.
    bool updateComponent(const ComponentPtr &component, const ComponentRenderContext &renderContext) override;

    const CameraViewState &state() const { return m_state; }
    const QString &configuredSource() const { return m_source; }
    VideoComponentView *video() const { return m_video; }

private:
    void start();
    void detect();
    void onDevicesListed(int start, const QStringList &sources);
    void onOpenError();
    // Hands the shown source and the active flag to the inner video view.
    void rebuild();
    VideoViewParameters parameters() const;

    ComponentBuildContext m_context;
    std::shared_ptr<const ExtensionComponent> m_component;
    QString m_source;
    bool m_isActive = true;
    CameraViewState m_state;
    // Counts the starts; a device list of an earlier start is dropped.
    int m_start = 0;
    VideoComponentView *m_video = nullptr;
};

} // namespace orv
