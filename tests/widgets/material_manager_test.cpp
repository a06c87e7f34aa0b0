/*
 * Drives the material library manager dialog end to end against a MaterialLibraryService whose
 * files the tests also read and write directly. It covers listing and search, creating, renaming
 * and deleting folders, multi-selection with batch move, tags and delete, and the trash with
 * restore and permanent deletion. Each test fills the library through the fixture, opens the
 * dialog with open(), calls dialog methods, and waits with settle() before checking items, groups,
 * messages and toast text, because listings and operations finish on the global thread pool.
 * Confirmations are answered ahead with answerNextDialog, or by a zero-delay timer that runs once
 * the dialog's own loop has started. A few tests check materialManagerColumns,
 * materialBatchMoveTypes and MaterialBadge directly.
 */
#include "material_dialogs_fixture.h"

#include "widgets/common/text_input_dialog.h"
#include "widgets/material_library/material_grid_cell.h"
#include "widgets/material_library/material_library_manager_dialog.h"
#include "widgets/material_library/material_move_target_dialog.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace orv::test {
namespace {

// The manager as the settings window shows it, over a host window of 1280 x 800.
class MaterialManagerTest : public MaterialDialogsTest
{
protected:
    // Builds the dialog over the fixture's environment, or over another such as one from
    // reopened(), parented to host and placed inside the host's 1280 x 800 area. settle() runs
    // before returning, so the first listing is already in items() when a test starts checking.
    std::unique_ptr<MaterialLibraryManagerDialog> open(const MaterialDialogEnvironment *other = nullptr)
    {
        auto manager = std::make_unique<MaterialLibraryManagerDialog>(other ? *other : environment, &host);
        manager->setGeometry(100, 50, 1080, 700);
        manager->show();
        settle(*manager);
        return manager;
    }
    // Waits until every reload and operation started so far has been applied.
    static void settle(MaterialLibraryManagerDialog &manager)
    {
        // Results of a background job reach the dialog as queued events, and handling one can
        // start another job, such as a reload after an operation. Repeating the wait-then-process
        // pair lets such chains drain, and the final waitFor catches a listing still marked as
        // loading.
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(waitFor([&] { return !manager.loading(); }));
    }
    // Reduces a listing to its file names in the order shown, so a comparison checks the order as
    // well.
    static QStringList names(const QList<MaterialLibraryItem> &items)
    {
        QStringList list;
        for (const MaterialLibraryItem &item : items)
            list << item.name;
        return list;
    }
    // A library of its own over the same storage root that reads everything afresh, as the
    // next start of the application would (the bundled defaults and the metadata file).
    MaterialDialogEnvironment reopened(ServiceRegistry &own)
    {
        // The new service is registered only in `own`, and the returned environment reaches it
        // through the services pointer. The caller must keep `own` alive as long as that
        // environment and any dialog built on it, so each test declares the registry first in its
        // own scope.
        own.put(std::make_shared<MaterialLibraryService>(
            *m_storage, std::make_shared<DirectoryAssetManifest>(m_dir.filePath(QStringLiteral("assets")))));
        own.find<MaterialLibraryService>()->initialize();
        // Every other part of the environment is copied unchanged; only the service lookup is
        // swapped.
        MaterialDialogEnvironment other = environment;
        other.services = &own;
        return other;
    }
};

// ---------------------------------------------------------------- listing

TEST_F(MaterialManagerTest, ASearchRunsOverTheFoldersOfTheSameNameInAllSixTypesInTypeOrder)
{
    // The default image folder 默认 already holds logo.png before anything is put here, as the first
    // listing shows. The 默认 folders of background, music and pdf each get a name containing "a".
    // away_a.png also matches but lies in image/其他, and neither file in image/默认 contains an "a".
    put(MaterialLibraryType::pdf, QStringLiteral("默认"), QStringLiteral("a.pdf"));
    put(MaterialLibraryType::background, QStringLiteral("默认"), QStringLiteral("b_a.png"));
    put(MaterialLibraryType::background, QStringLiteral("默认"), QStringLiteral("a.png"));
    put(MaterialLibraryType::music, QStringLiteral("默认"), QStringLiteral("song_a.mp3"));
    put(MaterialLibraryType::image, QStringLiteral("其他"), QStringLiteral("away_a.png"));
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("zzz.png"));
    auto manager = open();
    EXPECT_EQ(manager->currentType(), MaterialLibraryType::image);
    EXPECT_EQ(names(manager->items()), (QStringList{QStringLiteral("logo.png"), QStringLiteral("zzz.png")}));
    // Folders are listed with 默认 first, ahead of 其他.
    EXPECT_EQ(manager->groups(), (QStringList{QStringLiteral("默认"), QStringLiteral("其他")}));

