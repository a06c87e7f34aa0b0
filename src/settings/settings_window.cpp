/*
 * Opens the settings page inside a modal material dialog with a fixed maximum size, either
 * returning the overlay at once or waiting until it closes.
 */
#include "settings/settings_window.h"

#include "settings/settings_page.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/material_library/material_dialog_environment.h"

#include <QPointer>

namespace orv {

namespace {

constexpr QSize kWindowSize(860, 620);
constexpr int kWindowInset = 24;

} // namespace

ModalOverlay *openSettingsWindow(QWidget *context, const ServiceRegistry &services, ClockSource *clock)
{
    // The page's close callback is made before the overlay exists, so it reaches the overlay
    // through this shared slot, filled right after. The QPointer makes the callback do nothing
    // once the overlay has deleted itself.
    auto overlayRef = std::make_shared<QPointer<ModalOverlay>>();
    auto *page = new SettingsPage(services, clock, [overlayRef] {
        if (*overlayRef)
            (*overlayRef)->closeOverlay();
    });
    ModalOverlay *overlay = openMaterialDialog(context, page, kWindowSize, kWindowInset, true);
    *overlayRef = overlay;
    return overlay;
}

void showSettingsWindow(QWidget *context, const ServiceRegistry &services, ClockSource *clock)
{
    waitForMaterialDialog(openSettingsWindow(context, services, clock));
}

} // namespace orv
