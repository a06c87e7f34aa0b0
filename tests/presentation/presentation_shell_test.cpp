/*
 * Drives the presentation shell page through a fixture that supplies project and presentation
 * controllers, settings, a component registry and a fake clock, and records route pushes, password
 * prompts and button sounds. Tests build the shell with makeShell, change the program through the
 * project controller, and step time with clock.advance, finishEntrance and settle, so page
 * entrances, editor-entry delays and hold gestures run deterministically. Results are checked
 * through the shell's accessors and by grabbing pixels. The last test reaches the shell through
 * PresentationBinding and the app route table instead of constructing it directly.
 */
#include "app/app_pages.h"
#include "app/app_router.h"
#include "app/placeholder_page.h"
#include "app/presentation_binding.h"
#include "core/service_registry.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/design_viewport.h"
#include "widgets/common/toast_view.h"
#include "presentation/empty_presentation_view.h"
#include "presentation/entering_editor_dialog.h"
#include "presentation/page_entrance.h"
#include "presentation/presentation_page_view.h"
#include "presentation/page_view_fixture.h"
#include "presentation/shell_fixture.h"
#include "presentation/welcome_overlay.h"
#include "widgets/component_system/component_animation_view.h"
#include "widgets/effects/page_effect_overlay.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

using namespace orv;
using namespace orv::test;

