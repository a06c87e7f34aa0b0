/*
 * Exercises the material upload, detail and picker dialogs through the shared fixture's
 * environment, host widget and library helpers (put, listed, libraryFile, png, outside). Uploads,
 * usage lookups and picker reloads finish after the call that starts them returns, so each test
 * polls with waitFor or waits on a QSignalSpy before it checks results. Helpers that run a dialog
 * modally are driven from a QTimer::singleShot(0) callback. That callback fires only once the
 * modal loop is running, and it finds the dialog as a child of host or of the picker's window.
 * Text prompts and confirmations inside a dialog are answered in advance through answerNextDialog,
 * and toasts are read back with toastText.
 */
#include "material_dialogs_fixture.h"

namespace orv::test {
namespace {


// ---------------------------------------------------------------- upload

TEST_F(MaterialDialogsTest, UploadAddsOnlyNewSupportedFilesAndCountsTheUnsupportedOnes)
{
    // std::nullopt leaves the type open, so a file with any supported extension is accepted and
    // its kind is worked out per file.
    MaterialLibraryUploadDialog dialog(QStringLiteral("默认"), std::nullopt, environment);
    const QString image = png(m_dir.filePath(QStringLiteral("outside/photo.png")));
    dialog.addFiles({image});
    ASSERT_EQ(dialog.candidates().size(), 1);
    // Clears the toast from this first add, so the empty-toast check below sees only what the next
    // addFiles shows.
    AppToast::dismiss();

    // A folder, a missing file and a file already listed: nothing, and no toast.
    dialog.addFiles({m_dir.filePath(QStringLiteral("outside")), m_dir.filePath(QStringLiteral("gone.png")), image});
    EXPECT_EQ(dialog.candidates().size(), 1);
    EXPECT_EQ(toastText(), QString());

    const QString text = outside(QStringLiteral("notes.txt"));
    const QString second = png(m_dir.filePath(QStringLiteral("outside/second.png")));
    // notes.txt is the one unsupported file; second is passed twice yet listed once.
    dialog.addFiles({text, second, second});
    ASSERT_EQ(dialog.candidates().size(), 2);
    // A freshly added row stays waiting until upload() runs.
    EXPECT_EQ(dialog.candidates()[1].status, UploadStatus::waiting);
    const QStringList row = dialog.rowTexts(1);
    EXPECT_EQ(row[0], second);
    // The middle text joins the kind label with the file's size on disk as formatted by
    // formatMaterialSize.
    EXPECT_EQ(row[1], QStringLiteral("页面背景 · ") + formatMaterialSize(QFileInfo(second).size()));
    EXPECT_EQ(row[2], QStringLiteral("等待"));
    // Only notes.txt is counted: duplicates, folders and missing paths are dropped without being
    // reported.
    EXPECT_EQ(toastText(), QStringLiteral("1 个文件类型不支持"));
}

TEST_F(MaterialDialogsTest, AFixedTypeAcceptsFilesOfItsMediaKindAndStoresThemUnderIt)
{
    const QString image = png(m_dir.filePath(QStringLiteral("outside/pic.png")));
    // A dialog fixed to music refuses the PNG and reports it as unsupported, and its drop zone
    // lists only the music extensions joined with " / ".
    MaterialLibraryUploadDialog music(QStringLiteral("默认"), MaterialLibraryType::music, environment);
    music.addFiles({image});
    EXPECT_TRUE(music.candidates().isEmpty());
    EXPECT_EQ(toastText(), QStringLiteral("1 个文件类型不支持"));
    EXPECT_EQ(music.acceptedText(), QStringLiteral("支持 ") + materialTypeExtensions(MaterialLibraryType::music).join(" / "));

    MaterialLibraryUploadDialog images(QStringLiteral("相册"), MaterialLibraryType::image, environment);
    images.addFiles({image});
    ASSERT_EQ(images.candidates().size(), 1);
    // The row carries the 页面背景 label although the file is stored under the image type, as the
    // checks below show.
    EXPECT_TRUE(images.rowTexts(0)[1].startsWith(QStringLiteral("页面背景")));
    images.upload();
    // upload() returns at once and the copy finishes later, so the test polls uploading() until it
    // goes false.
    ASSERT_TRUE(waitFor([&] { return !images.uploading(); }));
    EXPECT_EQ(images.candidates()[0].status, UploadStatus::success);
    EXPECT_TRUE(QFileInfo::exists(libraryFile(QStringLiteral("image/相册/pic.png"))));
    // The fixed type decides the destination folder, so the same file does not appear under
    // background.
    EXPECT_FALSE(QFileInfo::exists(libraryFile(QStringLiteral("background/相册/pic.png"))));
    // A successful upload makes result() true.
    EXPECT_TRUE(images.result());
}

TEST_F(MaterialDialogsTest, WithoutAFixedTypeTheDropZoneListsTheTwentyOneExtensions)
{
    // Without a fixed type, the accepted list is every type's extensions, sorted and joined with "
    // / ", 21 in all.
    MaterialLibraryUploadDialog dialog(QStringLiteral("默认"), std::nullopt, environment);
    EXPECT_EQ(dialog.acceptedText(),
              QStringLiteral("支持 aac / avi / bmp / flac / flv / gif / jpeg / jpg / m4a / m4v / mkv / mov / mp3 / mp4 / "
                             "ogg / opus / pdf / png / wav / webm / webp"));
    // An empty list shows the drop hint and the empty-state label.
    EXPECT_TRUE(labelTexts(&dialog).contains(QStringLiteral("拖拽文件到窗口，或点击选择多个文件")));
    EXPECT_TRUE(labelTexts(&dialog).contains(QStringLiteral("尚未选择文件")));
}

TEST_F(MaterialDialogsTest, ARunGoesOnPastAFailureAndLocksTheListWhileItRuns)
{
    MaterialLibraryUploadDialog dialog(QStringLiteral("默认"), std::nullopt, environment);
    const QString first = png(m_dir.filePath(QStringLiteral("outside/a.png")));
    const QString deleted = png(m_dir.filePath(QStringLiteral("outside/b.png")));
    const QString third = png(m_dir.filePath(QStringLiteral("outside/c.png")));
    // All three pass the checks in addFiles; b.png is deleted only afterwards, so its copy fails
    // during the run.
    dialog.addFiles({first, deleted, third});
    ASSERT_TRUE(QFile::remove(deleted));

    dialog.upload();
    // The run is under way as soon as upload() returns, before any file has been copied.
    EXPECT_TRUE(dialog.uploading());
    EXPECT_FALSE(dialog.closeButton()->isEnabled());
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    // While the run lasts, close, cancel and start are disabled and the clear button is hidden, so
    // the list cannot change under it.
    EXPECT_TRUE(dialog.clearButton()->isHidden());
    EXPECT_TRUE(labelTexts(&dialog).contains(QStringLiteral("正在上传，请稍候")));
    // A drop during the run is lost.
    const QString late = png(m_dir.filePath(QStringLiteral("outside/late.png")));
    // handleDrop during the run leaves the list at three rows.
    dialog.handleDrop(QStringLiteral("files"), QVariantList{late});
    EXPECT_EQ(dialog.candidates().size(), 3);

    QSignalSpy finished(&dialog, &MaterialLibraryUploadDialog::runFinished);
    // runFinished carries the number of successful rows as its first argument; the wait is bounded
    // at 5000 ms.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.first().first().toInt(), 2);
    EXPECT_EQ(dialog.candidates()[0].status, UploadStatus::success);
    // The failure of b.png does not stop the run: c.png, after it, still succeeds.
    EXPECT_EQ(dialog.candidates()[1].status, UploadStatus::failed);
    // The stored error is the exception's class name followed by its message, which ends in the
    // missing path.
    EXPECT_EQ(dialog.candidates()[1].error, QStringLiteral("FileOperationException: 源文件不存在：") + deleted);
    // A failed row shows its error in the column where a waiting row shows 等待.
    EXPECT_EQ(dialog.rowTexts(1)[2], dialog.candidates()[1].error);
    EXPECT_EQ(dialog.candidates()[2].status, UploadStatus::success);
    EXPECT_EQ(toastText(), QStringLiteral("上传完成：2 个成功"));
    // finishedCount counts failed rows as well as successful ones: 2 successes plus 1 failure
    // gives 3.
    EXPECT_EQ(dialog.finishedCount(), 3);

    // Finished rows are never retried: a second run changes nothing.
    QSignalSpy again(&dialog, &MaterialLibraryUploadDialog::runFinished);
    // With no waiting rows left, the run ends inside upload() itself: the spy already holds one
    // signal without any wait, with a success count of 0.
    dialog.upload();
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again.first().first().toInt(), 0);
    EXPECT_EQ(toastText(), QStringLiteral("上传完成：0 个成功"));
    // Row b stays failed because it is not attempted again.
    EXPECT_EQ(dialog.candidates()[1].status, UploadStatus::failed);
}

TEST_F(MaterialDialogsTest, DropsTakeTextPathsFromAListAndRefuseOtherArguments)
{
    MaterialLibraryUploadDialog dialog(QStringLiteral("默认"), std::nullopt, environment);
    const QString image = png(m_dir.filePath(QStringLiteral("outside/a.png")));
    // A map given instead of a list is refused by throwing.
    EXPECT_THROW(dialog.handleDrop(QStringLiteral("files"), QVariantMap{{QStringLiteral("a"), 1}}), std::exception);
    // Only the "files" event name adds anything, and a null argument adds nothing either.
    dialog.handleDrop(QStringLiteral("other"), QVariantList{image});
    dialog.handleDrop(QStringLiteral("files"), QVariant());
    EXPECT_TRUE(dialog.candidates().isEmpty());
    // Entries that are not text, such as 42, are skipped, while the path beside them is kept.
    dialog.handleDrop(QStringLiteral("files"), QVariantList{42, image});
    ASSERT_EQ(dialog.candidates().size(), 1);
    EXPECT_EQ(dialog.candidates()[0].path, image);
}

TEST_F(MaterialDialogsTest, TheShownUploadDialogReportsWhatItsListHoldsWhenClosed)
{
    // Both halves run the dialog modally through showMaterialLibraryUploadDialog and drive it from
    // inside that modal loop.
    const QString image = png(m_dir.filePath(QStringLiteral("outside/a.png")));
    // Uploaded, then "清空列表" and "取消": false.
    QTimer::singleShot(0, [&] {
        auto *dialog = host.findChild<MaterialLibraryUploadDialog *>();
        ASSERT_NE(dialog, nullptr);
        dialog->addFiles({image});
        dialog->upload();
        ASSERT_TRUE(waitFor([&] { return !dialog->uploading(); }));
        EXPECT_TRUE(dialog->result());
        // Clearing the list and then cancelling makes the helper return false even though a file
        // was uploaded.
        dialog->clearButton()->click();
        dialog->cancelButton()->click();
    });
    EXPECT_FALSE(showMaterialLibraryUploadDialog(&host, QStringLiteral("默认")));

    const QString other = png(m_dir.filePath(QStringLiteral("outside/b.png")));
    QTimer::singleShot(0, [&] {
        auto *dialog = host.findChild<MaterialLibraryUploadDialog *>();
        ASSERT_NE(dialog, nullptr);
        dialog->addFiles({other});
        dialog->upload();
        ASSERT_TRUE(waitFor([&] { return !dialog->uploading(); }));
        // Closing with the uploaded row still listed makes the helper return true.
        dialog->closeButton()->click();
    });
    EXPECT_TRUE(showMaterialLibraryUploadDialog(&host, QStringLiteral("默认")));
}

TEST_F(MaterialDialogsTest, ChoosingFilesUsesTheAcceptedExtensionsAndAddsTheChosenPaths)
{
    const QString image = png(m_dir.filePath(QStringLiteral("outside/a.png")));
    QStringList asked;
    // The replaced chooser records the extensions it is asked for and answers with an empty path
    // and the PNG.
    environment.chooseFiles = [&](QWidget *, const QStringList &extensions) -> std::optional<QStringList> {
        asked = extensions;
        return QStringList{QString(), image};
    };
    MaterialLibraryUploadDialog dialog(QStringLiteral("默认"), MaterialLibraryType::pdf, environment);
    dialog.chooseFiles();
    // The chooser is offered exactly the pdf type's extensions.
    EXPECT_EQ(asked, materialTypeExtensions(MaterialLibraryType::pdf));
    // The PNG is not a PDF.
    EXPECT_TRUE(dialog.candidates().isEmpty());
    MaterialLibraryUploadDialog open(QStringLiteral("默认"), std::nullopt, environment);
    // With no fixed type the PNG is listed and the empty path is dropped, leaving one row.
    open.chooseFiles();
    ASSERT_EQ(open.candidates().size(), 1);
}

// ---------------------------------------------------------------- detail

TEST_F(MaterialDialogsTest, ADefaultItemCannotBeTrashedAndAnUnusedOneSaysSo)
{
    // listed returns the entry as the library lists it, here a shipped item in the 默认 image folder
    // whose isDefault flag is asserted.
    const MaterialLibraryItem logo = listed(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.isDefault);
    // An empty callback: this dialog is only inspected and never reports changes.
    MaterialLibraryDetailDialog dialog(logo, {}, environment);
    // A default item can be renamed and moved but not trashed, and a label says why.
    EXPECT_FALSE(dialog.deleteButton()->isEnabled());
    EXPECT_TRUE(dialog.renameButton()->isEnabled());
    EXPECT_TRUE(dialog.moveButton()->isEnabled());
    EXPECT_TRUE(labelTexts(&dialog).contains(QStringLiteral("系统默认素材不可删除")));
    // Usages are looked up after construction, and loadingUsages() stays true until that lookup
    // finishes.
    EXPECT_TRUE(dialog.loadingUsages());
    ASSERT_TRUE(waitFor([&] { return !dialog.loadingUsages(); }));
    const QStringList info = dialog.infoTexts();
    // Each text must appear among the info texts: the field labels, the type and folder values,
    // and the empty-usage message.
    for (const char *text : {"类型", "图片", "文件夹", "默认", "大小", "修改时间", "标签", "编辑", "使用位置", "未发现使用位置"})
        EXPECT_TRUE(info.contains(QString::fromUtf8(text))) << text;

    // put adds a user file, which is not default, so trashing is allowed and the notice is absent.
    const MaterialLibraryItem own = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("own.png"));
    MaterialLibraryDetailDialog ownDialog(own, {}, environment);
    EXPECT_TRUE(ownDialog.deleteButton()->isEnabled());
    EXPECT_FALSE(labelTexts(&ownDialog).contains(QStringLiteral("系统默认素材不可删除")));
}

