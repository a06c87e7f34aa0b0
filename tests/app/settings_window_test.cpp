/*
 * Drives the settings route and the program library card on the running application. It covers
 * tabs and cards, loading, creating, renaming and deleting programs, the subtitle format and the
 * editor's settings dialog. Tiles are found by the object name programTile and read through their
 * programId and current properties and their name label's tooltip. Prompts and confirmations are
 * answered by whenDialogOpens callbacks registered before the click that opens the dialog.
 */
#include "app/settings_window_fixture.h"

#include "app/app_router.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "settings/program_library_section.h"
#include "settings/section_card.h"
#include "settings/settings_page.h"
#include "settings/settings_page_state.h"
#include "support/program_builders.h"
#include "widgets/common/modal_overlay.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace orv;
using namespace orv::test;

namespace {

class SettingsWindowTest : public SettingsWindowFixture
{
protected:
    // Makes the library hold exactly `count` programs, created in order "节目1", "节目2"...
    void libraryOf(int count)
    {
        // Reloads from disk first so the count reflects stored programs.
        library().reload();
        while (library().programs().size() < count)
            library().createProgram(QStringLiteral("节目") + QString::number(library().programs().size() + 1));
        while (library().programs().size() > count) {
            // Deletes from the end of the list until the count fits.
            const QString victim = library().programs().last().id;
            ASSERT_TRUE(library().deleteProgram(victim));
        }
        ASSERT_EQ(library().programs().size(), count);
    }

    QStringList tileNames(SettingsPage &page) const
    {
        QStringList names;
        for (QWidget *tile : page.findChildren<QWidget *>(QStringLiteral("programTile"))) {
            if (!tile->isHidden())
                names << tile->findChild<QLabel *>(QStringLiteral("programName"))->toolTip();
        }
        return names;
    }

    // The first shown tile that is (or is not) the current program's.
    QWidget *tileWhere(SettingsPage &page, bool current) const
    {
        for (QWidget *tile : page.findChildren<QWidget *>(QStringLiteral("programTile"))) {
            if (!tile->isHidden() && tile->property("current").toBool() == current)
                return tile;
        }
        return nullptr;
    }

    QWidget *tileNamed(SettingsPage &page, const QString &name) const
    {
        for (QWidget *tile : page.findChildren<QWidget *>(QStringLiteral("programTile"))) {
            if (!tile->isHidden() && tile->findChild<QLabel *>(QStringLiteral("programName"))->toolTip() == name)
                return tile;
        }
        return nullptr;
    }

    // Types `text` into the next text prompt and confirms it.
    void typeIntoNextPrompt(const QString &text)
    {
        // Registered before the click that opens the prompt: it fills the dialog's first line edit
        // and clicks the confirm button.
        whenDialogOpens([text](QDialog &dialog) {
            auto *field = dialog.findChild<QLineEdit *>();
            ASSERT_NE(field, nullptr);
            field->setText(text);
            buttonWithText(dialog, QStringLiteral("确定"))->click();
        });
    }
};

} // namespace

