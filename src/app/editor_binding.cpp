/*
 * Builds the editor route's controllers from registered services, hands them to the editor shell
 * page and writes unsaved work when the route is left, the binding is destroyed or the application
 * quits. The constructor creates the controllers only when the project, settings, component,
 * project repository and asset services are all found, so m_editor marks a complete binding. While
 * the binding lives, its selection and editor controllers are installed as hooks in the program
 * library. aboutToLeave and the destructor remove them, but only if the library still points at
 * these ones. writePending saves synchronously and reports a failed save through debugPrint.
 */
#include "app/editor_binding.h"

#include "app/app_pages.h"
#include "app/placeholder_page.h"
#include "app/presentation_services.h"
#include "controllers/editor_commands.h"
#include "controllers/editor_controller.h"
#include "controllers/geometry_commands.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/property_controller.h"
#include "controllers/selection_controller.h"
#include "controllers/settings_controller.h"
#include "core/debug_print.h"
#include "core/repositories/asset_repository.h"
#include "core/repositories/project_repository.h"
#include "core/service_registry.h"
#include "editor/editor_shell_page.h"
#include "settings/settings_window.h"
#include "widgets/component_system/component_registry.h"

#include <QCoreApplication>
#include <QPointer>

namespace orv {

EditorBinding::EditorBinding(const ServiceRegistry &services, RouteNavigator *navigator, ClockSource *clock)
    : m_services(&services), m_navigator(navigator), m_clock(clock)
{
    m_projects = services.find<ProjectController>();
    m_settings = services.find<SettingsController>();
    m_components = services.find<ComponentRegistry>();
    m_library = services.find<ProgramLibraryController>();
    auto *repository = services.find<ProjectRepository>();
    auto *assets = services.find<AssetRepository>();
    m_assets = assets;
    // If any of these is missing the controllers stay null, isComplete is false and createPage
    // shows a placeholder. The program library is optional and is not checked here.
    if (!m_projects || !m_settings || !m_components || !repository || !assets)
        return;

    // The selection controller comes first because every later controller takes it by reference.
    // initializeSelection runs only once all of them exist.
    m_selection = std::make_unique<SelectionController>(*m_projects);
    m_editor = std::make_unique<EditorController>(*m_projects, *m_selection, *repository, *assets,
                                                  clock ? *clock : ClockSource::system());
    m_properties = std::make_unique<PropertyController>(*m_projects, *m_selection);
    m_commands = std::make_unique<EditorCommands>(*m_projects, *m_selection, *m_editor);
    m_geometry = std::make_unique<GeometryCommands>(*m_projects, *m_selection, *m_editor);
    m_editor->initializeSelection();
    if (m_library) {
        m_library->setPageSelectionHook(m_selection.get());
        m_library->setEditorSessionHook(m_editor.get());
    }
    // A quit while the editor is open writes what is unsaved before the services go.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_editor.get(),
                     [this] { writePending(); });
}

EditorBinding::~EditorBinding()
{
    // A binding built without every service has no editor to close and no hooks to remove.
    if (!m_editor)
        return;
    // The hooks come off before onClose, so the library cannot reach the editor while it closes or
    // after the unique_ptrs free it.
    detachHooks();
    runGuarded(QStringLiteral("关闭编辑器失败: "), [this] { m_editor->onClose(); });
}

void EditorBinding::aboutToLeave()
{
    writePending();
    detachHooks();
}

void EditorBinding::detachHooks()
{
    if (!m_library)
        return;
    // Each hook is cleared only if it still points at this binding's object, so hooks installed by
    // a newer editor binding stay in place.
    if (m_library->pageSelectionHook() == m_selection.get())
        m_library->setPageSelectionHook(nullptr);
    if (m_library->editorSessionHook() == m_editor.get())
        m_library->setEditorSessionHook(nullptr);
}

void EditorBinding::writePending() const
{
    runGuarded(QStringLiteral("离开编辑器时保存失败: "), [this] {
        // Saves only when there are unsaved changes or a save is already running. A clean, idle
        // editor writes nothing. A false result from flushNow is printed with saveError's text.
        if (m_editor && (m_editor->dirty() || m_editor->isSaving()) && !m_editor->flushNow())
            debugPrint(QStringLiteral("离开编辑器时保存失败: ") + m_editor->saveError());
    });
}

QWidget *EditorBinding::createPage() const
{
    // isComplete only tests m_editor, which the constructor leaves null when any required service
    // was missing.
    if (!isComplete()) {
        debugPrint(QStringLiteral("编辑页缺少已注册的服务，显示占位页"));
        return new PlaceholderPage(QString::fromLatin1(AppPages::editor));
    }
    EditorShellServices services{
        .projects = *m_projects,
        .selection = *m_selection,
        .editor = *m_editor,
        .commands = *m_commands,
        .geometry = *m_geometry,
        .properties = *m_properties,
        .settings = *m_settings,
        .registry = *m_components,
        .buildContext = assetBuildContext(m_assets),
        .clock = m_clock,
        .assets = m_assets,
    };
    // The views' timers (clocks, countdowns, animations) run on the route's clock too.
    services.buildContext.clock = m_clock;
    // Without a navigator, replaceAllRoutes stays empty.
    if (RouteNavigator *navigator = m_navigator)
        services.replaceAllRoutes = [navigator](const QString &name) { return navigator->replaceAll(name); };
    services.presentationRoute = QString::fromLatin1(AppPages::presentation);
    // The settings window opens over the editor page's window.
    auto page = std::make_shared<QPointer<QWidget>>();
    services.openSettings = [page, registry = m_services, clock = m_clock] {
        if (*page)
            showSettingsWindow(*page, *registry, clock);
    };
    auto *shell = new EditorShellPage(std::move(services));
    *page = shell;
    return shell;
}

} // namespace orv
