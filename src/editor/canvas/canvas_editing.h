#pragma once

#include "models/enums/model_enums.h"

#include <QSizeF>

namespace orv {

class EditorController;
class GeometryCommands;
class ProjectController;
class PropertyController;
class SelectionController;

// The controllers a canvas gesture works through; all outlive the canvas.
struct CanvasEditing
{
    ProjectController &projects;
    SelectionController &selection;
    EditorController &editor;
    GeometryCommands &geometry;
    PropertyController &properties;

    DesignOrientation orientation() const;
    // The current program's design size for the orientation (1920 x 1080 without one).
    QSizeF designSize() const;
};

} // namespace orv
