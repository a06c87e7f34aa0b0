#pragma once

class QWidget;

namespace orv {

class ClockSource;
class ModalOverlay;
class ServiceRegistry;

// The settings window as a modal dialog over the window of `context`: 860 x 620 logical
// pixels at most, kept 24 pixels from the window's edges, closed by its close button or a tap
// outside it. Returns when it has closed. The page's timers run on `clock` (null: the system
// clock).
void showSettingsWindow(QWidget *context, const ServiceRegistry &services, ClockSource *clock = nullptr);
// Opens the same dialog without waiting; the overlay deletes itself when it closes.
ModalOverlay *openSettingsWindow(QWidget *context, const ServiceRegistry &services, ClockSource *clock = nullptr);

} // namespace orv
