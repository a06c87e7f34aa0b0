/*
 * Runs the full AppStartup against the fixture's registry and messenger and drives the three
 * material library dialogs inside it. Each test schedules a zero-delay timer and then calls a
 * blocking show function. The timer's lambda runs inside the dialog's event loop, finds the dialog
 * as a child of the root view, exercises it and closes it. The test then checks the outcome after
 * the show call returns. The drop helper plays the runner's side of the "orvanta/material_drop"
 * method channel.
 */
#include "app/app_startup.h"
#include "app/orvanta_application.h"
#include "app/startup_fixture.h"
#include "channel/method_channel.h"
#include "core/material_library/material_library_service.h"
#include "support/fake_clock.h"
#include "widgets/material_library/material_library_manager_dialog.h"
#include "widgets/material_library/material_library_picker_dialog.h"
#include "widgets/material_library/material_library_upload_dialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

using namespace orv;

namespace {

// Pumps the event loop in 5 ms slices until the predicate holds or the deadline passes, with a
// default of 10 seconds. It then evaluates the predicate once more, so a success at the last
// moment still counts.
template <class Pred>
bool waitFor(Pred pred, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

// The material dialogs in the running application: start-up hands them its registry and the
// runner's messenger, so drops sent on "orvanta/material_drop" reach an open upload dialog.
class MaterialDialogsWiringTest : public test::StartupFixture
{
protected:
    // The host widget sits in the window's layout and is handed to AppStartup as its host. The
    // constructor waits for rootViewShown because every test reads startup->rootView().
    MaterialDialogsWiringTest()
    {
        host = new QWidget(&window);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(host);
        window.resize(1280, 720);
        startup = new AppStartup({.assetsPath = {}, .arguments = {}, .messenger = &messenger, .host = host},
                                 {.registry = &registry,
                                  .clock = &clock,
                                  .consolePrint = [](const QString &) {},
                                  .executablePath = "/opt/orvanta/orvanta",
                                  .routeQtMessages = false});
        EXPECT_TRUE(startup->start());
        QSignalSpy shown(startup, &AppStartup::rootViewShown);
        EXPECT_TRUE(shown.wait(10000));
    }
    // Resets the current MaterialDialogEnvironment to an empty value so it does not outlive this
    // fixture's registry and messenger.
    ~MaterialDialogsWiringTest() override { MaterialDialogEnvironment::setCurrent({}); }

    // Writes a 4x4 blue image as PNG under drop/ in the fixture's directory and returns its path.
    // The format is PNG whatever the extension, so b.jpg holds PNG data too.
    QString image(const QString &name)
    {
        const QString path = m_dir.filePath(QStringLiteral("drop/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    // Sends what the runner's window sends for a drop; the reply as it came.
    MethodReply drop(const QVariant &arguments)
    {
        MethodChannel sender(QStringLiteral("orvanta/material_drop"), &messenger);
        // The result depends on the callback having run by the time invokeMethod returns;
        // otherwise the notImplemented default comes back.
        MethodReply answer = MethodReply::notImplemented();
        sender.invokeMethod(QStringLiteral("files"), arguments, [&](const MethodReply &reply) { answer = reply; });
        return answer;
    }

    FakeClock clock;
    QWidget window;
    QWidget *host = nullptr;
    AppStartup *startup = nullptr;
};

} // namespace

TEST_F(MaterialDialogsWiringTest, DropsReachTheOpenUploadDialogAndItStoresIntoTheRunningLibrary)
{
    OrvantaApplication *root = startup->rootView();
    ASSERT_NE(root, nullptr);
    const QString a = image(QStringLiteral("a.png"));
    const QString b = image(QStringLiteral("b.jpg"));
    const QString hidden = image(QStringLiteral(".x.png"));
    // Before the dialog opens, nothing listens on the drop channel; the test's last line checks
    // the same after it closes.
    EXPECT_FALSE(messenger.hasHandler(QStringLiteral("orvanta/material_drop")));

    bool checked = false;
    // The zero-delay timer fires inside the modal loop started by showMaterialLibraryUploadDialog
    // below, so the dialog already exists when the lambda looks for it.
    QTimer::singleShot(0, [&] {
        auto *dialog = root->findChild<MaterialLibraryUploadDialog *>();
        ASSERT_NE(dialog, nullptr);
        // The drop holds four entries: two images, the drop directory itself and a hidden file.
        // Three candidates result, and the hidden file is later seen as the third, so the
        // directory is the one left out.
        EXPECT_TRUE(drop(QVariantList{a, b, m_dir.filePath(QStringLiteral("drop")), hidden}).isSuccess());
        ASSERT_EQ(dialog->candidates().size(), 3);
        // A map in place of a list of paths is answered with an error.
        const MethodReply refused = drop(QVariantMap{{QStringLiteral("a"), 1}});
        EXPECT_TRUE(refused.isError());
        // Once the upload has started, a further drop must not grow the candidate list.
        dialog->startButton()->click();
        // A drop during the run adds nothing.
        drop(QVariantList{image(QStringLiteral("late.png"))});
        EXPECT_EQ(dialog->candidates().size(), 3);
        ASSERT_TRUE(waitFor([&] { return !dialog->uploading(); }));
        EXPECT_EQ(dialog->candidates()[0].status, UploadStatus::success);
        EXPECT_EQ(dialog->candidates()[1].status, UploadStatus::success);
        // The hidden file fails with the storage path error, so only two of the three candidates
        // are stored.
        EXPECT_EQ(dialog->candidates()[2].status, UploadStatus::failed);
        EXPECT_EQ(dialog->candidates()[2].error, QStringLiteral("InvalidStoragePathException: 非法存储路径 .x.png"));
        checked = true;
        dialog->closeButton()->click();
    });
    // This call blocks until the timer lambda closes the dialog. The checked flag confirms the
    // lambda ran to its end, because an ASSERT inside a lambda only returns from the lambda.
    EXPECT_TRUE(showMaterialLibraryUploadDialog(root, QStringLiteral("默认")));
    EXPECT_TRUE(checked);
    QStringList stored;
    // The upload went into the background type under the group passed to the dialog; only the two
    // good files are checked for.
    for (const MaterialLibraryItem &item :
         registry.find<MaterialLibraryService>()->listItems(MaterialLibraryType::background, QStringLiteral("默认")))
        stored << item.name;
    EXPECT_TRUE(stored.contains(QStringLiteral("a.png")));
    EXPECT_TRUE(stored.contains(QStringLiteral("b.jpg")));
    // Closed: the channel has no listener any more.
    EXPECT_FALSE(messenger.hasHandler(QStringLiteral("orvanta/material_drop")));
}

TEST_F(MaterialDialogsWiringTest, ThePickerListsTheRunningLibraryAndAnswersStoragePaths)
{
    OrvantaApplication *root = startup->rootView();
    ASSERT_NE(root, nullptr);
    // Same pattern: the lambda runs inside the picker's loop, waits for loading to finish, toggles
    // the first item and confirms.
    QTimer::singleShot(0, [&] {
        auto *picker = root->findChild<MaterialLibraryPickerDialog *>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(waitFor([&] { return !picker->loading(); }));
        // The default backgrounds that start-up put into the library.
        ASSERT_FALSE(picker->items().isEmpty());
        picker->toggle(picker->items().first());
        picker->confirmButton()->click();
    });
    // The returned entries are relative storage paths under the background type's folder.
    const QStringList chosen = showMaterialLibraryPicker(root, {MaterialLibraryType::background}, MaterialLibraryType::background);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_TRUE(chosen[0].startsWith(QStringLiteral("material_library/background/"))) << chosen[0].toStdString();
}

TEST_F(MaterialDialogsWiringTest, TheManagerWorksOnTheRunningLibraryAndTrashesThroughIt)
{
    OrvantaApplication *root = startup->rootView();
    ASSERT_NE(root, nullptr);
    auto *library = registry.find<MaterialLibraryService>();
    // The image is uploaded through the service before the manager opens, so the manager sees a
    // second group next to the default one.
    const MaterialLibraryItem uploaded = library->uploadMaterial(QStringLiteral("活动"), image(QStringLiteral("poster.png")),
                                                                 MaterialLibraryType::image);
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *manager = root->findChild<MaterialLibraryManagerDialog *>();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(waitFor([&] { return !manager->loading(); }));
        EXPECT_EQ(manager->groups(), (QStringList{QStringLiteral("默认"), QStringLiteral("活动")}));
        manager->selectGroup(QStringLiteral("活动"));
        ASSERT_TRUE(waitFor([&] { return !manager->loading() && manager->items().size() == 1; }));
        manager->startSelection(manager->items().first());
        // This timer is queued before batchDelete, which opens a confirmation dialog modally. The
        // nested timer fires inside that dialog's loop and clicks the button whose text matches,
        // confirming the move to trash.
        QTimer::singleShot(0, [] {
            auto *confirm = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(confirm, nullptr);
            for (QPushButton *button : confirm->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("移入"))
                    button->click();
            }
        });
        manager->batchDelete();
        // Waits until selection mode has ended and loading has stopped before switching to the
        // trash view.
        ASSERT_TRUE(waitFor([&] { return !manager->selectionMode() && !manager->loading(); }));
        manager->showTrash();
        ASSERT_TRUE(waitFor([&] { return !manager->loading(); }));
        ASSERT_EQ(manager->trashItems().size(), 1);
        // The trash entry records the relative path the uploaded item had before it was trashed.
        EXPECT_EQ(manager->trashItems().first().originalRelativePath, uploaded.relativePath);
        checked = true;
        manager->closeButton()->click();
    });
    showMaterialLibraryManager(root);
    EXPECT_TRUE(checked);
    // After the dialog has closed, the service itself lists one trashed item, so the trashing went
    // through the library that start-up registered.
    EXPECT_EQ(library->listTrash().size(), 1);
}
