// The program settings dialog and the editor's preview through the running application's
// wiring: AppBinding's services, the "/editor" and "/editor/preview" routes and the root
// view's router.

#include "app/app_binding.h"
#include "app/app_initialization.h"
#include "app/app_router.h"
#include "app/editor_binding.h"
#include "app/orvanta_application.h"
#include "app/screensaver_preview.h"
#include "controllers/editor_commands.h"
#include "controllers/editor_controller.h"
#include "controllers/project_controller.h"
#include "controllers/selection_controller.h"
#include "controllers/settings_controller.h"
#include "editor/editor_shell_page.h"
#include "editor/editor_toolbar.h"
#include "editor/program_settings/program_settings_dialog.h"
#include "models/component_factory.h"
#include "models/page_model.h"
#include "models/project_model.h"
#include "presentation/editor_preview_page.h"
#include "presentation/entry_hold_gesture.h"
#include "presentation/presentation_page_view.h"
#include "presentation/screensaver_view.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"
#include "editor_route_fixture.h"
#include "support/fake_clock.h"
#include "widgets/common/design_viewport.h"
#include "widgets/property/property_controls.h"

#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace orv;

namespace {

// Adds to the editor route fixture a way to reach the current EditorBinding and readers for the
// program and settings JSON files under the fixture's storage root.
class ProgramSettingsRouteTest : public test::EditorRouteFixture
{
protected:
    EditorBinding *editorBinding() const
    {
            // Returns null when the current route's binding is not an EditorBinding.
            return dynamic_cast<EditorBinding *>(router().currentBinding());
    }
    ProjectController &projects() const { return *registry.find<ProjectController>(); }
    QJsonObject storedProgram() const
    {
        // Each program is stored as programs/<id>.json. A missing or unreadable file gives an
        // empty object, so the value() lookups fall back to their defaults.
        QFile file(root() + "/programs/" + projects().project()->id + ".json");
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    QJsonObject storedSettings() const
    {
        // Reads the global settings file, with the same empty-object rule when it cannot be read.
        QFile file(root() + "/settings.json");
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

};

TEST_F(ProgramSettingsRouteTest, SaveReachesTheProgramFileAndTheStartWithTheSession)
{
    EditorShellPage &page = openEditor();
    ASSERT_TRUE(page.toolbar()->programSettingsButton()->isEnabled());
    page.toolbar()->programSettingsButton()->click();
    settle();
    auto *dialog = page.findChild<ProgramSettingsDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog opens at a fixed 780 x 640.
    EXPECT_EQ(dialog->size(), QSize(780, 640));

    // Each click settles first so the dialog body has built the named switch, then flips it
    // through its toggle button the way a user would.
    const auto click = [&](const char *name) {
        settle();
        auto *sw = dialog->body()->findChild<PropertySwitch *>(name);
        ASSERT_NE(sw, nullptr) << name;
        sw->toggle()->click();
    };
    click("autoRotateSwitch");
    // The checks below expect launchAtStartup to be off after this flip.
    click("launchAtStartupSwitch");
    // Drops the host-link calls made while opening, so only the calls caused by saving are
    // counted.
    calls.clear();
    dialog->body()->window()->findChild<QPushButton *>("saveButton")->click();
    settle();

    // Saving splits the draft: autoRotate goes into the program's own settings, and
    // launchAtStartup goes into the global settings and settings.json.
    EXPECT_TRUE(projects().programSettings()->autoRotateEnabled);
    EXPECT_FALSE(registry.find<SettingsController>()->settings()->launchAtStartup);
    // With toBool(true), a missing key would count as true, so this passes only when the file
    // holds an explicit false.
    EXPECT_FALSE(storedSettings().value("launchAtStartup").toBool(true));
    // Saving makes exactly one platform call, and it carries the fixture's application path.
    ASSERT_EQ(methods(), QStringList{"setLaunchAtStartup"});
    EXPECT_EQ(calls.first().arguments.toMap().value("enabled"), false);
    EXPECT_EQ(calls.first().arguments.toMap().value("appPath"), "/opt/orvanta/orvanta");

    // The program file is written only by the editor's autosave after autosaveDelayMs of fake
    // time, and the write may finish later, so the test waits for it.
    clock.advance(EditorController::autosaveDelayMs);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return storedProgram().value("programSettings").toObject().value("autoRotateEnabled").toBool();
    }));
    // The program's own settings in the file do not record launchAtStartup as true.
    EXPECT_FALSE(storedProgram().value("programSettings").toObject().value("launchAtStartup").toBool(true));
}

