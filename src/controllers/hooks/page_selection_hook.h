#pragma once

#include <QString>

namespace orv {

// The editor's page selection, told about a program switch while the editor is open.
class PageSelectionHook
{
public:
    virtual ~PageSelectionHook() = default;
    // Selects the page when the current program has it and clears the selected component.
    virtual void selectPage(const QString &pageId) = 0;
};

} // namespace orv
