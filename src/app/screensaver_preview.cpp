/*
 * Builds a frameless, modal, self-deleting black dialog holding one ScreensaverView fed from the
 * unsaved draft settings. It sizes the dialog to the owner's screen and shows it full screen. The
 * view's activity callback closes the dialog, which then deletes itself.
 */
#include "app/screensaver_preview.h"

#include "models/settings/app_settings.h"
#include "presentation/screensaver_view.h"

#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

QDialog *previewScreensaver(QWidget *owner, const AppSettings &draft, ComponentBuildContext context,
                            ClockSource *clock)
{
    auto *dialog = new QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog);
    dialog->setObjectName(QStringLiteral("screensaverPreview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setStyleSheet(QStringLiteral("QDialog { background: black; }"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);

    ScreensaverView::Options options;
    options.onActivity = [dialog] { dialog->close(); };
    options.sources = draft.screensaverSources;
    options.intervalSeconds = draft.screensaverIntervalSeconds;
    options.fit = draft.screensaverFit;
    options.context = std::move(context);
    options.clock = clock;
    layout->addWidget(new ScreensaverView(std::move(options), dialog));

    // Without an owner or a screen the size is left to showFullScreen.
    QScreen *screen = owner && owner->screen() ? owner->screen() : nullptr;
    if (screen)
        dialog->setGeometry(screen->geometry());
    dialog->showFullScreen();
    return dialog;
}

} // namespace orv
