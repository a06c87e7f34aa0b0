/*
 * Builds the list entry of a loaded program, with its page count taken from its pages.
 */
#include "core/services/program_entry.h"

#include "models/project_model.h"

namespace orv {

ProgramEntry ProgramEntry::of(const ProjectModel &program)
{
    return {program.id, program.name, program.updatedAt, int(program.pages.size())};
}

} // namespace orv
