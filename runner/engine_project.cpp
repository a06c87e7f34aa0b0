/*
 * Assembles what the runner starts and cleans the command line handed on to the application.
 */
#include "engine_project.h"

#include <QDir>

namespace orv {

EngineProject EngineProject::forExecutable(const QString &executableDir, QStringList arguments)
{
    EngineProject project;
    // Example: "/opt/orv" gives "/opt/orv/data/assets".
    project.assetsPath = QDir(executableDir).filePath(QStringLiteral("data/assets"));
    project.entrypointArguments = std::move(arguments);
    project.entry = &appMain;
    return project;
}

QStringList commandLineArguments(const QStringList &programArguments)
{
    QStringList arguments;
    // Index 0 is the program name; a list of one entry or none gives no arguments.
    for (qsizetype i = 1; i < programArguments.size(); ++i)
        arguments.append(validTextOrEmpty(programArguments.at(i)));
    return arguments;
}

QString validTextOrEmpty(const QString &text)
{
    return text.isValidUtf16() ? text : QString();
}

} // namespace orv
