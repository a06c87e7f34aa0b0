/*
 * Tests the material library's action helpers and the widgets they use: the delete, tag, rename
 * and move dialogs, size and date formatting, thumbnails, the covering image decode with its
 * thread pool, and the grid cell outline. The fixture keeps a library in a temporary folder and a
 * shown host widget that receives toasts under a fake clock, and it undoes that toast setup on
 * teardown. Helpers that run a dialog modally are driven by whenShown or afterEachFolderLoad,
 * whose zero-delay timer fires inside the modal loop. Screenshots of several dialogs and
 * thumbnails are saved beside the binary.
 */
#include "core/material_library/material_library_service.h"
#include "core/services/storage_service.h"
#include "core/ui/app_icons.h"
#include "support/fake_clock.h"
#include "support/test_helpers.h"
#include "widgets/render_support.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/text_input_dialog.h"
#include "widgets/common/toast_view.h"
#include "widgets/component_system/component_build_context.h"
#include "widgets/component_system/image_loader.h"
#include "widgets/material_library/material_formats.h"
#include "widgets/material_library/material_grid_cell.h"
#include "widgets/material_library/material_library_actions.h"
#include "widgets/material_library/material_library_thumbnail.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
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
namespace {

// Acts on the dialog a helper opens, once its modal loop runs.
void whenShown(std::function<void(QDialog *)> act)
{
    // A zero-delay timer fires only after the helper under test has entered its modal loop.
    QTimer::singleShot(0, [act] {
        // A popup is looked for first, and the active modal widget only when no popup is open.
        QWidget *shown = QApplication::activePopupWidget();
        if (!shown)
            shown = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QDialog *>(shown);
        // The ASSERT returns from this callback only, not from the test body.
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

void pressOutside(QDialog *dialog)
{
    // The point lies above and to the left of the dialog's own rectangle, so this is a press
    // outside it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(-20, -20));
}

// Kept beside the test binary, to look at.
void saveShot(QWidget *widget, const QString &name)
{
    // The file is written to the current working directory under the given name.
    widget->grab().save(QDir::current().filePath(name));
}

QStringList labelTexts(QWidget *widget)
{
    // findChildren searches all descendants, so nested labels are included.
    QStringList texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

QPushButton *button(QWidget *widget, const QString &text)
{
    // Returns the first button whose text matches exactly, or nullptr when none does.
    for (QPushButton *candidate : widget->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

TEST(MaterialFormatsTest, SizesAndDates)
{
    // Sizes under 1024 stay in whole bytes, and each step up divides by 1024 with one decimal:
    // 1536 gives 1.5 KB, 1048575 rounds to 1024.0 KB yet stays in KB, and 5368709120 (5 x 1024^3)
    // gives 5.0 GB.
    const std::pair<qint64, const char *> sizes[] = {
        {0, "0 B"},          {1023, "1023 B"},      {1024, "1.0 KB"},        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"}, {1048576, "1.0 MB"}, {5368709120, "5.0 GB"},
    };
    for (const auto &[bytes, text] : sizes)
        EXPECT_EQ(formatMaterialSize(bytes), QString::fromUtf8(text)) << bytes;
    // Dates read year-month-day then hours:minutes, and the seconds are dropped.
    EXPECT_EQ(formatMaterialDate(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 59))), QStringLiteral("2024-03-05 09:07"));
    // The year is zero-padded to four digits.
    EXPECT_EQ(formatMaterialDate(QDateTime(QDate(987, 12, 31), QTime(23, 0))), QStringLiteral("0987-12-31 23:00"));
}

class MaterialActionsTest : public ::testing::Test
{
protected:
    MaterialActionsTest()
    {
        // The storage root must exist before put and the library listing use it.
        m_storage.initialize();
        host.resize(900, 700);
        host.show();
        // Toasts appear over host, and their timing follows the fake clock.
        AppToast::setHost(&host);
        AppToast::setClock(&clock);
    }
    ~MaterialActionsTest() override
    {
        AppToast::dismiss();
        // Pending deletions are flushed so that toast widgets are destroyed while the clock and
        // host are still set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppToast::setClock(nullptr);
        AppToast::setHost(nullptr);
    }
    // Writes the bytes under the storage root's material_library folder, creating missing folders,
    // and returns the absolute path; the default content is the single byte "x".
    QString put(const QString &path, const QByteArray &bytes = "x")
    {
        const QString file = *m_storage.root() + QStringLiteral("/material_library/") + path;
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(writeBytes(file, bytes));
        return file;
    }
    MaterialLibraryItem listed(MaterialLibraryType type, const QString &group, const QString &name)
    {
        // Finds the item by name in the library's listing of that type and folder.
        for (const MaterialLibraryItem &item : library.listItems(type, group)) {
            if (item.name == name)
                return item;
        }
        // A missing item fails the test and returns an empty item.
        ADD_FAILURE() << "not listed";
        return {};
    }
    static void waitForFolders(MaterialMoveTargetDialog *dialog)
    {
        // Spins the event loop in 5 ms slices for up to 5 s until the folder list has arrived.
        QDeadlineTimer deadline(5000);
        while (dialog->loading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // A dialog still loading after 5 s fails the test.
        ASSERT_FALSE(dialog->loading());
    }

    // Members are built in declaration order: the storage's root lambda reads m_dir and library
    // uses m_storage, so this order is needed.
    QTemporaryDir m_dir;
    StorageService m_storage{[this] { return m_dir.path(); }};
    MaterialLibraryService library{m_storage};
    QWidget host;
    FakeClock clock;
};

TEST_F(MaterialActionsTest, TheDeleteConfirmationAnswersTrueOnlyForItsButton)
{
    whenShown([](QDialog *dialog) {
        EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("确定将“a.png”移入回收站吗？")));
        EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("移入回收站")));
        saveShot(dialog, QStringLiteral("material_delete_confirm.png"));
        // A press outside the confirmation dismisses it, which counts as a refusal.
        pressOutside(dialog);
    });
    // Only the 移入 button answers true; the outside press and 取消 both answer false.
    EXPECT_FALSE(confirmMaterialDelete(&host, QStringLiteral("a.png")));
    whenShown([](QDialog *dialog) { button(dialog, QStringLiteral("取消"))->click(); });
    EXPECT_FALSE(confirmMaterialDelete(&host, QStringLiteral("a.png")));
    whenShown([](QDialog *dialog) { button(dialog, QStringLiteral("移入"))->click(); });
    EXPECT_TRUE(confirmMaterialDelete(&host, QStringLiteral("a.png")));
}

TEST_F(MaterialActionsTest, TheTextDialogsGiveTheTextAsTyped)
{
    whenShown([](QDialog *dialog) {
        auto *field = dialog->findChild<QLineEdit *>();
        // Existing tags fill the field, joined with ", ".
        EXPECT_EQ(field->text(), QStringLiteral("促销, 新品"));
        EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("编辑标签")));
        saveShot(dialog, QStringLiteral("material_tags.png"));
        field->setText(QStringLiteral(" 新品，促销 "));
        // The dialog returns the text exactly as typed, with its spaces and full-width comma, and
        // leaves splitting to the caller.
        button(dialog, QStringLiteral("保存"))->click();
    });
    EXPECT_EQ(showMaterialTagsDialog(&host, {QStringLiteral("促销"), QStringLiteral("新品")}),
              QStringLiteral(" 新品，促销 "));

