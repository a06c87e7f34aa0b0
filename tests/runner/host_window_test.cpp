/*
 * Runs HostWindow over a FakeApplication entry that records its launch context, adds a label to
 * the host's layout and shows the top-level window 20 ms later. The tests follow the window
 * through create, its first showing, resizing, focus, file drops onto a method channel, closing
 * and creating again. Drops are sent as a drag enter followed by a drop, and the drop is sent only
 * when the enter was accepted. HostWindowTest declares the fake before the window, so the fake
 * exists before the window receives its entry and outlives the window's teardown.
 */
#include "host_window.h"

#include "channel/channel_messenger.h"
#include "channel/method_channel.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orv;

namespace {

// Records what the runner hands to the application and fills the host like it does;
// it shows the window a moment later, as the application does with its first screen.
struct FakeApplication
{
    // Tests clear this when they need the runner's own first-frame limit to show the window.
    bool showsWindow = true;
    bool started = false;
    // Records whether the hostlink handler was already registered at the moment the entry ran.
    bool hostlinkWasRegistered = false;
    AppLaunchContext context;
    // The QPointer becomes null when the label is destroyed, which lets tests see that the
    // application's views went away with the window.
    QPointer<QLabel> root;

    AppEntry entry()
    {
        return [this](const AppLaunchContext &launch) {
            started = true;
            context = launch;
            hostlinkWasRegistered = launch.messenger->hasHandler(QStringLiteral("hostlink"));
            root = new QLabel(QStringLiteral("root"), launch.host);
            launch.host->layout()->addWidget(root);
            if (showsWindow)
                QTimer::singleShot(20, launch.host, [host = launch.host] { host->window()->show(); });
            return true;
        };
    }
};

EngineProject projectWith(AppEntry entry)
{
    EngineProject project;
    project.assetsPath = QStringLiteral("/opt/orvanta/data/assets");
    project.entrypointArguments = {QStringLiteral("--kiosk")};
    project.entry = std::move(entry);
    return project;
}

struct DropCall
{
    QString method;
    QVariant arguments;
};

// Sends a drag enter and, when accepted, a drop of the URLs, as the window system does.
bool dropUrls(QWidget &target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(100, 100);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // A refused enter ends the gesture without a drop, as the window system would.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

class HostWindowTest : public ::testing::Test
{
protected:
    FakeApplication m_app;
    // The entry captures m_app, which is declared first, so m_app is built before the window and
    // destroyed after it.
    HostWindow m_window{projectWith(m_app.entry())};

    bool create() { return m_window.create(QStringLiteral("orvanta"), {10, 10}, {1280, 720}); }
};

} // namespace

TEST_F(HostWindowTest, StartsTheApplicationInItsViewAfterTheNativePluginsAreRegistered)
{
    ASSERT_TRUE(create());
    // create runs the entry synchronously, so the launch context is already recorded here.
    ASSERT_TRUE(m_app.started);
    EXPECT_TRUE(m_app.hostlinkWasRegistered);
    EXPECT_EQ(m_app.context.assetsPath, QStringLiteral("/opt/orvanta/data/assets"));
    EXPECT_EQ(m_app.context.arguments, QStringList{QStringLiteral("--kiosk")});
    EXPECT_EQ(m_app.context.messenger, m_window.messenger());
    // The application's host is the window's child content widget, parented directly to the
    // window.
    EXPECT_EQ(m_app.context.host, m_window.childContent());
    EXPECT_EQ(m_app.context.host->parentWidget(), &m_window);

    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("orvanta"));
    EXPECT_EQ(m_window.pos(), QPoint(10, 10));
    EXPECT_EQ(m_window.size(), QSize(1280, 720));
}

TEST_F(HostWindowTest, StaysHiddenUntilTheApplicationShowsIt)
{
    ASSERT_TRUE(create());
    // A single event pass runs before the fake's 20 ms timer fires, so the window must still be
    // hidden.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_window.isVisible()) << "the runner shows no window of its own first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window.isVisible(); }, 5000));
    EXPECT_TRUE(m_app.root->isVisible());
    EXPECT_EQ(m_app.root->window(), &m_window);
}

