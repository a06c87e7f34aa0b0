/*
 * Sets up the shared test fixture for the material library dialogs. It creates a temporary
 * directory holding a manifest asset folder with one default PNG, a storage service rooted beside
 * it, and a material library service over both, all registered in a registry. The dialog
 * environment is pointed at that registry and at fake media players, and a shown 1280×800 host
 * with a fake clock is set up for toasts. The constructor installs these process-wide settings and
 * the destructor clears them again after pending work and deletions are flushed. The free helpers
 * spin the event loop, find buttons and labels, answer the next small dialog, and read the current
 * toast.
 */
#pragma once

// The material library under a temporary storage root, registered as the running
// application registers it, and the helpers that drive its dialogs.

#include "core/errors/app_exceptions.h"
#include "core/material_library/asset_manifest.h"
#include "core/material_library/material_library_service.h"
#include "core/service_registry.h"
#include "core/services/storage_service.h"
#include "support/fake_clock.h"
#include "support/fake_media_player.h"
#include "support/test_helpers.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/toast_view.h"
#include "widgets/material_library/material_audio_preview.h"
#include "widgets/material_library/material_formats.h"
#include "widgets/material_library/material_library_detail_dialog.h"
#include "widgets/material_library/material_library_picker_dialog.h"
#include "widgets/material_library/material_library_upload_dialog.h"
#include "widgets/material_library/material_video_preview.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>


namespace orv::test {

using orv::FakeClock;


// Polls the predicate while processing events in slices of up to 5 ms until it holds or the
// deadline passes. The final call means a predicate that turns true at the deadline still counts.
template <class Pred>
bool waitFor(Pred pred, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

// Matches on text or tooltip, so icon-only buttons can be found too. Returns the first match, or
// nullptr when there is none.
inline QPushButton *buttonIn(QWidget *widget, const QString &text)
{
    for (QPushButton *candidate : widget->findChildren<QPushButton *>()) {
        if (candidate->text() == text || candidate->toolTip() == text)
            return candidate;
    }
    return nullptr;
}

inline QStringList labelTexts(QWidget *widget)
{
    QStringList texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// Answers the next small dialog (rename, tags, delete confirmation) once its loop runs.
inline void answerNextDialog(const QString &text, const QString &button)
{
    // A zero-delay timer runs once the dialog's own event loop is spinning. A popup is looked for
    // before a modal widget. A null text leaves the field untouched, while an empty string clears
    // it.
    QTimer::singleShot(0, [text, button] {
        QWidget *shown = QApplication::activePopupWidget();
        if (!shown)
            shown = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        if (auto *field = dialog->findChild<QLineEdit *>(); field && !text.isNull())
            field->setText(text);
        buttonIn(dialog, button)->click();
    });
}

inline QString toastText()
{
    // Events are processed first so that a toast raised by queued work is shown before its text is
    // read.
    QCoreApplication::processEvents();
    ToastView *toast = AppToast::current();
    return toast ? toast->message() : QString();
}

// A library in a temporary storage root, registered as the running application registers it,
// with one default image ("默认/logo.png") shipped by a manifest folder.
class MaterialDialogsTest : public ::testing::Test
{
protected:
    MaterialDialogsTest()
    {
        const QString assets = m_dir.filePath(QStringLiteral("assets"));
        QDir().mkpath(assets + QStringLiteral("/default_materials/image/默认"));
        png(assets + QStringLiteral("/default_materials/image/默认/logo.png"));
        // The storage root is the "root" folder under the temporary directory, separate from the
        // "assets" folder the manifest reads.
        m_storage = std::make_shared<StorageService>([this] { return m_dir.filePath(QStringLiteral("root")); });
        m_storage->initialize();
        registry.put(m_storage);
        library = registry.put(std::make_shared<MaterialLibraryService>(
            *m_storage, std::make_shared<DirectoryAssetManifest>(assets)));
        library->initialize();
        environment.services = &registry;
        environment.createPlayer = players.factory();
        // Set process-wide. The destructor resets it to an empty environment.
        MaterialDialogEnvironment::setCurrent(environment);
        host.resize(1280, 800);
        host.show();
        AppToast::setHost(&host);
        AppToast::setClock(&clock);
    }
    ~MaterialDialogsTest() override
    {
        // Pooled tasks are awaited before the members, which include the library and the temporary
        // directory, are destroyed after this body.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        AppToast::dismiss();
        // Flushing deferred deletions removes the dismissed toast while the host still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppToast::setClock(nullptr);
        AppToast::setHost(nullptr);
        MaterialDialogEnvironment::setCurrent({});
    }

    // Creates any missing folders and writes a red PNG, 8×6 by default. The file name is returned
    // so calls can be nested.
    static QString png(const QString &path, QSize size = {8, 6})
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Writes a file under "outside", which is not in the library root, to serve as a source for
    // imports.
    QString outside(const QString &name, const QByteArray &bytes = "data")
    {
        const QString path = m_dir.filePath(QStringLiteral("outside/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    QString libraryFile(const QString &relative) const
    {
        return library->libraryRoot() + QLatin1Char('/') + relative;
    }
    // Writes the file straight into the group folder of the type inside the library root: a PNG
    // for ".png" names, the bytes "media" otherwise. It then returns the item as the library lists
    // it.
    MaterialLibraryItem put(MaterialLibraryType type, const QString &group, const QString &name)
    {
        const QString folder = libraryFile(materialTypeFolder(type) + QLatin1Char('/') + group);
        if (name.endsWith(QStringLiteral(".png")))
            png(folder + QLatin1Char('/') + name);
        else {
            QDir().mkpath(folder);
            EXPECT_TRUE(writeBytes(folder + QLatin1Char('/') + name, "media"));
        }
        return listed(type, group, name);
    }
    MaterialLibraryItem listed(MaterialLibraryType type, const QString &group, const QString &name)
    {
        for (const MaterialLibraryItem &item : library->listItems(type, group)) {
            if (item.name == name)
                return item;
        }
        // Fails the test but still returns a default item, so the caller continues.
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return {};
    }

    // Declared first and so destroyed last, which keeps the files alive while every service that
    // uses them is torn down.
    QTemporaryDir m_dir;
    std::shared_ptr<StorageService> m_storage;
    ServiceRegistry registry;
    // Owned by the registry; this only points to it.
    MaterialLibraryService *library = nullptr;
    FakeMediaPlayerFactory players;
    MaterialDialogEnvironment environment;
    QWidget host;
    FakeClock clock;
};

} // namespace orv::test
