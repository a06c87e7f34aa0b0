#pragma once

#include "app/app_route.h"

#include <memory>

class QWidget;

namespace orv {

class AssetRepository;
class ClockSource;
class ComponentRegistry;
class EditorCommands;
class EditorController;
class GeometryCommands;
class ProgramLibraryController;
class ProjectController;
class PropertyController;
class SelectionController;
class ServiceRegistry;
class SettingsController;

// The binding of "/editor": creates the editor's controllers (selection, editor, property,
// and the command surfaces over them) for the life of the route and registers the editor's
// hooks with the program library while it lives. Nothing unsaved is lost on leaving: the
// route's removal, of any kind, and the application's quit write a dirty program first.
class EditorBinding : public RouteBinding
{
public:
    // Looks the services up in `registry`; the page leaves through `navigator` (none: it
    // cannot) and the autosave runs on `clock` (null: the system clock).
    explicit EditorBinding(const ServiceRegistry &registry, RouteNavigator *navigator = nullptr,
                           ClockSource *clock = nullptr);
    ~EditorBinding() override;

    // Whether every service the editor needs is registered; only then do the controllers
    // exist.
    bool isComplete() const { return bool(m_editor); }
    // The editor page, or, when a service is missing, a placeholder naming the route.
    QWidget *createPage() const;

    void aboutToLeave() override;

    SelectionController *selection() const { return m_selection.get(); }
    EditorController *editor() const { return m_editor.get(); }
    PropertyController *properties() const { return m_properties.get(); }
    EditorCommands *commands() const { return m_commands.get(); }
    GeometryCommands *geometry() const { return m_geometry.get(); }

private:
    // Writes the program when it has unsaved changes, waiting for it here.
    void writePending() const;
    // The library stops telling this editor about program switches.
    void detachHooks();

    const ServiceRegistry *m_services = nullptr;
    ProjectController *m_projects = nullptr;
    SettingsController *m_settings = nullptr;
    ComponentRegistry *m_components = nullptr;
    AssetRepository *m_assets = nullptr;
    ProgramLibraryController *m_library = nullptr;
    RouteNavigator *m_navigator = nullptr;
    ClockSource *m_clock = nullptr;

    std::unique_ptr<SelectionController> m_selection;
    std::unique_ptr<EditorController> m_editor;
    std::unique_ptr<PropertyController> m_properties;
    std::unique_ptr<EditorCommands> m_commands;
    std::unique_ptr<GeometryCommands> m_geometry;
};

} // namespace orv