namespace {

// Opaque ARGB colours for page backgrounds and boxes; pixel checks compare against the matching
// qRgb values.
constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kGreen = 0xFF00FF00;
constexpr Argb kBlue = 0xFF0000FF;

// The colour on screen at a point of the shell.
QRgb pixelAt(QWidget &widget, QPoint point)
{
    // Grabs the whole widget on each call, so the result includes whatever entrance frame the
    // shell has painted by then.
    return widget.grab().toImage().pixel(point);
}

// Compares only red, green and blue, each within the tolerance, and ignores alpha; e.g. at
// tolerance 8, qRgb(0,0,0xDA) is near qRgb(0,0,0xDF) (difference 5) but qRgb(0,0,0xD0) is not
// (difference 15).
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Three pages: p1 with a button to p2 and one to p3, p2 with its own slideUp, p3 plain.
ProjectPtr threePages(PageTransitionEffect defaultTransition = PageTransitionEffect::fade)
{
    // The two 100x60 buttons have their centres at (70,50) and (70,150) in design coordinates; p3
    // has no transition of its own, so it uses the program default.
    return shellProgram("prog", {shellPage("p1", kRed,
                                           {shellButton("p1", "toP2", QRectF(20, 20, 100, 60), "p2"),
                                            shellButton("p1", "toP3", QRectF(20, 120, 100, 60), "p3")}),
                                 shellPage("p2", kGreen, {shellBox("p2", "b", QRectF(0, 0, 10, 10), kBlue)},
                                           PageTransitionEffect::slideUp),
                                 shellPage("p3", kBlue, {shellBox("p3", "b", QRectF(0, 0, 10, 10), kRed)})},
                        defaultTransition);
}

// ---- Welcome card and empty view ----

TEST_F(ShellTest, WelcomeCardAndEmptyView)
{
    // The viewport is expected to be visible exactly when the empty view is not.
    struct Case
    {
        const char *name;
        ProjectPtr program; // null: no program at all
        bool welcome;
        bool empty;
    };
    // Of these cases, only a single page with no components gets the welcome card; no program at
    // all gets the empty view, and a component or a second page shows neither.
    const Case cases[] = {
        {"no program", nullptr, false, true},
        {"one empty page", shellProgram("a", {shellPage("p1", kRed)}), true, false},
        {"one page with a component", shellProgram("b", {shellPage("p1", kRed, {shellBox("p1", "c", QRectF(0, 0, 5, 5), kBlue)})}), false, false},
        {"two empty pages", shellProgram("c", {shellPage("p1", kRed), shellPage("p2", kRed)}), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectController own(&settings);
        // Without a program the shell gets a fresh controller that never had one set; otherwise
        // the fixture's shared controller carries the case's program.
        ProjectController &controller = c.program ? projects : own;
        if (c.program)
            projects.setProject(c.program);
        // A new player and shell for each case, so nothing from the previous case affects the
        // visibility checks.
        PresentationController player(controller, clock);
        PresentationShellPage page(PresentationShellServices{.presentation = player,
                                                             .projects = controller,
                                                             .settings = settings,
                                                             .registry = registry,
                                                             .clock = &clock});
        page.resize(400, 300);
        page.show();
        EXPECT_EQ(page.welcomeOverlay()->isVisible(), c.welcome);
        EXPECT_EQ(page.emptyView()->isVisible(), c.empty);
        EXPECT_EQ(page.viewport()->isVisible(), !c.empty);
    }

    projects.initializeEmptyProject(); // what an empty storage root starts with
    PresentationShellPage &page = makeShell(QSize(1280, 720));
    ASSERT_TRUE(page.welcomeOverlay()->isVisible());
    EXPECT_EQ(page.welcomeOverlay()->titleLabel()->text(), "欢迎使用KestrumOrvanta系统");
    EXPECT_EQ(page.welcomeOverlay()->enterButton()->text(), "进入编辑页面");
    // The card is drawn at its fixed scale and sits within 2 px (Manhattan distance) of the page's
    // centre.
    EXPECT_DOUBLE_EQ(page.welcomeOverlay()->scale(), WelcomeOverlay::kScale);
    EXPECT_LE((page.welcomeOverlay()->geometry().center() - page.rect().center()).manhattanLength(), 2);
    EXPECT_EQ(page.emptyView()->textLabel()->text(), "暂无可展示页面");

    // The card's button is a way into the editor.
    QTest::mouseClick(page.welcomeOverlay()->enterButton(), Qt::LeftButton);
    // No password is set, so the click skips the prompt and the push happens once the entry delay
    // has passed on the fake clock.
    clock.advance(PresentationShellPage::kEditorEntryDelayMs);
    EXPECT_EQ(pushed, QStringList{"/editor"});
}

TEST_F(ShellTest, AProgramArrivingLateReplacesTheWelcomeCardAndStartsAtItsHomePage)
{
    projects.initializeEmptyProject();
    PresentationShellPage &page = makeShell();
    ASSERT_TRUE(page.welcomeOverlay()->isVisible());

    // Start-up's program arrives after the time-out; its home page is the second one.
    auto loaded = std::const_pointer_cast<ProjectModel>(threePages());
    loaded->homePageId = "p2";
    projects.setProject(loaded);
    // The card goes as soon as the program is set, before any settling.
    EXPECT_FALSE(page.welcomeOverlay()->isVisible());
    settle();
    EXPECT_EQ(presentation.currentIndex(), 1);
    EXPECT_EQ(page.pageView()->page()->id, "p2");

    // A switch through the program library keeps the index.
    auto next = std::const_pointer_cast<ProjectModel>(threePages());
    // A different id marks a different program; synchronizeProject runs as a library switch would,
    // and the index stays at 1 instead of moving to another page.
    next->id = "other";
    projects.setProject(next);
    presentation.synchronizeProject();
    settle();
    EXPECT_EQ(presentation.currentIndex(), 1);
    EXPECT_EQ(page.pageView()->page()->id, "p2");

    // An edit of the same program (same id) keeps it too.
    presentation.onPageChanged(2);
    projects.renamePage("p1", "首页");
    settle();
    EXPECT_EQ(presentation.currentIndex(), 2);
}

// ---- Entrances ----

TEST(PageEntranceFrames, StartOfEveryEffect)
{
    // Frames are computed against a 400x300 page, so slides start a full width (400) or height
    // (300) away.
    const QSizeF page(400, 300);
    struct Case
    {
        PageTransitionEffect effect;
        PageEntrance::Frame start;
    };
    // Frame fields are opacity, offset, scale and rotation: every effect but none starts
    // transparent, fade starts 16 px to the right, scale starts at 0.82 and rotate at 18 degrees.
    const Case cases[] = {
        {PageTransitionEffect::none, {1, {0, 0}, 1, 0}},
        {PageTransitionEffect::fade, {0, {16, 0}, 1, 0}},
        {PageTransitionEffect::slideLeft, {0, {400, 0}, 1, 0}},
        {PageTransitionEffect::slideRight, {0, {-400, 0}, 1, 0}},
        {PageTransitionEffect::slideUp, {0, {0, 300}, 1, 0}},
        {PageTransitionEffect::slideDown, {0, {0, -300}, 1, 0}},
        {PageTransitionEffect::scale, {0, {0, 0}, 0.82, 0}},
        {PageTransitionEffect::rotate, {0, {0, 0}, 1, 18}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(enumName(c.effect).toStdString());
        const PageEntrance::Frame start = PageEntrance::frameAt(c.effect, 0, page);
        EXPECT_DOUBLE_EQ(start.opacity, c.start.opacity);
        EXPECT_DOUBLE_EQ(start.offset.x(), c.start.offset.x());
        EXPECT_DOUBLE_EQ(start.offset.y(), c.start.offset.y());
        EXPECT_DOUBLE_EQ(start.scale, c.start.scale);
        EXPECT_DOUBLE_EQ(start.rotation, c.start.rotation);
        // At progress 1 every effect lands on the default Frame, the page at rest.
        EXPECT_EQ(PageEntrance::frameAt(c.effect, 1, page), PageEntrance::Frame{});
    }
    // Scale and rotation turn about the page's centre.
    const QTransform grown = PageEntrance::frameAt(PageTransitionEffect::scale, 0, page).transform(page);
    // Scaling by 0.82 about (200,150) leaves that centre point where it is.
    EXPECT_EQ(grown.map(QPointF(200, 150)), QPointF(200, 150));
    const QTransform turned = PageEntrance::frameAt(PageTransitionEffect::rotate, 0, page).transform(page);
    EXPECT_NEAR(turned.map(QPointF(200, 150)).x(), 200, 1e-9);
    EXPECT_GT(turned.map(QPointF(400, 150)).y(), 150); // clockwise on screen
    // At half the time the eased progress is already 0.875, so entrances cover most of their
    // travel early.
    EXPECT_DOUBLE_EQ(PageEntrance::ease(0.5), 0.875);
}

TEST_F(ShellTest, SlideLeftRunsFromTheRightEdgeIntoPlaceIn420Ms)
{
    projects.setProject(threePages(PageTransitionEffect::slideLeft));
    PresentationShellPage &page = makeShell();
    // Lets the first page's own entrance end, so the entrance checked below is the one the
    // navigation starts.
    finishEntrance();
    ASSERT_TRUE(presentation.navigateToPage("p3"));

    PageEntrance *entrance = page.entrance();
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->effect(), PageTransitionEffect::slideLeft);
    QGraphicsItem *item = page.pageView()->pageItem();
    // At the start the frame is a pure shift by the full design width, so the page sits just off
    // the right edge.
    EXPECT_EQ(entrance->frame().transform(QSizeF(kDesignW, kDesignH)), QTransform::fromTranslate(kDesignW, 0));
    EXPECT_DOUBLE_EQ(entrance->frame().opacity, 0);
    EXPECT_NE(item->graphicsEffect(), nullptr) << "drawn from the page's picture";
    EXPECT_EQ(item->transform(), QTransform()) << "the item itself stays in place";
    // At opacity 0 nothing of the page shows, so the centre is the black backdrop.
    EXPECT_TRUE(near(pixelAt(page, QPoint(200, 150)), qRgb(0, 0, 0)));

    clock.advance(13 * PageEntrance::kFrameMs); // about half the time, 7/8 of the way
    EXPECT_TRUE(entrance->isRunning());
    // The expected values use the same easing as the entrance: the offset shrinks by the eased
    // fraction and the opacity grows by it.
    const double done = PageEntrance::ease(13.0 * PageEntrance::kFrameMs / PageEntrance::kDurationMs);
    EXPECT_NEAR(entrance->frame().offset.x(), kDesignW * (1 - done), 1e-9);
    EXPECT_NEAR(entrance->frame().opacity, done, 1e-9);
    // The left part is still uncovered; the page has come in from the right.
    EXPECT_TRUE(near(pixelAt(page, QPoint(20, 150)), qRgb(0, 0, 0)));
    // At x=300 the page shows at about 0.875 opacity over black, so blue reads near 255*0.875 =
    // 223 = 0xDF; the tolerance of 8 allows for rounding.
    EXPECT_TRUE(near(pixelAt(page, QPoint(300, 150)), qRgb(0, 0, 0xDF), 8));

    // At 1 ms short of kDurationMs the entrance is still running; the last millisecond ends it
    // exactly at the duration.
    clock.advance(PageEntrance::kDurationMs - 13 * PageEntrance::kFrameMs - 1);
    EXPECT_TRUE(entrance->isRunning());
    clock.advance(1);
    EXPECT_FALSE(entrance->isRunning());
    // Once finished, the picture effect is removed and the item is left untransformed and fully
    // opaque, so later frames draw the live page.
    EXPECT_EQ(item->graphicsEffect(), nullptr);
    EXPECT_EQ(item->transform(), QTransform());
    EXPECT_DOUBLE_EQ(item->opacity(), 1);
    EXPECT_TRUE(near(pixelAt(page, QPoint(200, 150)), qRgb(0, 0, 0xFF)));
}

TEST_F(ShellTest, ThePagesOwnTransitionWinsAndNoneShowsAtOnce)
{
    auto program = std::const_pointer_cast<ProjectModel>(threePages(PageTransitionEffect::rotate));
    // p4 asks for none, overriding the rotate default.
    program->pages.push_back(shellPage("p4", kBlue, {shellBox("p4", "b", QRectF(0, 0, 10, 10), kRed)},
                                       PageTransitionEffect::none));
    projects.setProject(program);
    PresentationShellPage &page = makeShell();

    ASSERT_TRUE(presentation.navigateToPage("p2"));
    // p2's own slideUp wins over the program's rotate default; p3 has no transition of its own and
    // gets rotate.
    EXPECT_EQ(page.entrance()->effect(), PageTransitionEffect::slideUp);
    ASSERT_TRUE(presentation.navigateToPage("p3"));
    EXPECT_EQ(page.entrance()->effect(), PageTransitionEffect::rotate);
    // Halfway through a turn the page is drawn turned and translucent from its picture.
    clock.advance(210);
    EXPECT_NE(page.pageView()->pageItem()->graphicsEffect(), nullptr);
    // The turned page no longer reaches the bottom-right corner, which stays black, while the
    // centre shows blue at about 7/8 opacity.
    EXPECT_TRUE(near(pixelAt(page, QPoint(397, 297)), qRgb(0, 0, 0)));
    EXPECT_TRUE(near(pixelAt(page, QPoint(200, 150)), qRgb(0, 0, 0xDF), 8));
    clock.advance(210);
    EXPECT_EQ(page.pageView()->pageItem()->graphicsEffect(), nullptr);
    EXPECT_TRUE(near(pixelAt(page, QPoint(397, 297)), qRgb(0, 0, 0xFF)));

    ASSERT_TRUE(presentation.navigateToPage("p4"));
    // With none there is no entrance to run: the page shows at once, untransformed and opaque.
    EXPECT_FALSE(page.entrance()->isRunning());
    EXPECT_EQ(page.pageView()->pageItem()->transform(), QTransform());
    EXPECT_DOUBLE_EQ(page.pageView()->pageItem()->opacity(), 1);
    EXPECT_TRUE(near(pixelAt(page, QPoint(200, 150)), qRgb(0, 0, 0xFF)));
}

// ---- Orientation and edits ----

TEST_F(ShellTest, TurningTheWindowOrEditingThePageDoesNotReplayTheEntrance)
{
    auto program = std::const_pointer_cast<ProjectModel>(threePages());
    // The box gets a landscape rect at (10,20) and a portrait rect at (100,200), so the turn shows
    // in its position.
    program->pages[0] = shellPage("p1", kRed, {shellBox("p1", "box", QRectF(10, 20, 50, 40), kBlue, QRectF(100, 200, 30, 30))});
    projects.setProject(program);
    PresentationShellPage &page = makeShell(QSize(800, 600));
    finishEntrance();
    PresentationPageView *scene = page.pageView();
    // 800x600 is wider than tall, so the orientation is landscape and the design size is not
    // swapped.
    EXPECT_EQ(page.orientation(), DesignOrientation::landscape);
    EXPECT_EQ(page.viewport()->designSize(), QSizeF(kDesignW, kDesignH));
    EXPECT_EQ(scene->componentItem("box")->pos(), QPointF(10, 20));

    // Going taller than wide swaps the design size, but the same page view object is kept, no
    // entrance starts, and components move to their portrait rects.
    page.resize(600, 800);
    EXPECT_EQ(page.orientation(), DesignOrientation::portrait);
    EXPECT_EQ(page.viewport()->designSize(), QSizeF(kDesignH, kDesignW));
    EXPECT_EQ(page.pageView(), scene);
    EXPECT_FALSE(page.entrance()->isRunning());
    EXPECT_EQ(scene->componentItem("box")->pos(), QPointF(100, 200));
    EXPECT_DOUBLE_EQ(page.viewport()->scale(), 2.0);

    // The background edit is applied to the existing view in place: same object, no replayed
    // entrance, and p1 now has p2's green.
    ASSERT_TRUE(projects.updatePageBackground("p1", program->pages[1]->background));
    EXPECT_EQ(page.pageView(), scene);
    EXPECT_FALSE(page.entrance()->isRunning());
    EXPECT_EQ(scene->page()->background.color, kGreen);
}

// ---- Buttons ----

TEST_F(ShellTest, AButtonTapPlaysTheSoundAndNavigatesASwipeDoesNothing)
{
    projects.setProject(threePages());
    PresentationShellPage &page = makeShell(QSize(800, 600)); // scale 2
    finishEntrance();
    QWidget *surface = page.viewport()->viewport();

    // A swipe across the page moves nothing.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(700, 400));
    QTest::mouseMove(surface, QPoint(100, 400));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(100, 400));
    EXPECT_EQ(presentation.currentIndex(), 0);

    // At scale 2 the centre of toP3, (70,150) in design coordinates, is at (140,300) on screen.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(2 * 70, 2 * 150)); // "toP3"
    EXPECT_EQ(sounds, 1);
    ASSERT_EQ(soundsAtAction, std::vector<int>{1}); // the sound started first
    EXPECT_EQ(presentation.currentIndex(), 2);
    EXPECT_EQ(page.pageView()->page()->id, "p3");
    // Navigation is immediate: the index and page view already point at p3, and its entrance is
    // running.
    EXPECT_TRUE(page.entrance()->isRunning());
    settle(); // the old page goes once its tap is handled
    EXPECT_EQ(page.shownIndex(), 2);
}

// ---- Editor entry ----

TEST_F(ShellTest, EditorEntryBehindThePassword)
{
    projects.setProject(threePages());
    settings.setPassword("1234");
    // answer is what the fixture's prompt returns, with nullopt acting as a cancelled prompt;
    // toast is the expected message, empty when none should show.
    struct Case
    {
        const char *name;
        std::optional<QString> answer;
        bool entered;
        QString toast;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false, {}},
        {"wrong", QStringLiteral("4321"), false, QStringLiteral("密码错误：请输入正确的编辑密码")},
        {"right", QStringLiteral("1234"), true, {}},
    };
    PresentationShellPage &page = makeShell();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // State is reset for each case: the route goes back to /presentation so the editor is not
        // already current, old prompts and the toast are cleared, and the case's answer is queued.
        pushed.clear();
        route = "/presentation";
        prompts.clear();
        AppToast::dismiss();
        answer = c.answer;

