/*
 * Reads the orientation and design size through the controllers it bundles.
 */
#include "editor/canvas/canvas_editing.h"

#include "controllers/geometry_commands.h"
#include "controllers/project_controller.h"
#include "core/utils/screen_adapter.h"

namespace orv {

DesignOrientation CanvasEditing::orientation() const
{
    return geometry.orientation();
}

QSizeF CanvasEditing::designSize() const
{
    const ProjectPtr program = projects.project();
    if (!program)
        return orientation() == DesignOrientation::landscape ? QSizeF(1920, 1080) : QSizeF(1080, 1920);
    return ScreenAdapter::designSize(*program, orientation());
}

} // namespace orv