    whenShown([](QDialog *dialog) {
        auto *field = dialog->findChild<QLineEdit *>();
        EXPECT_TRUE(field->text().isEmpty());
        // With no tags the field starts empty and shows the comma hint as its placeholder.
        EXPECT_EQ(field->placeholderText(), QStringLiteral("多个标签用逗号分隔"));
        saveShot(dialog, QStringLiteral("material_tags_empty.png"));
        pressOutside(dialog);
    });
    // Dismissing by an outside press gives std::nullopt rather than an empty string.
    EXPECT_EQ(showMaterialTagsDialog(&host), std::nullopt);

    whenShown([](QDialog *dialog) {
        auto *field = dialog->findChild<QLineEdit *>();
        // The rename field starts with the current name.
        EXPECT_EQ(field->text(), QStringLiteral("a.png"));
        EXPECT_TRUE(labelTexts(dialog).contains(QStringLiteral("重命名素材")));
        EXPECT_EQ(labelTexts(dialog).size(), 1); // the title only: no label or hint
        // Enter submits nothing.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        field->setText(QStringLiteral(" b.png"));
        button(dialog, QStringLiteral("保存"))->click();
    });
    // The leading space is kept in the returned name.
    EXPECT_EQ(showMaterialRenameDialog(&host, QStringLiteral("a.png")), QStringLiteral(" b.png"));
    whenShown([](QDialog *dialog) { pressOutside(dialog); });
    EXPECT_EQ(showMaterialRenameDialog(&host, QStringLiteral("a.png")), std::nullopt);
}