TEST_F(MaterialDialogsTest, RenameReplacesTheItemAndReportsAClashAsAToast)
{
    const MaterialLibraryItem a = put(MaterialLibraryType::background, QStringLiteral("默认"), QStringLiteral("a.png"));
    put(MaterialLibraryType::background, QStringLiteral("默认"), QStringLiteral("b.png"));
    QList<MaterialLibraryItem> changes;
    // The callback collects every replacement item the dialog reports.
    MaterialLibraryDetailDialog dialog(a, [&](const MaterialLibraryItem &item) { changes << item; }, environment);

    // The same name and a blank text do nothing.
    for (const char *text : {"a.png", "   "}) {
        answerNextDialog(QString::fromUtf8(text), QStringLiteral("保存"));
        dialog.rename();
    }
    // Neither the unchanged name nor the whitespace reaches the library, so nothing is reported.
    EXPECT_TRUE(changes.isEmpty());

    answerNextDialog(QStringLiteral("b.png"), QStringLiteral("保存"));
    dialog.rename();
    // A name clash is not raised as an exception; the toast carries the exception's class and
    // message after the 重命名失败 prefix.
    EXPECT_EQ(toastText(), QStringLiteral("重命名失败：FileOperationException: 同名文件已存在：b.png"));
    EXPECT_EQ(dialog.item().name, QStringLiteral("a.png"));
    // After the failed rename the dialog keeps the old item and reports nothing.
    EXPECT_TRUE(changes.isEmpty());

    answerNextDialog(QStringLiteral("c.png"), QStringLiteral("保存"));
    dialog.rename();
    ASSERT_EQ(changes.size(), 1);
    // A successful rename reports one new item whose relative path points at the renamed file
    // under material_library.
    EXPECT_EQ(changes[0].relativePath, QStringLiteral("material_library/background/默认/c.png"));
    EXPECT_EQ(dialog.item().name, QStringLiteral("c.png"));
    EXPECT_TRUE(QFileInfo::exists(libraryFile(QStringLiteral("background/默认/c.png"))));
}

