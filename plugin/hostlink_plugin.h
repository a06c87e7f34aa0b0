#pragma once

#include <QString>

namespace orv::hostlink {

// Name of the channel the application uses to reach this plug-in.
inline constexpr const char *kChannelName = "hostlink";

QString pluginName();

} // namespace orv::hostlink
