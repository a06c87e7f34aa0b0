/*
 * Builds an editor over the services start-up registers and checks that renaming a material
 * rewrites references to it in the current program, the stored program and the undo history. The
 * fixture takes the controllers and MaterialLibraryService from the registry, creates its own
 * SelectionController and EditorController, and sets the editor as ProgramLibraryController's
 * session hook. The destructor removes the hook before closing the editor, then waits for the
 * global thread pool so no queued work outlives the fixture.
 */
#include "app/app_binding.h"
#include "app/app_initialization.h"
#include "app/startup_fixture.h"
#include "controllers/editor_controller.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "core/material_library/material_library_service.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "models/project_model.h"
#include "support/fake_clock.h"
#include "support/test_helpers.h"

#include <QDir>
#include <QSignalSpy>
#include <QThreadPool>

using namespace orv;

namespace {

// The material library's renames and moves through the services start-up registers: the
// stored program, the current program and an open editor all follow.
class MaterialLibraryWiringTest : public test::StartupFixture
{
protected:
    MaterialLibraryWiringTest()
    {
        AppBinding::dependencies(registry);
        projects = registry.find<ProjectController>();
        library = registry.find<ProgramLibraryController>();
        materials = registry.find<MaterialLibraryService>();
        selection = std::make_unique<SelectionController>(*projects);
        editor = std::make_unique<EditorController>(*projects, *selection, *registry.find<ProjectRepository>(),
                                                    *registry.find<AssetRepository>(), clock);
        library->setEditorSessionHook(editor.get());
    }
    ~MaterialLibraryWiringTest() override
    {
        library->setEditorSessionHook(nullptr);
        editor->onClose();
        QThreadPool::globalInstance()->waitForDone();
    }

    // Runs AppBinding::initialize and waits up to 10 seconds for finished. The result is that
    // signal's first argument read as a bool, and it is false if the signal never came.
    bool initialize()
    {
        AppInitialization *run = AppBinding::initialize(
            {.registry = &registry, .messenger = &messenger, .executablePath = "/opt/orvanta/orvanta"});
        QSignalSpy finished(run, &AppInitialization::finished);
        return finished.wait(10000) && finished.first().first().toBool();
    }
    // Gives the current program as JSON text, so paths can be checked as substrings.
    QString current() const { return QString::fromStdString(projects->project()->toJson().dump()); }
    QString stored() const
    {
        // Reads the bytes of the repository's active file, which is what flushNow writes.
        return QString::fromUtf8(test::readBytes(*registry.find<ProjectRepository>()->activeFile()));
    }

    FakeClock clock;
    ProjectController *projects = nullptr;
    ProgramLibraryController *library = nullptr;
    MaterialLibraryService *materials = nullptr;
    std::unique_ptr<SelectionController> selection;
    std::unique_ptr<EditorController> editor;
};

TEST_F(MaterialLibraryWiringTest, ARenameReachesTheStoredAndTheCurrentProgramAndTheUndoHistory)
{
    ASSERT_TRUE(initialize());
    editor->initializeSelection();
    const QString folder = root() + "/material_library/image/默认";
    QDir().mkpath(folder);
    // The file must exist under the library folder so the service lists it and can rename it.
    ASSERT_TRUE(test::writeBytes(folder + "/a.png", "A"));
    const QString oldPath = "material_library/image/默认/a.png";

    // The home page shows the material; the edit is saved and is a step of its own, so the
    // undo of the next step brings back a program that held the old path.
    clock.advance(1000);
    Json json = projects->project()->toJson();
    json["pages"][0]["background"] = Json{{"type", "image"}, {"source", oldPath.toStdString()}};
    projects->setProject(ProjectModel::fromJson(json));
    editor->markChanged();
    // The stored file must hold the old path before the rename, or the later check that it is gone
    // would prove nothing.
    ASSERT_TRUE(editor->flushNow());
    ASSERT_TRUE(stored().contains(oldPath));
    clock.advance(1000);
    // The page rename is the next undo step and is still unsaved when the material is renamed.
    ASSERT_TRUE(projects->renamePage(projects->project()->homePageId, "封面"));
    editor->markChanged();

    MaterialLibraryItem item;
    // Picks the listed entry named a.png, so the rename receives the item as the service describes
    // it.
    for (const MaterialLibraryItem &listed : materials->listItems(MaterialLibraryType::image, "默认")) {
        if (listed.name == "a.png")
            item = listed;
    }
    const MaterialLibraryItem renamed = materials->renameMaterial(item, "b.png");
    const QString newPath = "material_library/image/默认/b.png";
    EXPECT_EQ(renamed.relativePath, newPath);
    EXPECT_TRUE(current().contains(newPath));
    EXPECT_FALSE(current().contains(oldPath));
    // Exactly one usage is found for the new path, and it is the page background set above.
    ASSERT_EQ(materials->findUsages(newPath).size(), 1);
    EXPECT_EQ(materials->findUsages(newPath).first().location, "页面背景");

    ASSERT_TRUE(editor->flushNow());
    EXPECT_TRUE(stored().contains(newPath));
    EXPECT_FALSE(stored().contains(oldPath));
    // Undoing the page rename: the page name comes back, the old path does not.
    ASSERT_TRUE(editor->undo());
    EXPECT_NE(projects->project()->pages.front()->name, "封面");
    EXPECT_TRUE(current().contains(newPath));
    EXPECT_FALSE(current().contains(oldPath));
}

} // namespace
