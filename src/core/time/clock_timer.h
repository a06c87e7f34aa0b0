#pragma once

#include <QObject>

namespace orv {

// A timer made by a ClockSource: single-shot or repeating, emitting timeout() on the owner's
// thread. It behaves like QTimer: start() (re)starts it with the current interval.
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;
    virtual bool isSingleShot() const = 0;
    virtual bool isActive() const = 0;

    virtual void start() = 0;
    void start(int milliseconds)
    {
        setInterval(milliseconds);
        start();
    }
    virtual void stop() = 0;

signals:
    void timeout();
};

} // namespace orv