TEST_F(MaterialDialogsTest, TagsAreSplitAtBothCommasAndTheItemIsReplaced)
{
    const MaterialLibraryItem a = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    int changed = 0;
    MaterialLibraryDetailDialog dialog(a, [&](const MaterialLibraryItem &) { ++changed; }, environment);
    // The answer mixes an ASCII comma, a full-width comma, spaces and a repeated tag.
    answerNextDialog(QStringLiteral("夏季, 促销，夏季"), QStringLiteral("保存"));
    dialog.editTags();
    EXPECT_EQ(changed, 1);
    // Tags are split at both commas, trimmed and de-duplicated in first-seen order, so three
    // pieces give 夏季 and 促销.
    EXPECT_EQ(dialog.item().tags, (QStringList{QStringLiteral("夏季"), QStringLiteral("促销")}));
    // The info area is rebuilt to show the new tags.
    EXPECT_TRUE(labelTexts(&dialog).contains(QStringLiteral("促销")));

    // A file removed meanwhile: the edit fails with a toast and the item stays.
    QFile::remove(a.absolutePath);
    answerNextDialog(QStringLiteral("x"), QStringLiteral("保存"));
    dialog.editTags();
    EXPECT_EQ(changed, 1);
    // The failure is shown as a toast, and no replacement item is reported.
    EXPECT_TRUE(toastText().startsWith(QStringLiteral("标签保存失败：")));
}