    manager->searchField()->setText(QStringLiteral("a"));
    settle(*manager);
    // Results run type by type, background before music before pdf, and by name within a type. So
    // a.png comes before b_a.png although it was put second. away_a.png is absent because the
    // search covers only folders named like the current one, 默认.
    EXPECT_EQ(names(manager->items()), (QStringList{QStringLiteral("a.png"), QStringLiteral("b_a.png"),
                                                    QStringLiteral("song_a.mp3"), QStringLiteral("a.pdf")}));
    manager->searchField()->setText(QStringLiteral("nothing"));
    settle(*manager);
    EXPECT_EQ(manager->contentMessage(), QStringLiteral("没有匹配的素材"));
    // Clearing the search and choosing 其他 returns to a plain listing of that folder, where
    // away_a.png now shows.
    manager->searchField()->clear();
    manager->selectGroup(QStringLiteral("其他"));
    settle(*manager);
    EXPECT_EQ(names(manager->items()), QStringList{QStringLiteral("away_a.png")});
}

TEST_F(MaterialManagerTest, OnlyTheNewestOfQuickReloadsIsShown)
{
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a1.png"));
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("ab.png"));
    auto manager = open();
    // The first keystroke's listing finishes after the second one was started.
    manager->searchField()->setText(QStringLiteral("a"));
    manager->searchField()->setText(QStringLiteral("ab"));
    settle(*manager);
    // If the stale "a" listing were applied last, both files would show, since "a" matches a1.png
    // and ab.png. Seeing only ab.png shows the older result was dropped.
    EXPECT_EQ(names(manager->items()), QStringList{QStringLiteral("ab.png")});
}

