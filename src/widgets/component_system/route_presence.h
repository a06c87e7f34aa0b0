#pragma once

#include <QObject>

namespace orv {

// Whether the route a page sits in is the top route of the navigator. Views that hold
// players let them go while it is not (another screen pushed over the page) and open them
// again when it is. The screen that shows the page owns it and keeps it up to date.
class RoutePresence : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

signals:
    void currentChanged(bool current);

private:
    bool m_current = true;
};

} // namespace orv
