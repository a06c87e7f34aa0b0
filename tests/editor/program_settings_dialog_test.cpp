// The program settings dialog, its schedule rule editor and number steppers over hand-built
// controllers, with scripted pickers and fake preview players.

#include "controllers/editor_fixture.h"
#include "editor/property_form_fixture.h"
#include "editor/program_settings/number_stepper.h"
#include "editor/program_settings/program_settings_dialog.h"
#include "editor/program_settings/schedule_rules_editor.h"
#include "models/page_model.h"
#include "models/project_model.h"
#include "support/fake_media_player.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"
#include "widgets/property/property_controls.h"
#include "widgets/scripted_pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// Exercises the program settings dialog on a program with pages p1 and p2, two enabled schedule
// rules (one targeting a page that does not exist) and three screensaver sources, one of them a
// video. openDialog builds the dialog from injected services: a launch-at-startup value and
// writer, a library picker and a fake player factory, so each test records what the dialog asked
// for. Unsaved edits live in dialog->draft(), while projects.programSettings() holds what Save
// committed. The body is rebuilt as switches change, so tests look controls up again after every
// change rather than keeping pointers.
ScheduleRule rule(bool enabled, const QString &target = {})
{
    ScheduleRule r;
    r.enabled = enabled;
    r.targetPageId = target;
    return r;
}

class ProgramSettingsDialogTest : public EditorFixture
{
protected:
    ProgramSettingsDialogTest()
    {
        auto program = makeProgram("show", {"p1", "p2"});
        AppSettings settings;
        settings.scheduleRules = {rule(true, "p2"), rule(true, "gone")};
        settings.screensaverSources = {"assets/images/a.png", "assets/videos/v.mp4", "assets/images/b.png"};
        program->programSettings = std::make_shared<AppSettings>(settings);
        open(program);
    }
    ~ProgramSettingsDialogTest() override
    {
        dialog.reset();
    }

    ProgramSettingsDialog &openDialog()
    {
        // Replaces, and so destroys, any earlier dialog. Tests set launch before calling this, so
        // the new dialog sees the intended device setting.
        dialog = std::make_unique<ProgramSettingsDialog>(ProgramSettingsServices{
            .projects = projects,
            .editor = &editor,
            .assets = &assets,
            .launchAtStartup = launch,
            .setLaunchAtStartup = [this](bool on) { launchWrites << on; },
            .pickFromLibrary = [this](QWidget *, MaterialLibraryType type) {
                // Records the requested library type and returns the scripted picks. An empty list
                // acts as a cancelled picker.
                libraryTypes << type;
                return libraryPicks;
            },
            .previewScreensaver = {},
            .playerFactory = players.factory(),
        });
        return *dialog;
    }
    // A control of the body as last built, by object name.
    template <class T>
    T *control(const QString &name) const
    {
        // Runs pending events first so that findChild searches the current body only.
        QCoreApplication::processEvents(); // the replaced bodies go
        return dialog->body()->findChild<T *>(name);
    }
    void toggle(const QString &name)
    {
        PropertySwitch *sw = control<PropertySwitch>(name);
        ASSERT_NE(sw, nullptr) << name.toStdString();
        sw->toggle()->click();
    }
    ScheduleRulesEditor *rules() const { return control<ScheduleRulesEditor>("scheduleRules"); }
    QStringList enabledFlags() const
    {
        // Lists each draft rule's enabled flag in order, for example {"on", "off"}.
        QStringList flags;
        for (const ScheduleRule &r : dialog->draft().scheduleRules)
            flags << (r.enabled ? "on" : "off");
        return flags;
    }
    // Runs the event loop until `done`, recording every toast shown meanwhile.
    template <class Done>
    void waitFor(Done done)
    {
        // Gives up after ten seconds, so a toast that never appears fails the next assertion
        // rather than hanging the test.
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            recordToast();
        }
    }
    void recordToast()
    {
        // A message equal to the last one recorded is skipped, so a toast that stays up across
        // several loop slices is counted once.
        if (ToastView *view = AppToast::current(); view && (toasts.isEmpty() || toasts.last() != view->message()))
            toasts << view->message();
    }

    ToastHost toastHost{clock};
    ScriptedPickers pickers;
    FakeMediaPlayerFactory players;
    bool launch = true;
    QList<bool> launchWrites;
    QList<MaterialLibraryType> libraryTypes;
    QStringList libraryPicks;
    QStringList toasts;
    std::unique_ptr<ProgramSettingsDialog> dialog;
};