TEST_F(MaterialActionsTest, TheMoveTargetDialogOffersTheAcceptingTypesAndLoadsTheirFolders)
{
    // Types are matched by extension regardless of case: a PNG fits three types and a name without
    // an extension fits none.
    EXPECT_EQ(materialMoveTypesFor(QStringLiteral("doc.PDF")), QList<MaterialLibraryType>{MaterialLibraryType::pdf});
    EXPECT_EQ(materialMoveTypesFor(QStringLiteral("a.png")).size(), 3);
    EXPECT_TRUE(materialMoveTypesFor(QStringLiteral("README")).isEmpty());

    // Folders made on disk: 活动 for both image and button, 资料 for pdf.
    put(QStringLiteral("image/活动/x.png"));
    put(QStringLiteral("button/活动/y.png"));
    put(QStringLiteral("pdf/资料/a.pdf"));
    // The arguments are the library, the types to offer, the type selected first and the folder to
    // preselect.
    MaterialMoveTargetDialog pdf(library, {MaterialLibraryType::pdf}, MaterialLibraryType::pdf, QStringLiteral("旧"));
    // Folder lists load asynchronously, both after construction and after each type change.
    waitForFolders(&pdf);
    ASSERT_EQ(pdf.typeBox()->count(), 1);
    EXPECT_EQ(pdf.typeBox()->itemText(0), QStringLiteral("PDF"));
    // A folder the type lacks gives way to "默认".
    EXPECT_EQ(pdf.folders(), (QStringList{QStringLiteral("默认"), QStringLiteral("资料")}));
    EXPECT_EQ(pdf.selectedGroup(), QStringLiteral("默认"));
    EXPECT_EQ(pdf.folderBox()->currentText(), QStringLiteral("默认"));

    MaterialMoveTargetDialog image(library, materialMoveTypesFor(QStringLiteral("x.png")), MaterialLibraryType::image,
                                   QStringLiteral("活动"));
    waitForFolders(&image);
    // 活动 exists for the image type, so it stays selected.
    EXPECT_EQ(image.selectedGroup(), QStringLiteral("活动"));
    image.typeBox()->setCurrentIndex(1); // 按钮背景 has 活动 too
    waitForFolders(&image);
    EXPECT_EQ(image.selectedType(), MaterialLibraryType::button);
    // The chosen folder survives a type change when the new type has a folder of the same name.
    EXPECT_EQ(image.selectedGroup(), QStringLiteral("活动"));
    image.typeBox()->setCurrentIndex(0); // 页面背景 has not
    waitForFolders(&image);
    // Back at index 0, which has no 活动 folder, the choice falls back to 默认.
    EXPECT_EQ(image.selectedGroup(), QStringLiteral("默认"));
    image.show();
    saveShot(&image, QStringLiteral("material_move_target.png"));
    image.moveButton()->click();
    // Pressing move makes result() the selected type and folder; index 0 is the background type.
    EXPECT_EQ(image.result(), (MaterialMoveTarget{MaterialLibraryType::background, QStringLiteral("默认")}));
}