TEST_F(MaterialDialogsTest, TrashingTellsTheOpenerOnceAndCloses)
{
    const MaterialLibraryItem a = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    QList<MaterialLibraryItem> changes;
    MaterialLibraryDetailDialog dialog(a, [&](const MaterialLibraryItem &item) { changes << item; }, environment);
    QSignalSpy closing(&dialog, &MaterialLibraryDetailDialog::closeRequested);
    // Answering 取消 to the confirmation keeps the file, reports nothing and leaves the dialog open.
    answerNextDialog(QString(), QStringLiteral("取消"));
    dialog.remove();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(closing.count(), 0);
    answerNextDialog(QString(), QStringLiteral("移入"));
    dialog.remove();
    // Confirming with 移入 reports the trashed item once, with its unchanged relative path, and asks
    // to close once.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].relativePath, a.relativePath);
    EXPECT_EQ(closing.count(), 1);
    // The file is gone from its library location.
    EXPECT_FALSE(QFileInfo::exists(a.absolutePath));
}

TEST_F(MaterialDialogsTest, AVideoFollowsItsNewNameAndStopLeavesTheSoundUnloaded)
{
    const MaterialLibraryItem video = put(MaterialLibraryType::video, QStringLiteral("默认"), QStringLiteral("v.mp4"));
    MaterialLibraryDetailDialog dialog(video, {}, environment);
    // players is the fixture's fake media player factory; building a video detail creates exactly
    // one player, which opens and plays the file.
    ASSERT_EQ(players.created->size(), 1);
    FakeMediaPlayer *player = players.created->at(0);
    EXPECT_EQ(player->calls, QStringList{QStringLiteral("open %1 play").arg(video.absolutePath)});
    answerNextDialog(QStringLiteral("w.mp4"), QStringLiteral("保存"));
    // Renaming a video reopens the same player on the new path instead of creating another player.
    dialog.rename();
    EXPECT_EQ(player->calls.last(), QStringLiteral("open %1 play").arg(libraryFile(QStringLiteral("video/默认/w.mp4"))));
    EXPECT_EQ(players.created->size(), 1);

    const MaterialLibraryItem song = put(MaterialLibraryType::music, QStringLiteral("默认"), QStringLiteral("s.mp3"));
    MaterialLibraryDetailDialog audio(song, {}, environment);
    auto *preview = qobject_cast<MaterialAudioPreview *>(audio.preview());
    ASSERT_NE(preview, nullptr);
    // The preview's player is the fixture's fake, whose calls list records each request.
    auto *sound = static_cast<FakeMediaPlayer *>(preview->player());
    preview->pauseButton()->click();
    preview->playButton()->click();
    preview->stopButton()->click();
    // Pause, play and stop each record one call, while the final play after stop adds none.
    preview->playButton()->click();
    EXPECT_EQ(sound->calls, (QStringList{QStringLiteral("open %1 play").arg(song.absolutePath), QStringLiteral("pause"),
                                         QStringLiteral("play"), QStringLiteral("stop")}));
}

