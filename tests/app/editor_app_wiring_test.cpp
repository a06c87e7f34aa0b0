/*
 * Runs the editor's controllers over the services that AppBinding registers. The fixture takes the
 * project and library controllers from the registry and builds a selection controller and an
 * editor controller over the registered repositories and a fake clock. It then points the
 * library's page-selection and editor-session hooks at them. initialize() runs the application's
 * start-up on the same registry and reports whether it succeeded. The tests follow edits made
 * through the project controller, command objects and the property controller into undo, autosave,
 * explicit saves and library switches, and finally into the program file under root()/programs.
 */
#include "app/app_binding.h"
#include "app/app_initialization.h"
#include "app/startup_fixture.h"
#include "controllers/editor_commands.h"
#include "controllers/editor_controller.h"
#include "controllers/geometry_commands.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/property_controller.h"
#include "controllers/selection_controller.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "support/fake_clock.h"
#include "controllers/editor_fixture.h"
#include "models/component_factory.h"
#include "models/project_model.h"

#include <QSignalSpy>

using namespace orv;

namespace {

// The editor's controllers built from the services the application registers, as the
// editor's route builds them, with the library's hooks pointing at them.
class EditorAppWiringTest : public test::StartupFixture
{
protected:
    EditorAppWiringTest()
    {
        AppBinding::dependencies(registry);
        projects = registry.find<ProjectController>();
        library = registry.find<ProgramLibraryController>();
        selection = std::make_unique<SelectionController>(*projects);
        editor = std::make_unique<EditorController>(*projects, *selection,
                                                    *registry.find<ProjectRepository>(),
                                                    *registry.find<AssetRepository>(), clock);
        editor->initializeSelection();
        library->setPageSelectionHook(selection.get());
        library->setEditorSessionHook(editor.get());
    }
    // The library lives in the base fixture's registry, which is destroyed after these members.
    // Both hooks are therefore cleared here, before the editor and selection controllers go away.
    ~EditorAppWiringTest() override
    {
        library->setPageSelectionHook(nullptr);
        library->setEditorSessionHook(nullptr);
        editor->onClose();
    }

    bool initialize()
    {
        // Start-up runs on the same registry and messenger as the controllers above. The spy waits
        // up to ten seconds, and the result is true only when finished arrived with a true first
        // argument. On failure the tests print the fixture's captured lines.
        AppInitialization *run = AppBinding::initialize(
            {.registry = &registry, .messenger = &messenger, .executablePath = "/opt/orvanta/orvanta"});
        QSignalSpy finished(run, &AppInitialization::finished);
        return finished.wait(10000) && finished.first().first().toBool();
    }
    QString homeName() const { return projects->findPage(projects->project()->homePageId)->name; }
    QString storedHomeName(const QString &id) const
    {
        // Reads the file through the repository rather than the live project, so the value is what
        // the last save wrote. The first stored page is taken as the home page.
        const ProjectPtr stored = registry.find<ProjectRepository>()->loadFile(
            root() + "/programs/" + id + ".json");
        return stored->pages.front()->name;
    }
    void renameHome(const QString &name)
    {
        // markChanged reports the rename to the editor, which the tests then see as an undo step,
        // a dirty state and a pending autosave.
        ASSERT_TRUE(projects->renamePage(projects->project()->homePageId, name));
        editor->markChanged();
    }