// Runs the steps on the move-target dialog a helper opens, each once a folder list has
// arrived: every step but the last must pick a type, which loads the next list. Driven by the
// dialog's signal: no nested event loop inside the modal one (a loop spun from a zero-time
// callback does not receive the list's arrival under the GLib event dispatcher). A dialog still
// open after 5 s is cancelled as a failure.
void afterEachFolderLoad(QList<std::function<void(MaterialMoveTargetDialog *)>> steps)
{
    whenShown([steps](QDialog *dialog) {
        auto *target = qobject_cast<MaterialMoveTargetDialog *>(dialog);
        ASSERT_NE(target, nullptr);
        // Shared, so every copy of step advances the same position through steps.
        auto next = std::make_shared<int>(0);
        const auto step = [target, steps, next] {
            if (*next < steps.size())
                steps.at((*next)++)(target);
        };
        // Each arriving folder list runs the next step, and the dialog as context ends the
        // connection when the dialog is destroyed.
        QObject::connect(target, &MaterialMoveTargetDialog::foldersLoaded, target, step);
        // A list that arrived before this callback ran will not be signalled again, so the first
        // step runs at once.
        if (!target->loading())
            step();
        // With the dialog as context, the timer is dropped if the dialog is gone before 5 s pass.
        QTimer::singleShot(5000, target, [target] {
            ADD_FAILURE() << "the move dialog is still open";
            target->reject();
        });
    });
}

TEST_F(MaterialActionsTest, MovingThroughTheDialogMovesOrTellsWhyNot)
{
    put(QStringLiteral("image/默认/a.png"), "A");
    // The listed item whose file holds "A", used to check that the content moves with it.
    const MaterialLibraryItem item = listed(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    afterEachFolderLoad({
        [](MaterialMoveTargetDialog *target) {
            EXPECT_EQ(target->selectedType(), MaterialLibraryType::image);
            EXPECT_EQ(target->typeBox()->count(), 3);
            // Index 0 is the background type; choosing it loads that type's folders, which
            // triggers the second step.
            target->typeBox()->setCurrentIndex(0); // 页面背景
        },
        [](MaterialMoveTargetDialog *target) {
            EXPECT_EQ(target->folderBox()->currentText(), QStringLiteral("默认"));
            target->moveButton()->click();
        },
    });
    // Returns the moved item, or std::nullopt when nothing was moved.
    const std::optional<MaterialLibraryItem> moved = showMaterialMoveDialog(&host, library, item);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->relativePath, QStringLiteral("material_library/background/默认/a.png"));
    // The bytes travel with the file, and the old path no longer exists.
    EXPECT_EQ(readBytes(moved->absolutePath), "A");
    EXPECT_FALSE(QFileInfo::exists(item.absolutePath));

    // The file vanished meanwhile: the toast tells, nothing is returned.
    QFile::remove(moved->absolutePath);
    // Picks the third type, then presses move once its folders have loaded.
    afterEachFolderLoad({
        [](MaterialMoveTargetDialog *target) { target->typeBox()->setCurrentIndex(2); },
        [](MaterialMoveTargetDialog *target) { target->moveButton()->click(); },
    });
    // The move fails because the source file is gone, so the helper returns std::nullopt.
    EXPECT_EQ(showMaterialMoveDialog(&host, library, *moved), std::nullopt);
    // The toast is shown through queued events, and processing them makes it current.
    QCoreApplication::processEvents();
    ASSERT_NE(AppToast::current(), nullptr);
    EXPECT_EQ(AppToast::current()->message(),
              QStringLiteral("移动失败：FileOperationException: 素材不存在：material_library/background/默认/a.png"));
    // This failure toast is not styled as an error.
    EXPECT_FALSE(AppToast::current()->isError());
}

