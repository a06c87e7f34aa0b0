#include "app/app_binding.h"
#include "app/app_startup.h"
#include "app/orvanta_application.h"
#include "controllers/project_controller.h"
#include "core/repositories/project_repository.h"
#include "core/services/json_service.h"
#include "core/services/program_library_service.h"
#include "core/services/storage_service.h"
#include "support/fake_clock.h"
#include "models/project_model.h"
#include "startup_fixture.h"
#include "widgets/component_system/text_style.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orv;

namespace {

constexpr QRgb kPageColour = 0xFFCC2020;

// Start-up through the application's own wiring (the process-wide registry, as the running
// application has it, with the storage root in a temporary folder), with one stored program
// as the start program: its landscape design size and one text are chosen by each test.
class StoredProgramStartTest : public test::StartupFixture
{
protected:
    StoredProgramStartTest() : registry(freshGlobalRegistry(root()))
    {
        host = new QWidget(&window);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(host);
    }

    ~StoredProgramStartTest() override
    {
        delete host;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppBinding::tearDownRegistry(5000);
    }

    static ServiceRegistry &freshGlobalRegistry(const QString &storageRoot)
    {
        AppBinding::tearDownRegistry(5000);
        ServiceRegistry &global = AppBinding::registry();
        const QString base = QFileInfo(storageRoot).path();
        global.put(std::make_shared<StorageService>([base] { return base; }));
        return global;
    }

    // Saves a program of one red page holding one text, named in the settings as current.
    QString storeProgram(const Json &landscape, const QString &fontFamily = {})
    {
        AppBinding::dependencies(registry);
        registry.find<StorageService>()->initialize();
        Json json = registry.find<ProjectRepository>()->createDefaultProject("展厅")->toJson();
        json["landscapeResolution"] = landscape;
        Json &page = json["pages"][0];
        page["background"] = {{"type", "color"}, {"color", kPageColour}};
        // Far from the middle of the page, which the checks look at.
        page["components"] = Json::array({Json{
            {"id", "t1"}, {"pageId", page["id"]}, {"type", "text"}, {"x", 5000.0}, {"y", 5000.0},
            {"width", 400.0}, {"height", 100.0}, {"content", "欢迎光临"},
            {"fontFamily", fontFamily.toStdString()}}});
        const ProjectPtr saved =
            registry.find<ProgramLibraryService>()->saveNewProgram(*ProjectModel::fromJson(json));
        QFile settings(root() + "/settings.json");
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"launchAtStartup":false,"currentProgramId":")" + saved->id.toUtf8()
                       + R"("})");
        return saved->id;
    }

    OrvantaApplication *startAndShow()
    {
        auto *startup = new AppStartup(
            {.assetsPath = {}, .arguments = {}, .messenger = &messenger, .host = host},
            {.registry = nullptr,
             .clock = &clock,
             .consolePrint = [](const QString &) {},
             .executablePath = "/opt/orvanta/orvanta",
             .routeQtMessages = false});
        QSignalSpy shown(startup, &AppStartup::rootViewShown);
        EXPECT_TRUE(startup->start());
        EXPECT_TRUE(shown.wait(10000));
        // Full screen on the offscreen screen; then an exact size for the checks below.
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(0, 0, 640, 360);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        clock.advance(2000); // the page's entrance ends
        return startup->rootView();
    }

    Json storedLandscape(const QString &id) const
    {
        QFile file(root() + "/programs/" + id + ".json");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return JsonService::decodeMap(file.readAll().toStdString())["landscapeResolution"];
    }

    ServiceRegistry &registry; // the process-wide one, hiding the fixture's own
    FakeClock clock;
    QWidget window;
    QWidget *host = nullptr;
};

TEST_F(StoredProgramStartTest, DesignSizesOfZeroOrBeyondAnyScreenShowALetterboxAndStayStored)
{
    const Json sizes[] = {{{"width", 0.0}, {"height", 0.0}}, {{"width", 1e12}, {"height", 1e12}}};
    for (const Json &size : sizes) {
        SCOPED_TRACE(size.dump());
        const QString id = storeProgram(size);
        OrvantaApplication *root = startAndShow();
        ASSERT_TRUE(root);
        const QSize shown = root->size();
        ASSERT_GT(shown.width(), shown.height() + 100);

        // Either size is drawn as a square page: red in the middle, black bars beside it.
        // (The page's entrance runs on the system clock; it fades in within half a second.)
        const int middle = shown.height() / 2;
        const auto centre = [&] { return root->grab().toImage().pixel(shown.width() / 2, middle); };
        QTest::qWaitFor([&] { return centre() == kPageColour; }, 5000);
        const QImage shot = root->grab().toImage();
        EXPECT_EQ(shot.pixel(shown.width() / 2, middle), kPageColour);
        EXPECT_EQ(shot.pixel(20, middle), qRgb(0, 0, 0));
        EXPECT_EQ(shot.pixel(shown.width() - 20, middle), qRgb(0, 0, 0));

        // Saving the loaded program writes the stored size back as it was.
        ProjectPtr loaded = registry.find<ProjectController>()->project();
        ASSERT_EQ(loaded->id, id);
        registry.find<ProjectRepository>()->save(*loaded);
        EXPECT_EQ(storedLandscape(id), size);

        delete root;
        registry.find<ProjectController>()->initializeEmptyProject();
    }
}

TEST_F(StoredProgramStartTest, WindowsChineseFamiliesAreDrawnWithTheInstalledCjkFaces)
{
    storeProgram({{"width", 400.0}, {"height", 300.0}}, "微软雅黑");
    ASSERT_TRUE(startAndShow());
    // Start-up put the substitutions in force for the families stored in programs.
    const struct
    {
        const char *stored;
        const char *drawnWith;
    } cases[] = {
        {"微软雅黑", "Noto Sans CJK SC"},   {"Microsoft YaHei", "Noto Sans CJK SC"},
        {"黑体", "Noto Sans CJK SC"},       {"SimHei", "Noto Sans CJK SC"},
        {"宋体", "Noto Serif CJK SC"},      {"SimSun", "Noto Serif CJK SC"},
        {"楷体", "Noto Serif CJK SC"},      {"KaiTi", "Noto Serif CJK SC"},
        {"微软正黑体", "Noto Sans CJK TC"}, {"Arial", "Liberation Sans"},
        {"Consolas", "Liberation Mono"},    {"Times New Roman", "Liberation Serif"},
    };
    for (const auto &c : cases) {
        const QFont font = componentFont(QString::fromUtf8(c.stored), 32, QFont::Normal);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(c.drawnWith)) << c.stored;
    }
}

} // namespace