TEST_F(MaterialManagerTest, TheColumnsFollowTheWindowWidth)
{
    // Each pair is a window width and its expected column count. In these cases the count never
    // drops below 3 nor exceeds 7: for example, 300 gives 3 and 4000 gives 7.
    const std::pair<int, int> cases[] = {{1920, 7}, {1024, 5}, {800, 3}, {1100, 5}, {300, 3}, {4000, 7}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(materialManagerColumns(width), columns) << width;
}

TEST_F(MaterialManagerTest, AnUploadedPngGoesToPageBackgroundsAndTheImageGridDoesNotListIt)
{
    auto manager = open();
    const QString file = png(m_dir.filePath(QStringLiteral("outside/new.png")));
    bool uploaded = false;
    // upload() does not return until its dialog closes, so these steps are queued first and run
    // from inside that dialog's loop. A failing ASSERT in the lambda only leaves the lambda, which
    // is why `uploaded` is checked afterwards.
    QTimer::singleShot(0, [&] {
        auto *dialog = host.findChild<MaterialLibraryUploadDialog *>();
        ASSERT_NE(dialog, nullptr);
        dialog->addFiles({file});
        dialog->startButton()->click();
        ASSERT_TRUE(waitFor([dialog] { return !dialog->uploading() && dialog->finishedCount() == 1; }));
        uploaded = true;
        dialog->closeButton()->click();
    });
    manager->upload();
    settle(*manager);
    EXPECT_TRUE(uploaded);
    // The PNG lands in background/默认, while the image view still holds only logo.png.
    EXPECT_EQ(names(library->listItems(MaterialLibraryType::background, QStringLiteral("默认"))), QStringList{QStringLiteral("new.png")});
    EXPECT_EQ(names(manager->items()), QStringList{QStringLiteral("logo.png")});
}

// ---------------------------------------------------------------- folders

TEST_F(MaterialManagerTest, FolderNamesAreCheckedBeforeTheServiceIsAsked)
{
    put(MaterialLibraryType::image, QStringLiteral("活动"), QStringLiteral("x.png"));
    auto manager = open();
    // Each pair is an input and the message validateGroupName returns for it; an empty expected
    // string stands for std::nullopt, meaning accepted. Input is trimmed before the check, so " 默认
    // " collides with the existing folder, while ".x" and " 新 " pass. The service can still refuse
    // a name that passes here, as the next test shows for ".x".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  "), QStringLiteral("请输入文件夹名称")},
        {QStringLiteral(" 默认 "), QStringLiteral("“默认”文件夹已存在")},
        {QStringLiteral("活动"), QStringLiteral("文件夹已存在")},
        {QStringLiteral("a:b"), QStringLiteral("不能包含 /、\\、: 等字符")},
        {QStringLiteral("a/b"), QStringLiteral("不能包含 /、\\、: 等字符")},
        {QStringLiteral("a\\b"), QStringLiteral("不能包含 /、\\、: 等字符")},
        {QStringLiteral(".x"), QString()},
        {QStringLiteral(" 新 "), QString()},
    };
    for (const auto &[text, message] : cases)
        EXPECT_EQ(manager->validateGroupName(text).value_or(QString()), message) << text.toStdString();
}

TEST_F(MaterialManagerTest, NewFoldersAreTrimmedShownAndRefusedByTheServiceWithItsMessage)
{
    auto manager = open();
    // The name is trimmed to 活动, and the new folder becomes current. Being empty, it shows the
    // upload prompt.
    answerNextDialog(QStringLiteral(" 活动 "), QStringLiteral("确定"));
    manager->addGroup();
    settle(*manager);
    EXPECT_EQ(manager->groups(), (QStringList{QStringLiteral("默认"), QStringLiteral("活动")}));
    EXPECT_EQ(manager->currentGroup(), QStringLiteral("活动"));
    EXPECT_EQ(manager->contentMessage(), QStringLiteral("当前文件夹暂无素材，点击上传或拖入文件"));

    // The dialog keeps a refused name open: the error toast, then a cancel.
    QTimer::singleShot(0, [] {
        // addGroup() is still inside its dialog's loop when the timer fires, so the dialog is the
        // active modal widget. When confirm() gets a name the dialog's check refuses, the dialog
        // stays visible and raises a toast instead of asking the service.
        auto *dialog = qobject_cast<TextInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->field()->setText(QStringLiteral("默认"));
        dialog->confirm();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(toastText(), QStringLiteral("提示：“默认”文件夹已存在"));
        dialog->cancelButton()->click();
    });
    manager->addGroup();

    // ".x" passes the dialog's own check, so the service is asked, and its exception text is shown
    // after 新建失败：. The current folder stays 活动.
    answerNextDialog(QStringLiteral(".x"), QStringLiteral("确定"));
    manager->addGroup();
    settle(*manager);
    EXPECT_EQ(toastText(), QStringLiteral("新建失败：InvalidStoragePathException: 非法存储路径 .x"));
    EXPECT_EQ(manager->currentGroup(), QStringLiteral("活动"));
}