        page.openEditor();
        // Exactly one prompt per entry, with obscured text and an empty field.
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].title, "进入编辑模式");
        EXPECT_EQ(prompts[0].label, "请输入密码");
        EXPECT_TRUE(prompts[0].obscureText);
        EXPECT_TRUE(prompts[0].initialValue.isEmpty());
        // settle lets the answer be handled before the toast and the entering dialog are checked.
        settle();
        EXPECT_EQ(AppToast::current() ? AppToast::current()->message() : QString(), c.toast);
        if (!c.toast.isEmpty())
            EXPECT_TRUE(AppToast::current()->isError());
        EXPECT_EQ(page.enteringDialog() != nullptr, c.entered);
        if (c.entered) {
            EXPECT_EQ(page.enteringDialog()->textLabel()->text(), "正在进入编辑模式…");
            EXPECT_TRUE(page.enteringDialog()->isVisible());
            page.openEditor(); // a second entry during the wait does nothing
            EXPECT_EQ(prompts.size(), 1u);
            // Nothing is pushed before the full entry delay; the next 1 ms completes it.
            clock.advance(PresentationShellPage::kEditorEntryDelayMs - 1);
            EXPECT_TRUE(pushed.isEmpty());
        }
        // For the cancelled and wrong cases this millisecond pushes nothing, and there is no
        // dialog to close.
        clock.advance(1);
        EXPECT_EQ(pushed, c.entered ? QStringList{"/editor"} : QStringList{});
        EXPECT_EQ(page.enteringDialog(), nullptr);
        // A further second shows the push happens only once.
        clock.advance(1000);
        EXPECT_EQ(pushed.size(), c.entered ? 1 : 0);
    }
}