TEST_F(MaterialDialogsTest, AnUnreadableImageAndAFailedUsageLoadAreShown)
{
    const MaterialLibraryItem broken = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("x.jpg"));
    // A copy of the environment with no services, so the usage lookup cannot run.
    MaterialDialogEnvironment without = environment;
    without.services = nullptr;
    MaterialLibraryDetailDialog dialog(broken, {}, without);
    // The preview area shows the 图片文件不存在 label for this file.
    EXPECT_TRUE(labelTexts(dialog.preview()->parentWidget()).contains(QStringLiteral("图片文件不存在")));
    // A failed usage lookup leaves a non-empty usageError, which is also placed among the info
    // texts.
    EXPECT_FALSE(dialog.usageError().isEmpty());
    EXPECT_TRUE(dialog.infoTexts().contains(dialog.usageError()));
}

// ---------------------------------------------------------------- picker

TEST_F(MaterialDialogsTest, ThePickerNormalisesItsTypesAndCancellingGivesNothing)
{
    put(MaterialLibraryType::video, QStringLiteral("默认"), QStringLiteral("v.mp4"));
    QStringList sidebar;
    QTimer::singleShot(0, [&] {
        auto *picker = host.findChild<MaterialLibraryPickerDialog *>();
        ASSERT_NE(picker, nullptr);
        // The picker loads its items asynchronously, so the sidebar is read only after loading
        // ends.
        ASSERT_TRUE(waitFor([&] { return !picker->loading(); }));
        for (QPushButton *entry : picker->sidebarEntries())
            sidebar << entry->text();
        // Choosing an item and then cancelling still gives back nothing.
        picker->toggle(picker->items().at(0));
        picker->cancelButton()->click();
    });
    // An empty list of allowed types falls back to the initial type, so the sidebar holds just the
    // video entry and its 默认 folder.
    EXPECT_TRUE(showMaterialLibraryPicker(&host, {}, MaterialLibraryType::video).isEmpty());
    EXPECT_EQ(sidebar, (QStringList{QStringLiteral("视频"), QStringLiteral("默认")}));

    MaterialLibraryType opened = MaterialLibraryType::music;
    QTimer::singleShot(0, [&] {
        auto *picker = host.findChild<MaterialLibraryPickerDialog *>();
        ASSERT_NE(picker, nullptr);
        // music is not among the allowed types, so the picker opens on the first allowed one,
        // image.
        opened = picker->currentType();
        // With these two allowed types, the picker offers no upload type.
        EXPECT_FALSE(picker->uploadType().has_value());
        picker->closeButton()->click();
    });
    EXPECT_TRUE(showMaterialLibraryPicker(&host, {MaterialLibraryType::image, MaterialLibraryType::background},
                                          MaterialLibraryType::music)
                    .isEmpty());
    EXPECT_EQ(opened, MaterialLibraryType::image);

    // A tap outside the dialog cancels too.
    QTimer::singleShot(0, [&] {
        auto *overlay = host.findChild<ModalOverlay *>();
        ASSERT_NE(overlay, nullptr);
        // A click at (3, 3) on the ModalOverlay, away from the dialog, closes the picker with an
        // empty result.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
    });
    EXPECT_TRUE(showMaterialLibraryPicker(&host, {MaterialLibraryType::video}, MaterialLibraryType::video).isEmpty());
}

