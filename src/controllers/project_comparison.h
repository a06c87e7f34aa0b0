#pragma once

#include <memory>

namespace orv {

class PageModel;
class ProjectModel;
using PagePtr = std::shared_ptr<const PageModel>;

// Programs and pages are the same when their compact JSON texts are equal, every field
// counted (updatedAt too). Successive versions of a program share the pages that did not
// change, so a page held by both sides through one pointer is equal without being encoded.
bool samePage(const PagePtr &a, const PagePtr &b);
bool sameProject(const ProjectModel &a, const ProjectModel &b);

// The page to show after the program went from `earlier` to `restored`: at the first
// position where either program has no page or the two pages differ, the restored
// program's page there, else its first page; null when every position is the same.
PagePtr firstChangedPage(const ProjectModel &earlier, const ProjectModel &restored);

} // namespace orv
