#pragma once

#include <QObject>

#include <functional>

namespace orv {

// Watches every input event of the application without taking any: a pointer going down
// (mouse button, touch, pen) and a pressed pointer moving call the callback. Releases, a
// mouse moving without a pressed button, the wheel and keys do not. One input reaches the
// callback once, although Qt hands it to the window and then to each widget it passes: an
// event of the same type and timestamp as the one reported last is taken as that one.
class ActivityMonitor : public QObject
{
    Q_OBJECT
public:
    explicit ActivityMonitor(std::function<void()> onActivity, QObject *parent = nullptr);
    ~ActivityMonitor() override;

    // Whether the event counts as activity (before the repeat check).
    static bool isActivity(const QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onActivity;
    int m_lastType = 0;
    quint64 m_lastTimestamp = 0;
};

} // namespace orv
