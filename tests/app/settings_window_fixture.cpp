/*
 * Starts the whole application inside a test window and routes the settings page's file dialogs to
 * the test's fields. The constructor fixes the fake clock, starts AppStartup on the shared
 * registry and waits up to ten seconds for the root view. It then installs a SettingsPlatform
 * whose save dialog records the proposed name and returns saveAnswer, and whose open dialog
 * returns openAnswer. The destructor drops the page, clears the platform and dismisses any toast.
 */
#include "app/settings_window_fixture.h"

#include "app/app_router.h"
#include "controllers/program_library_controller.h"
#include "settings/settings_page.h"
#include "settings/settings_page_state.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::test {

SettingsWindowFixture::SettingsWindowFixture()
{
    host = new QWidget(&window);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    window.setLayout(new QVBoxLayout);
    window.layout()->addWidget(host);
    window.resize(1280, 800);
    // A fixed time makes time-stamped names and displayed times predictable.
    clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7)));
    startup = new AppStartup({.assetsPath = {}, .arguments = {}, .messenger = &messenger, .host = host},
                             {.registry = &registry,
                              .clock = &clock,
                              .consolePrint = [](const QString &) {},
                              .executablePath = "/opt/orvanta/orvanta",
                              .routeQtMessages = false});
    EXPECT_TRUE(startup->start());
    // The root view appears asynchronously after start(), so the test waits for its signal.
    QSignalSpy shown(startup, &AppStartup::rootViewShown);
    EXPECT_TRUE(shown.wait(10000));
    SettingsPlatform::setCurrent({
        .packageInfo = {},
        .chooseSaveFile = [this](QWidget *, const QString &, const QString &name, const QString &) {
            proposedName = name;
            return saveAnswer;
        },
        .chooseOpenFile = [this](QWidget *, const QString &, const QStringList &) { return openAnswer; },
    });
}

SettingsWindowFixture::~SettingsWindowFixture()
{
    // The page is destroyed while the platform it was built with is still installed.
    ownPage.reset();
    SettingsPlatform::setCurrent({});
    AppToast::dismiss();
}

ProgramLibraryController &SettingsWindowFixture::library() const
{
    return *registry.find<ProgramLibraryController>();
}

SettingsPage *SettingsWindowFixture::openRoute()
{
    EXPECT_TRUE(app().router().push(QStringLiteral("/settings")));
    return qobject_cast<SettingsPage *>(app().router().currentPage());
}

SettingsPage *SettingsWindowFixture::makePage()
{
    // Assigning replaces and destroys any page made earlier in the same test.
    ownPage = std::make_unique<SettingsPage>(registry, &clock, std::function<void()>());
    ownPage->resize(860, 620);
    ownPage->show();
    return ownPage.get();
}

QString SettingsWindowFixture::takeToast()
{
    // Three rounds of event processing let queued work post its toast before the toast is read.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QString message = AppToast::current() ? AppToast::current()->message() : QString();
    AppToast::dismiss();
    return message;
}

QString SettingsWindowFixture::absolute(const QString &relativePath) const
{
    return QDir(root()).filePath(relativePath);
}

void SettingsWindowFixture::writeAsset(const QString &relativePath, qint64 size)
{
    const QString path = absolute(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

QPushButton *buttonWithText(QWidget &parent, const QString &text)
{
    for (QPushButton *button : parent.findChildren<QPushButton *>()) {
        // Only buttons visible relative to parent count, so a hidden button with the same text is
        // skipped.
        if (button->text() == text && button->isVisibleTo(&parent))
            return button;
    }
    return nullptr;
}

} // namespace orv::test