TEST_F(ProgramSettingsRouteTest, PreviewMovesInsideItselfAndLeavesTheEditorAsItWas)
{
    EditorShellPage &page = openEditor();
    EditorBinding *binding = editorBinding();
    ASSERT_NE(binding, nullptr);
    // Three pages; page 3 holds the buttons.
    const QString home = projects().project()->homePageId;
    // createPage returns the id of the new page, which is added after the home page.
    const QString second = binding->commands()->createPage();
    const QString third = binding->commands()->createPage();
    // Builds a button on the third page and writes its action type by the enum's name.
    const auto button = [&](const QString &id, ButtonActionType type, const QString &target) {
        return ComponentFactory::fromJson(Json{{"type", "button"}, {"id", id.toStdString()}, {"pageId", third.toStdString()},
                                               {"action", {{"type", std::string(enumName(type).toUtf8())}, {"target", target.toStdString()}}}});
    };
    ASSERT_TRUE(binding->commands()->addComponent(button("go", ButtonActionType::navigatePage, second)));
    // Selecting page three makes the preview open on it.
    binding->selection()->selectPage(third);
    // Undo state and save status taken before previewing, to compare against the state after the
    // preview closes.
    const bool canUndo = binding->editor()->canUndo();
    const EditorSaveStatus status = binding->editor()->saveStatus();

    ASSERT_TRUE(page.toolbar()->previewButton()->isEnabled());
    page.toolbar()->previewButton()->click();
    settle();
    EXPECT_EQ(router().currentRoute(), "/editor/preview");
    auto *preview = dynamic_cast<EditorPreviewPage *>(router().currentPage());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->currentPageId(), third);
    EXPECT_EQ(preview->pageView()->page()->id, third);
    EXPECT_EQ(binding->editor()->saveStatus(), status) << "opening the preview saves nothing";

    // Navigating inside the preview changes only the preview's own page and back history.
    preview->handleAction({.type = ButtonActionType::navigatePage, .target = second});
    settle();
    EXPECT_EQ(preview->pageView()->page()->id, second);
    preview->handleAction({.type = ButtonActionType::navigatePage, .target = "deleted"});
    EXPECT_EQ(preview->currentPageId(), second) << "a missing page only sounds";
    preview->handleAction({.type = ButtonActionType::backPrevious});
    EXPECT_EQ(preview->currentPageId(), third);
    preview->handleAction({.type = ButtonActionType::backPrevious});
    EXPECT_EQ(preview->currentPageId(), third) << "an empty history stays";
    preview->handleAction({.type = ButtonActionType::navigatePage, .target = third});
    EXPECT_EQ(preview->backHistory(), QStringList{third}) << "the page shown is pushed again";
    // backHome goes to the program's home page and empties the back history.
    preview->handleAction({.type = ButtonActionType::backHome});
    EXPECT_EQ(preview->currentPageId(), home);
    EXPECT_TRUE(preview->backHistory().isEmpty());
    settle();

    // A completed corner hold does nothing here.
    QSignalSpy routes(&router(), &AppRouter::currentRouteChanged);
    EntryHoldGesture &hold = preview->pageView()->entryGesture();
    const QPointF corner(preview->pageView()->designSize().width() - 10, 10);
    // Pointer 1 presses 10 units in from the top-right corner of the design, and the 3600 ms of
    // fake time completes the hold.
    hold.pointerDown(1, corner, corner, Qt::LeftButton);
    EXPECT_TRUE(hold.isHolding());
    clock.advance(3600);
    hold.pointerEnd(1);
    settle();
    EXPECT_EQ(router().currentRoute(), "/editor/preview");
    // The spy's zero count shows the route never changed, not even for a moment.
    EXPECT_EQ(routes.count(), 0);

    // The fake time above ran the editor's autosave; closing must change nothing further.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !binding->editor()->isSaving(); }));
    settle();
    const bool undoBeforeClose = binding->editor()->canUndo();
    const EditorSaveStatus statusBeforeClose = binding->editor()->saveStatus();
    // The navigation inside the preview added nothing to the editor's undo history.
    EXPECT_EQ(undoBeforeClose, canUndo);

    preview->closeButton()->click();
    settle();
    EXPECT_EQ(router().currentRoute(), "/editor");
    // Closing returns to "/editor" with page three still selected and the undo and save state
    // untouched.
    EXPECT_EQ(binding->selection()->selectedPageId(), third);
    EXPECT_EQ(binding->editor()->canUndo(), undoBeforeClose);
    EXPECT_EQ(binding->editor()->saveStatus(), statusBeforeClose);
}

