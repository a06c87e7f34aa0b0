#pragma once

#include <QString>
#include <QVariant>

namespace orv {

// One call on a method channel: the method's name and its argument value.
struct MethodCall
{
    QString method;
    QVariant arguments;
};

} // namespace orv