TEST_F(ProgramSettingsDialogTest, IdleRotationAndScheduleExcludeOneAnother)
{
    openDialog();
    EXPECT_EQ(dialog->size(), QSize(780, 640));
    EXPECT_EQ(control<QLabel>("scheduleSubtitle")->text(), "展示模式每分钟检查一次");

    // Turning idle rotation on switches off both the schedule and idle return. It also disables
    // every rule in the draft: both rules started on and now read off.
    toggle("autoRotateSwitch");
    EXPECT_TRUE(dialog->draft().autoRotateEnabled);
    EXPECT_FALSE(dialog->draft().scheduleEnabled);
    EXPECT_FALSE(dialog->draft().idleReturnEnabled);
    EXPECT_EQ(enabledFlags(), QStringList({"off", "off"}));
    EXPECT_EQ(control<QLabel>("scheduleSubtitle")->text(), "关闭后所有排程规则不生效");
    EXPECT_EQ(rules(), nullptr) << "the rules show only while the schedule is on";

    // Switching the schedule on turns rotation off but leaves the rules disabled.
    toggle("scheduleSwitch");
    EXPECT_TRUE(dialog->draft().scheduleEnabled);
    EXPECT_FALSE(dialog->draft().autoRotateEnabled);
    EXPECT_EQ(enabledFlags(), QStringList({"off", "off"})) << "turning the schedule on leaves the rules";

    // Idle return in turn clears the schedule, and its timeout stepper appears.
    toggle("idleReturnSwitch");
    EXPECT_TRUE(dialog->draft().idleReturnEnabled);
    EXPECT_FALSE(dialog->draft().scheduleEnabled);
    ASSERT_NE(control<NumberStepper>("idleTimeout"), nullptr);

    toggle("scheduleSwitch");
    ASSERT_NE(rules(), nullptr);
    // A new rule is enabled by default, runs from minute 540 to 1080 (09:00 to 18:00), has no
    // weekdays and an empty target.
    rules()->addButton()->click();
    const AppSettings &draft = dialog->draft();
    ASSERT_EQ(draft.scheduleRules.size(), 3u);
    const ScheduleRule &added = draft.scheduleRules.back();
    EXPECT_TRUE(added.enabled);
    EXPECT_EQ(added.startMinutes, 540);
    EXPECT_EQ(added.endMinutes, 1080);
    EXPECT_EQ(added.weekdays, 0);
    EXPECT_EQ(added.targetPageId, "");
    EXPECT_TRUE(draft.scheduleEnabled);
    EXPECT_FALSE(draft.autoRotateEnabled);
    EXPECT_FALSE(draft.idleReturnEnabled);

    // Turning one of the three off changes nothing else.
    toggle("scheduleSwitch");
    EXPECT_FALSE(dialog->draft().scheduleEnabled);
    EXPECT_EQ(enabledFlags(), QStringList({"off", "off", "on"}));
}

