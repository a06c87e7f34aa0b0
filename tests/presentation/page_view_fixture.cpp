/*
 * Helpers for the presentation page tests: a component registry of basic views plus a probe view,
 * builders for component JSON, components and pages on page "p1", and a way to show a scene at
 * scale 1. The probe renderer records the component id and render context of each build into a
 * shared list when one is given, so tests can count builds and read contexts. Pages built here
 * carry exactly the components passed in, whatever the page JSON holds.
 */
#include "presentation/page_view_fixture.h"

#include "core/ui/argb_color.h"
#include "widgets/component_system/renderers/basic_component_renderers.h"

#include <QPainter>

namespace orv::test {

namespace {

// A view that paints its box in one fixed colour and nothing else.
class ProbeView : public ComponentView
{
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->fillRect(boxRect(), QColor(0x12, 0x34, 0x56));
    }
};

} // namespace

// Text, image and button use the basic renderers; svg uses the probe renderer.
ComponentRegistry presentationRegistry(std::shared_ptr<std::vector<ProbeRecord>> probes)
{
    ComponentRegistry registry;
    const std::pair<ComponentType, ComponentRenderFunction> rows[] = {
        {ComponentType::text, &BasicComponentRenderers::text},
        {ComponentType::image, &BasicComponentRenderers::image},
        {ComponentType::button, &BasicComponentRenderers::button},
    };
    for (const auto &[type, render] : rows)
        registry.registerDefinition({.type = type, .render = render});
    // The lambda holds its own copy of the shared pointer, so the record list lives as long as the
    // registry's definition even if the caller lets go of it.
    registry.registerDefinition(
        {.type = ComponentType::svg,
         .render = [probes](const ComponentBuildContext &, const ComponentPtr &component,
                            const ComponentRenderContext &context) -> ComponentViewPtr {
             // With no list given, builds are not recorded but still produce a probe view.
             if (probes)
                 probes->push_back({component->id, context});
             return std::make_unique<ProbeView>();
         }});
    return registry;
}

// Keys in `own` are merged over the defaults, so a caller can replace the box, rotation or any
// other key.
Json componentJson(const char *id, const char *type, double x, double y, double w, double h,
                   const Json &own)
{
    Json j = {{"id", id}, {"pageId", "p1"}, {"type", type},
              {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"rotation", 0.0}};
    j.update(own);
    return j;
}

ComponentPtr component(const char *id, const char *type, double x, double y, double w, double h,
                       const Json &own)
{
    return ComponentFactory::fromJson(componentJson(id, type, x, y, w, h, own));
}

PagePtr pageOf(Json page, std::vector<ComponentPtr> components)
{
    // Written over any id in the JSON, so every page built here is "p1".
    page["id"] = "p1";
    // The model is made mutable only to set its components before the page is handed out.
    auto model = std::const_pointer_cast<PageModel>(PageModel::fromJson(page));
    // The components given here replace any parsed from the JSON.
    model->components = std::move(components);
    return model;
}

ComponentPtr colourBox(const char *id, double x, double y, double w, double h, Argb colour,
                       const Json &own)
{
    // Empty content leaves only the background colour; keys in `own` replace these two.
    Json keys = {{"content", ""}, {"backgroundColor", colour}};
    keys.update(own);
    return component(id, "text", x, y, w, h, keys);
}

std::unique_ptr<QGraphicsView> showScene(QGraphicsScene &scene)
{
    auto view = std::make_unique<QGraphicsView>(&scene);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sizing the view to the scene rectangle, with no frame or scroll bars, shows the scene at
    // scale 1, so viewport points equal page points.
    view->resize(scene.sceneRect().size().toSize());
    view->setSceneRect(scene.sceneRect());
    view->show();
    return view;
}

} // namespace orv::test