TEST_F(ShellTest, CornerHoldWithoutPasswordAndAnEntryWhileTheEditorIsShown)
{
    projects.setProject(threePages());
    PresentationShellPage &page = makeShell(QSize(800, 600));
    finishEntrance();
    QWidget *surface = page.viewport()->viewport();

    // (790,10) is the top-right corner of the 800x600 shell; holding it for kHoldMs starts the
    // entry without a prompt, since no password is set.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(790, 10));
    clock.advance(PresentationShellPage::kHoldMs);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(790, 10));
    EXPECT_TRUE(prompts.empty());
    ASSERT_NE(page.enteringDialog(), nullptr);
    clock.advance(PresentationShellPage::kEditorEntryDelayMs);
    EXPECT_EQ(pushed, QStringList{"/editor"});

    page.openEditor(); // the editor is the current route already
    clock.advance(PresentationShellPage::kEditorEntryDelayMs);
    EXPECT_EQ(pushed, QStringList{"/editor"});
}

TEST_F(ShellTest, TheShellGoingDuringThePromptStopsTheEntry)
{
    projects.setProject(threePages());
    settings.setPassword("1234");
    answer = QStringLiteral("1234");
    makeShell();
    // The prompt hook destroys the shell while the prompt is up; the raw pointer is taken first so
    // openEditor can still be called on it.
    duringPrompt = [this] { shell.reset(); };
    PresentationShellPage *page = shell.get();
    page->openEditor();
    // Even with the right answer, nothing is pushed once the shell is gone.
    clock.advance(1000);
    EXPECT_TRUE(pushed.isEmpty());
}