TEST_F(SettingsWindowTest, RouteShowsTheThreeTabsWithTheirCardsAndCloseGoesBack)
{
    SettingsPage *page = openRoute();
    ASSERT_NE(page, nullptr);
    QStringList tabs;
    for (int i = 0; i < page->tabBar()->count(); ++i)
        tabs << page->tabBar()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"节目与内容", "外观与体验", "系统与安全"}));
    QStringList contentCards;
    for (SectionCard *card : page->cards(SettingsPage::Tab::content))
        contentCards << card->title();
    EXPECT_EQ(contentCards, QStringList({"节目库", "素材库", "节目管理", "资源整理"}));
    EXPECT_NE(page->card(QStringLiteral("运行日志")), nullptr);

    auto *close = page->findChild<QPushButton *>(QStringLiteral("settingsClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QStringLiteral("关闭"));
    close->click();
    // Closing pops the settings route, leaving only the presentation route on the stack.
    EXPECT_EQ(app().router().routeStack(), QStringList({"/presentation"}));
}

TEST_F(SettingsWindowTest, LibraryCardCountsTheProgramsAndMarksOnlyTheCurrentOne)
{
    libraryOf(3);
    SettingsPage *page = makePage();
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("programCount"))->text(),
              QStringLiteral("共 3 个节目，加载后立即切换播放"));
    int currentTiles = 0;
    for (QWidget *tile : page->findChildren<QWidget *>(QStringLiteral("programTile"))) {
        // For every tile, the current program shows a badge and no load button, and every other
        // tile shows a load button and no badge.
        const bool current = library().isCurrent(tile->property("programId").toString());
        currentTiles += current ? 1 : 0;
        EXPECT_EQ(tile->findChild<QLabel *>(QStringLiteral("currentBadge")) != nullptr, current);
        EXPECT_EQ(tile->findChild<QPushButton *>(QStringLiteral("loadProgram")) != nullptr, !current);
    }
    EXPECT_EQ(currentTiles, 1);

    // "加载" switches the current program and the badge follows.
    QWidget *other = tileWhere(*page, false);
    ASSERT_NE(other, nullptr);
    const QString otherId = other->property("programId").toString();
    const QString otherName = other->findChild<QLabel *>(QStringLiteral("programName"))->toolTip();
    other->findChild<QPushButton *>(QStringLiteral("loadProgram"))->click();
    EXPECT_EQ(takeToast(), QStringLiteral("已加载节目：") + otherName);
    EXPECT_TRUE(library().isCurrent(otherId));
    // Lets the section rebuild its tiles after the switch before the new current tile is checked.
    QCoreApplication::processEvents();
    EXPECT_NE(page->findChild<ProgramLibrarySection *>()->tileOf(otherId)->findChild<QLabel *>(
                  QStringLiteral("currentBadge")),
              nullptr);
}

TEST_F(SettingsWindowTest, SubtitleGivesThePagesAndTheLocalTimeOfTheLastChange)
{
    ProgramEntry entry;
    entry.pageCount = 2;
    const QDateTime local(QDate(2026, 3, 1), QTime(9, 5, 59));
    // updatedAt takes microseconds since the epoch, so milliseconds are multiplied by 1000. The
    // subtitle shows local time to the minute, so the 59 seconds are dropped.
    entry.updatedAt = Timestamp::fromMicroseconds(local.toMSecsSinceEpoch() * 1000);
    EXPECT_EQ(ProgramLibrarySection::subtitleOf(entry), QStringLiteral("2 页 · 2026-03-01 09:05"));
}

TEST_F(SettingsWindowTest, NewProgramIsTrimmedCreatedAndLoadedAndABlankNameDoesNothing)
{
    libraryOf(1);
    SettingsPage *page = makePage();
    auto *create = page->findChild<QPushButton *>(QStringLiteral("createProgram"));

    // A name that is blank after trimming creates no program and shows no toast.
    typeIntoNextPrompt(QStringLiteral("   "));
    create->click();
    EXPECT_EQ(takeToast(), QString());
    EXPECT_EQ(library().programs().size(), 1);

    // Surrounding spaces are trimmed before the program is created, and the new program becomes
    // current.
    typeIntoNextPrompt(QStringLiteral(" 展厅 "));
    create->click();
    EXPECT_EQ(takeToast(), QStringLiteral("已新建并加载节目：展厅"));
    ASSERT_EQ(library().programs().size(), 2);
    EXPECT_EQ(registry.find<ProjectController>()->project()->name, QStringLiteral("展厅"));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("programCount"))->text(),
              QStringLiteral("共 2 个节目，加载后立即切换播放"));
    EXPECT_TRUE(tileNames(*page).contains(QStringLiteral("展厅")));

    // Renaming keeps the trimmed name.
    QWidget *tile = tileNamed(*page, QStringLiteral("展厅"));
    ASSERT_NE(tile, nullptr);
    typeIntoNextPrompt(QStringLiteral("  大厅 "));
    tile->findChild<QPushButton *>(QStringLiteral("renameProgram"))->click();
    EXPECT_EQ(takeToast(), QStringLiteral("已重命名"));
    EXPECT_EQ(registry.find<ProjectController>()->project()->name, QStringLiteral("大厅"));
}

