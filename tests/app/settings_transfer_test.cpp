/*
 * Drives the settings page's export, import, asset cleanup and log sections end to end on the
 * application the fixture starts. Each test answers the platform save and open dialogs through
 * saveAnswer and openAnswer, then clicks a section's button. For background work it waits with
 * waitFor until the section's state reports the run finished. It then checks the toast read by
 * takeToast and the files under the storage root. referToAssets rewrites the current program so
 * that chosen asset references exist or are missing.
 */
#include "app/settings_window_fixture.h"

#include "app/app_router.h"
#include "controllers/editor_controller.h"
#include "controllers/program_library_controller.h"
#include "controllers/project_controller.h"
#include "controllers/settings_controller.h"
#include "core/services/log_service.h"
#include "settings/asset_cleanup_section.h"
#include "settings/asset_cleanup_section_state.h"
#include "settings/log_section.h"
#include "settings/settings_page.h"
#include "settings/settings_page_state.h"
#include "support/program_builders.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>

using namespace orv;
using namespace orv::test;

namespace {

// Shortcuts into the fixture's service registry plus helpers that shape program content; the found
// controller pointers are dereferenced without a check, so the registry must hold them.
class SettingsTransferTest : public SettingsWindowFixture
{
protected:
    ProjectController &projects() const { return *registry.find<ProjectController>(); }
    SettingsController &settings() const { return *registry.find<SettingsController>(); }

    // Runs an export or import from the page and waits until its buttons are usable again.
    void runTransfer(SettingsPage &page, const char *button)
    {
        // Buttons are found by object name, so a renamed button fails this assertion instead of
        // crashing on the click below.
        auto *trigger = page.findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(trigger, nullptr);
        trigger->click();
        // Transfers run in the background: waitFor pumps events until the page state clears its
        // running flag or ten seconds pass. A failed ASSERT here returns only from this helper,
        // and the calling test goes on.
        ASSERT_TRUE(waitFor([&] { return !page.state().isTransferRunning(); }));
        // Once the run has finished, the button that started it must be usable again.
        EXPECT_TRUE(trigger->isEnabled());
    }

    // The current program with one image component per reference.
    void referToAssets(const QStringList &references)
    {
        std::vector<ComponentPtr> components;
        // Ids run c1, c2, … in reference order, so two references give components c1 and c2 with
        // distinct ids.
        int n = 0;
        for (const QString &reference : references) {
            // Each reference becomes an image component of page p1 whose source is the reference
            // exactly as given and is not checked, so a test can refer to files that do not exist.
            components.push_back(ComponentFactory::fromJson(
                Json{{"type", "image"}, {"id", "c" + std::to_string(++n)}, {"pageId", "p1"},
                     {"source", reference.toStdString()}}));
        }
        // Works on a copy of the current project and then replaces every page with the single page
        // p1 as the home page; an empty list leaves p1 with no components.
        auto program = std::make_shared<ProjectModel>(*projects().project());
        program->pages = {test::makePage(QStringLiteral("p1"), components)};
        program->homePageId = QStringLiteral("p1");
        // Publishing the copy makes it the current program that the export and the asset scan
        // read.
        projects().setProject(program);
    }