TEST_F(MaterialDialogsTest, SingleChoiceReplacesAndASecondTapDeselects)
{
    const MaterialLibraryItem a = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    const MaterialLibraryItem b = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("b.png"));
    // false selects single choice; with one allowed type, the upload type is that type.
    MaterialLibraryPickerDialog picker(MaterialLibraryType::image, {MaterialLibraryType::image}, false, environment);
    EXPECT_EQ(picker.footerText()->text(), QStringLiteral("点击选择素材"));
    EXPECT_FALSE(picker.confirmButton()->isEnabled());
    EXPECT_EQ(picker.uploadType(), MaterialLibraryType::image);
    picker.toggle(a);
    picker.toggle(b);
    // In single choice, toggling b replaces a instead of adding to it.
    EXPECT_EQ(picker.selectedPaths(), QStringList{b.relativePath});
    EXPECT_EQ(picker.footerText()->text(), QStringLiteral("已选择 1 个素材"));
    EXPECT_TRUE(picker.confirmButton()->isEnabled());
    // Toggling the chosen item again clears the choice, and the footer and confirm button return
    // to their first state.
    picker.toggle(b);
    EXPECT_TRUE(picker.selectedPaths().isEmpty());
    EXPECT_EQ(picker.footerText()->text(), QStringLiteral("点击选择素材"));
    EXPECT_FALSE(picker.confirmButton()->isEnabled());
}

