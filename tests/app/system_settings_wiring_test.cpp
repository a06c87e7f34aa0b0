/*
 * Drives the appearance and system tabs of the settings route through the real page opened by
 * SettingsWindowFixture. Buttons are clicked, modal dialogs are answered by handlers given to
 * test::whenDialogOpens, and results are read back from toasts, named labels, the stored
 * settings.json and the SettingsController. Before the route opens, the platform hooks for exiting
 * and choosing a folder are swapped for a counter and a settable answer, so no test ends the
 * process or shows a system picker. The update tests point UpgradeService at loopback HTTP
 * servers, and the destructor restores the endpoints that were there before.
 */
#include "app/orvanta_application.h"
#include "app/settings_window_fixture.h"
#include "settings/section_card.h"
#include "settings/settings_page.h"
#include "settings/settings_page_state.h"
#include "settings/settings_style.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/repositories/project_repository.h"
#include "core/services/storage_service.h"
#include "core/update/upgrade_service.h"
#include "models/project_model.h"
#include "settings/system_settings_flows.h"
#include "settings/upgrade_progress_dialog.h"
#include "support/loopback_http_server.h"
#include "support/test_helpers.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/common/toast_view.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace orv;
using test::buttonWithText;

namespace {

// The label is looked up by object name; a missing label gives an empty string, so a check fails
// as a mismatch rather than crashing on null.
QString labelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// This returns `size` zero bytes whose first two are 'M' and 'Z', so `size` must be at least 2.
QByteArray installer(qsizetype size)
{
    QByteArray bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    return bytes;
}

// The appearance and system cards of the "/settings" route in the running application.
class SystemSettingsWiringTest : public test::SettingsWindowFixture
{
protected:
    // The platform is replaced before openRoute, so the page is built with the counting exit and
    // the scripted folder chooser.
    SystemSettingsWiringTest()
    {
        SettingsPlatform platform = SettingsPlatform::current();
        platform.exitApp = [this] { ++exits; };
        platform.chooseFolder = [this](QWidget *, const QString &) { return folderAnswer; };
        SettingsPlatform::setCurrent(platform);
        page = openRoute();
        settings = registry.find<SettingsController>();
        // flows stays null when the route did not open; tests that use it directly check page or
        // flows first.
        flows = page ? page->systemFlows() : nullptr;
        // Endpoints are set through a static call that outlives the test, so they are saved here
        // and put back in the destructor.
        m_endpoints = UpgradeService::endpoints();
    }
    ~SystemSettingsWiringTest() override { UpgradeService::setEndpoints(m_endpoints); }

    // The card with that title must exist, because its pointer is dereferenced without a check.
    QWidget &card(const char *title) const { return *page->card(QString::fromUtf8(title))->content(); }
    QString storedSettings() const
    {
        // This reads settings.json under the storage root as it is now, so after a move it reads
        // from the new root.
        return QString::fromUtf8(test::readBytes(*registry.find<StorageService>()->root() + "/settings.json"));
    }
    bool waitForStorage() const
    {
        // This polls for up to 20 seconds and returns false if the move is still running.
        return test::waitFor([&] { return !flows->storageMoveRunning(); }, 20000);
    }
    bool waitForUpgrade() const
    {
        return test::waitFor([&] { return !flows->upgradeRunning(); }, 20000);
    }
    void useUpdateService(const QString &origin)
    {
        // Only the service base and a 2000 ms check timeout change, so a server that never answers
        // fails quickly.
        UpgradeEndpoints endpoints = m_endpoints;
        endpoints.serviceBase = origin;
        endpoints.checkTimeoutMs = 2000;
        UpgradeService::setEndpoints(endpoints);
    }