TEST_F(MaterialManagerTest, RenamingAFolderRewritesTheProgramsAndAnUnchangedNameDoesNothing)
{
    const MaterialLibraryItem item = put(MaterialLibraryType::image, QStringLiteral("旧"), QStringLiteral("x.png"));
    // A program file naming the item's relative path lets the test see whether a rename reaches
    // programs.
    const QString program = m_storage->programsDirectory() + QStringLiteral("/p.json");
    QDir().mkpath(m_storage->programsDirectory());
    ASSERT_TRUE(writeBytes(program, QStringLiteral("{\"src\":\"%1\"}").arg(item.relativePath).toUtf8()));
    auto manager = open();
    manager->selectGroup(QStringLiteral("旧"));
    settle(*manager);

    // Once trimmed, "旧 " equals the current name, so the rename is skipped and no toast appears.
    answerNextDialog(QStringLiteral("旧 "), QStringLiteral("确定"));
    manager->renameGroup(QStringLiteral("旧"));
    settle(*manager);
    EXPECT_EQ(toastText(), QString());

    answerNextDialog(QStringLiteral("新"), QStringLiteral("确定"));
    manager->renameGroup(QStringLiteral("旧"));
    settle(*manager);
    EXPECT_EQ(toastText(), QStringLiteral("文件夹已重命名，节目引用已同步更新"));
    EXPECT_EQ(manager->currentGroup(), QStringLiteral("新"));
    EXPECT_EQ(names(manager->items()), QStringList{QStringLiteral("x.png")});
    // The program now names material_library/image/新/x.png, so the stored path followed the folder
    // rename.
    EXPECT_TRUE(readBytes(program).contains("material_library/image/新/x.png"));
}

TEST_F(MaterialManagerTest, DeletingAFolderStopsAtADefaultKeepsTheFolderAndShowsWhatIsLeft)
{
    // "活动/m.png" comes with the application.
    png(m_dir.filePath(QStringLiteral("assets/default_materials/image/活动/m.png")));
    put(MaterialLibraryType::image, QStringLiteral("活动"), QStringLiteral("a.png"));
    // A fresh service reads the assets directory, so m.png appears as a default of 活动 alongside
    // the a.png put there.
    ServiceRegistry own;
    const MaterialDialogEnvironment withDefault = reopened(own);
    auto manager = open(&withDefault);
    manager->selectGroup(QStringLiteral("活动"));
    settle(*manager);
    ASSERT_EQ(names(manager->items()), (QStringList{QStringLiteral("a.png"), QStringLiteral("m.png")}));
    answerNextDialog(QString(), QStringLiteral("删除"));
    manager->deleteGroup(QStringLiteral("活动"));
    settle(*manager);
    // The delete fails with the default's error, yet a.png is already gone: the folder stays and
    // shows only m.png.
    EXPECT_EQ(toastText(), QStringLiteral("删除失败：FileOperationException: 系统默认素材不可删除"));
    EXPECT_TRUE(manager->groups().contains(QStringLiteral("活动")));
    EXPECT_EQ(manager->currentGroup(), QStringLiteral("活动"));
    EXPECT_EQ(names(manager->items()), QStringList{QStringLiteral("m.png")});

    // Without a default the folder goes and the view returns to "默认".
    put(MaterialLibraryType::image, QStringLiteral("旧"), QStringLiteral("b.png"));
    manager->selectGroup(QStringLiteral("旧"));
    settle(*manager);
    answerNextDialog(QString(), QStringLiteral("删除"));
    manager->deleteGroup(QStringLiteral("旧"));
    settle(*manager);
    EXPECT_FALSE(manager->groups().contains(QStringLiteral("旧")));
    // With the current folder deleted, the view falls back to 默认.
    EXPECT_EQ(manager->currentGroup(), QStringLiteral("默认"));
}

// ---------------------------------------------------------------- cards and selection