TEST_F(ShellTest, ThePasswordIsAskedInTheTextInputDialog)
{
    projects.setProject(threePages());
    settings.setPassword("1234");
    PresentationShellPage page(PresentationShellServices{.presentation = presentation,
                                                         .projects = projects,
                                                         .settings = settings,
                                                         .registry = registry,
                                                         .clock = &clock});
    QStringList seen;
    // The zero-delay timer fires while promptEditPassword waits on the open dialog, so it can
    // inspect the dialog, type the password and confirm from inside that wait.
    QTimer::singleShot(0, [&] {
        auto *dialog = page.findChild<TextInputDialog *>();
        ASSERT_NE(dialog, nullptr);
        seen << dialog->windowTitle() << dialog->confirmButton()->text() << dialog->cancelButton()->text();
        // Password echo mode hides the typed characters.
        EXPECT_EQ(dialog->field()->echoMode(), QLineEdit::Password);
        dialog->field()->setText("1234");
        dialog->confirm();
    });
    // Confirming with the password that was set makes the prompt return true.
    EXPECT_TRUE(page.promptEditPassword());
    // The dialog's title, then its confirm and cancel labels, in that order.
    EXPECT_EQ(seen, (QStringList{"进入编辑模式", "确定", "取消"}));
}

// ---- Shown ----

