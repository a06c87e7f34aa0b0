#pragma once

#include "models/component_factory.h"
#include "models/page_model.h"
#include "presentation/presentation_page_view.h"
#include "widgets/component_system/component_registry.h"

#include <QGraphicsView>

#include <memory>
#include <vector>

namespace orv::test {

// A registry of the basic views, plus a "probe" row for the extension type `svg` whose
// view fills its box with a colour and records the render context it was built with.
struct ProbeRecord
{
    QString componentId;
    ComponentRenderContext context;
};

ComponentRegistry presentationRegistry(std::shared_ptr<std::vector<ProbeRecord>> probes = {});

// A component's JSON on page "p1" at the given box, with extra keys merged in.
Json componentJson(const char *id, const char *type, double x, double y, double w, double h,
                   const Json &own = Json::object());
ComponentPtr component(const char *id, const char *type, double x, double y, double w, double h,
                       const Json &own = Json::object());

// A page "p1" from a JSON object (keys of a stored page) and its components.
PagePtr pageOf(Json page, std::vector<ComponentPtr> components = {});

// A text component that is only a coloured box.
ComponentPtr colourBox(const char *id, double x, double y, double w, double h, Argb colour,
                       const Json &own = Json::object());

// A view of exactly the page's size (scale 1) showing the scene.
std::unique_ptr<QGraphicsView> showScene(QGraphicsScene &scene);

} // namespace orv::test
