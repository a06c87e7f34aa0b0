#pragma once

#include "app/app_route.h"

class QWidget;

namespace orv {

class AssetRepository;
class ClockSource;
class ComponentRegistry;
class PresentationController;
class ProjectController;
class ServiceRegistry;
class SettingsController;
class SignatureShareService;

// The binding of "/presentation": finds the long-lived services of presentation mode that
// start-up registered. It creates nothing.
class PresentationBinding : public RouteBinding
{
public:
    // Looks the services up in `registry`; the shell moves on to other routes through
    // `navigator` (none: it stays where it is) and times its entrances and holds on `clock`
    // (null: the system clock).
    explicit PresentationBinding(const ServiceRegistry &registry, RouteNavigator *navigator = nullptr,
                                 ClockSource *clock = nullptr);

    // Whether every service the shell needs is registered (the asset store is optional).
    bool isComplete() const;

    // The presentation shell, or, when a service is missing, a placeholder naming the route.
    QWidget *createPage() const;

    PresentationController *presentation() const { return m_presentation; }
    ProjectController *projects() const { return m_projects; }
    SettingsController *settings() const { return m_settings; }
    ComponentRegistry *components() const { return m_components; }
    AssetRepository *assets() const { return m_assets; }
    SignatureShareService *signatureShare() const { return m_signatureShare; }

private:
    PresentationController *m_presentation = nullptr;
    ProjectController *m_projects = nullptr;
    SettingsController *m_settings = nullptr;
    ComponentRegistry *m_components = nullptr;
    AssetRepository *m_assets = nullptr;
    SignatureShareService *m_signatureShare = nullptr;
    RouteNavigator *m_navigator = nullptr;
    ClockSource *m_clock = nullptr;
    const ServiceRegistry *m_services = nullptr;
};

} // namespace orv
