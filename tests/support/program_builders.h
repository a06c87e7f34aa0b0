/*
 * Inline helpers that assemble test programs directly from the model types. geometryAt fills a
 * ComponentGeometry field by field. textComponent builds one component through ComponentFactory
 * from a small JSON object. makePage wraps components in a PageModel whose name equals its id, and
 * makeProgram builds a ProjectModel of empty pages.
 */
#pragma once

#include "models/component_factory.h"
#include "models/project_model.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

// Small programs for tests, built directly from the models.
namespace orv::test {

inline ComponentGeometry geometryAt(double x, double y, double width, double height,
                                    double rotation = 0)
{
    ComponentGeometry g;
    g.x = x;
    g.y = y;
    g.width = width;
    g.height = height;
    g.rotation = rotation;
    return g;
}

// Only type, id, pageId and zIndex are given; every other field is whatever the factory sets when
// they are absent.
inline ComponentPtr textComponent(const QString &id, const QString &pageId, int zIndex = 0)
{
    return ComponentFactory::fromJson(Json{{"type", "text"},
                                           {"id", id.toStdString()},
                                           {"pageId", pageId.toStdString()},
                                           {"zIndex", zIndex}});
}

inline PagePtr makePage(const QString &id, std::vector<ComponentPtr> components = {})
{
    auto page = std::make_shared<PageModel>();
    page->id = id;
    page->name = id;
    page->components = std::move(components);
    return page;
}

// Pages with the given ids, the first one home.
inline std::shared_ptr<ProjectModel> makeProgram(const QString &id,
                                                 std::initializer_list<QString> pageIds,
                                                 const QString &name = QStringLiteral("节目"))
{
    auto program = std::make_shared<ProjectModel>();
    program->id = id;
    program->name = name;
    for (const QString &pageId : pageIds)
        program->pages.push_back(makePage(pageId));
    // With no page ids the home page id is an empty QString, so it points at no page.
    program->homePageId = program->pages.empty() ? QString() : program->pages.front()->id;
    return program;
}

} // namespace orv::test
