/*
 * Builds the test program by filling in JSON and handing it to ProjectModel::fromJson: each
 * component object gets a sequential id and pageId p1, the page takes the background, and
 * programSettings is set only when settings is not null.
 */
#include "asset_test_program.h"

#include "models/project_model.h"

namespace orv::test {

std::shared_ptr<const ProjectModel> testProgram(Json components, Json background, Json settings)
{
    Json page = {{"id", "p1"}, {"name", "首页"}, {"background", std::move(background)}};
    int index = 0;
    for (Json &component : components) {
        // Pre-increment numbers the components from c1.
        component["id"] = "c" + std::to_string(++index);
        component["pageId"] = "p1";
    }
    page["components"] = std::move(components);
    Json object = {{"id", "prog"},
                   {"name", "节目"},
                   {"homePageId", "p1"},
                   {"pages", Json::array({page})},
                   {"updatedAt", "2025-05-06T07:08:09.123456Z"}};
    if (!settings.is_null())
        object["programSettings"] = std::move(settings);
    return ProjectModel::fromJson(object);
}

} // namespace orv::test
