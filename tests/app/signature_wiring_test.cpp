// The signature pad of the running application: start-up's registry holds the sharing
// service, and the "/presentation" route's pads publish through it.

#include "app/app_binding.h"
#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "controllers/project_controller.h"
#include "core/services/settings_service.h"
#include "core/services/storage_service.h"
#include "core/signature/signature_share_service.h"
#include "models/component_factory.h"
#include "presentation/presentation_page_view.h"
#include "presentation/presentation_shell_page.h"
#include "startup_fixture.h"
#include "support/fake_clock.h"
#include "widgets/common/design_viewport.h"
#include "widgets/component_system/views/signature/signature_control_bar.h"
#include "widgets/component_system/views/signature/signature_pad_view.h"
#include "widgets/component_system/views/signature/signature_result_dialog.h"
#include "core/signature/signature_board.h"

#include <QDeadlineTimer>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Each test starts with HOME pointed at the fixture's temporary folder, the application's services
// registered in the fixture's registry (whose temporary-rooted StorageService the base constructor
// has already put), and storage and settings initialized, all before any root view exists.
class SignatureWiringTest : public test::StartupFixture
{
protected:
    SignatureWiringTest()
    {
        // The share's copy goes to the documents folder of this home.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", m_dir.path().toUtf8());
        // Registration happens after HOME is changed.
        AppBinding::dependencies(registry);
        // Storage is initialized before settings, and both are initialized before makeRootView is
        // called.
        registry.find<StorageService>()->initialize();
        registry.find<SettingsService>()->initialize();
    }
    ~SignatureWiringTest() override
    {
        // The view and its pads are destroyed while HOME still names the temporary folder, and
        // before the base destructor drains the thread pool and posted events.
        app.reset();
        qputenv("HOME", m_oldHome);
    }

    // HOME's value from before the test, which the destructor writes back.
    QByteArray m_oldHome;
    // The clock the root view runs on; the test moves it on by hand with advance.
    FakeClock clock;
    std::unique_ptr<OrvantaApplication> app;
};

// A GET over a fresh connection, served by this thread's event loop meanwhile.
QByteArray fetch(quint16 port, const QString &path)
{
    // The sharing service runs on this same thread, so the reply only arrives while the loop below
    // processes events.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // This sends a minimal HTTP/1.1 request that carries only a Host header.
    socket.write("GET " + path.toLatin1() + " HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray all;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // Each pass runs the event loop for at most 20 ms, so the service can accept and answer,
        // and then any arrived bytes are collected.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        all += socket.readAll();
        // The loop stops once the server closes the connection; a server that keeps it open costs
        // the full 5 seconds.
        if (socket.state() == QAbstractSocket::UnconnectedState)
            break;
    }
    all += socket.readAll();
    // Everything after the first blank line is returned, which is the response body without the
    // status line and headers.
    return all.mid(all.indexOf("\r\n\r\n") + 4);
}

TEST_F(SignatureWiringTest, APadOfThePresentationRoutePublishesThroughTheRegisteredService)
{
    // The service exists as soon as start-up has run, but it serves nothing until a signature is
    // confirmed.
    auto *share = registry.find<SignatureShareService>();
    ASSERT_NE(share, nullptr) << "start-up registers the sharing service";
    EXPECT_FALSE(share->isServing());

    auto page = std::make_shared<PageModel>();
    page->id = "home";
    page->name = "home";
    // A single signature component covers the whole 800x600 page, so the drag below lands on it
    // and the served image keeps that width.
    page->components.push_back(ComponentFactory::fromJson({{"id", "sig"}, {"pageId", "home"}, {"type", "signature"},
                                                           {"x", 0}, {"y", 0}, {"width", 800}, {"height", 600}}));
    auto program = std::make_shared<ProjectModel>(*registry.find<ProjectController>()->project());
    // The project is replaced before the root view is made, so the start route shows this page as
    // home.
    registry.find<ProjectController>()->setProject(program->copyWith({.homePageId = QString("home"), .pages = std::vector<PagePtr>{page}}));

    app = makeRootView(clock);
    app->resize(800, 600);
    app->show();
    QCoreApplication::processEvents();
    clock.advance(1000);
    auto *shell = dynamic_cast<PresentationShellPage *>(app->router().currentPage());
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->pageView(), nullptr);
    auto *pad = qobject_cast<SignaturePadView *>(shell->pageView()->componentItem("sig"));
    ASSERT_NE(pad, nullptr) << "the signature row builds the pad";
    ASSERT_TRUE(pad->interactive());

    // A real drag over the page.
    DesignViewport *viewport = shell->viewport();
    QWidget *surface = viewport->viewport();
    // Scene points are mapped to viewport coordinates: the press is at (100,100), the move goes to
    // (300,200) and the release is at (500,250).
    QTest::mousePress(surface, Qt::LeftButton, {}, viewport->mapFromScene(QPointF(100, 100)));
    QTest::mouseMove(surface, viewport->mapFromScene(QPointF(300, 200)));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, viewport->mapFromScene(QPointF(500, 250)));
    ASSERT_TRUE(pad->board()->hasSignature());

    // Confirming is what publishes the signature; afterwards the pad owns a result dialog and the
    // service is serving.
    pad->controlBar()->confirmButton()->click();
    SignatureResultDialog *dialog = pad->resultDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(share->isServing());
    const QString url = *dialog->currentUrl();
    const QString path = url.mid(url.indexOf('/', 7));
    const QImage served = QImage::fromData(fetch(share->port(), path));
    ASSERT_FALSE(served.isNull());
    EXPECT_EQ(served.width(), 800);

    // The port is kept so that the closed listener can be probed after the dialog goes.
    const quint16 port = share->port();
    dialog->close();
    EXPECT_FALSE(share->isServing());
    QTcpSocket late;
    late.connectToHost(QStringLiteral("127.0.0.1"), port);
    // Closing the dialog stops the server, so a new connection to the old port must fail within
    // one second.
    EXPECT_FALSE(late.waitForConnected(1000));
    // The share's last copy task is waited on before the test ends and the fixture tears down.
    share->lastCopy().waitForFinished();
}

} // namespace
