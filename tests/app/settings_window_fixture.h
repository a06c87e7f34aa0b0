#pragma once

#include "app/app_startup.h"
#include "app/orvanta_application.h"
#include "app/startup_fixture.h"
#include "support/fake_clock.h"
#include "support/when_dialog_opens.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>

#include <functional>
#include <memory>

namespace orv {
class ProgramLibraryController;
class SettingsPage;
}

#include "settings/settings_page.h"

namespace orv::test {

// The running application started over a temporary storage root with a fake clock, and the
// settings window's platform dialogs answered by the test.
class SettingsWindowFixture : public StartupFixture
{
protected:
    SettingsWindowFixture();
    ~SettingsWindowFixture() override;

    OrvantaApplication &app() const { return *startup->rootView(); }
    ProgramLibraryController &library() const;
    // Pushes "/settings" and gives its page.
    SettingsPage *openRoute();
    // A settings page over the running application's services, on the fake clock, shown
    // in the test window.
    SettingsPage *makePage();
    // The toast on screen once pending requests ran ("" when none), then dismissed.
    QString takeToast();
    // A file of `size` bytes at the root-relative path.
    void writeAsset(const QString &relativePath, qint64 size);
    QString absolute(const QString &relativePath) const;

    // The next save dialog answers `path` (none: cancelled) and records the proposed name.
    std::optional<QString> saveAnswer;
    QString proposedName;
    std::optional<QString> openAnswer;

    FakeClock clock;
    std::unique_ptr<SettingsPage> ownPage;
    QWidget window;
    QWidget *host = nullptr;
    AppStartup *startup = nullptr;
};

template <class Pred>
bool waitFor(Pred pred, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

// The visible button of `parent` with the text.
QPushButton *buttonWithText(QWidget &parent, const QString &text);

} // namespace orv::test