TEST_F(ProgramSettingsDialogTest, RuleEditorEditsDaysTimesAndTargets)
{
    openDialog();
    ScheduleRulesEditor *editorView = rules();
    ASSERT_NE(editorView, nullptr);
    // Rule 0 starts with weekdays 0, so no day chip is checked.
    for (int day = 0; day < 7; ++day)
        EXPECT_FALSE(editorView->dayChip(0, day)->isChecked());
    EXPECT_EQ(editorView->targetBox(0)->currentText(), "p2");
    EXPECT_EQ(editorView->targetBox(1)->currentText(), "首页（默认）") << "a deleted target shows the home page";
    EXPECT_EQ(editorView->targetBox(1)->itemText(0), "首页（默认）");

    editorView->dayChip(0, 2)->click(); // "三"
    // Weekdays is a bit mask: chip 2 sets bit 2, giving 4, and a second click clears it back to 0.
    EXPECT_EQ(dialog->draft().scheduleRules[0].weekdays, 4);
    rules()->dayChip(0, 2)->click();
    EXPECT_EQ(dialog->draft().scheduleRules[0].weekdays, 0);

    // The scripted picker returns pickers.time and records the time it opened at. The start picker
    // opens at the stored 540 minutes, 09:00.
    pickers.time = QTime(23, 30);
    rules()->startButton(0)->click();
    EXPECT_EQ(pickers.timeOpenedAt, QTime(9, 0));
    pickers.time = QTime(6, 15);
    rules()->endButton(0)->click();
    // Times are stored as minutes since midnight: 23:30 is 23*60+30 = 1410 and 06:15 is 375. An
    // end earlier than the start is accepted.
    EXPECT_EQ(dialog->draft().scheduleRules[0].startMinutes, 1410);
    EXPECT_EQ(dialog->draft().scheduleRules[0].endMinutes, 375);
    EXPECT_EQ(rules()->startButton(0)->text(), "23:30");
    EXPECT_EQ(rules()->endButton(0)->text(), "06:15");
    // An empty pickers.time stands for a cancelled picker.
    pickers.time.reset();
    rules()->startButton(0)->click();
    EXPECT_EQ(dialog->draft().scheduleRules[0].startMinutes, 1410) << "a cancelled picker changes nothing";

    QComboBox *target = rules()->targetBox(0);
    target->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it to reach the dialog's handler.
    // Index 0 is the home page, stored as an empty target.
    emit target->activated(0);
    EXPECT_EQ(dialog->draft().scheduleRules[0].targetPageId, "");
    // format writes minutes as HH:mm, up to 1439 for the last minute of the day.
    EXPECT_EQ(ScheduleRulesEditor::format(0), "00:00");
    EXPECT_EQ(ScheduleRulesEditor::format(1439), "23:59");
}

TEST_F(ProgramSettingsDialogTest, SteppersStopAtTheirBounds)
{
    struct Case
    {
        const char *name;
        int value;
        bool minusEnabled;
        bool plusEnabled;
    };
    // Each case sets all three stepper values to one number and checks the bounds of one stepper.
    // Idle timeout runs from 1 to 1440, the rotation interval starts at 0, and the screensaver
    // interval stops at 3600.
    for (const Case &c : {Case{"idleTimeout", 1, false, true}, Case{"idleTimeout", 1440, true, false},
                          Case{"autoRotateInterval", 0, false, true}, Case{"autoRotateInterval", 1, true, true},
                          Case{"screensaverInterval", 3600, true, false}}) {
        AppSettings settings = *projects.programSettings();
        // Idle return must be on for its timeout stepper to be shown.
        settings.idleReturnEnabled = true;
        settings.idleReturnTimeoutMinutes = c.value;
        settings.autoRotateIntervalSeconds = c.value;
        settings.screensaverIntervalSeconds = c.value;
        // Committed to the project so that the newly opened dialog starts its draft from these
        // values.
        ASSERT_TRUE(projects.updateProgramSettings(settings));
        openDialog();
        NumberStepper *stepper = control<NumberStepper>(c.name);
        ASSERT_NE(stepper, nullptr) << c.name;
        EXPECT_EQ(stepper->minusButton()->isEnabled(), c.minusEnabled) << c.name << " " << c.value;
        EXPECT_EQ(stepper->plusButton()->isEnabled(), c.plusEnabled) << c.name << " " << c.value;
    }
    // The rotation stepper goes down to 0.
    AppSettings one = *projects.programSettings();
    one.autoRotateIntervalSeconds = 1;
    ASSERT_TRUE(projects.updateProgramSettings(one));
    openDialog();
    // One step down from 1 reaches 0, and the minus button is then disabled.
    control<NumberStepper>("autoRotateInterval")->minusButton()->click();
    EXPECT_EQ(dialog->draft().autoRotateIntervalSeconds, 0);
    EXPECT_FALSE(control<NumberStepper>("autoRotateInterval")->minusButton()->isEnabled());
}

