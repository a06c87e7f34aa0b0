#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace orv {

class MaterialLibraryService;
class ProgramLibraryController;
class ProjectController;
class ProjectRepository;
class SettingsController;
class StorageService;

// Moves the storage root with its data: the editor's pending save is written first, the copy
// runs on a worker in the repository's write queue (no save lands halfway through it), then,
// back on the UI thread, the active program file and the libraries follow the new root, the
// current program is saved there and "storagePath" is recorded.
class StorageRelocation
{
public:
    struct Services
    {
        StorageService &storage;
        ProjectRepository &repository;
        ProjectController &projects;
        ProgramLibraryController &library;
        SettingsController &settings;
        MaterialLibraryService *materials = nullptr;
    };
    // The failure's printed text, or nothing on success.
    using Done = std::function<void(const std::optional<QString> &error)>;

    // To the directory (recorded as "storagePath"), or back to the default root when none is
    // given ("storagePath" removed). `done` runs on the UI thread unless `context` is gone.
    static void moveTo(Services services, const std::optional<QString> &directory,
                       QObject *context, Done done);
};

} // namespace orv