TEST_F(MaterialActionsTest, ThumbnailsShowTheImageTheTypeIconOrABrokenImage)
{
    // A 400x200 red picture, written over the placeholder file so that it decodes as an image.
    QImage red(400, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString redFile = put(QStringLiteral("background/默认/red.png"));
    ASSERT_TRUE(red.save(redFile));
    // Bytes that do not decode as a PNG, so the thumbnail reaches the broken state.
    put(QStringLiteral("image/默认/broken.png"), "\x89PNG not really");
    put(QStringLiteral("music/默认/song.mp3"));
    const ColorScheme colors = ComponentBuildContext::themeColors(false);

    // Builds a 120x120 thumbnail for the listed item and, when it starts out loading, waits up to
    // 5 s for the loaded signal.
    const auto shown = [&](MaterialLibraryType type, const QString &name) {
        auto thumbnail = std::make_unique<MaterialLibraryThumbnail>(listed(type, QStringLiteral("默认"), name), type);
        thumbnail->setColors(colors);
        thumbnail->resize(120, 120);
        QSignalSpy loaded(thumbnail.get(), &MaterialLibraryThumbnail::loaded);
        thumbnail->show();
        if (thumbnail->state() == MaterialLibraryThumbnail::State::loading)
            EXPECT_TRUE(loaded.wait(5000));
        return thumbnail;
    };
    auto image = shown(MaterialLibraryType::background, QStringLiteral("red.png"));
    EXPECT_EQ(image->state(), MaterialLibraryThumbnail::State::image);
    const QImage picture = image->grab().toImage();
    // Scaled to cover, the 400x200 picture fills the whole square, so points near the top-left
    // corner and the bottom edge are both red.
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red)); // covers the whole square
    EXPECT_EQ(picture.pixelColor(60, 115), QColor(Qt::red));

    auto music = shown(MaterialLibraryType::music, QStringLiteral("song.mp3"));
    // An audio file has no picture to decode, so the type icon is drawn.
    EXPECT_EQ(music->state(), MaterialLibraryThumbnail::State::icon);
    const QImage icon = music->grab().toImage();
    // The icon's background is surfaceContainerHighest.
    EXPECT_EQ(icon.pixelColor(3, 3).rgb(), colors.surfaceContainerHighest.rgb());
    bool primaryInCentre = false;
    // Searches the central 34 x 34 square, 43 to 76 on each axis, for at least one pixel in the
    // primary colour.
    for (int y = 43; y < 77 && !primaryInCentre; ++y) {
        for (int x = 43; x < 77 && !primaryInCentre; ++x)
            primaryInCentre = icon.pixelColor(x, y).rgb() == colors.primary.rgb();
    }
    EXPECT_TRUE(primaryInCentre);

    auto broken = shown(MaterialLibraryType::image, QStringLiteral("broken.png"));
    // Bytes that cannot be decoded end in the broken state.
    EXPECT_EQ(broken->state(), MaterialLibraryThumbnail::State::broken);
    saveShot(image.get(), QStringLiteral("material_thumbnail_image.png"));
    saveShot(music.get(), QStringLiteral("material_thumbnail_music.png"));
    saveShot(broken.get(), QStringLiteral("material_thumbnail_broken.png"));
}

TEST(ImageLoaderCoveringTest, DecodesJustLargeEnoughToCover)
{
    QTemporaryDir dir;
    QImage big(4000, 1000, QImage::Format_RGB32);
    big.fill(Qt::blue);
    const QString file = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(big.save(file));
    // The scale is the larger of 200/4000 and 100/1000, which is 0.1, turning 4000x1000 into
    // 400x100: the smallest size that still covers the target.
    EXPECT_EQ(ImageLoader::decodeFileCovering(file, QSize(200, 100)).size(), QSize(400, 100));
    // For 8000x100 the larger factor would be 2, which is above 1, so the picture keeps its own
    // size.
    EXPECT_EQ(ImageLoader::decodeFileCovering(file, QSize(8000, 100)).size(), QSize(4000, 1000)); // never enlarged
}

// A two-colour picture (a 1-bit palette PNG) decoded smaller keeps its colours: the image
// reader turns it into black and white noise when it scales it itself.
TEST(ImageLoaderCoveringTest, TwoColourPicturesKeepTheirColoursWhenDecodedSmaller)
{
    QTemporaryDir dir;
    for (const QSize size : {QSize(300, 200), QSize(4000, 1000)}) {
        // Colour 0 is red and colour 1 is blue; the left half is set to 0 and the right half to 1.
        QImage mono(size, QImage::Format_Mono);
        mono.setColorTable({qRgb(220, 20, 20), qRgb(20, 20, 220)});
        mono.fill(0);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = size.width() / 2; x < size.width(); ++x)
                mono.setPixel(x, y, 1);
        }
        const QString file = dir.filePath(QStringLiteral("mono%1.png").arg(size.width()));
        ASSERT_TRUE(mono.save(file));
        // Covering 100x60 is far smaller than both pictures: for 300x200 the factor is max(1/3,
        // 0.3), giving a width of 100.
        QList<QImage> decoded{ImageLoader::decodeFileCovering(file, QSize(100, 60))};
        // Pictures wider than kDecodeWidth are also checked through the plain decodeFile.
        if (size.width() > ImageLoader::kDecodeWidth)
            decoded << ImageLoader::decodeFile(file);
        for (const QImage &image : decoded) {
            ASSERT_FALSE(image.isNull());
            ASSERT_LT(image.width(), size.width() * 2 / 3) << "decoded smaller";
            // Samples are taken at a quarter and at three quarters of the width, on the middle
            // row.
            const QColor left = image.pixelColor(image.width() / 4, image.height() / 2);
            const QColor right = image.pixelColor(image.width() * 3 / 4, image.height() / 2);
            EXPECT_GT(left.red(), 180) << size.width();
            EXPECT_LT(left.blue(), 60) << size.width();
            EXPECT_GT(right.blue(), 180) << size.width();
            EXPECT_LT(right.red(), 60) << size.width();
        }
    }
}

