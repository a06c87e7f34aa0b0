#pragma once

#include "widgets/component_system/component_build_context.h"

class QDialog;
class QWidget;

namespace orv {

class ClockSource;
struct AppSettings;

// The program settings' "立即预览屏保": a full-screen black modal window showing the
// screensaver with the draft's images, interval and fit; the first touch closes it.
// Returns the window (it deletes itself when closed).
QDialog *previewScreensaver(QWidget *owner, const AppSettings &draft, ComponentBuildContext context,
                            ClockSource *clock = nullptr);

} // namespace orv
