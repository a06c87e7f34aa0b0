#pragma once

#include "models/json_readers.h"

#include <memory>

namespace orv {
class ProjectModel;
}

namespace orv::test {

// A program "prog" of one page "p1" whose components are given as JSON objects (type and
// own keys; ids c1, c2, ... are filled in), with an optional page background and own
// settings.
std::shared_ptr<const ProjectModel> testProgram(Json components, Json background = Json::object(),
                                                Json settings = nullptr);

} // namespace orv::test