// Thumbnail decodes beyond the pool's threads wait; those whose cell went meanwhile are
// dropped, and nothing of them is left behind to hold up a later request of the same file.
TEST(ImageLoaderCoveringTest, QueuedDecodesOfGoneContextsAreDroppedAndLaterRequestsStillAnswered)
{
    QTemporaryDir dir;
    // As many decodes run at once as the pool has threads, and the three requests beyond that wait
    // their turn.
    const int running = ImageLoader::thumbnailPool().maxThreadCount();
    QStringList files;
    for (int i = 0; i < running + 3; ++i) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 30 % 360, 200, 200));
        files << dir.filePath(QStringLiteral("p%1.png").arg(i));
        ASSERT_TRUE(image.save(files.last()));
    }
    ImageLoader loader;
    std::vector<std::unique_ptr<QObject>> contexts;
    QList<QSize> answered;
    int droppedAnswers = 0;
    for (int i = 0; i < files.size(); ++i) {
        contexts.push_back(std::make_unique<QObject>());
        // The last three requests are the ones whose contexts are destroyed before they run.
        const bool dropped = i >= running;
        loader.loadFileCovering(files[i], QSize(60, 40), contexts.back().get(), [&, dropped](const QImage &image) {
            if (dropped)
                ++droppedAnswers;
            else
                answered << image.size();
        });
    }
    // The queued ones lose their cells before their turn.
    for (int i = running; i < files.size(); ++i)
        contexts[i].reset();
    // pendingCount reaches zero once the running decodes have answered and the queued ones have
    // been discarded.
    ASSERT_TRUE(waitUntil([&] { return loader.pendingCount() == 0; }));
    // Covering 60x40 from 300x200 scales by 0.2 on both axes, so each running request gets 60x40.
    EXPECT_EQ(answered, QList<QSize>(running, QSize(60, 40)));
    // A destroyed context's callback is never called.
    EXPECT_EQ(droppedAnswers, 0);

    QObject again;
    QImage later;
    // A later request for a dropped file, with a live context, is still answered, so nothing left
    // from the dropped request blocks it.
    loader.loadFileCovering(files.last(), QSize(60, 40), &again, [&](const QImage &image) { later = image; });
    ASSERT_TRUE(waitUntil([&] { return !later.isNull(); }));
    EXPECT_EQ(later.size(), QSize(60, 40));
}

TEST(MaterialGridCellTest, OutlineShowsTheSelection)
{
    const ColorScheme colors = ComponentBuildContext::themeColors(false);
    MaterialGridCell cell(colors, nullptr);
    cell.resize(120, 130);
    // Reads the colour at the left edge, halfway down the 120x130 cell.
    const auto edge = [&] { return cell.grab().toImage().pixelColor(0, 65).rgb(); };
    // When unselected, the outline is outlineVariant and the inside is surfaceContainerLow.
    EXPECT_EQ(edge(), colors.outlineVariant.rgb());
    EXPECT_EQ(cell.grab().toImage().pixelColor(60, 65).rgb(), colors.surfaceContainerLow.rgb());
    cell.setSelected(true);
    // Selection sets a dynamic "selected" property as well as recolouring the outline to primary.
    EXPECT_TRUE(cell.property("selected").toBool());
    EXPECT_EQ(edge(), colors.primary.rgb());
}

} // namespace
} // namespace orv::test
