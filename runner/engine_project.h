#pragma once

#include "app_entry.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orv {

using AppEntry = std::function<bool(const AppLaunchContext &)>;

// What the runner starts in its window: the application module's entry, its assets folder
// and the arguments handed to it.
struct EngineProject
{
    QString assetsPath;
    QStringList entrypointArguments;
    AppEntry entry;

    // The project of the installed program: assets in data/assets beside the executable,
    // the application module's appMain as the entry.
    static EngineProject forExecutable(const QString &executableDir, QStringList arguments);
};

// The command line without the program name; an argument that is not valid text (an
// unpaired surrogate) is passed on as the empty text.
QStringList commandLineArguments(const QStringList &programArguments);

// The text itself, or the empty text when it holds an unpaired surrogate.
QString validTextOrEmpty(const QString &text);

} // namespace orv