TEST_F(MaterialDialogsTest, MultipleChoiceGathersAcrossFoldersInTheOrderChosen)
{
    const MaterialLibraryItem a = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    const MaterialLibraryItem b = put(MaterialLibraryType::image, QStringLiteral("旅行"), QStringLiteral("b.png"));
    QTimer::singleShot(0, [&] {
        auto *picker = host.findChild<MaterialLibraryPickerDialog *>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(waitFor([&] { return !picker->loading(); }));
        // The groups are the image type's folders: 默认 and the 旅行 folder made by put.
        EXPECT_EQ(picker->groups(), (QStringList{QStringLiteral("默认"), QStringLiteral("旅行")}));
        // A tap on the cell chooses it.
        ASSERT_TRUE(waitFor([&] { return picker->cell(1) != nullptr; }));
        QWidget *cell = picker->cell(0);
        // A click inside cell 0, 8 px above its bottom edge, selects it.
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() / 2, cell->height() - 8));
        // Switching folders reloads the items, yet the choice made in 默认 is kept.
        picker->selectGroup(QStringLiteral("旅行"));
        ASSERT_TRUE(waitFor([&] { return !picker->loading(); }));
        ASSERT_EQ(picker->items().size(), 1);
        picker->toggle(picker->items()[0]);
        // Multiple choice shows a count footer, unlike the 已选择 1 个素材 footer of single choice.
        EXPECT_EQ(picker->footerText()->text(), QStringLiteral("已选 2 个"));
        picker->confirmButton()->click();
    });
    // The result lists relative paths in the order they were chosen, across both folders.
    EXPECT_EQ(showMaterialLibraryPicker(&host, {MaterialLibraryType::image}, MaterialLibraryType::image, true),
              (QStringList{a.relativePath, b.relativePath}));
}

TEST_F(MaterialDialogsTest, SearchingRunsOverEveryAllowedTypeInTheFolderOfTheSameName)
{
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("sea.png"));
    put(MaterialLibraryType::video, QStringLiteral("默认"), QStringLiteral("sea.mp4"));
    put(MaterialLibraryType::video, QStringLiteral("其他"), QStringLiteral("sea2.mp4"));
    MaterialLibraryPickerDialog picker(MaterialLibraryType::image, {MaterialLibraryType::image, MaterialLibraryType::video},
                                       false, environment);
    ASSERT_TRUE(waitFor([&] { return !picker.loading(); }));
    // Typing in the search field starts a reload, and matching ignores case, so SEA finds sea.
    picker.searchField()->setText(QStringLiteral("SEA"));
    ASSERT_TRUE(waitFor([&] { return !picker.loading(); }));
    QStringList names;
    for (const MaterialLibraryItem &item : picker.items())
        names << item.name;
    // The search covers every allowed type but only the current folder 默认, so sea2.mp4 in 其他 is
    // left out; image results come before video ones.
    EXPECT_EQ(names, (QStringList{QStringLiteral("sea.png"), QStringLiteral("sea.mp4")}));
    // While a search is active, no type entry in the sidebar stays checked.
    for (QPushButton *entry : picker.sidebarEntries()) {
        if (entry->text() == QStringLiteral("图片") || entry->text() == QStringLiteral("视频"))
            EXPECT_FALSE(entry->isChecked());
    }
    picker.searchField()->setText(QStringLiteral("nothing"));
    ASSERT_TRUE(waitFor([&] { return !picker.loading(); }));
    EXPECT_EQ(picker.gridMessage(), QStringLiteral("没有匹配的素材"));
    // No type is current during a search, so there is no upload type.
    EXPECT_FALSE(picker.uploadType().has_value());
}