TEST_F(ShellTest, AShellNobodySeesRunsNoLoopOrEffectOnAnyPage)
{
    // Both pages carry a looping pulse text component and the snow page effect, so each page has
    // something that runs.
    std::vector<PagePtr> pages;
    for (const char *id : {"a", "b"}) {
        auto page = std::const_pointer_cast<PageModel>(shellPage(id, kBlue,
            {test::component("pulse", "text", 10, 10, 100, 50, {{"pageId", id}, {"animationEffect", "pulse"}})}));
        page->effect = PageEffectType::snow;
        pages.push_back(page);
    }
    projects.setProject(shellProgram("prog", pages));
    PresentationShellPage &page = makeShell();
    finishEntrance();
    // Reports whether the pulse loop and the effect overlay's clock are running on whichever page
    // the shell shows at that moment.
    const auto running = [&] {
        PresentationPageView *view = page.pageView();
        auto *loop = qobject_cast<ComponentAnimationView *>(view->componentItem("pulse"));
        return std::pair(loop->controller()->state() == QAbstractAnimation::Running,
                         view->effectOverlay()->clock().isRunning());
    };
    EXPECT_TRUE(page.isShown());
    EXPECT_EQ(running(), std::pair(true, true));

    // Hiding the shell marks its page view as not current and stops both.
    page.setShown(false);
    EXPECT_FALSE(page.pageView()->isCurrent());
    EXPECT_EQ(running(), std::pair(false, false));
    // A page change meanwhile (the rotation, the schedule) builds its page stopped.
    ASSERT_TRUE(presentation.navigateToPage("b"));
    EXPECT_EQ(page.pageView()->page()->id, "b");
    EXPECT_EQ(running(), std::pair(false, false));

    // Showing the shell again restarts both on b.
    page.setShown(true);
    EXPECT_TRUE(page.pageView()->isCurrent());
    EXPECT_EQ(running(), std::pair(true, true));
}

