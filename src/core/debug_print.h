#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace orv {

class LogService;

// The one diagnostic print function of the application. Every diagnostic line goes through
// debugPrint; start-up replaces the function behind it once with the log tap, and Qt's own
// messages can be routed through it as well.
using DebugPrintFunction =
    std::function<void(const std::optional<QString> &message, std::optional<int> wrapWidth)>;

// Prints through the current function. Called off the UI thread, the line is handed to the
// UI thread and printed there.
void debugPrint(const std::optional<QString> &message, std::optional<int> wrapWidth = std::nullopt);

DebugPrintFunction debugPrintFunction();
// An empty function restores the console print.
void setDebugPrintFunction(DebugPrintFunction function);

// The default: each line to standard error (a null message as "null"), wrapped at the width
// when one is given.
void consoleDebugPrint(const std::optional<QString> &message, std::optional<int> wrapWidth);

// Breaks each line of the text at spaces so that no piece is longer than `width` characters
// (a longer word is cut).
QStringList wrapDebugText(const QString &text, int width);

// Puts the log tap in front of the current function: a message that is not null goes to the
// log that `findLog` gives, when it gives one; then every call goes on to the previous
// function unchanged.
void installLogTap(std::function<LogService *()> findLog);

// Sends qDebug, qWarning and the like through debugPrint (formatted by Qt's message
// pattern). Returns the handler it replaced.
QtMessageHandler routeQtMessagesToDebugPrint();

// Prints the exception being handled, after the prefix. Call inside a catch block.
void printCurrentException(const QString &prefix);

// Runs a timer callback, queued step or slot so that nothing it throws reaches the event
// loop: a failure is printed after the prefix.
template <class F>
void runGuarded(const QString &prefix, F &&step)
{
    try {
        step();
    } catch (...) {
        printCurrentException(prefix);
    }
}

} // namespace orv
