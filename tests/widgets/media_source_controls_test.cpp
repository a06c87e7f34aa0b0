// The media source controls, the asset list dialog and the video preview, with scripted
// library and source dialogs and fake players.

#include "core/service_registry.h"
#include "models/errors/app_exception.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/material_library/material_dialog_environment.h"
#include "widgets/property/asset_list_dialog.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/video_source_preview.h"

#include "support/fake_media_player.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace orv;
using orv::test::FakeMediaPlayer;
using orv::test::FakeMediaPlayerFactory;

namespace {

// Scripted answers of the library picker and the source dialog.
class MediaControlsTest : public ::testing::Test
{
protected:
    // Installs scripted dialogs and a fake player factory for every test. Each dialog lambda
    // records the request and returns the fixture's answer as it stands at call time, so a test
    // sets `libraryAnswer` or `sourceAnswer` before the click. By default the empty
    // `libraryAnswer` acts as a dismissed picker and `std::nullopt` acts as a cancelled prompt.
    MediaControlsTest()
    {
        MediaSourceDialogs dialogs;
        dialogs.pickFromLibrary = [this](QWidget *, QList<MaterialLibraryType> allowed, MaterialLibraryType initial,
                                         bool multiple) {
            libraryRequests << std::make_tuple(allowed, initial, multiple);
            return libraryAnswer;
        };
        dialogs.promptSource = [this](QWidget *, const QString &current) {
            promptedWith << current;
            return sourceAnswer;
        };
        // The dialogs and environment are process-wide, and their lambdas capture `this`, so the
        // destructor must reset both.
        MediaSourceDialogs::setCurrent(dialogs);
        MaterialDialogEnvironment environment;
        environment.createPlayer = players.factory();
        MaterialDialogEnvironment::setCurrent(environment);
        window.resize(800, 600);
    }
    // Resets both globals to empty objects so a later test never calls into this destroyed
    // fixture. It then runs pending `deleteLater` deletions while `window` and `players` still
    // exist.
    ~MediaControlsTest() override
    {
        MediaSourceDialogs::setCurrent({});
        MaterialDialogEnvironment::setCurrent({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One entry per picker call: allowed types, initial type and whether several paths may be
    // chosen.
    QList<std::tuple<QList<MaterialLibraryType>, MaterialLibraryType, bool>> libraryRequests;
    QStringList libraryAnswer;
    QStringList promptedWith;
    // `std::nullopt` stands for a cancelled prompt, and a string for the text the user entered.
    std::optional<QString> sourceAnswer;
    FakeMediaPlayerFactory players;
    // Declared last so it is destroyed first, taking its child controls down before the player
    // factory goes.
    QWidget window;
};

void tap(QWidget *widget)
{
    // Clicks at the centre of the whole widget rectangle, so the hit lands on the widget itself
    // rather than on its edge.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Drags a row of the list by its handle to just above the bottom edge of `below`.
void dragRow(ReorderableList *list, QWidget *handle, QWidget *below)
{
    // Forces the layout to place the rows now; without this the row geometries used for the drop
    // point could still be unset.
    list->layout()->activate();
    // The drop point is x = 5 and one pixel above the bottom of `below`, in list coordinates.
    // Because every event goes to the handle, it is mapped into the handle's coordinates.
    const QPoint end = handle->mapFrom(list, QPoint(5, below->geometry().bottom() - 1));
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    // This hand-built move event carries `LeftButton` in its pressed buttons, so the handle sees
    // the motion as a drag in progress between the press and the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(end), handle->mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
}

// The drop index counts slots in the original list. For example, moving 0 to 2 drops "a" before
// "c"; once "a" is removed that slot is index 1, giving b, a, c. A `from` outside the list changes
// nothing, and a `to` past the end is clamped.
TEST(MediaSourceRules, ReorderingCountsTheDropBeforeTheRemoval)
{
    const QStringList abc{"a", "b", "c"};
    struct Case
    {
        int from;
        int to;
        QStringList expected;
    };
    const QList<Case> cases{
        {0, 3, {"b", "c", "a"}}, // the first below the third
        {2, 0, {"c", "a", "b"}}, // the third above the first
        {0, 2, {"b", "a", "c"}},
        {1, 1, {"a", "b", "c"}},
        {1, 99, {"a", "c", "b"}}, // clamped to the end
        {3, 0, {"a", "b", "c"}},  // outside: nothing
        {-1, 0, {"a", "b", "c"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reorderedSources(abc, c.from, c.to), c.expected) << c.from << " -> " << c.to;

    // Existing entries stay first, and only paths not yet present are appended, each once. Here
    // "a.png" is skipped as already present and the second "b.png" as a duplicate.
    EXPECT_EQ(appendNewSources({"a.png"}, {"b.png", "a.png", "b.png"}), (QStringList{"a.png", "b.png"}));
}

// The prompt is given the current source. A value is reported only when the trimmed text is
// non-blank and differs from the current one. " a/b.png " trims to the current value, so it
// reports nothing, just like a cancel.
TEST_F(MediaControlsTest, TheSourceDialogReportsOnlyANewTrimmedText)
{
    struct Case
    {
        std::optional<QString> entered;
        std::optional<QString> reported;
    };
    const QList<Case> cases{
        {std::nullopt, std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("a/b.png"), std::nullopt},
        {QStringLiteral(" a/b.png "), std::nullopt},
        {QStringLiteral("  https://x/c.png \t"), QStringLiteral("https://x/c.png")},
    };
    for (const Case &c : cases) {
        sourceAnswer = c.entered;
        EXPECT_EQ(editSourceDialog(&window, QStringLiteral("a/b.png")), c.reported) << c.entered.value_or("<cancel>").toStdString();
    }
}

TEST_F(MediaControlsTest, TheImageControlShowsItsSourceAndReportsEachAction)
{
    int picks = 0;
    int taps = 0;
    int clears = 0;
    QStringList changed;
    // The constructor arguments are, in order: source, pick callback, change callback, pick button
    // label, library type, preview tap callback, clear callback and parent.
    const auto make = [&](const QString &source) {
        return new PropertyThumbnailPreview(
            source, [&] { ++picks; }, [&](const QString &s) { changed << s; }, QStringLiteral("选择并导入本地图片"),
            MaterialLibraryType::button, [&] { ++taps; }, [&] { ++clears; }, &window);
    };

    // A source of only spaces counts as blank, so neither blank source gets a clear button. Each
    // control is deleted here, because it would otherwise stay a child of `window` until the
    // fixture ends.
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        PropertyThumbnailPreview *control = make(blank);
        EXPECT_EQ(control->clearButton(), nullptr) << "blank: no clear button";
        if (blank.isEmpty())
            EXPECT_EQ(control->preview()->placeholderMessage(), QStringLiteral("请选择图片"));
        delete control;
    }

    PropertyThumbnailPreview *control = make(QStringLiteral("assets/images/missing.png"));
    // The missing-file message only appears after the shown preview tries the file, so the
    // comparison below is retried until it holds.
    window.show();
    control->resize(300, 180);
    QTRY_COMPARE(control->preview()->placeholderMessage(), QStringLiteral("图片文件不存在"));
    ASSERT_NE(control->clearButton(), nullptr);
    EXPECT_EQ(control->clearButton()->toolTip(), QStringLiteral("清除"));
    control->clearButton()->click();
    EXPECT_EQ(clears, 1);
    control->pickButton()->click();
    EXPECT_EQ(control->pickButton()->text(), QStringLiteral("选择并导入本地图片"));
    EXPECT_EQ(picks, 1);
    // A tap on the preview's parent counts as a tap on the control.
    tap(control->preview()->parentWidget());
    EXPECT_EQ(taps, 1);

    // The library offers the control's one type, single choice; the first path is reported.
    control->libraryButton()->click();
    // The first click is answered with the empty default, which acts as a dismissal.
    EXPECT_TRUE(changed.isEmpty()) << "a dismissed picker changes nothing";
    libraryAnswer = {QStringLiteral("material_library/button/默认/a.png"), QStringLiteral("b.png")};
    control->libraryButton()->click();
    ASSERT_EQ(libraryRequests.size(), 2);
    EXPECT_EQ(libraryRequests[1], std::make_tuple(QList<MaterialLibraryType>{MaterialLibraryType::button},
                                                  MaterialLibraryType::button, false));
    sourceAnswer = QStringLiteral(" https://x/a.png ");
    // The prompt still shows the constructed source: reporting a library pick through the change
    // callback does not replace the control's own source.
    control->editButton()->click();
    EXPECT_EQ(promptedWith, QStringList{QStringLiteral("assets/images/missing.png")});
    // From the two paths the picker returned, only the first is reported; then comes the edited
    // text, trimmed.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("material_library/button/默认/a.png"), QStringLiteral("https://x/a.png")}));
}

TEST_F(MediaControlsTest, TheVideoControlOffersAPreviewOnlyWithASource)
{
    int previews = 0;
    const auto make = [&](const QString &source) {
        // Arguments in order: source, pick callback, change callback, preview callback, library
        // type and parent.
        return new PropertyVideoPreview(source, [] {}, [](const QString &) {}, [&] { ++previews; },
                                        MaterialLibraryType::video, &window);
    };
    // A source of only spaces counts as no video: the placeholder asks for a choice, and a tap
    // opens no preview.
    PropertyVideoPreview *blank = make(QStringLiteral("  "));
    EXPECT_EQ(blank->previewText(), QStringLiteral("请选择视频"));
    tap(blank->previewArea());
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(blank->pickButton()->text(), QStringLiteral("选择并导入本地视频"));

    PropertyVideoPreview *set = make(QStringLiteral("assets/videos/a.mp4"));
    EXPECT_EQ(set->previewText(), QStringLiteral("点击预览视频"));
    tap(set->previewArea());
    EXPECT_EQ(previews, 1);
}

TEST_F(MediaControlsTest, TheAssetListAddsOnlyNewPathsRemovesAtOnceAndShowsKindTiles)
{
    QList<QStringList> reports;
    const auto make = [&](const QStringList &items) {
        // Arguments in order: items, report callback, list button label, the noun that numbers
        // each tile's tooltip, empty text, initial library type, allowed library types and parent.
        return new PropertyAssetList(items, [&](const QStringList &list) { reports << list; },
                                     QStringLiteral("素材列表"), QStringLiteral("照片"), QStringLiteral("暂无照片"),
                                     MaterialLibraryType::image,
                                     {MaterialLibraryType::image, MaterialLibraryType::background}, &window);
    };

    // Tile kinds are chosen by extension without regard to case. ".png" gets an image frame;
    // ".docx", ".pptx" and ".PDF" share one document caption; ".mp4" is a video without an image
    // frame.
    PropertyAssetList *list = make({"a.png", "doc/b.docx", "c.pptx", "d.mp4", "e.PDF"});
    EXPECT_EQ(list->listButton()->text(), QStringLiteral("素材列表 (5)"));
    ASSERT_EQ(list->tiles().size(), 5);
    EXPECT_NE(list->tiles()[0]->imageFrame(), nullptr);
    EXPECT_EQ(list->tiles()[1]->caption(), QStringLiteral("PDF"));
    EXPECT_EQ(list->tiles()[2]->caption(), QStringLiteral("PDF"));
    EXPECT_EQ(list->tiles()[3]->kind(), MediaKind::video);
    EXPECT_EQ(list->tiles()[3]->imageFrame(), nullptr);
    EXPECT_EQ(list->tiles()[4]->caption(), QStringLiteral("PDF"));
    // Tooltips number the items from 1, not 0.
    EXPECT_EQ(list->tiles()[0]->parentWidget()->toolTip(), QStringLiteral("照片 1"));

    list->addButton()->click(); // dismissed
    EXPECT_TRUE(reports.isEmpty());
    // Of the two returned paths, "a.png" is already listed, so only "x.png" is appended.
    libraryAnswer = {"x.png", "a.png"};
    list->addButton()->click();
    // The add button asks for several paths among all allowed types, starting at the initial type.
    EXPECT_EQ(libraryRequests.last(),
              std::make_tuple(QList<MaterialLibraryType>{MaterialLibraryType::image, MaterialLibraryType::background},
                              MaterialLibraryType::image, true));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], (QStringList{"a.png", "doc/b.docx", "c.pptx", "d.mp4", "e.PDF", "x.png"}));

    // Removal is reported at once, with no confirmation. The report starts from the constructed
    // five items, without "x.png", so the control does not adopt its own earlier report.
    list->removeButton(1)->click();
    EXPECT_EQ(reports.last(), (QStringList{"a.png", "c.pptx", "d.mp4", "e.PDF"}));

    // Removing the only item reports an empty list rather than nothing.
    PropertyAssetList *single = make({"a.png"});
    single->removeButton(0)->click();
    EXPECT_EQ(reports.last(), QStringList{});
    PropertyAssetList *empty = make({});
    ASSERT_NE(empty->emptyLabel(), nullptr);
    EXPECT_EQ(empty->emptyLabel()->text(), QStringLiteral("暂无照片"));
    EXPECT_EQ(empty->listButton()->text(), QStringLiteral("素材列表 (0)"));
}

TEST_F(MediaControlsTest, TheListDialogWorksOnACopyUntilConfirmed)
{
    window.show();
    {
        // The dialog edits its own copy in `state().items`; `result()` stays empty until the
        // confirm button is clicked.
        AssetListDialog dialog({"1.png", "2.png", "3.png"}, QStringLiteral("素材列表"), QStringLiteral("照片"), &window);
        dialog.resize(400, 400);
        dialog.show();
        // The real drag: the first row by its handle below the third.
        QWidget *handle = dialog.list()->rows().first()->findChild<QWidget *>(QStringLiteral("dragHandle"));
        dragRow(dialog.list(), handle, dialog.list()->rows().last());
        // Retried, because the reordered state may settle only after the events of the drag are
        // handled.
        QTRY_COMPARE(dialog.state().items, (QStringList{"2.png", "3.png", "1.png"}));
        EXPECT_TRUE(dialog.list()->isVisible()) << "the redrawn rows show";
        QTest::qWait(20);
        // Writes a screenshot into the working directory for a human to inspect; nothing asserts
        // on it.
        dialog.grab().save(QStringLiteral("asset_list_dialog.png")); // for a look
        dialog.confirmButton()->click();
        EXPECT_EQ(dialog.result(), (QStringList{"2.png", "3.png", "1.png"}));
    }
    {
        AssetListDialog dialog({"1.png", "1.png", "3.png"}, QStringLiteral("素材列表"), QStringLiteral("照片"), &window);
        // The row key includes the row index, so two rows holding the same path still get distinct
        // keys.
        EXPECT_EQ(dialog.list()->rows()[1]->property("rowKey").toString(), QStringLiteral("asset-list-1-1.png"));
        // 3.png moves to the front, and then two removals at index 0 drop 3.png and one 1.png.
        dialog.reorder(2, 0);
        EXPECT_EQ(dialog.state().items, (QStringList{"3.png", "1.png", "1.png"}));
        dialog.removeAt(0);
        dialog.removeAt(0);
        EXPECT_EQ(dialog.state().items, QStringList{"1.png"});
        dialog.cancelButton()->click();
        EXPECT_EQ(dialog.result(), std::nullopt) << "cancel keeps the owner's list";
    }
    {
        // With no items, confirming gives an empty list rather than `std::nullopt`, which is how a
        // cancel reads.
        AssetListDialog dialog({}, QStringLiteral("素材列表"), QStringLiteral("照片"), &window);
        ASSERT_NE(dialog.emptyLabel(), nullptr);
        EXPECT_EQ(dialog.emptyLabel()->text(), AssetListDialog::kEmptyText);
        dialog.confirmButton()->click();
        EXPECT_EQ(dialog.result(), QStringList{});
    }
    // The width stops at 460 and the height at 420 for a large input. A smaller input shrinks both
    // dimensions, as the 400 x 200 case shows.
    EXPECT_EQ(AssetListDialog::boxFor({1920, 1080}), QSize(460, 420));
    EXPECT_EQ(AssetListDialog::boxFor({400, 200}), QSize(360, 180));
    EXPECT_EQ(AssetListDialog::boxFor({800, 500}), QSize(460, 310));
}

TEST_F(MediaControlsTest, TheOpenedListDialogReturnsTheEditedListToTheAssetList)
{
    window.show();
    QList<QStringList> reports;
    PropertyAssetList list({"1.png", "2.png"}, [&](const QStringList &l) { reports << l; }, QStringLiteral("素材列表"),
                           QStringLiteral("照片"), QStringLiteral("暂无照片"), MaterialLibraryType::image,
                           {MaterialLibraryType::image}, &window);
    // The timer is queued before the click, so it fires inside the loop run by the opened dialog.
    // The click returns only after this handler has closed the dialog.
    const auto answer = [](bool confirm) {
        QTimer::singleShot(0, [confirm] {
            // The active window is tried first. If it is null or holds no dialog, the top-level
            // widgets are searched, and the first dialog found is kept.
            auto *dialog = QApplication::activeWindow()
                               ? QApplication::activeWindow()->findChild<AssetListDialog *>()
                               : nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (!dialog)
                    dialog = top->findChild<AssetListDialog *>();
            }
            ASSERT_NE(dialog, nullptr);
            dialog->removeAt(0);
            (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
        });
    };
    // After removing "1.png", a cancel reports nothing; a confirm reports the single remaining
    // "2.png".
    answer(false);
    list.listButton()->click();
    EXPECT_TRUE(reports.isEmpty());
    answer(true);
    list.listButton()->click();
    EXPECT_EQ(reports, QList<QStringList>{QStringList{"2.png"}});
}

TEST_F(MediaControlsTest, TheMediaSourceListReportsEachDeleteAndDrag)
{
    QList<QStringList> reports;
    // A list built with no sources shows its empty label.
    PropertyMediaSourceList empty({}, [&](const QStringList &l) { reports << l; }, &window);
    EXPECT_EQ(empty.emptyLabel()->text(), QStringLiteral("暂无媒体，点击下方按钮添加"));

    window.show();
    auto *list = new PropertyMediaSourceList({"a.mp4", "b.png", "c.mp4"}, [&](const QStringList &l) { reports << l; },
                                             &window);
    list->resize(300, 300);
    list->show();
    ASSERT_EQ(list->rows().size(), 3);
    // Row 0's handle is dragged just above the bottom of row 2, which moves "a.mp4" to the end.
    dragRow(list->list(), list->rows()[0].handle, list->rows()[2].row);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], (QStringList{"b.png", "c.mp4", "a.mp4"}));
    // The removal starts from the constructed a, b, c, not from the dragged order, so taking index
    // 1 drops "b.png". The control does not adopt its own reports.
    list->rows()[1].remove->click();
    EXPECT_EQ(reports.last(), (QStringList{"a.mp4", "c.mp4"}));

    // Six rows scroll inside at most 200 pixels.
    PropertyMediaSourceList many(QStringList(6, "a.mp4"), [](const QStringList &) {}, &window);
    // With six rows the size hint stops at `kMaxHeight`, and the rows scroll inside it.
    EXPECT_EQ(many.sizeHint().height(), PropertyMediaSourceList::kMaxHeight);
}

TEST_F(MediaControlsTest, TheVideoPreviewReleasesItsPlayerAndThrowsAnOpenFailure)
{
    window.show();
    // An engine address other than a stream is refused before any player exists.
    EXPECT_THROW(previewVideoSource(&window, QStringLiteral("av://lavfi:testsrc")), AppException);
    EXPECT_TRUE(players.created->isEmpty());

    // A failure: thrown to the caller, the player gone, no dialog.
    QPointer<FakeMediaPlayer> failed;
    // A zero-delay timer fires while `previewVideoSource` waits on the player. It takes the first
    // created player and makes that player report an open error.
    QTimer::singleShot(0, [&] {
        failed = (*players.created)[0];
        failed->reportError(QStringLiteral("no such file"));
    });
    EXPECT_THROW(previewVideoSource(&window, QStringLiteral("https://x/a.mp4")), AppException);
    ASSERT_EQ(players.created->size(), 1);
    // The `QPointer` turning null shows the failed player was destroyed before the exception
    // reached the caller.
    EXPECT_EQ(failed, nullptr) << "released after the failure";

    // An opened source: the dialog plays it until its close button, then the player goes.
    QPointer<FakeMediaPlayer> player;
    QTimer::singleShot(0, [&] {
        player = (*players.created)[1];
        // The player opens the source with its spaces trimmed, then plays it.
        EXPECT_EQ(player->calls, QStringList{"open rtsp://cam/1 play"});
        player->reportLoaded(true);
        // A second timer gives the dialog, shown after the load report, time to appear before it
        // is searched for by object name.
        QTimer::singleShot(0, [&] {
            QWidget *box = window.window()->findChild<QWidget *>(QStringLiteral("videoSourcePreview"));
            ASSERT_NE(box, nullptr);
            // 720 x 405 is a 16:9 box.
            EXPECT_EQ(box->size(), QSize(720, 405));
            QToolButton *close = box->findChild<QToolButton *>();
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->toolTip(), QStringLiteral("关闭"));
            close->click();
        });
    });
    // This returns normally only after the close button has been clicked inside its wait.
    previewVideoSource(&window, QStringLiteral(" rtsp://cam/1 "));
    ASSERT_EQ(players.created->size(), 2);
    EXPECT_EQ(player, nullptr) << "released when the dialog closed";
    // Runs pending deferred deletions while the window and players still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