    QString fileText(const QString &path) const
    {
        QFile file(path);
        // An unopenable or missing file yields an empty string, so it compares equal to empty
        // text.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace

TEST_F(SettingsTransferTest, ExportProposesTheTimeStampedNameAndWritesThePackage)
{
    SettingsPage *page = makePage();
    // With no save answer the dialog counts as cancelled. The proposed name is still recorded, but
    // nothing is written, no toast shows and no transfer stays running.
    saveAnswer.reset();
    page->findChild<QPushButton *>(QStringLiteral("exportShow"))->click();
    // The proposed name is a fixed prefix, the fake clock's time written as date and
    // hour-minute-second joined by underscores and dashes, and the .ovshow suffix.
    EXPECT_EQ(proposedName, QStringLiteral("节目2026-03-01_09-05-07.ovshow"));
    EXPECT_EQ(takeToast(), QString());
    EXPECT_FALSE(page->state().isTransferRunning());

    const QString target = m_dir.filePath(QStringLiteral("out/show.ovshow"));
    // Creates the out folder first so the chosen target's parent directory exists.
    QDir().mkpath(QFileInfo(target).absolutePath());
    saveAnswer = target;
    runTransfer(*page, "exportShow");
    EXPECT_EQ(takeToast(), QStringLiteral("导出成功：节目包已保存，可复制到其他设备导入"));
    // Only checks that a non-empty package was written; its content is exercised by the import
    // tests that read a package back.
    EXPECT_TRUE(QFileInfo(target).size() > 0);
}

TEST_F(SettingsTransferTest, ExportWithMissingFilesSaysSoAndAFailureLeavesTheTargetAlone)
{
    // Only here.png is written to disk; gone.png is referenced but never created, so the export
    // finds exactly one missing file.
    writeAsset(QStringLiteral("assets/images/here.png"), 10);
    referToAssets({QStringLiteral("assets/images/here.png"), QStringLiteral("assets/images/gone.png")});
    SettingsPage *page = makePage();
    saveAnswer = m_dir.filePath(QStringLiteral("partial.ovshow"));
    runTransfer(*page, "exportShow");
    // The toast counts the missing references, 1 here, and the printed output must name the
    // missing path.
    EXPECT_EQ(takeToast(), QStringLiteral("导出完成：有 1 个引用文件缺失，未包含在节目包中"));
    EXPECT_TRUE(printed.lines.join(QLatin1Char('\n')).contains(QStringLiteral("assets/images/gone.png")));

    // A target that cannot be replaced (a folder of that name): the failure is told and the
    // folder keeps its content.
    const QString target = m_dir.filePath(QStringLiteral("taken.ovshow"));
    // A directory at the target path cannot be replaced by a file, which drives the export into
    // its failure path.
    QDir().mkpath(target);
    {
        QFile old(target + QStringLiteral("/keep.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    saveAnswer = target;
    runTransfer(*page, "exportShow");
    const QString toast = takeToast();
    // The streamed toast text shows in the failure message if the prefix check fails.
    EXPECT_TRUE(toast.startsWith(QStringLiteral("导出失败："))) << toast.toStdString();
    EXPECT_EQ(fileText(target + QStringLiteral("/keep.txt")), QStringLiteral("old"));
    // Only taken.ovshow matches taken*, hidden entries included, so the failed export left no
    // temporary or partial file beside the target.
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("taken*")}, QDir::AllEntries | QDir::Hidden),
              QStringList({"taken.ovshow"}));
}

TEST_F(SettingsTransferTest, ImportAddsTheProgramAndAppendsOnlyNewMusicAndScreensavers)
{
    // All four files go under assets/audio, including the png screensavers; only their paths
    // matter to the lists.
    for (const char *name : {"a.mp3", "b.mp3", "s1.png", "s2.png"})
        writeAsset(QStringLiteral("assets/audio/") + QString::fromLatin1(name), 16);
    // The package's lists come from the exported program's own settings.
    AppSettings own = *settings().settings();
    own.backgroundMusicSources = {QStringLiteral("assets/audio/a.mp3"), QStringLiteral("assets/audio/b.mp3")};
    own.screensaverSources = {QStringLiteral("assets/audio/s1.png"), QStringLiteral("assets/audio/s2.png")};
    // Stores both lists in the program's own settings, so the package carries a, b for music and
    // s1, s2 for screensavers.
    ASSERT_TRUE(projects().updateProgramSettings(own));
    SettingsPage *page = makePage();
    const QString package = m_dir.filePath(QStringLiteral("show.ovshow"));
    saveAnswer = package;
    runTransfer(*page, "exportShow");
    // Discards the export's toast so that the next toast taken is the import's.
    takeToast();

    const SettingsPtr before = settings().settings();
    // Before the import, the global lists become b, c and s2, with music enabled and volume 0.3,
    // so a merge can be told apart from a replace.
    settings().setBackgroundMusic(true, before->musicPlayMode,
                                  {QStringLiteral("assets/audio/b.mp3"), QStringLiteral("assets/audio/c.mp3")}, 0.3);
    settings().setScreensaver(9, {QStringLiteral("assets/audio/s2.png")});
    const int programsBefore = int(library().programs().size());
    openAnswer = package;
    runTransfer(*page, "importShow");
    EXPECT_EQ(takeToast(), QStringLiteral("导入成功：已加入节目库并切换加载"));
    const SettingsPtr after = settings().settings();
    // Merging keeps the existing order and appends only package entries not yet present. For
    // music, b and c stay, b from the package is skipped, and a is appended. For screensavers, s2
    // stays and s1 is appended.
    EXPECT_EQ(after->backgroundMusicSources,
              QStringList({"assets/audio/b.mp3", "assets/audio/c.mp3", "assets/audio/a.mp3"}));
    EXPECT_EQ(after->screensaverSources, QStringList({"assets/audio/s2.png", "assets/audio/s1.png"}));
    // The enabled flag, volume and interval set before the import survive it; only the lists take
    // entries from the package.
    EXPECT_TRUE(after->backgroundMusicEnabled);
    EXPECT_DOUBLE_EQ(after->musicVolume, 0.3);
    EXPECT_EQ(after->screensaverIntervalSeconds, 9);
    // Same id: the program replaces itself in the library.
    EXPECT_EQ(int(library().programs().size()), programsBefore);
}

TEST_F(SettingsTransferTest, ImportOfANonPackageFailsAndChangesNothing)
{
    SettingsPage *page = makePage();
    const QString fake = m_dir.filePath(QStringLiteral("x.ovshow"));
    {
        QFile file(fake);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("just some text");
    }
    // Reloading reads the library from disk, so the snapshot reflects stored files; the reload
    // after the import shows that no file was added.
    library().reload();
    const QList<ProgramEntry> before = library().programs();
    openAnswer = fake;
    runTransfer(*page, "importShow");
    const QString toast = takeToast();
    // Requires a reason after the failure prefix: the prefix is 5 characters, so size > 5 means
    // text follows it.
    EXPECT_TRUE(toast.startsWith(QStringLiteral("导入失败：")) && toast.size() > 5) << toast.toStdString();
    library().reload();
    EXPECT_EQ(library().programs(), before);

    // Without an open answer the dialog is cancelled: no import runs and no toast appears.
    openAnswer.reset();
    page->findChild<QPushButton *>(QStringLiteral("importShow"))->click();
    EXPECT_EQ(takeToast(), QString());
}

TEST_F(SettingsTransferTest, APackageWhoseIdPointsOutsideTheLibraryGetsANewId)
{
    auto program = std::make_shared<ProjectModel>(*projects().project());
    // An id containing a parent-directory step, if used as a file name under programs/, would
    // resolve to the settings file outside the library folder.
    program->id = QStringLiteral("../settings");
    projects().setProject(program);
    SettingsPage *page = makePage();
    const QString package = m_dir.filePath(QStringLiteral("odd.ovshow"));
    saveAnswer = package;
    runTransfer(*page, "exportShow");
    takeToast();
    // Keeps settings.json's text to show later that it was a real, non-empty file before the
    // import.
    const QString settingsBefore = fileText(absolute(QStringLiteral("settings.json")));

    openAnswer = package;
    runTransfer(*page, "importShow");
    EXPECT_EQ(takeToast(), QStringLiteral("导入成功：已加入节目库并切换加载"));
    const QString id = projects().project()->id;
    // The import gave the program a fresh id, and its file is stored under programs/ with that id.
    EXPECT_NE(id, QStringLiteral("../settings"));
    EXPECT_TRUE(QFile::exists(absolute(QStringLiteral("programs/") + id + QStringLiteral(".json"))));
    // settings.json is still the settings file, naming the new program.
    EXPECT_TRUE(fileText(absolute(QStringLiteral("settings.json"))).contains(id));
    EXPECT_FALSE(settingsBefore.isEmpty());
}

TEST(AssetCleanupFormat, SizesUseBytesKilobytesAndMegabytes)
{
    // Each case is a byte count with its expected text. Below 1024, whole bytes are shown. Below
    // 1048576, kilobytes with one decimal: 1536/1024 = 1.5, and 1048575 rounds to 1024.0. From
    // 1048576, megabytes with two decimals: 3145728 gives 3.00 MB.
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {{0, "0 B"}, {1023, "1023 B"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048575, "1024.0 KB"},
                 {1048576, "1.00 MB"}, {3145728, "3.00 MB"}};
    for (const auto &c : cases)
        EXPECT_EQ(AssetCleanupSectionState::formatSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST_F(SettingsTransferTest, CleanUpListsTheLargestFiftyAndDeletesAllUnusedFiles)
{
    // Files u001 to u120, zero-padded to three digits, hold 1 to 120 bytes and none is referenced.
    // The total is 120·121/2 = 7260 bytes, which formats as 7.1 KB since 7260/1024 ≈ 7.09.
    for (int i = 1; i <= 120; ++i)
        writeAsset(QStringLiteral("assets/images/u%1.png").arg(i, 3, 10, QLatin1Char('0')), i);
    SettingsPage *page = makePage();
    auto *section = page->findChild<AssetCleanupSection *>();
    ASSERT_NE(section, nullptr);
    // The clean button stays hidden until a scan has produced a report.
    EXPECT_FALSE(section->cleanButton()->isVisibleTo(section));
    section->scanButton()->click();
    // While the scan runs, its button is disabled and shows the scanning text.
    EXPECT_FALSE(section->scanButton()->isEnabled());
    EXPECT_EQ(section->scanButton()->text(), QStringLiteral("扫描中…"));
    ASSERT_TRUE(waitFor([&] { return section->state().report().has_value(); }));
    EXPECT_EQ(section->summary()->text(),
              QStringLiteral("发现 120 个未使用文件，共 7.1 KB，可安全清理。"));
    // The list is capped at 50 rows even though 120 files are unused.
    EXPECT_EQ(section->fileList()->count(), 50);
    // Rows are ordered largest first, so u120 with 120 bytes heads the list; the full path is in
    // the path label's tooltip.
    auto *first = section->fileList()->itemWidget(section->fileList()->item(0));
    EXPECT_EQ(first->findChild<QLabel *>(QStringLiteral("assetPath"))->toolTip(),
              QStringLiteral("assets/images/u120.png"));
    // The clean button counts all 120 unused files, not only the 50 listed.
    EXPECT_EQ(section->cleanButton()->text(), QStringLiteral("清理 120 个"));
    EXPECT_TRUE(section->cleanButton()->isEnabled());

    section->cleanButton()->click();
    // Cleaning also runs in the background, so the test waits for the state's cleaning flag to
    // clear.
    ASSERT_TRUE(waitFor([&] { return !section->state().cleaning(); }));
    EXPECT_EQ(takeToast(), QStringLiteral("清理完成：已删除 120 个未使用资源"));
    // After cleaning, the section shows the nothing-unused summary, a count of 0 and a disabled
    // clean button.
    EXPECT_EQ(section->summary()->text(), QStringLiteral("没有发现未使用的资源，导出包也不会包含冗余文件。"));
    EXPECT_EQ(section->cleanButton()->text(), QStringLiteral("清理 0 个"));
    EXPECT_FALSE(section->cleanButton()->isEnabled());
    EXPECT_TRUE(QDir(absolute(QStringLiteral("assets/images"))).entryList(QDir::Files).isEmpty());
}

TEST_F(SettingsTransferTest, CleanUpKeepsFilesOfOtherProgramsTheGlobalListsAndTheUndoHistory)
{
    // Four 8-byte files are placed under assets/images; of them, only loose.png has no reference
    // of any kind.
    for (const char *name : {"other.png", "music.mp3", "undo.png", "loose.png"})
        writeAsset(QStringLiteral("assets/images/") + QString::fromLatin1(name), 8);
    // Another program of the library refers to other.png.
    referToAssets({QStringLiteral("assets/images/other.png")});
    // Puts a program referring to other.png into the library, then creates another program, so
    // other.png is kept only through a library program.
    library().importProject(*projects().project());
    library().createProgram(QStringLiteral("新节目"));
    // The music source is padded with spaces, so matching it to music.mp3 requires the scan to
    // trim global list entries.
    settings().setBackgroundMusic(false, MusicPlayMode::loop, {QStringLiteral(" assets/images/music.mp3 ")}, 0.5);

    // The open editor once showed undo.png: an undo can bring it back.
    ASSERT_TRUE(app().router().push(QStringLiteral("/editor")));
    auto *editor = dynamic_cast<EditorController *>(library().editorSessionHook());
    ASSERT_NE(editor, nullptr);
    // Marking a change while referring to undo.png, then another after dropping every reference,
    // leaves undo.png only in the undo history, which must still keep it.
    referToAssets({QStringLiteral("assets/images/undo.png")});
    editor->markChanged();
    referToAssets({});
    editor->markChanged();

    SettingsPage *page = makePage();
    auto *section = page->findChild<AssetCleanupSection *>();
    section->scanButton()->click();
    ASSERT_TRUE(waitFor([&] { return section->state().report().has_value(); }));
    QStringList listed;
    for (const UnusedAssetEntry &entry : section->state().report()->unused)
        listed << entry.relativePath;
    // Of the four files, only the one with no reference from programs, global lists or history is
    // reported.
    EXPECT_EQ(listed, QStringList({"assets/images/loose.png"}));
}

TEST_F(SettingsTransferTest, LogShowsTheNewestThreeHundredExportsAllAndClears)
{
    auto &log = *registry.find<LogService>();
    // Clears entries logged during startup so the totals below are exact.
    log.clear();
    for (int i = 1; i <= 1000; ++i)
        log.add(QStringLiteral("line %1").arg(i));
    SettingsPage *page = makePage();
    auto *section = page->findChild<LogSection *>();
    ASSERT_NE(section, nullptr);
    // The header gives the total and the shown count, which is capped at 300.
    EXPECT_EQ(section->header()->text(), QStringLiteral("共 1000 条（显示最近 300 条）"));
    ASSERT_EQ(section->rowTexts().size(), 300);
    const QString time = log.entries().at(700).time.toString(QStringLiteral("HH:mm:ss"));
    EXPECT_EQ(section->rowTexts().first(), QStringLiteral("[") + time + QStringLiteral("] line 701"));
    EXPECT_EQ(section->rowTexts().last(), QStringLiteral("[") + time + QStringLiteral("] line 1000"));

    saveAnswer = m_dir.filePath(QStringLiteral("app_log.txt"));
    section->exportButton()->click();
    // The log's proposed name is fixed and carries no timestamp.
    EXPECT_EQ(proposedName, QStringLiteral("app_log.txt"));
    EXPECT_EQ(takeToast(), QStringLiteral("导出成功：") + *saveAnswer);
    // The exported file equals exportText, the whole log, not only the 300 rows shown.
    EXPECT_EQ(fileText(*saveAnswer), log.exportText());

    // A folder in place of the file: the write fails.
    QDir().mkpath(m_dir.filePath(QStringLiteral("blocker")));
    // A folder already sits at the chosen path, so writing the file fails.
    saveAnswer = m_dir.filePath(QStringLiteral("blocker"));
    section->exportButton()->click();
    EXPECT_TRUE(takeToast().startsWith(QStringLiteral("导出失败：")));

    // Clearing empties the log, shows the empty text and disables both export and clear.
    section->clearButton()->click();
    EXPECT_TRUE(section->showsEmptyText());
    EXPECT_EQ(section->header()->text(), QStringLiteral("共 0 条（显示最近 0 条）"));
    EXPECT_FALSE(section->exportButton()->isEnabled());
    EXPECT_FALSE(section->clearButton()->isEnabled());
}