    SettingsPage *page = nullptr;
    SettingsController *settings = nullptr;
    SystemSettingsFlows *flows = nullptr;
    // The value the folder chooser returns; moveStorage sets it before each click.
    std::optional<QString> folderAnswer;
    // The number of times the exit hook ran.
    int exits = 0;
    UpgradeEndpoints m_endpoints;
};

TEST_F(SystemSettingsWiringTest, TabsHoldTheirCardsInOrder)
{
    ASSERT_NE(page, nullptr);
    ASSERT_NE(flows, nullptr);
    const auto titles = [&](SettingsPage::Tab tab) {
        QStringList found;
        for (SectionCard *card : page->cards(tab))
            found << card->title();
        return found;
    };
    // The appearance tab holds only the theme card, and the system tab holds its five cards in
    // this order.
    EXPECT_EQ(titles(SettingsPage::Tab::appearance), QStringList{"主题样式"});
    EXPECT_EQ(titles(SettingsPage::Tab::system),
              QStringList({"存储路径", "版本与升级", "密码保护", "运行日志", "退出软件"}));
    // With nothing stored, "深色" starts checked, the password state reads "未设置" and only the set
    // button is offered.
    EXPECT_TRUE(buttonWithText(card("主题样式"), "深色")->isChecked());
    EXPECT_FALSE(buttonWithText(card("主题样式"), "浅色")->isChecked());
    EXPECT_EQ(labelText(&card("密码保护"), "passwordState"), QStringLiteral("未设置"));
    EXPECT_NE(buttonWithText(card("密码保护"), "设置密码"), nullptr);
    EXPECT_EQ(buttonWithText(card("密码保护"), "清除密码"), nullptr);
}

TEST_F(SystemSettingsWiringTest, PasswordIsSetChangedOnlyAfterVerificationAndCleared)
{
    QStringList refusals;
    bool keptOpen = true;
    // The same dialog gets two refused pairs first: "123" is too short, and "1234"/"1235" do not
    // match. Each refusal must raise a toast and keep the dialog open, and only the matching third
    // pair closes it.
    test::whenDialogOpens([&](QDialog &shownRef) {
        QDialog *shown = &shownRef;
        auto *dialog = qobject_cast<TextInputDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置编辑密码"));
        const QList<QPair<QString, QString>> entries{{"123", "123"}, {"1234", "1235"}};
        for (const auto &[first, second] : entries) {
            dialog->field()->setText(first);
            dialog->secondField()->setText(second);
            dialog->confirm();
            refusals << takeToast();
            keptOpen = keptOpen && dialog->isVisible();
        }
        dialog->field()->setText("1234");
        dialog->secondField()->setText("1234");
        dialog->confirm();
    });
    buttonWithText(card("密码保护"), "设置密码")->click();
    EXPECT_EQ(refusals, QStringList({QStringLiteral("提示：密码至少需要 4 位"),
                                     QStringLiteral("提示：两次输入的密码不同")}));
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(takeToast(), QStringLiteral("设置成功：进入编辑模式需要输入密码"));
    // Only the hash of the password reaches settings.json, matched here through
    // SettingsController::hashPassword.
    EXPECT_TRUE(storedSettings().contains(SettingsController::hashPassword("1234")));
    EXPECT_EQ(labelText(&card("密码保护"), "passwordState"), QStringLiteral("已设置"));

    // A wrong current password ends the change before the new-password dialog.
    int dialogs = 0;
    // Changing the password first asks for the current one; the wrong "9999" must end the flow
    // with no second dialog.
    test::whenDialogOpens([&](QDialog &shownRef) {
        QDialog *shown = &shownRef;
        ++dialogs;
        auto *dialog = qobject_cast<TextInputDialog *>(shown);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("验证当前密码"));
        dialog->field()->setText("9999");
        dialog->confirm();
        // A second dialog, should one open, is counted and closed.
        QTimer::singleShot(100, [&] {
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++dialogs;
                other->reject();
            }
        });
    });
    buttonWithText(card("密码保护"), "修改密码")->click();
    EXPECT_EQ(takeToast(), QStringLiteral("密码错误：当前密码不正确"));
    // The wait outlasts the 100 ms timer, so a second dialog would already be counted.
    QTest::qWait(150);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(settings->verifyPassword("1234"));

    // Clearing also asks for the current password, and the correct "1234" goes through.
    test::whenDialogOpens([&](QDialog &shownRef) {
        QDialog *shown = &shownRef;
        auto *dialog = qobject_cast<TextInputDialog *>(shown);
        dialog->field()->setText("1234");
        dialog->confirm();
    });
    buttonWithText(card("密码保护"), "清除密码")->click();
    EXPECT_EQ(takeToast(), QStringLiteral("已清除：编辑模式不再需要密码"));
    EXPECT_EQ(labelText(&card("密码保护"), "passwordState"), QStringLiteral("未设置"));
    // After clearing, the whole passwordHash key is gone from the stored settings, not just
    // emptied.
    EXPECT_FALSE(storedSettings().contains("passwordHash"));
}