TEST_F(ProgramSettingsDialogTest, SaveStoresOneUndoStepAndCancelDropsTheDraft)
{
    const AppSettings before = *projects.programSettings();
    openDialog();
    toggle("autoRotateSwitch");
    toggle("touchFeedbackSwitch");
    // Cancel discards the draft: the settings are unchanged and nothing reaches the undo stack.
    dialog->findChild<QPushButton *>("cancelButton")->click();
    EXPECT_EQ(*projects.programSettings(), before);
    EXPECT_FALSE(editor.canUndo());

    clock.advance(1000);
    // The device setting is off, and the switch must show it rather than the program's stored
    // copy.
    launch = false;
    openDialog();
    EXPECT_FALSE(control<PropertySwitch>("launchAtStartupSwitch")->toggle()->isChecked())
        << "the switch shows the device's setting";
    toggle("launchAtStartupSwitch");
    toggle("autoRotateSwitch");
    dialog->findChild<QPushButton *>("saveButton")->click();
    EXPECT_FALSE(dialog->isVisible());
    const SettingsPtr stored = projects.programSettings();
    EXPECT_TRUE(stored->autoRotateEnabled);
    EXPECT_TRUE(stored->launchAtStartup) << "the program's copy follows the device's setting";
    // Save writes the device setting exactly once, with the toggled value true.
    EXPECT_EQ(launchWrites, QList<bool>{true});
    ASSERT_EQ(stored->scheduleRules.size(), 2u);
    EXPECT_EQ(stored->scheduleRules[0].targetPageId, "p2");
    EXPECT_EQ(stored->scheduleRules[1].targetPageId, "") << "a rule for a deleted page returns home";
    EXPECT_EQ(stored->screensaverSources.size(), 3) << "the video stays in the saved settings";
    ASSERT_TRUE(editor.canUndo());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(*projects.programSettings(), before) << "the save is one undo step";
}

TEST_F(ProgramSettingsDialogTest, AddsMusicAndImagesFromFilesAndTheLibrary)
{
    openDialog();
    // Only the two image sources get rows. The video among the three sources is not listed but
    // stays in the draft.
    EXPECT_EQ(dialog->body()->findChildren<QWidget *>("imageRow").size(), 2) << "videos are not listed";

    pickers.files = {file("a.mp3", "song a"), file("b.ogg", "song b")};
    control<QPushButton>("addMusic")->click();
    // The music picker is asked for the dialog's own extension list.
    EXPECT_EQ(pickers.fileRequests.last().first, ProgramSettingsDialog::kMusicExtensions);
    // The music import is asynchronous, so the wait needs both tracks and a toast. Adding music
    // also turns background music on.
    waitFor([&] { return dialog->draft().backgroundMusicSources.size() == 2 && !toasts.isEmpty(); });
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(dialog->draft().backgroundMusicEnabled);
    EXPECT_EQ(toasts.last(), "已添加 2 首音乐");
    EXPECT_EQ(dialog->body()->findChildren<QWidget *>("trackRow").size(), 2);

    toasts.clear();
    AppToast::dismiss();
    // Of these four files, notes.txt produces the import error toast, and the three images take
    // the sources from 3 to 6. The error toast is expected before the success toast.
    pickers.files = {file("c.png", "image c"), file("notes.txt", "text"), file("d.jpg", "image d"),
                     file("e.png", "image e")};
    control<QPushButton>("addImages")->click();
    // The toast of the additions shows on a later turn of the event loop.
    waitFor([&] { return dialog->draft().screensaverSources.size() == 6 && toasts.size() >= 2; });
    ASSERT_EQ(toasts.size(), 2) << toasts.join(" | ").toStdString();
    EXPECT_TRUE(toasts[0].startsWith("资源导入失败：")) << toasts[0].toStdString();
    EXPECT_EQ(toasts[1], "已添加 3 张屏保图片");

    libraryPicks = {"assets/audio/lib.mp3"};
    // A library pick is added at once: the draft holds it right after the click.
    control<QPushButton>("libraryMusic")->click();
    EXPECT_EQ(libraryTypes, QList<MaterialLibraryType>{MaterialLibraryType::music});
    EXPECT_EQ(dialog->draft().backgroundMusicSources.last(), "assets/audio/lib.mp3");
    libraryPicks.clear();
    control<QPushButton>("libraryImages")->click();
    EXPECT_EQ(dialog->draft().screensaverSources.size(), 6) << "a cancelled picker adds nothing";

    // Deleting an image removes the first entry with that path.
    dialog->body()->findChild<QToolButton *>("removeImage0")->click();
    EXPECT_EQ(dialog->draft().screensaverSources.first(), "assets/videos/v.mp4");
}

