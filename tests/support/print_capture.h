#pragma once

#include "core/debug_print.h"

#include <QStringList>

namespace orv::test {

// Collects what goes through the diagnostic print function while it lives (a null message
// as "null"), and puts the previous function back afterwards.
class PrintCapture
{
public:
    PrintCapture() : m_previous(debugPrintFunction())
    {
        setDebugPrintFunction([this](const std::optional<QString> &message, std::optional<int>) {
            lines << message.value_or(QStringLiteral("null"));
        });
    }
    ~PrintCapture() { setDebugPrintFunction(m_previous); }
    PrintCapture(const PrintCapture &) = delete;
    PrintCapture &operator=(const PrintCapture &) = delete;

    QStringList lines;

private:
    DebugPrintFunction m_previous;
};

} // namespace orv::test