TEST_F(SystemSettingsWiringTest, StorageMovesWithItsDataAndGoesBackToTheDefault)
{
    StorageService &storage = *registry.find<StorageService>();
    auto &repository = *registry.find<ProjectRepository>();
    auto &projects = *registry.find<ProjectController>();
    const QString root = *storage.root();
    // A path makes the chooser return it and clicks the change button; nullopt clicks the
    // restore-default button instead. Both cases then wait for the move to finish.
    const auto moveStorage = [&](const std::optional<QString> &path) {
        folderAnswer = path;
        buttonWithText(card("存储路径"), path ? "更改存储路径" : "恢复默认")->click();
        return waitForStorage();
    };
    EXPECT_EQ(labelText(&card("存储路径"), "storageRoot"), root);
    EXPECT_EQ(labelText(&card("存储路径"), "storageKind"), QStringLiteral("默认"));

    // The current root again: nothing copied, the location counts as chosen.
    ASSERT_TRUE(moveStorage(root));
    EXPECT_EQ(takeToast(), QStringLiteral("存储路径已更改：") + root);
    EXPECT_EQ(labelText(&card("存储路径"), "storageKind"), QStringLiteral("自定义"));

    // A folder inside the root is refused and changes nothing.
    ASSERT_TRUE(moveStorage(root + "/sub"));
    // A folder inside the current root is refused with the FileOperationException text, and
    // neither the root nor the disk changes.
    EXPECT_TRUE(takeToast().startsWith(QStringLiteral("更改存储路径失败：FileOperationException: 新存储目录与当前存储目录不能互相包含：")));
    EXPECT_EQ(storage.root(), root);
    EXPECT_FALSE(QFileInfo::exists(root + "/sub"));

    // An empty folder takes the data; later saves go there.
    const QString target = m_dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(moveStorage(target));
    EXPECT_EQ(takeToast(), QStringLiteral("存储路径已更改：") + target);
    EXPECT_EQ(storage.root(), target);
    EXPECT_EQ(labelText(&card("存储路径"), "storageRoot"), target);
    // The active project file is relocated under the new root and exists there.
    ASSERT_TRUE(repository.activeFile().has_value());
    EXPECT_TRUE(repository.activeFile()->startsWith(target + "/"));
    EXPECT_TRUE(QFileInfo::exists(*repository.activeFile()));
    EXPECT_TRUE(storedSettings().contains("\"storagePath\":\"" + target + "\""));
    // A save after the move writes to the relocated file, which then holds the new name.
    repository.save(*projects.project()->copyWith({.name = QStringLiteral("改名后")}));
    EXPECT_TRUE(QString::fromUtf8(test::readBytes(*repository.activeFile())).contains("改名后"));

    // Restoring the default returns to the original root, and the storagePath key is removed from
    // settings.json.
    ASSERT_TRUE(moveStorage(std::nullopt));
    EXPECT_EQ(takeToast(), QStringLiteral("已恢复默认存储路径"));
    EXPECT_EQ(storage.root(), root);
    EXPECT_EQ(labelText(&card("存储路径"), "storageKind"), QStringLiteral("默认"));
    EXPECT_FALSE(storedSettings().contains("storagePath"));
}