    FakeClock clock;
    ProjectController *projects = nullptr;
    ProgramLibraryController *library = nullptr;
    std::unique_ptr<SelectionController> selection;
    std::unique_ptr<EditorController> editor;
};

TEST_F(EditorAppWiringTest, StartUpLoadAndLibrarySwitchesKeepEditsInTheirOwnFiles)
{
    // An edit of the unsaved empty program, then start-up publishes the stored program.
    renameHome("临时");
    ASSERT_TRUE(editor->canUndo());
    // The rename above happened on the unsaved empty program. Start-up replaces that program with
    // the stored one, and the editor starts over clean, saved, with no undo steps and the home
    // page selected.
    ASSERT_TRUE(initialize()) << printed.lines.join('\n').toStdString();
    const ProjectPtr loaded = projects->project();
    EXPECT_EQ(loaded->name, "默认节目");
    EXPECT_FALSE(editor->dirty());
    EXPECT_EQ(editor->saveStatus(), EditorSaveStatus::saved);
    EXPECT_FALSE(editor->canUndo());
    EXPECT_EQ(selection->selectedPageId(), loaded->homePageId);

    // Undo, autosave and a library switch on the running services.
    clock.advance(1000);
    renameHome("改过");
    ASSERT_TRUE(editor->undo());
    // Undo brings back the name the stored program loaded with, and redo brings back the rename.
    EXPECT_EQ(homeName(), loaded->pages.front()->name);
    ASSERT_TRUE(editor->redo());
    clock.advance(EditorController::autosaveDelayMs);
    // With the autosave delay passed, the save's future must finish and report success before the
    // file is read back.
    QFuture<bool> run = editor->saveProject();
    ASSERT_TRUE(orv::test::finishes(run));
    EXPECT_TRUE(run.result());
    EXPECT_EQ(storedHomeName(loaded->id), "改过");

    renameHome("切换前");
    // Creating a program writes the pending rename into the old program's file first, as the
    // stored name shows. It then makes the new program current with the editor clean.
    const ProjectPtr created = library->createProgram("第二个");
    EXPECT_EQ(storedHomeName(loaded->id), "切换前");
    EXPECT_EQ(projects->project(), created);
    EXPECT_FALSE(editor->dirty());
}

TEST_F(EditorAppWiringTest, CommandsAndPropertyWritesOnTheRunningServicesReachTheProgramFile)
{
    ASSERT_TRUE(initialize()) << printed.lines.join('\n').toStdString();
    EditorCommands commands(*projects, *selection, *editor);
    GeometryCommands geometry(*projects, *selection, *editor);
    PropertyController properties(*projects, *selection);
    const QString id = projects->project()->id;
    // The steps below are expected to raise the editor's revision by six.
    const qint64 start = editor->revision();

    const QString pageId = commands.createPage();
    ASSERT_TRUE(commands.addComponent(ComponentFactory::fromJson(
        {{"type", "artText"}, {"id", "title"}, {"pageId", pageId.toStdString()}, {"name", "标题"},
         {"x", 1700}, {"width", 200}})));
    // The patch asks for a font size of 1000, while the file later holds 400, so the property
    // write caps it.
    ASSERT_TRUE(properties.patchComponent({{"fontSize", 1000}}));
    editor->markChanged(); // the caller's part after a property write
    ASSERT_TRUE(commands.copySelectedComponents());
    // The paste is expected to add exactly one component, the copy, which ends up at x 0 after the
    // left alignment.
    ASSERT_EQ(commands.pasteClipboard(), 1);
    ASSERT_TRUE(geometry.alignSelectedComponents(ComponentAlignAction::left));
    geometry.setOrientation(DesignOrientation::portrait);
    EXPECT_EQ(editor->revision(), start + 6);

    clock.advance(EditorController::autosaveDelayMs);
    // With the autosave delay passed, the flushed save must succeed. The created page is then the
    // last page of the stored program and holds the original title and its copy.
    QFuture<bool> run = editor->flushPendingSave();
    ASSERT_TRUE(orv::test::finishes(run));
    ASSERT_TRUE(run.result());
    const ProjectPtr stored = registry.find<ProjectRepository>()->loadFile(root() + "/programs/" + id + ".json");
    const PagePtr page = stored->pages.back();
    ASSERT_EQ(page->id, pageId);
    ASSERT_EQ(page->components.size(), 2u);
    const Json original = page->components[0]->toJson(), copy = page->components[1]->toJson();
    EXPECT_EQ(original["fontSize"], 400);
    // The copy keeps the original's name with a suffix added.
    EXPECT_EQ(copy["name"], "标题 副本");
    EXPECT_EQ(copy["x"], 0);
    EXPECT_EQ(original["portraitGeometry"]["x"], 880);
}

} // namespace