TEST_F(HostWindowTest, ShownAtTheLimitWhenTheApplicationDoesNotShowIt)
{
    m_app.showsWindow = false;
    // With a 200 ms limit the window is still hidden at 100 ms, and the runner shows it later.
    m_window.setFirstFrameLimit(200);
    ASSERT_TRUE(create());
    QTest::qWait(100);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window.isVisible(); }, 5000));
    EXPECT_TRUE(m_app.root->isVisible());
}

TEST(HostWindowStart, WindowTheApplicationShowedFullScreenStaysFullScreen)
{
    HostWindow window(projectWith([](const AppLaunchContext &launch) {
        launch.host->layout()->addWidget(new QLabel(QStringLiteral("root"), launch.host));
        QWidget *top = launch.host->window();
        // The application itself switches to full screen and shows the window before create
        // returns.
        top->setWindowState(Qt::WindowFullScreen);
        top->show();
        return true;
    }));
    ASSERT_TRUE(window.create(QStringLiteral("orvanta"), {10, 10}, {1280, 720}));
    // The runner's own showing on the first frame comes after and leaves the state alone.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
}

TEST_F(HostWindowTest, ClosedBeforeItsFirstFrameItNeverAppears)
{
    ASSERT_TRUE(create());
    // The window is destroyed before either the fake's timer or the first-frame limit fires, and
    // neither may show it afterwards.
    m_window.destroyWindow();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_window.isVisible());
}

TEST(HostWindowStart, FailingApplicationMakesCreationFail)
{
    // An entry can fail in three ways here: an empty function, a false return and an exception.
    // Each must make create return false and leave the window hidden.
    const std::vector<std::pair<const char *, AppEntry>> cases = {
        {"no entry", AppEntry()},
        {"entry refuses", [](const AppLaunchContext &) { return false; }},
        {"entry throws",
         [](const AppLaunchContext &) -> bool { throw std::runtime_error("broken"); }},
    };
    for (const auto &[name, entry] : cases) {
        HostWindow window(projectWith(entry));
        EXPECT_FALSE(window.create(QStringLiteral("orvanta"), {10, 10}, {1280, 720})) << name;
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.isVisible()) << name;
    }
}

TEST_F(HostWindowTest, ViewFillsTheClientAreaWhenResized)
{
    ASSERT_TRUE(create());
    // Sizes are checked once the window is shown. The root first fills the whole 1280 x 720 client
    // area, and after a resize to 800 x 600 both the content widget and the root follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.isVisible(); }, 5000));
    EXPECT_EQ(m_app.root->size(), QSize(1280, 720));
    m_window.resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window.childContent()->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(m_app.root->size(), QSize(800, 600));
}

TEST_F(HostWindowTest, ActivationPutsTheFocusIntoTheView)
{
    ASSERT_TRUE(create());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    EXPECT_EQ(QApplication::focusWidget(), m_window.childContent());
    // After its focus is taken away, a plain ActivationChange event sent to the window brings the
    // focus back to the content widget.
    m_window.childContent()->clearFocus();
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&m_window, &activation);
    EXPECT_EQ(QApplication::focusWidget(), m_window.childContent());
}

TEST_F(HostWindowTest, DroppedLocalFilesReachTheHandlerInOrderAndWebAddressesAreLeftOut)
{
    ASSERT_TRUE(create());
    QList<DropCall> calls;
    MethodChannel receiver(QString::fromLatin1(kMaterialDropChannel), m_window.messenger());
    receiver.setMethodCallHandler([&](const MethodCall &call, const MethodResponder &result) {
        calls.append({call.method, call.arguments});
        result.success();
    });

    const QString emojiName = QStringLiteral("/data/p\U0001F600.png");
    // Of the four URLs, only the web address is not local. The folder is passed on as a path like
    // the files.
    ASSERT_TRUE(dropUrls(m_window, {QUrl::fromLocalFile(QStringLiteral("/data/a.png")),
                                    QUrl(QStringLiteral("http://example.com/b.png")),
                                    QUrl::fromLocalFile(QStringLiteral("/data/folder")),
                                    QUrl::fromLocalFile(emojiName)}));

    ASSERT_EQ(calls.size(), 1);
    // All local paths arrive together in one files call, as a list in drop order.
    EXPECT_EQ(calls[0].method, QStringLiteral("files"));
    ASSERT_EQ(calls[0].arguments.typeId(), QMetaType::QVariantList);
    const QVariantList paths = calls[0].arguments.toList();
    EXPECT_EQ(paths, (QVariantList{QStringLiteral("/data/a.png"), QStringLiteral("/data/folder"),
                                   emojiName}));
    // Comparing UTF-8 bytes shows that the character outside the basic plane survives intact in
    // the name.
    EXPECT_EQ(paths[2].toString().toUtf8(), emojiName.toUtf8());
}