TEST_F(MaterialManagerTest, ALongPressStartsSelectionAndTapsThenMarkInsteadOfOpening)
{
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("b.png"));
    auto manager = open();
    // With logo.png counted, the folder holds three files; waiting for cell(2) means the third
    // card exists.
    ASSERT_TRUE(waitFor([&] { return manager->cell(2) != nullptr; }));
    QWidget *card = manager->cell(1);
    // Outside selection mode, a card shows its delete button, and its badge begins with the type
    // label 图片 and a separator.
    ASSERT_NE(card->findChild<QPushButton *>(QStringLiteral("cellDelete")), nullptr);
    EXPECT_TRUE(card->findChild<QPushButton *>(QStringLiteral("cellDelete"))->isVisible());
    auto *badge = card->findChild<QLabel *>(QStringLiteral("cellBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->text().startsWith(QStringLiteral("图片 · "))) << badge->text().toStdString();
    EXPECT_FALSE(manager->selectionBar()->isVisible());

    // Holding the press for 600 ms before release counts as a long press: selection mode starts
    // with that card marked.
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::qWait(600);
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(20, 20));
    QCoreApplication::processEvents();
    EXPECT_TRUE(manager->selectionMode());
    EXPECT_TRUE(manager->selectionBar()->isVisible());
    EXPECT_EQ(manager->selectionText()->text(), QStringLiteral("已选择 1 个素材"));
    // After the mode change, cells are fetched again through cell() rather than through `card`.
    ASSERT_TRUE(waitFor([&] { return manager->cell(2) != nullptr; }));
    // In selection mode the cards have no delete button and a tap marks.
    EXPECT_FALSE(manager->cell(1)->findChild<QPushButton *>(QStringLiteral("cellDelete"))->isVisible());
    // A tap now adds a mark instead of opening, bringing the count to 2. Tapping both marked cards
    // again then removes both marks.
    QTest::mouseClick(manager->cell(2), Qt::LeftButton, {}, QPoint(20, 20));
    QCoreApplication::processEvents();
    EXPECT_EQ(manager->selectedItems().size(), 2);
    QTest::mouseClick(manager->cell(2), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(manager->cell(1), Qt::LeftButton, {}, QPoint(20, 20));
    QCoreApplication::processEvents();
    // The last mark removed: the bar stays.
    EXPECT_TRUE(manager->selectionMode());
    EXPECT_EQ(manager->selectionText()->text(), QStringLiteral("已选择 0 个素材"));
    // Choosing a type, even the current one, leaves selection mode.
    manager->selectType(MaterialLibraryType::image);
    settle(*manager);
    EXPECT_FALSE(manager->selectionMode());
}

TEST_F(MaterialManagerTest, BatchMoveTargetsAreTheTypesEveryNameFits)
{
    // Only the name matters to materialBatchMoveTypes, so an item carrying just a name is enough.
    const auto item = [](const QString &name) {
        MaterialLibraryItem entry;
        entry.name = name;
        return entry;
    };
    using T = MaterialLibraryType;
    // Each result lists the types that every name fits. Extensions compare without regard to case
    // (b.JPG, b.PDF), a mix of image and audio fits no type, and "png" with no dot fits none.
    const std::pair<QStringList, QList<T>> cases[] = {
        {{"a.png", "b.JPG"}, {T::background, T::button, T::image}},
        {{"a.mp3"}, {T::music}},
        {{"a.png", "b.mp3"}, {}},
        {{"a.pdf", "b.PDF"}, {T::pdf}},
        {{"png"}, {}},
    };
    for (const auto &[files, expected] : cases) {
        QList<MaterialLibraryItem> items;
        for (const QString &file : files)
            items << item(file);
        EXPECT_EQ(materialBatchMoveTypes(items), expected) << files.join(',').toStdString();
    }
}

TEST_F(MaterialManagerTest, MixedFormatsAreNotMovedAndAMoveLeavesSelectionMode)
{
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    put(MaterialLibraryType::music, QStringLiteral("默认"), QStringLiteral("a.mp3"));
    put(MaterialLibraryType::music, QStringLiteral("默认"), QStringLiteral("b.mp3"));
    auto manager = open();
    manager->searchField()->setText(QStringLiteral("a"));
    settle(*manager);
    // Search results follow type order, so the image a.png comes before the music a.mp3.
    ASSERT_EQ(names(manager->items()), (QStringList{QStringLiteral("a.png"), QStringLiteral("a.mp3")}));
    manager->startSelection(manager->items()[0]);
    manager->startSelection(manager->items()[1]);
    // With two formats marked, batchMove stops at a toast and opens no dialog, so nothing has to
    // be answered here.
    manager->batchMove();
    EXPECT_EQ(toastText(), QStringLiteral("所选素材格式不同，请分批移动"));

    // MP3s while "图片" is current: the target dialog starts with no type chosen.
    manager->searchField()->setText(QStringLiteral("mp3"));
    settle(*manager);
    ASSERT_EQ(manager->items().size(), 2);
    for (const MaterialLibraryItem &found : manager->items())
        manager->startSelection(found);
    // Confirmed without a type, the dialog answers "图片", which takes no MP3: nothing moves.
    QTimer::singleShot(0, [] {
        // The move target dialog may show as either a modal or a popup, so both lookups are tried.
        auto *dialog = qobject_cast<MaterialMoveTargetDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            dialog = qobject_cast<MaterialMoveTargetDialog *>(QApplication::activePopupWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->typeBox()->currentIndex(), -1);
        // confirm() is called only after the dialog has finished loading.
        ASSERT_TRUE(waitFor([dialog] { return !dialog->loading(); }));
        dialog->confirm();
    });
    manager->batchMove();
    settle(*manager);
    // Even a move of 0 items ends selection mode and clears the marks.
    EXPECT_EQ(toastText(), QStringLiteral("已移动 0 个素材"));
    EXPECT_FALSE(manager->selectionMode());
    EXPECT_TRUE(manager->selectedPaths().isEmpty());
}

TEST_F(MaterialManagerTest, BatchDeletePassesOverADefaultAndBatchTagsKeepTheMarks)
{
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("b.png"));
    auto manager = open();
    // Three items: logo.png plus the two put here.
    ASSERT_EQ(manager->items().size(), 3);
    for (const MaterialLibraryItem &item : manager->items())
        manager->startSelection(item);

    // The full-width comma splits the text into two tags, 展会 and 新品.
    answerNextDialog(QStringLiteral("展会，新品"), QStringLiteral("保存"));
    manager->batchTags();
    settle(*manager);
    EXPECT_EQ(toastText(), QStringLiteral("标签已更新"));
    // Unlike a move or a delete, saving tags keeps selection mode and all three marks.
    EXPECT_TRUE(manager->selectionMode());
    EXPECT_EQ(manager->selectedPaths().size(), 3);
    EXPECT_EQ(manager->items()[0].tags, (QStringList{QStringLiteral("展会"), QStringLiteral("新品")}));

    answerNextDialog(QString(), QStringLiteral("移入"));
    manager->batchDelete();
    settle(*manager);
    // Of three marked items, two go to the trash. logo.png is passed over and stays in the grid,
    // and the operation still ends selection mode.
    EXPECT_EQ(toastText(), QStringLiteral("已移入回收站 2 个素材"));
    EXPECT_EQ(names(manager->items()), QStringList{QStringLiteral("logo.png")});
    EXPECT_FALSE(manager->selectionMode());
    EXPECT_FALSE(manager->selectionBar()->isVisible());
}

