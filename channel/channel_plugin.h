#pragma once

namespace orv {

// A native plug-in registered on a messenger; the messenger owns it from registration on.
class ChannelPlugin
{
public:
    virtual ~ChannelPlugin() = default;
};

} // namespace orv