TEST_F(ProgramSettingsRouteTest, APortraitWindowPreviewsThePortraitLayout)
{
    // A window taller than it is wide makes the preview choose the portrait layout.
    EditorShellPage &page = openEditor({800, 1280});
    page.toolbar()->previewButton()->click();
    settle();
    auto *preview = dynamic_cast<EditorPreviewPage *>(router().currentPage());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageView()->orientation(), DesignOrientation::portrait);
    const QSizeF size = preview->pageView()->designSize();
    // In portrait the design is taller than it is wide.
    EXPECT_LT(size.width(), size.height());
}

} // namespace

namespace {

TEST_F(ProgramSettingsRouteTest, AMissingTrackReportsThePreviewFailure)
{
    // Sets ORVANTA_MEDIA_NULL_AUDIO for this test alone; it is cleared before the test ends.
    qputenv("ORVANTA_MEDIA_NULL_AUDIO", "1");
    AppSettings settings = *projects().programSettings();
    // Stores a track path that does not exist through the project controller before the editor
    // opens.
    settings.backgroundMusicSources = {"assets/audio/missing.mp3"};
    ASSERT_TRUE(projects().updateProgramSettings(settings));
    EditorShellPage &page = openEditor();
    page.toolbar()->programSettingsButton()->click();
    settle();
    auto *dialog = page.findChild<ProgramSettingsDialog *>();
    ASSERT_NE(dialog, nullptr);
    // previewTrack0 is the preview button for the first track in the list.
    dialog->body()->findChild<QToolButton *>("previewTrack0")->click();
    QString shown;
    // Polls the current toast for up to 10 s until its message begins with the preview-failure
    // prefix.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        if (ToastView *toast = AppToast::current())
            shown = toast->message();
        return shown.startsWith("试听失败：");
    }, 10000)) << shown.toStdString();
    // After the failure the dialog keeps no preview player.
    EXPECT_EQ(dialog->previewPlayer(), nullptr);
    // Closes the dialog without saving.
    dialog->reject();
    qunsetenv("ORVANTA_MEDIA_NULL_AUDIO");
}

TEST_F(ProgramSettingsRouteTest, TheScreensaverPreviewShowsTheDraftUntilTheFirstTouch)
{
    EditorShellPage &page = openEditor();
    AppSettings draft;
    draft.screensaverSources = {"assets/images/a.png", "assets/videos/v.mp4"};
    draft.screensaverIntervalSeconds = 9;
    draft.screensaverFit = ComponentFit::contain;
    // Opens a dialog over the editor page that shows the draft settings on the fake clock; the
    // QPointer turns null once the dialog is deleted.
    QPointer<QDialog> shown = previewScreensaver(&page, draft, {}, &clock);
    ASSERT_TRUE(shown);
    auto *view = shown->findChild<ScreensaverView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sources(), QStringList{"assets/images/a.png"}) << "videos are left out";
    EXPECT_EQ(view->intervalSeconds(), 9);
    EXPECT_EQ(view->fit(), ComponentFit::contain);
    // This click is the first touch.
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    settle();
    // Flushes deferred deletes so the closed dialog is really destroyed before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown) << "the first touch closes the preview";
}

} // namespace
