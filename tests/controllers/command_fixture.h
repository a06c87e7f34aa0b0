#pragma once

#include "controllers/editor_commands.h"
#include "controllers/geometry_commands.h"
#include "controllers/property_controller.h"
#include "editor_fixture.h"

namespace orv::test {

// A component of the type at (x, y, width, height) with extra keys of its own.
inline ComponentPtr placed(const QString &id, const QString &pageId, double x, double y,
                           double width = 200, double height = 100, int zIndex = 0,
                           Json extra = Json::object(), const char *type = "text")
{
    Json object{{"type", type},
                {"id", id.toStdString()},
                {"pageId", pageId.toStdString()},
                {"name", id.toStdString()},
                {"x", x},
                {"y", y},
                {"width", width},
                {"height", height},
                {"zIndex", zIndex}};
    for (const auto &[key, value] : extra.items())
        object[key] = value;
    return ComponentFactory::fromJson(object);
}

inline PagePtr pageWith(const QString &id, std::vector<ComponentPtr> components)
{
    return makePage(id, std::move(components));
}

// The editor with its commands and property writes. markChanged calls are counted by the
// editor's revision.
class CommandFixture : public EditorFixture
{
protected:
    // Opens a program of the given pages, the first one home.
    void openPages(std::vector<PagePtr> pages)
    {
        auto program = makeProgram("show", {});
        program->pages = std::move(pages);
        program->homePageId = program->pages.front()->id;
        open(program);
    }
    ComponentPtr find(const QString &pageId, const QString &id) const
    {
        return projects.findComponent(pageId, id);
    }
    // Selects the components on the page, the last one primary.
    void select(const QString &pageId, const QStringList &ids)
    {
        selection.selectPage(pageId);
        selection.clearComponent();
        for (const QString &id : ids)
            selection.toggleSelectComponent(pageId, id);
    }

    EditorCommands commands{projects, selection, editor};
    GeometryCommands geometry{projects, selection, editor};
    PropertyController properties{projects, selection};
};

} // namespace orv::test
