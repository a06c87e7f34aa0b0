/*
 * Builders here turn a few rectangles and colours into component JSON, pages and a program, so
 * tests can set a project on the fixture's ProjectController. ShellTest owns real storage,
 * settings, project and presentation controllers over a temporary folder and a fake clock.
 * makeShell wires the shell to those controllers through callbacks that record routes, sound
 * counts and text prompts into the fixture's fields, then shows it and lets queued work run. The
 * destructor removes the shell first and drains events before it clears the toast's static host
 * and clock, which still point into this fixture.
 */
#include "presentation/shell_fixture.h"

#include "widgets/common/app_toast.h"
#include "models/component_factory.h"
#include "presentation/page_view_fixture.h"

#include <QCoreApplication>

namespace orv::test {

namespace {

// Builds the fields every component needs. The rectangle is spread into x, y, width and height,
// rotation is fixed at 0, and the type is stored as the given C string.
Json boxJson(const QString &pageId, const QString &id, const char *type, QRectF box)
{
    return {{"id", id.toStdString()}, {"pageId", pageId.toStdString()}, {"type", type},
            {"x", box.x()}, {"y", box.y()}, {"width", box.width()}, {"height", box.height()},
            {"rotation", 0.0}};
}

} // namespace

ComponentPtr shellBox(const QString &pageId, const QString &id, QRectF box, Argb colour,
                      std::optional<QRectF> portrait)
{
    Json j = boxJson(pageId, id, "text", box);
    j["content"] = "";
    j["backgroundColor"] = colour;
    // A box gets portraitGeometry only when a portrait rectangle is given; otherwise the factory
    // sees its landscape geometry alone.
    if (portrait) {
        j["portraitGeometry"] = {{"x", portrait->x()}, {"y", portrait->y()}, {"width", portrait->width()},
                                 {"height", portrait->height()}, {"rotation", 0.0}};
    }
    return ComponentFactory::fromJson(j);
}

ComponentPtr shellButton(const QString &pageId, const QString &id, QRectF box, const QString &target)
{
    Json j = boxJson(pageId, id, "button", box);
    j["text"] = "go";
    j["action"] = {{"type", "navigatePage"}, {"target", target.toStdString()}};
    return ComponentFactory::fromJson(j);
}

PagePtr shellPage(const QString &id, Argb colour, std::vector<ComponentPtr> components,
                  std::optional<PageTransitionEffect> transition)
{
    auto page = std::make_shared<PageModel>();
    page->id = id;
    page->name = id;
    page->background.type = PageBackgroundType::color;
    page->background.color = colour;
    page->components = std::move(components);
    page->transitionEffect = transition;
    return page;
}

ProjectPtr shellProgram(const QString &id, std::vector<PagePtr> pages,
                        PageTransitionEffect defaultTransition)
{
    auto program = std::make_shared<ProjectModel>();
    program->id = id;
    program->name = id;
    program->pages = std::move(pages);
    // An empty page list leaves the home page id as a null QString instead of reading front() of
    // an empty vector.
    program->homePageId = program->pages.empty() ? QString() : program->pages.front()->id;
    program->landscapeResolution = {{}, kDesignW, kDesignH};
    // Portrait swaps the design sides, so the 400 x 300 landscape design becomes 300 x 400.
    program->portraitResolution = {{}, kDesignH, kDesignW};
    AppSettings own;
    own.pageTransitionEffect = defaultTransition;
    // The program carries its own settings, holding the given default transition with scheduling
    // turned off.
    own.scheduleEnabled = false;
    program->programSettings = std::make_shared<const AppSettings>(own);
    return program;
}

ShellTest::ShellTest() : registry(presentationRegistry())
{
    storage.initialize();
    settingsService.initialize();
    // Toasts take their time from the fake clock, so their timing follows the clock the tests
    // advance.
    AppToast::setClock(&clock);
}

ShellTest::~ShellTest()
{
    // The shell is removed first, and settle then lets its deferred scene deletions run while the
    // controllers it used still exist. The toast's static host and clock are cleared last because
    // they point at this fixture's objects.
    shell.reset();
    settle(); // scenes deleted later
    AppToast::dismiss();
    AppToast::setHost(nullptr);
    AppToast::setClock(nullptr);
}

PresentationShellPage &ShellTest::makeShell(QSize size)
{
    PresentationShellServices services{
        .presentation = presentation,
        .projects = projects,
        .settings = settings,
        .registry = registry,
        .buildContext = {},
        .currentRoute = [this] { return route; },
        .pushRoute =
            [this](const QString &name) {
                // Every push is recorded and accepted, and the name becomes the route the shell
                // reads next through currentRoute.
                pushed << name;
                route = name;
                return true;
            },
        .playFeedback = [this] { ++sounds; },
        .promptText =
            [this](QWidget *, TextInputDialog::Params params) {
                prompts.push_back(std::move(params));
                // duringPrompt lets a test act while the prompt is open. The returned answer, when
                // empty, stands for a cancel.
                if (duringPrompt)
                    duringPrompt();
                return answer;
            },
        .clock = &clock,
    };
    // Each page change in the controller records how many feedback sounds had played by then, so
    // tests can check that the sound came before the action. Every makeShell call adds one such
    // connection.
    QObject::connect(&presentation, &PresentationController::currentIndexChanged, [this] {
        soundsAtAction.push_back(sounds);
    });
    shell = std::make_unique<PresentationShellPage>(std::move(services));
    shell->resize(size);
    shell->show();
    AppToast::setHost(shell.get());
    // Showing the shell schedules its entry into presentation for a later turn, and settle runs
    // that turn.
    settle();
    return *shell;
}

void ShellTest::settle()
{
    // One pass may leave events posted by the handlers it ran, and three passes let such short
    // chains finish.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace orv::test