// ---------------------------------------------------------------- trash

TEST_F(MaterialManagerTest, TheTrashCounterWaitsForTheTrashViewAndAnEmptyTrashCannotBeCleared)
{
    auto manager = open();
    // Returns the sidebar button named trashEntry, or nullptr; the cast gives both returns the
    // same type.
    const auto trashEntry = [&] {
        for (QPushButton *entry : manager->sidebarEntries())
            if (entry->objectName() == QStringLiteral("trashEntry"))
                return entry;
        return static_cast<QPushButton *>(nullptr);
    };
    manager->showTrash();
    settle(*manager);
    EXPECT_EQ(manager->titleLabel()->text(), QStringLiteral("素材库 · 回收站"));
    EXPECT_EQ(manager->contentMessage(), QStringLiteral("回收站为空"));
    // With nothing in the trash, the clear button is disabled.
    EXPECT_FALSE(manager->clearTrashButton()->isEnabled());

    // This delete goes through the library, not the dialog. So the counter still reads 0 after an
    // image listing and shows 1 only once the trash view is listed again.
    library->deleteMaterial(put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png")));
    manager->selectType(MaterialLibraryType::image);
    settle(*manager);
    EXPECT_TRUE(trashEntry()->text().endsWith(QStringLiteral("0 个素材")));
    manager->showTrash();
    settle(*manager);
    EXPECT_TRUE(trashEntry()->text().endsWith(QStringLiteral("1 个素材")));
    // A search matching no entry shows the empty message, but the clear button stays enabled
    // because the trash itself is not empty.
    manager->searchField()->setText(QStringLiteral("zzz"));
    settle(*manager);
    EXPECT_EQ(manager->contentMessage(), QStringLiteral("回收站为空"));
    EXPECT_TRUE(manager->clearTrashButton()->isEnabled());
    // Searching for 默认 finds a.png, so a trash search also matches an entry's folder.
    manager->searchField()->setText(QStringLiteral("默认"));
    settle(*manager);
    EXPECT_EQ(manager->shownTrashItems().size(), 1);

    answerNextDialog(QString(), QStringLiteral("清空"));
    manager->clearTrash();
    settle(*manager);
    EXPECT_EQ(toastText(), QStringLiteral("回收站已清空"));
    EXPECT_TRUE(trashEntry()->text().endsWith(QStringLiteral("0 个素材")));
}

TEST_F(MaterialManagerTest, RestoringTakesAFreeNameAndAMissingTrashFileIsReported)
{
    // a.png is trashed and a new a.png takes its place, so restoring the first must pick another
    // name. gone.png is trashed for the missing-file case.
    const MaterialLibraryItem a = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    library->deleteMaterial(a);
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    library->deleteMaterial(put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("gone.png")));
    auto manager = open();
    manager->showTrash();
    settle(*manager);
    ASSERT_EQ(manager->trashItems().size(), 2);
    // Looks up an entry by name; if it is absent, records a test failure and returns an empty
    // entry.
    const auto entry = [&](const QString &name) {
        for (const MaterialLibraryTrashItem &candidate : manager->trashItems())
            if (candidate.name == name)
                return candidate;
        ADD_FAILURE() << "not in the trash: " << name.toStdString();
        return MaterialLibraryTrashItem();
    };
    // Copied before the restore changes trashItems(), so its absolutePath stays usable afterwards.
    const MaterialLibraryTrashItem gone = entry(QStringLiteral("gone.png"));

    manager->restore(entry(QStringLiteral("a.png")));
    settle(*manager);
    EXPECT_EQ(toastText(), QStringLiteral("已恢复到 图片 / 默认"));
    // The restore keeps the original folder, but because a.png is taken, it writes a_1.png.
    EXPECT_TRUE(QFileInfo::exists(libraryFile(QStringLiteral("image/默认/a_1.png"))));
    EXPECT_EQ(manager->trashItems().size(), 1);

    // Removing the trashed file first makes the restore fail, with the file name in the message.
    QFile::remove(gone.absolutePath);
    manager->restore(gone);
    settle(*manager);
    EXPECT_EQ(toastText(), QStringLiteral("恢复失败：FileOperationException: 回收站文件不存在：gone.png"));
}

