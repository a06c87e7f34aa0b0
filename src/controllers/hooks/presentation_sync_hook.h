#pragma once

namespace orv {

// Presentation mode, told to follow a program switch.
class PresentationSyncHook
{
public:
    virtual ~PresentationSyncHook() = default;
    // Keeps the current page when the new program has it, else shows the home page.
    virtual void synchronizeProject() = 0;
};

} // namespace orv
