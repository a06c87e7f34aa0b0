/*
 * Tells programs and pages apart by their encoded JSON, skipping the encoding where a pointer is
 * shared, and picks the page to show after a program changes.
 */
#include "controllers/project_comparison.h"

#include "models/project_model.h"

#include <algorithm>

namespace orv {

namespace {

// The program's compact JSON without its pages.
std::string encodedWithoutPages(const ProjectModel &project)
{
    // The copy only loses its pages; the caller's program is untouched.
    ProjectModel shell = project;
    shell.pages.clear();
    return shell.toJson().dump();
}

} // namespace

bool samePage(const PagePtr &a, const PagePtr &b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->toJson().dump() == b->toJson().dump();
}

bool sameProject(const ProjectModel &a, const ProjectModel &b)
{
    if (&a == &b)
        return true;
    if (a.pages.size() != b.pages.size())
        return false;
    if (encodedWithoutPages(a) != encodedWithoutPages(b))
        return false;
    return std::equal(a.pages.begin(), a.pages.end(), b.pages.begin(), samePage);
}

PagePtr firstChangedPage(const ProjectModel &earlier, const ProjectModel &restored)
{
    const std::size_t count = std::max(earlier.pages.size(), restored.pages.size());
    for (std::size_t index = 0; index < count; ++index) {
        const bool bothHave = index < earlier.pages.size() && index < restored.pages.size();
        if (bothHave && samePage(earlier.pages[index], restored.pages[index]))
            continue;
        if (index < restored.pages.size())
            return restored.pages[index];
        // Reached when only the earlier program has a page here: earlier [A,B,C] against restored
        // [A,B] lands at index 2 and gives A; an empty restored program gives null.
        return restored.pages.empty() ? nullptr : restored.pages.front();
    }
    return nullptr;
}

} // namespace orv