TEST_F(MaterialManagerTest, HostileTrashEntriesDeleteNothingOutsideTheTrash)
{
    const QString victim = outside(QStringLiteral("victim.txt"));
    library->deleteMaterial(put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png")));
    // The stored entry's id is edited to point outside the trash folder.
    const QString metadata = library->libraryRoot() + QStringLiteral("/.metadata.json");
    QByteArray stored = readBytes(metadata);
    const QString id = library->listTrash().first().id;
    // Every occurrence of the id in the stored bytes becomes a relative path climbing out of the
    // trash folder. The reopened library then reads the edited file.
    stored.replace(id.toUtf8(), "../../../outside/victim.txt");
    ASSERT_TRUE(writeBytes(metadata, stored));
    ServiceRegistry edited;
    const MaterialDialogEnvironment editedEnvironment = reopened(edited);
    auto manager = open(&editedEnvironment);
    manager->showTrash();
    settle(*manager);
    // Each listed entry is permanently deleted with its confirmation answered; the victim file
    // must survive all of them.
    for (const MaterialLibraryTrashItem &entry : manager->trashItems()) {
        answerNextDialog(QString(), QStringLiteral("永久删除"));
        manager->permanentDelete(entry);
        settle(*manager);
    }
    EXPECT_TRUE(QFileInfo::exists(victim));

    // Garbage in the metadata file lists as an empty trash.
    ASSERT_TRUE(writeBytes(metadata, "\xff\xfe garbage {"));
    ServiceRegistry garbled;
    const MaterialDialogEnvironment garbledEnvironment = reopened(garbled);
    auto second = open(&garbledEnvironment);
    second->showTrash();
    settle(*second);
    EXPECT_EQ(second->contentMessage(), QStringLiteral("回收站为空"));
    // The next change keeps the garbage aside before it writes the file anew.
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("c.png"));
    second->selectType(MaterialLibraryType::image);
    settle(*second);
    // Only c.png is marked, found by name among the reloaded items.
    for (const MaterialLibraryItem &item : second->items())
        if (item.name == QStringLiteral("c.png"))
            second->startSelection(item);
    answerNextDialog(QString(), QStringLiteral("移入"));
    second->batchDelete();
    settle(*second);
    EXPECT_EQ(toastText(), QStringLiteral("已移入回收站 1 个素材"));
    bool keptAside = false;
    // The garbage counts as kept aside if some file in the root other than .metadata.json holds
    // exactly the old bytes. Hidden files are included because the metadata file name starts with
    // a dot.
    for (const QFileInfo &file : QDir(library->libraryRoot()).entryInfoList(QDir::Files | QDir::Hidden))
        keptAside = keptAside || (file.fileName() != QStringLiteral(".metadata.json") && readBytes(file.filePath()) == "\xff\xfe garbage {");
    EXPECT_TRUE(keptAside);
}