// ---- Route ----

TEST_F(ShellTest, TheBindingBuildsTheShellOrAPlaceholder)
{
    // A registry without the needed services makes the binding incomplete, and the binding hands
    // back a placeholder page instead of the shell.
    ServiceRegistry empty;
    PresentationBinding missing(empty);
    EXPECT_FALSE(missing.isComplete());
    std::unique_ptr<QWidget> placeholder(missing.createPage());
    EXPECT_NE(dynamic_cast<PlaceholderPage *>(placeholder.get()), nullptr);

    projects.setProject(threePages());
    ServiceRegistry services;
    // The registry does not own these here.
    services.put(std::shared_ptr<PresentationController>(&presentation, [](auto *) {}));
    services.put(std::shared_ptr<ProjectController>(&projects, [](auto *) {}));
    services.put(std::shared_ptr<SettingsController>(&settings, [](auto *) {}));
    services.put(std::shared_ptr<ComponentRegistry>(&registry, [](auto *) {}));
    // With the presentation, project, settings and component registry services present, the
    // binding is complete and builds the shell.
    PresentationBinding found(services);
    EXPECT_TRUE(found.isComplete());
    std::unique_ptr<QWidget> shellPage(found.createPage());
    EXPECT_NE(dynamic_cast<PresentationShellPage *>(shellPage.get()), nullptr);
    shellPage.reset();

    // The route table's "/presentation" takes the binding over the registry it is given.
    for (ServiceRegistry *given : {&empty, &services}) {
        AppRouter router;
        // The routes come from the app's page list, built over the given registry and the fake
        // clock.
        for (const AppRoute &r : AppPages::pages(*given, router, &clock))
            router.addRoute(r);
        ASSERT_TRUE(router.push("/presentation"));
        EXPECT_NE(dynamic_cast<PresentationBinding *>(router.currentBinding()), nullptr);
        auto *shellInRoute = dynamic_cast<PresentationShellPage *>(router.currentPage());
        // The binding is used either way; only the full registry yields a shell rather than a
        // placeholder.
        EXPECT_EQ(shellInRoute != nullptr, given == &services);
        if (!shellInRoute)
            continue;
        // The shell reaches "/editor" through the navigator its binding gives it.
        shellInRoute->openEditor();
        clock.advance(PresentationShellPage::kEditorEntryDelayMs);
        // The push goes through the router, so its stack grows from /presentation to /presentation
        // then /editor.
        EXPECT_EQ(router.routeStack(), QStringList({"/presentation", "/editor"}));
    }
}

} // namespace