TEST_F(HostWindowTest, DragWithoutLocalFilesIsRefused)
{
    ASSERT_TRUE(create());
    bool called = false;
    MethodChannel receiver(QString::fromLatin1(kMaterialDropChannel), m_window.messenger());
    receiver.setMethodCallHandler([&](const MethodCall &, const MethodResponder &result) {
        called = true;
        result.success();
    });
    // Without any local file the drag enter is refused, so no drop is sent and the handler never
    // runs.
    EXPECT_FALSE(dropUrls(m_window, {QUrl(QStringLiteral("https://example.com/a.png"))}));
    EXPECT_FALSE(called);
}

TEST_F(HostWindowTest, DropWithoutAListenerChangesNothing)
{
    ASSERT_TRUE(create());
    ASSERT_FALSE(m_window.messenger()->hasHandler(QString::fromLatin1(kMaterialDropChannel)));
    // The drop is still accepted when no handler exists. It neither registers a handler nor
    // disturbs the application.
    EXPECT_TRUE(dropUrls(m_window, {QUrl::fromLocalFile(QStringLiteral("/data/a.png"))}));
    EXPECT_TRUE(m_app.root);
    EXPECT_FALSE(m_window.messenger()->hasHandler(QString::fromLatin1(kMaterialDropChannel)));
}

TEST_F(HostWindowTest, ClosingReleasesTheApplicationAndEndsTheRunWhenAsked)
{
    ASSERT_TRUE(create());
    m_window.setExitOnClose(true);
    // The close is queued so that it happens inside exec below, and exitOnClose then ends the loop
    // with 0.
    QTimer::singleShot(0, &m_window, [&] { m_window.close(); });
    QTimer guard;
    guard.setSingleShot(true);
    // If closing fails to end the loop, this timer exits with 7 after five seconds, so the check
    // fails instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);

    // After the close the window reports itself uncreated and hidden, and its messenger is null.
    EXPECT_FALSE(m_window.isCreated());
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(m_window.messenger(), nullptr);
    EXPECT_FALSE(m_app.root); // the application's views went with the window
    // A drop after the window is gone sends nothing and does not crash.
    EXPECT_FALSE(dropUrls(m_window, {QUrl::fromLocalFile(QStringLiteral("/data/a.png"))}));
}

TEST_F(HostWindowTest, CreatingAgainStartsAFreshApplication)
{
    ASSERT_TRUE(create());
    const QPointer<QLabel> firstRoot = m_app.root;
    // A second create on the same window replaces the first application. The old root is
    // destroyed, and a new root and a messenger are present.
    ASSERT_TRUE(create());
    EXPECT_FALSE(firstRoot);
    EXPECT_TRUE(m_app.root);
    EXPECT_NE(m_window.messenger(), nullptr);
}

TEST_F(HostWindowTest, BringToFrontRestoresAMinimisedWindowAndLeavesAHiddenOneHidden)
{
    ASSERT_TRUE(create());
    // Before the window's first frame, bringToFront does not show it.
    m_window.bringToFront();
    EXPECT_FALSE(m_window.isVisible()); // before its first frame

    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.isVisible(); }, 5000));
    m_window.showMinimized();
    ASSERT_TRUE(m_window.isMinimized());
    // Once the window has been shown and minimised, bringToFront restores it to a visible,
    // non-minimised state.
    m_window.bringToFront();
    EXPECT_FALSE(m_window.isMinimized());
    EXPECT_TRUE(m_window.isVisible());
}