TEST_F(SystemSettingsWiringTest, ExitAsksFirst)
{
    // The first pass answers "取消" and the second "退出", so only the second should reach the exit
    // hook.
    for (const QString &answer : {QStringLiteral("取消"), QStringLiteral("退出")}) {
        test::whenDialogOpens([answer](QDialog &dialog) {
            buttonWithText(dialog, answer)->click();
        });
        buttonWithText(card("退出软件"), "退出软件")->click();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(exits, 1);
}

TEST_F(SystemSettingsWiringTest, FollowingTheSystemShowsTheDesktopsDarkTheme)
{
    // A root view whose desktop prefers dark, following the settings as start-up wires it.
    OrvantaApplication app({.systemPrefersDark = [] { return true; }});
    app.setThemeMode(settings->themeMode());
    QObject::connect(settings, &SettingsController::themeModeChanged, &app, &OrvantaApplication::setThemeMode);
    buttonWithText(card("主题样式"), "浅色")->click();
    EXPECT_FALSE(app.isDarkTheme());
    // After light was chosen, following the system returns to dark because the desktop prefers
    // dark, and the stored preference becomes system.
    buttonWithText(card("主题样式"), "跟随系统")->click();
    EXPECT_TRUE(app.isDarkTheme());
    EXPECT_EQ(settings->settings()->themePreference, AppThemePreference::system);
    EXPECT_TRUE(buttonWithText(card("主题样式"), "跟随系统")->isChecked());
}

// A theme switch with the window open reaches the whole page at once: the tabs, the cards'
// frames, their buttons and their notes take the new theme's colours.
TEST_F(SystemSettingsWiringTest, OpenPageFollowsAThemeSwitch)
{
    OrvantaApplication app({.systemPrefersDark = [] { return true; }});
    app.setThemeMode(settings->themeMode());
    QObject::connect(settings, &SettingsController::themeModeChanged, &app, &OrvantaApplication::setThemeMode);
    auto *tabs = page->findChild<QTabBar *>();
    SectionCard *storageCard = page->card(QStringLiteral("存储路径"));
    QPushButton *change = buttonWithText(card("存储路径"), "更改存储路径");
    QLabel *note = nullptr;
    // The note is found by its text prefix; if several match, the last one found is kept.
    for (QLabel *label : card("存储路径").findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("默认路径：")))
            note = label;
    }
    ASSERT_TRUE(tabs && storageCard && change && note);
    // Light, dark and light again checks each switch in both directions on the same open page.
    for (const char *choice : {"浅色", "深色", "浅色"}) {
        SCOPED_TRACE(choice);
        buttonWithText(card("主题样式"), choice)->click();
        // The colours are read after the click, so they are the new theme's.
        const ColorScheme colors = settingsColors();
        EXPECT_EQ(app.isDarkTheme(), QByteArray(choice) == "深色");
        // Only the tab bar's style is polled, for up to 2 seconds; the card, button and note are
        // checked at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tabs->styleSheet().contains(colors.primary.name()); }, 2000));
        EXPECT_TRUE(storageCard->styleSheet().contains(colors.outlineVariant.name()));
        EXPECT_TRUE(change->styleSheet().contains(colors.outline.name()));
        EXPECT_EQ(note->palette().color(note->foregroundRole()), colors.onSurfaceVariant);
    }
}

TEST_F(SystemSettingsWiringTest, CheckUpdateReportsNoUpdateAndFailures)
{
    QByteArray answer = "1";
    // The server's reply body is whatever `answer` holds when the request arrives.
    test::LoopbackHttpServer server([&](const QByteArray &) { return test::LoopbackHttpServer::ok(answer); });
    useUpdateService(server.origin());
    buttonWithText(card("版本与升级"), "检查更新")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flows->upgradeRunning(); }, 10000));
    EXPECT_EQ(takeToast(), QStringLiteral("当前已是最新版本"));
    // The check sends the page's displayed version text as clientVersion.
    EXPECT_EQ(server.requests().last(), "GET /device/service/getversion.html?type=292&clientVersion="
                                            + page->state().versionText().toUtf8() + " HTTP/1.1");

    // This server gives an empty answer, so the check fails on the 2000 ms timeout set by
    // useUpdateService.
    test::LoopbackHttpServer silent([](const QByteArray &) { return test::LoopbackHttpServer::Answer{}; });
    useUpdateService(silent.origin());
    flows->checkUpgrade();
    flows->checkUpgrade(); // ignored while the first runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flows->upgradeRunning(); }, 10000));
    QCoreApplication::processEvents();
    ASSERT_NE(AppToast::current(), nullptr);
    EXPECT_TRUE(AppToast::current()->isError());
    EXPECT_EQ(takeToast(), QStringLiteral("检查更新失败：请检查网络后重试"));
    // The second checkUpgrade, made while the first was running, sent no request of its own.
    EXPECT_EQ(silent.requests().size(), 1);
}

