/*
 * Runs the real application inside a HostWindow with HOME pointed at a temporary folder, opens the
 * material library upload dialog and drops files on the window while the dialog is open. The
 * checks run from a zero-delay timer because showMaterialLibraryUploadDialog blocks in its own
 * loop until the dialog closes. The timer's lambda drops the files, starts the upload, waits for
 * it to finish, marks that it got through and closes the dialog. Afterwards the test confirms that
 * the files landed in the library and that, once the dialog is deleted, drops find no handler.
 */
#include "host_window.h"

#include "app/orvanta_application.h"
#include "channel/channel_messenger.h"
#include "src/app_entry.h"
#include "widgets/material_library/material_library_upload_dialog.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A drop on the window as the window system delivers it.
void dropFiles(QWidget &window, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    // The enter and the drop are both sent without checking whether the enter was accepted.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

// Writes a 4 x 4 green PNG, creating its folder first, and returns the path so that calls can be
// nested.
QString picture(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace

// The runner's window running the application: files dropped on it while the upload dialog is
// open become its rows and upload into the library of the application's storage.
TEST(MaterialDrop, FilesDroppedOnTheRunnersWindowReachTheOpenUploadDialog)
{
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    {
        // The inner scope destroys the window and the application before HOME is restored.
        EngineProject project;
        project.assetsPath = home.filePath(QStringLiteral("assets"));
        project.entry = &appMain;
        HostWindow window(project);
        ASSERT_TRUE(window.create(QStringLiteral("orvanta"), {0, 0}, {1280, 720}));
        OrvantaApplication *root = nullptr;
        // The root is found by polling, because start-up adds it to the host after create returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (root = window.findChild<OrvantaApplication *>()) != nullptr; }, 10000));
        // Start-up has prepared the library once the storage folder is there.
        const QString library = home.filePath(QStringLiteral("Documents/orvdata/material_library"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(library); }, 10000));

        const QString drops = home.filePath(QStringLiteral("drops"));
        const QString a = picture(drops + QStringLiteral("/a.png"));
        const QString b = picture(drops + QStringLiteral("/b.png"));
        // A file whose name starts with a dot, which storage later rejects.
        const QString hidden = picture(drops + QStringLiteral("/.x.png"));
        bool checked = false;
        // This is queued before the blocking dialog call below, so it runs inside the dialog's
        // event loop. A failing ASSERT in here returns only from the lambda and leaves checked
        // false, which the outer check then catches.
        QTimer::singleShot(0, [&] {
            auto *dialog = root->findChild<MaterialLibraryUploadDialog *>();
            ASSERT_NE(dialog, nullptr);
            dropFiles(window, {a, b, drops, hidden});
            // The four dropped paths give three rows, and the hidden file is the third.
            ASSERT_EQ(dialog->candidates().size(), 3);
            dialog->startButton()->click();
            // A drop made while the upload runs adds no row.
            dropFiles(window, {picture(drops + QStringLiteral("/late.png"))});
            EXPECT_EQ(dialog->candidates().size(), 3);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->uploading(); }, 10000));
            // The hidden file's row carries the storage path error instead of being uploaded.
            EXPECT_EQ(dialog->candidates()[2].error, QStringLiteral("InvalidStoragePathException: 非法存储路径 .x.png"));
            checked = true;
            dialog->closeButton()->click();
        });
        EXPECT_TRUE(showMaterialLibraryUploadDialog(root, QStringLiteral("默认")));
        EXPECT_TRUE(checked);
        // The two valid pictures are stored under background and the category that was passed to
        // the dialog.
        EXPECT_TRUE(QFileInfo::exists(library + QStringLiteral("/background/默认/a.png")));
        EXPECT_TRUE(QFileInfo::exists(library + QStringLiteral("/background/默认/b.png")));
        // Closed: a later drop reaches no one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dropFiles(window, {picture(drops + QStringLiteral("/c.png"))});
        EXPECT_EQ(root->findChild<MaterialLibraryUploadDialog *>(), nullptr);
        // With the dialog deleted, the material drop channel has no handler left.
        EXPECT_FALSE(window.messenger()->hasHandler(QStringLiteral("orvanta/material_drop")));
        window.destroyWindow();
    }
    // HOME goes back to its earlier value only after the window is gone.
    qputenv("HOME", realHome);
}