TEST_F(SettingsWindowTest, DeletingAsksFirstKeepsTheLastProgramAndMovesCurrentToTheNewestOther)
{
    libraryOf(1);
    SettingsPage *page = makePage();
    QString asked;
    // Collects the text of every label in the confirmation, so the question is found whatever the
    // layout, then confirms.
    whenDialogOpens([&](QDialog &dialog) {
        for (QLabel *label : dialog.findChildren<QLabel *>())
            asked += label->text();
        buttonWithText(dialog, QStringLiteral("删除"))->click();
    });
    page->findChild<QPushButton *>(QStringLiteral("deleteProgram"))->click();
    const QString only = library().programs().first().name;
    EXPECT_TRUE(asked.contains(QStringLiteral("确定删除节目\"") + only + QStringLiteral("\"吗？该操作不可恢复。")))
        << asked.toStdString();
    // With a single program, the delete is confirmed and yet refused.
    EXPECT_EQ(takeToast(), QStringLiteral("删除失败：至少保留一个节目"));
    EXPECT_EQ(library().programs().size(), 1);

    // Cancelling deletes nothing.
    libraryOf(3);
    QCoreApplication::processEvents();
    // Choosing cancel in the confirmation leaves all three programs.
    whenDialogOpens([](QDialog &dialog) { buttonWithText(dialog, QStringLiteral("取消"))->click(); });
    tileWhere(*page, false)->findChild<QPushButton *>(QStringLiteral("deleteProgram"))->click();
    EXPECT_EQ(library().programs().size(), 3);

    // The current one goes: the newest other becomes current.
    QWidget *current = tileWhere(*page, true);
    ASSERT_NE(current, nullptr);
    whenDialogOpens([](QDialog &dialog) { buttonWithText(dialog, QStringLiteral("删除"))->click(); });
    current->findChild<QPushButton *>(QStringLiteral("deleteProgram"))->click();
    EXPECT_EQ(takeToast(), QStringLiteral("已删除节目"));
    ASSERT_EQ(library().programs().size(), 2);
    // The test takes programs().first() as the newest remaining program and expects it to be
    // current.
    const QString newest = library().programs().first().id;
    EXPECT_TRUE(library().isCurrent(newest));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->findChild<ProgramLibrarySection *>()->tileOf(newest)->property("current").toBool());
}

TEST_F(SettingsWindowTest, ADeletionThatFindsNoFileReloadsTheList)
{
    libraryOf(3);
    SettingsPage *page = makePage();
    QWidget *tile = tileWhere(*page, false);
    const QString id = tile->property("programId").toString();
    const QString name = tile->findChild<QLabel *>(QStringLiteral("programName"))->toolTip();
    // Removing the program's file behind the library's back makes the delete find nothing. It then
    // shows the refusal toast, and the tile list reloads without that program.
    ASSERT_TRUE(QFile::remove(absolute(QStringLiteral("programs/") + id + QStringLiteral(".json"))));
    whenDialogOpens([](QDialog &dialog) { buttonWithText(dialog, QStringLiteral("删除"))->click(); });
    tile->findChild<QPushButton *>(QStringLiteral("deleteProgram"))->click();
    EXPECT_EQ(takeToast(), QStringLiteral("删除失败：至少保留一个节目"));
    QCoreApplication::processEvents();
    EXPECT_EQ(tileNames(*page).size(), 2);
    EXPECT_FALSE(tileNames(*page).contains(name));
}

TEST_F(SettingsWindowTest, EditorSettingsButtonOpensTheDialogThatATapOutsideCloses)
{
    ASSERT_TRUE(app().router().push(QStringLiteral("/editor")));
    QWidget *editor = app().router().currentPage();
    QAbstractButton *open = nullptr;
    // If several buttons carry the tooltip, the last one found is used.
    for (QAbstractButton *button : editor->findChildren<QAbstractButton *>()) {
        if (button->toolTip() == QStringLiteral("设置"))
            open = button;
    }
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    bool seen = false;
    // The zero-delay callback runs once events are processed while the dialog is open, so it can
    // inspect the overlay and close it.
    QTimer::singleShot(0, [&] {
        auto *overlay = window.findChild<ModalOverlay *>();
        ASSERT_NE(overlay, nullptr);
        auto *page = qobject_cast<SettingsPage *>(overlay->content());
        ASSERT_NE(page, nullptr);
        // 860 x 620 at most, kept 24 pixels inside the window.
        const QRect box = page->geometry();
        EXPECT_LE(box.width(), 860);
        EXPECT_LE(box.height(), 620);
        EXPECT_GE(box.left(), 24);
        EXPECT_GE(box.top(), 24);
        seen = true;
        // A click at (5, 5) of the overlay lands outside the page, which is kept at least 24
        // pixels inside, and closes the dialog.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    });
    open->click();
    EXPECT_TRUE(seen);
    // Runs pending deferred deletions so the closed page is actually destroyed before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<SettingsPage *>(), nullptr);
}