TEST_F(SystemSettingsWiringTest, OfferedUpdateIsDownloadedThenRefusedOffWindows)
{
    QByteArray body = installer(1024);
    test::LoopbackHttpServer server([&](const QByteArray &line) {
        if (line.contains("/missing"))
            return test::LoopbackHttpServer::status(404);
        return test::LoopbackHttpServer::ok(body);
    });
    QByteArray path = "/setup.exe";
    // The check server answers with a quoted download URL on the other server. `path` is captured
    // by reference, so each check picks up its current value.
    test::LoopbackHttpServer check([&](const QByteArray &) {
        return test::LoopbackHttpServer::ok("\"" + server.origin().toUtf8() + path + "\"\r\n");
    });
    useUpdateService(check.origin());

    // 404: the dialog shows the failure and only "关闭" closes it.
    path = "/missing";
    QString status, detail;
    bool survivedEscape = false;
    test::whenDialogOpens([&](QDialog &shownRef) {
        QDialog *shown = &shownRef;
        auto *dialog = qobject_cast<UpgradeProgressDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        // The dialog is inspected only once the download has failed, within 10 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->failed(); }, 10000));
        status = dialog->statusText();
        detail = dialog->detailText();
        // Escape must leave the failed dialog open, so only its close button ends it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        survivedEscape = dialog->isVisible();
        dialog->closeButton()->click();
    });
    flows->checkUpgrade();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flows->upgradeRunning(); }, 10000));
    EXPECT_EQ(status, QStringLiteral("下载失败"));
    EXPECT_TRUE(detail.endsWith(QStringLiteral("下载失败：HTTP 404"))) << detail.toStdString();
    EXPECT_TRUE(survivedEscape);
    EXPECT_EQ(exits, 0);

    // A valid download cannot be started off Windows: the file goes, the application stays.
    path = "/setup.exe";
    flows->checkUpgrade();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flows->upgradeRunning(); }, 10000));
#ifndef Q_OS_WIN
    EXPECT_EQ(takeToast(), QStringLiteral("安装包启动失败，请稍后重新检查更新"));
    // The downloaded installer must not be left behind in the temporary folder.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"kestrum_update_*.exe"}, QDir::Files).isEmpty());
    EXPECT_EQ(exits, 0);
#endif
}

TEST_F(SystemSettingsWiringTest, DownloadDialogShowsSizeWithoutLengthAndPercentWithIt)
{
    // The body is 5242880 bytes, shown as "5.0 MB" when no length is sent.
    QByteArray body = installer(5242880);
    bool withLength = false;
    // withLength is captured by reference, so the same server switches between answering with and
    // without a length.
    test::LoopbackHttpServer server([&](const QByteArray &) { return test::LoopbackHttpServer::ok(body, withLength); });
    for (const bool length : {false, true}) {
        withLength = length;
        UpgradeProgressDialog dialog(server.origin() + "/i.exe", page);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.file().has_value() || dialog.failed(); }, 20000));
        ASSERT_TRUE(dialog.file().has_value());
        // Without a length there is no percentage, so the dialog shows the size received; with
        // one, it shows 100%.
        EXPECT_EQ(dialog.statusText(), length ? QStringLiteral("正在下载 100%") : QStringLiteral("正在下载 5.0 MB"));
        EXPECT_EQ(dialog.progress().has_value(), length);
        // Each download is deleted before the next pass.
        QFile::remove(*dialog.file());
    }
}

} // namespace
