/*
 * Stores whether the page's route is on top and signals only when that value actually changes.
 */
#include "widgets/component_system/route_presence.h"

namespace orv {

void RoutePresence::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    emit currentChanged(current);
}

} // namespace orv
