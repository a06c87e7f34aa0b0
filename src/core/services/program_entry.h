#pragma once

#include "models/timestamp.h"

#include <QString>

namespace orv {

class ProjectModel;

// One program of the library as the list shows it.
struct ProgramEntry
{
    QString id; // the id inside the program file, not its file name
    QString name;
    Timestamp updatedAt;
    int pageCount = 0;

    static ProgramEntry of(const ProjectModel &program);

    bool operator==(const ProgramEntry &) const = default;
};

} // namespace orv