// On a card narrower than its text the badge shrinks with the card and ends in an ellipsis;
// on a wide card it shows the whole text.
TEST(MaterialBadgeTest, ANarrowCardCutsTheBadgeShortWithAnEllipsis)
{
    // Width 70 leaves 58 pixels inside the 6-pixel margins, too few for the text, while 400 leaves
    // 388. The badge must fit in either space, and text() returns the full string in both cases;
    // only shownText() may be cut short.
    for (const int width : {70, 400}) {
        QWidget card;
        card.resize(width, 80);
        auto *layout = new QVBoxLayout(&card);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addStretch();
        auto *badge = new MaterialBadge(QStringLiteral("按钮背景 · 1023.4 KB"), &card);
        layout->addWidget(badge, 0, Qt::AlignLeft);
        card.show();
        QCoreApplication::processEvents();
        EXPECT_LE(badge->width(), width - 12);
        EXPECT_EQ(badge->text(), "按钮背景 · 1023.4 KB");
        // Only the 70 case is below 100, and it is the one that expects the ellipsis.
        if (width < 100)
            EXPECT_TRUE(badge->shownText().endsWith(QStringLiteral("…"))) << badge->shownText().toStdString();
        else
            EXPECT_EQ(badge->shownText(), badge->text());
    }
}

} // namespace
} // namespace orv::test
