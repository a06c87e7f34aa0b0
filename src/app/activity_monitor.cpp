/*
 * Installs itself as an application-wide event filter on construction and removes itself on
 * destruction. eventFilter checks each event with isActivity, skips a repeat of the last reported
 * type and timestamp, and calls the callback. Events always pass on to their targets.
 */
#include "app/activity_monitor.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabletEvent>

namespace orv {

ActivityMonitor::ActivityMonitor(std::function<void()> onActivity, QObject *parent)
    : QObject(parent), m_onActivity(std::move(onActivity))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ActivityMonitor::~ActivityMonitor()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ActivityMonitor::isActivity(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    case QEvent::MouseMove:
        // A mouse move counts only with a button held, as in a drag; hovering does not.
        return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
    case QEvent::TabletMove:
        return static_cast<const QTabletEvent *>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

bool ActivityMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_onActivity || !isActivity(event))
        return QObject::eventFilter(watched, event);
    // Every type that isActivity accepts is an input event, so the cast holds. For example, a
    // press with timestamp 1200 seen first by the window and then by a button reports once; the
    // second sighting returns at the check below.
    const quint64 timestamp = static_cast<const QInputEvent *>(event)->timestamp();
    if (event->type() == m_lastType && timestamp == m_lastTimestamp)
        return false;
    m_lastType = event->type();
    m_lastTimestamp = timestamp;
    try {
        m_onActivity();
    } catch (...) {
        // Reporting activity must never disturb the input it watches.
    }
    return false;
}

} // namespace orv
