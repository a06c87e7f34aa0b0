#include "core/debug_print.h"

#include "core/errors/app_exceptions.h"
#include "core/services/log_service.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <exception>

namespace orv {

namespace {

QMutex s_functionMutex;
DebugPrintFunction s_function; // empty: the console print

// Set while a print function runs on this thread, so that a Qt message it causes goes to
// the console instead of coming round again.
thread_local int t_printDepth = 0;

void writeToConsole(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool onForeignThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() != app->thread();
}

// Qt's own chatter below warnings (the web engine lists its graphics context, for one)
// is not the application's to print or log.
bool isQtChatter(QtMsgType type, const QMessageLogContext &context)
{
    return (type == QtInfoMsg || type == QtDebugMsg) && context.category
           && std::strncmp(context.category, "qt.", 3) == 0;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isQtChatter(type, context))
        return;
    const QString text = qFormatLogMessage(type, context, message);
    // A fatal message aborts right after this handler, so it cannot wait for the UI thread.
    if (type == QtFatalMsg || t_printDepth > 0) {
        writeToConsole(text);
        return;
    }
    debugPrint(text);
}

} // namespace

void debugPrint(const std::optional<QString> &message, std::optional<int> wrapWidth)
{
    if (onForeignThread()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [message, wrapWidth] { debugPrint(message, wrapWidth); },
            Qt::QueuedConnection);
        return;
    }
    const DebugPrintFunction function = debugPrintFunction();
    ++t_printDepth;
    try {
        if (function)
            function(message, wrapWidth);
        else
            consoleDebugPrint(message, wrapWidth);
    } catch (const std::exception &e) {
        writeToConsole(QStringLiteral("debugPrint failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        writeToConsole(QStringLiteral("debugPrint failed"));
    }
    --t_printDepth;
}

DebugPrintFunction debugPrintFunction()
{
    const QMutexLocker lock(&s_functionMutex);
    return s_function;
}

void setDebugPrintFunction(DebugPrintFunction function)
{
    const QMutexLocker lock(&s_functionMutex);
    s_function = std::move(function);
}

void consoleDebugPrint(const std::optional<QString> &message, std::optional<int> wrapWidth)
{
    const QString text = message.value_or(QStringLiteral("null"));
    if (!wrapWidth) {
        writeToConsole(text);
        return;
    }
    for (const QString &line : wrapDebugText(text, *wrapWidth))
        writeToConsole(line);
}

QStringList wrapDebugText(const QString &text, int width)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (width <= 0)
        return lines;
    QStringList pieces;
    for (QString rest : lines) {
        while (rest.size() > width) {
            // Break at the last space that keeps the piece within the width.
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
            qsizetype skip = 1;
            if (cut <= 0) {
                cut = width;
                skip = 0;
            }
            pieces.append(rest.left(cut));
            rest = rest.mid(cut + skip);
        }
        pieces.append(rest);
    }
    return pieces;
}

void installLogTap(std::function<LogService *()> findLog)
{
    DebugPrintFunction previous = debugPrintFunction();
    if (!previous)
        previous = consoleDebugPrint;
    setDebugPrintFunction(
        [previous = std::move(previous), findLog = std::move(findLog)](
            const std::optional<QString> &message, std::optional<int> wrapWidth) {
            if (message) {
                if (LogService *log = findLog ? findLog() : nullptr)
                    log->add(*message);
            }
            previous(message, wrapWidth);
        });
}

QtMessageHandler routeQtMessagesToDebugPrint()
{
    return qInstallMessageHandler(qtMessageHandler);
}

void printCurrentException(const QString &prefix)
{
    debugPrint(prefix + describeCurrentException());
}

} // namespace orv
