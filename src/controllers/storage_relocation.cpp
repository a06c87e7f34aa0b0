/*
 * Relocates the storage root in three stages. First the editor is flushed synchronously, then the
 * migration runs on the global thread pool inside the repository's runInTurn, then the follow-up
 * work runs when the watcher reports. Services holds references that are copied into both lambdas,
 * so the referenced objects must outlive the whole move. The watcher has no parent and deletes
 * itself after reporting. Every failure reaches done as text rather than as an exception.
 */
#include "controllers/storage_relocation.h"

#include "controllers/hooks/editor_session_hook.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/material_library/material_library_service.h"
#include "core/repositories/project_repository.h"
#include "core/services/storage_service.h"
#include "models/errors/app_exception.h"
#include "models/project_model.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

namespace orv {

namespace {

// The same file under the new root when it lay under the old one.
std::optional<QString> followRoot(const std::optional<QString> &file, const QString &oldRoot,
                                  const QString &newRoot)
{
    // Without a file or a known old root, the path is returned unchanged.
    if (!file || oldRoot.isEmpty())
        return file;
    // E.g. old root /data/orv, file /data/orv/programs/a.json and new root /mnt/orv give
    // /mnt/orv/programs/a.json; a file outside the old root yields a relative path starting with
    // "..", and is kept.
    const QString relative = QDir(oldRoot).relativeFilePath(*file);
    if (relative.startsWith(QLatin1String("..")) || QFileInfo(relative).isAbsolute())
        return file;
    return QDir::cleanPath(newRoot + QLatin1Char('/') + relative);
}

} // namespace

void StorageRelocation::moveTo(Services services, const std::optional<QString> &directory,
                               QObject *context, Done done)
{
    // The QPointer becomes null once context is destroyed, which the finishing handler checks
    // before calling done.
    QPointer<QObject> guard(context);
    try {
        // A failing flush calls done at once, inside moveTo, and no copy starts.
        if (EditorSessionHook *editor = services.library.editorSessionHook())
            editor->flushBeforeSwitch();
    } catch (...) {
        done(describeCurrentException());
        return;
    }
    // The old root is read before the migration so that followRoot can rebase the active file
    // afterwards.
    const QString oldRoot = services.storage.root().value_or(QString());
    const QString target = directory ? *directory : services.storage.getDefaultRootDirectory();
    StorageService &storage = services.storage;
    ProjectRepository &repository = services.repository;
    // Failures are turned into the future's result text, so no exception leaves the worker thread.
    auto future = QtConcurrent::run([&storage, &repository, target]() -> std::optional<QString> {
        try {
            repository.runInTurn([&] { storage.migrateTo(target); });
            return std::nullopt;
        } catch (...) {
            return describeCurrentException();
        }
    });
    auto *watcher = new QFutureWatcher<std::optional<QString>>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, services, directory, oldRoot, guard, done, hasContext = context != nullptr] {
        watcher->deleteLater();
        const std::optional<QString> failed = watcher->result();
        std::optional<QString> error = failed;
        // The follow-up steps run in order and only after a successful copy; the first one that
        // throws stops the rest, so a failed save leaves storagePath unrecorded.
        if (!failed) {
            try {
                const QString newRoot = services.storage.root().value_or(QString());
                services.repository.setActiveFile(
                    followRoot(services.repository.activeFile(), oldRoot, newRoot));
                if (ProjectPtr current = services.projects.project())
                    services.repository.save(*current);
                services.library.reload();
                if (services.materials)
                    services.materials->reloadMetadata();
                services.settings.setStoragePath(directory);
            } catch (...) {
                error = describeCurrentException();
            }
        }
        // With no context, done always runs; with one, it runs only while the context still
        // exists.
        if (!hasContext || guard)
            done(error);
    });
    // The future is set after connecting, so the finished signal cannot be missed.
    watcher->setFuture(future);
}

} // namespace orv
