#pragma once

#include "controllers/component_align_action.h"
#include "core/utils/geometry_snapper.h"
#include "models/base_component.h"

#include <QObject>

#include <vector>

namespace orv {

class EditorController;
class ProjectController;
class SelectionController;

// The editor's canvas state (orientation, zoom, snap guides) and the commands that move
// components: keyboard nudging, alignment and the orientation switch. Moves read each
// component's geometry for the current orientation and write it back there: `geometry` in
// landscape, `portraitGeometry` in portrait (which a component thus gets the first time it
// is moved in portrait). A command that changed the program publishes it once and calls
// EditorController::markChanged once; locked components are moved like the others.
class GeometryCommands : public QObject
{
    Q_OBJECT

public:
    static constexpr double kMinimumZoom = 0.1;
    static constexpr double kMaximumZoom = 4.0;

    GeometryCommands(ProjectController &projects, SelectionController &selection,
                     EditorController &editor, QObject *parent = nullptr);

    DesignOrientation orientation() const { return m_orientation; }
    double canvasZoom() const { return m_canvasZoom; }
    // The guide lines of the running drag.
    const std::vector<SnapGuide> &snapGuides() const { return m_snapGuides; }

    // The component with `geometry` written for the orientation.
    static ComponentPtr withGeometry(const BaseComponent &component, DesignOrientation orientation,
                                     const ComponentGeometry &geometry);

    // Moves every selected component of the selected page by (dx, dy) design units; the
    // result may leave the page. False when nothing is selected.
    bool nudgeSelectedComponents(double dx, double dy);
    // Aligns the selected components to the page (one selected) or to their common
    // bounding box (several), each then kept inside the page.
    bool alignSelectedComponents(ComponentAlignAction action);
    // Switches the orientation; every component whose geometry for the new orientation
    // does not fit that design size is clamped into it, in one publish and one undo step.
    void setOrientation(DesignOrientation orientation);
    // Clamped to 0.1 .. 4.0; a value that is not a number changes nothing.
    void setCanvasZoom(double zoom);
    void updateSnapGuides(const std::vector<SnapGuide> &guides);
    void clearSnapGuides();

signals:
    void orientationChanged(orv::DesignOrientation orientation);
    void canvasZoomChanged(double zoom);
    void snapGuidesChanged();

private:
    // Replaces the components in one publish; marks the change when any was replaced.
    bool apply(const std::vector<ComponentPtr> &changed);

    ProjectController &m_projects;
    SelectionController &m_selection;
    EditorController &m_editor;
    DesignOrientation m_orientation = DesignOrientation::landscape;
    double m_canvasZoom = 1.0;
    std::vector<SnapGuide> m_snapGuides;
};

} // namespace orv