TEST_F(MaterialDialogsTest, OnlyTheNewestReloadIsShownAndAFailedOneSaysWhy)
{
    put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    MaterialLibraryPickerDialog picker(MaterialLibraryType::image, {MaterialLibraryType::image}, false, environment);
    // Five quick edits, from an empty text up to four z's, each start a reload before the previous
    // one has answered.
    for (int i = 0; i < 5; ++i)
        picker.searchField()->setText(QString(i, QLatin1Char('z')));
    picker.searchField()->clear();
    ASSERT_TRUE(waitFor([&] { return !picker.loading(); }));
    // Lets every pending background load finish and deliver its answer, so a stale answer would
    // already have replaced the items.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // The folder's own file and the default one, not an answer to a search typed before.
    EXPECT_EQ(picker.items().size(), 2);
    // The newest load succeeded, so no grid message is shown.
    EXPECT_EQ(picker.gridMessage(), QString());

    MaterialDialogEnvironment without = environment;
    without.services = nullptr;
    MaterialLibraryPickerDialog failing(MaterialLibraryType::image, {MaterialLibraryType::image}, false, without);
    // Without services the load fails before the constructor returns, so loading() is already
    // false.
    EXPECT_FALSE(failing.loading());
    EXPECT_FALSE(failing.gridMessage().isEmpty());
    // The grid shows the load error text itself.
    EXPECT_EQ(failing.gridMessage(), failing.loadError());
}

TEST_F(MaterialDialogsTest, TheColumnsFollowTheWindowWidth)
{
    // Each pair is a window width and its expected column count: 1920 gives 6, 1024 gives 5, 800
    // gives 4, 640 and 300 give 3, and 4000 still gives 6.
    const std::pair<int, int> cases[] = {{1920, 6}, {1024, 5}, {800, 4}, {640, 3}, {300, 3}, {4000, 6}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(materialPickerColumns(width), columns) << width;
}

TEST_F(MaterialDialogsTest, AChosenItemFollowsItsRenameAndATrashedOneIsDropped)
{
    const MaterialLibraryItem a = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("a.png"));
    const MaterialLibraryItem b = put(MaterialLibraryType::image, QStringLiteral("默认"), QStringLiteral("b.png"));
    // true selects multiple choice; the picker is shown at a fixed size so that preview can open
    // its detail dialog over it.
    MaterialLibraryPickerDialog picker(MaterialLibraryType::image, {MaterialLibraryType::image}, true, environment);
    picker.resize(900, 620);
    picker.show();
    ASSERT_TRUE(waitFor([&] { return !picker.loading(); }));
    picker.toggle(a);
    picker.toggle(b);

    QTimer::singleShot(0, [&] {
        auto *detail = picker.window()->findChild<MaterialLibraryDetailDialog *>();
        ASSERT_NE(detail, nullptr);
        answerNextDialog(QStringLiteral("renamed.png"), QStringLiteral("保存"));
        detail->rename();
        detail->closeButton()->click();
    });
    // preview opens a detail dialog for a and returns once that dialog closes; the callback above
    // renames the item there.
    picker.preview(a);
    // The renamed path replaces a's path in place, so it keeps its position ahead of b.
    EXPECT_EQ(picker.selectedPaths(),
              (QStringList{QStringLiteral("material_library/image/默认/renamed.png"), b.relativePath}));

    QTimer::singleShot(0, [&] {
        auto *detail = picker.window()->findChild<MaterialLibraryDetailDialog *>();
        ASSERT_NE(detail, nullptr);
        answerNextDialog(QString(), QStringLiteral("移入"));
        // Trashing closes the detail dialog without a click on close.
        detail->remove();
    });
    picker.preview(b);
    // The trashed item is dropped from the choice.
    EXPECT_EQ(picker.selectedPaths(), QStringList{QStringLiteral("material_library/image/默认/renamed.png")});
}

} // namespace
} // namespace orv::test
