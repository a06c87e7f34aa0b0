#include "hostlink_plugin.h"

namespace orv::hostlink {

QString pluginName()
{
    return QString::fromLatin1(kChannelName);
}

} // namespace orv::hostlink