TEST_F(ProgramSettingsDialogTest, ImportsFinishingAfterCloseAreDropped)
{
    openDialog();
    pickers.files = {file("late.mp3", "late song")};
    control<QPushButton>("addMusic")->click();
    // The dialog is destroyed while its import is pending. Waiting on the global thread pool and
    // then draining events delivers the finished import, which must not reach the program
    // settings.
    dialog.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(projects.programSettings()->backgroundMusicSources.isEmpty());
}

TEST_F(ProgramSettingsDialogTest, OnePreviewPlayerAtATime)
{
    AppSettings settings = *projects.programSettings();
    settings.backgroundMusicSources = {"assets/audio/a.mp3", "assets/audio/b.mp3"};
    ASSERT_TRUE(projects.updateProgramSettings(settings));
    openDialog();

    // Previewing opens the stored path under the storage root and plays it with no video output.
    control<QToolButton>("previewTrack0")->click();
    ASSERT_EQ(players.created->size(), 1);
    FakeMediaPlayer *a = players.created->at(0);
    EXPECT_TRUE(a->calls.first().startsWith("open " + *m_storage.root() + "/assets/audio/a.mp3 play"));
    EXPECT_EQ(players.options->at(0).video, MediaVideoOutput::none);
    EXPECT_EQ(dialog->previewedTrack(), "assets/audio/a.mp3");

    control<QToolButton>("previewTrack1")->click(); // B stops (and releases) A
    ASSERT_EQ(players.created->size(), 2);
    EXPECT_EQ(dialog->previewPlayer(), players.created->at(1));
    EXPECT_EQ(dialog->previewedTrack(), "assets/audio/b.mp3");

    control<QToolButton>("previewTrack1")->click(); // the same track again stops it
    EXPECT_EQ(dialog->previewPlayer(), nullptr);
    EXPECT_EQ(dialog->previewedTrack(), "");

    control<QToolButton>("previewTrack0")->click();
    FakeMediaPlayer *failing = players.created->last();
    // A player error is shown in a toast, and the dialog drops the player.
    failing->reportError("文件不存在");
    waitFor([&] { return !toasts.isEmpty(); });
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), "试听失败：文件不存在");
    EXPECT_EQ(dialog->previewPlayer(), nullptr);

    control<QToolButton>("previewTrack1")->click();
    // Reaching the end clears the previewed track.
    players.created->last()->reportAtEnd(true);
    EXPECT_EQ(dialog->previewedTrack(), "") << "the icon returns to play at the end";
}

} // namespace
