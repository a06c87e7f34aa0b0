/*
 * Checks WebViewService::ensureInitialized in both outcomes. On success, the shared profile keeps
 * its persistent data and cache in a fixed subfolder of the given folder, one version line is
 * printed, and a second call changes nothing. On failure, a version line and an error line are
 * printed and environment stays null. ScopedEnv sets environment variables that the web engine
 * reads for one scope and restores them afterward.
 */
#include "app/web_view_service.h"
#include "support/print_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace orv;
using orv::test::PrintCapture;

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv
{
public:
    // This records whether the variable was set, and its value if so, before applying `value`;
    // nullopt unsets it.
    ScopedEnv(const char *name, std::optional<QByteArray> value)
        : m_name(name), m_old(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    // The previous state comes back on destruction, including unsetting a variable that had no
    // value before.
    ~ScopedEnv() { set(m_old); }

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    std::optional<QByteArray> m_old;
};

// The prefix of the first printed line, both on success and on failure.
const QString kVersionLine = QStringLiteral("WebView2 Runtime 版本: ");

} // namespace

TEST(WebViewService, SharedProfileKeepsItsDataInTheWebview2DataFolder)
{
    // The engine refuses to run as root with its sandbox on (the test machine runs as root).
    ScopedEnv sandbox("QTWEBENGINE_DISABLE_SANDBOX", QByteArray("1"));
    QTemporaryDir appData;
    PrintCapture printed;
    WebViewService service;
    EXPECT_EQ(service.environment(), nullptr);

    service.ensureInitialized(appData.path());
    QWebEngineProfile *profile = service.environment();
    // If there is no profile, the printed lines are shown to explain why.
    ASSERT_NE(profile, nullptr) << printed.lines.join('\n').toStdString();
    const QString folder = QDir(appData.path()).filePath("webview2_data");
    EXPECT_EQ(profile->persistentStoragePath(), folder);
    // The cache is kept inside the same data folder, in a subfolder of it.
    EXPECT_TRUE(profile->cachePath().startsWith(folder + '/'));
    EXPECT_FALSE(profile->isOffTheRecord());
    EXPECT_TRUE(QDir(folder).exists());

    ASSERT_EQ(printed.lines.size(), 1);
    EXPECT_TRUE(printed.lines[0].startsWith(kVersionLine));
    EXPECT_TRUE(printed.lines[0].contains(QString::fromLatin1(qWebEngineChromiumVersion())));
    EXPECT_TRUE(printed.lines[0].contains(QString::fromLatin1(qWebEngineVersion())));

    // A second call with the same folder keeps the same profile and prints nothing more.
    service.ensureInitialized(appData.path());
    EXPECT_EQ(service.environment(), profile);
    EXPECT_EQ(printed.lines.size(), 1) << "a second call does nothing";
}

TEST(WebViewService, FailureIsPrintedAndLeavesNoEnvironment)
{
    QTemporaryDir scratch;
    const QString aFile = scratch.filePath("plain-file");
    {
        // An empty regular file is created, so using its path as the data folder cannot work.
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScopedEnv sandboxOff("QTWEBENGINE_DISABLE_SANDBOX", QByteArray("1"));
    struct Case
    {
        const char *what;
        QString folder;
        bool asRootWithSandbox;
    };
    std::vector<Case> cases{{"data folder is a file", aFile, false}};
    // The sandbox case can only fail as root, so it is added only when the process runs as root.
    if (getuid() == 0)
        cases.push_back({"root with the sandbox on", scratch.path(), true});

    for (const Case &c : cases) {
        // These are emplaced only for the sandbox case and restored at the end of that pass, going
        // back to the sandbox-off state set above.
        std::optional<ScopedEnv> sandboxOn;
        std::optional<ScopedEnv> noFlags;
        if (c.asRootWithSandbox) {
            sandboxOn.emplace("QTWEBENGINE_DISABLE_SANDBOX", std::nullopt);
            noFlags.emplace("QTWEBENGINE_CHROMIUM_FLAGS", std::nullopt);
        }
        PrintCapture printed;
        WebViewService service;
        service.ensureInitialized(c.folder);
        EXPECT_EQ(service.environment(), nullptr) << c.what;
        // Each failure prints exactly two lines: the version line first, then the error line.
        ASSERT_EQ(printed.lines.size(), 2) << c.what;
        EXPECT_TRUE(printed.lines[0].startsWith(kVersionLine));
        EXPECT_TRUE(printed.lines[1].startsWith(QStringLiteral("网页环境初始化失败: "))) << c.what;
    }
}
