// The component form's dispatch, its write helpers and the file imports over hand-built
// controllers, with scripted pickers in place of the file dialog.

#include "controllers/editor_fixture.h"
#include "editor/property_form_fixture.h"
#include "controllers/property_controller.h"
#include "editor/property/specific_property_form.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"
#include "widgets/property/property_controls.h"
#include "widgets/scripted_pickers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

using namespace orv;
using namespace orv::test;

namespace {

// Builds a component of the given type and id on p1 from JSON.
ComponentPtr componentOf(const char *type, const QString &id)
{
    return ComponentFactory::fromJson(Json{{"type", type}, {"id", id.toStdString()}, {"pageId", "p1"}});
}

class SpecificPropertyFormTest : public EditorFixture
{
protected:
    // Page p1 holds texts a and b plus weather w, map m and camera c; the weather and map
    // components have no editable fields.
    SpecificPropertyFormTest()
    {
        auto program = makeProgram("show", {"p1"});
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = {textComponent("a", "p1"), textComponent("b", "p1"), componentOf("weather", "w"),
                            componentOf("map", "m"), componentOf("camera", "c")};
        program->pages = {page};
        open(program);
    }
    // Passes &assets so every form built here can import files.
    PropertyFormContext context() { return {properties, editor, &assets}; }
    // Runs the event loop until the imports are done.
    template <class Done>
    static void waitFor(Done done)
    {
        // Polls in 5 ms slices for up to 10 seconds and returns quietly on timeout, so each caller
        // asserts the result afterwards.
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QString contentOf(const QString &id) const
    {
        ComponentPtr component = projects.findComponent("p1", id);
        // Gives an empty string when the component is gone or has no content.
        return component ? QString::fromStdString(component->toJson().value("content", std::string())) : QString();
    }

    ToastHost toastHost{clock};
    ScriptedPickers pickers;
    PropertyController properties{projects, selection};
};

TEST_F(SpecificPropertyFormTest, ExtensionTypesWithoutFieldsShowTheNotice)
{
    // The weather and map forms show the notice in a flat group titled 组件属性.
    for (const QString &id : {"w", "m"}) {
        selection.selectComponent("p1", id);
        SpecificPropertyForm form(context(), properties.component());
        ASSERT_NE(form.emptyNotice(), nullptr) << id.toStdString();
        EXPECT_EQ(form.emptyNotice()->text(), "此扩展组件尚无可编辑属性");
        EXPECT_TRUE(form.group()->isFlat());
        EXPECT_EQ(form.group()->title(), "组件属性");
    }
    // A text form, built here from a component outside the selection, has no notice.
    SpecificPropertyForm text(context(), textComponent("a", "p1"));
    EXPECT_EQ(text.emptyNotice(), nullptr);
    selection.selectComponent("p1", "c");
    SpecificPropertyForm camera(context(), properties.component());
    EXPECT_EQ(camera.emptyNotice(), nullptr) << "a camera has its video source";
}

TEST_F(SpecificPropertyFormTest, PatchAndNestedMarkOnlyRealChanges)
{
    selection.selectComponent("p1", "a");
    SpecificPropertyForm form(context(), properties.component());
    // The editor revision shows whether a write was marked.
    const qint64 start = editor.revision();
    // An empty patch returns false and leaves the revision alone.
    EXPECT_FALSE(form.patch(Json::object()));
    EXPECT_EQ(editor.revision(), start);
    EXPECT_TRUE(form.patch(Json{{"content", "你好"}}));
    EXPECT_EQ(contentOf("a"), "你好");
    EXPECT_GT(editor.revision(), start);
    const qint64 afterPatch = editor.revision();
    // nested writes into the border object and is marked like patch.
    EXPECT_TRUE(form.nested("border", Json{{"enabled", true}}));
    EXPECT_GT(editor.revision(), afterPatch);
    // Once the component selection is cleared, patch returns false and writes nothing.
    selection.clearComponent();
    const qint64 cleared = editor.revision();
    EXPECT_FALSE(form.patch(Json{{"content", "x"}}));
    EXPECT_EQ(editor.revision(), cleared);
}

TEST_F(SpecificPropertyFormTest, ImportsKeepOrderSkipFailuresAndShareStoredPaths)
{
    const QString one = file("one.png", "first");
    const QString two = file("two.png", "second");
    const QString three = file("three.png", "third");
    pickers.files = {one, two, three};
    std::optional<QStringList> stored;
    QObject context;
    pickAndImportMultiple(assets, {"png", "jpg"}, &context, [&](const QStringList &paths) { stored = paths; });
    // Removed after the call returns but before the event loop runs, so the import of two.png
    // fails.
    QFile::remove(two); // gone after the pick
    waitFor([&] { return stored.has_value(); });
    ASSERT_TRUE(stored);
    // The failed file is skipped: two paths remain, in pick order, and a toast names the failure.
    ASSERT_EQ(stored->size(), 2);
    EXPECT_TRUE(stored->at(0).startsWith("assets/"));
    EXPECT_NE(stored->at(0), stored->at(1));
    ASSERT_NE(AppToast::current(), nullptr);
    EXPECT_EQ(AppToast::current()->message(), "资源导入失败：RepositoryException: 资源文件不存在：" + two);
    // The picker records the extensions asked for.
    EXPECT_EQ(pickers.fileRequests.last(), qMakePair(QStringList{"png", "jpg"}, true));

    // The same file twice is stored once, under one path: the list keeps each import (a
    // list that already holds a file gets it again), both naming the one stored copy.
    const QString firstStored = stored->first();
    // The same file picked twice gives one stored copy, and both entries name its path.
    pickers.files = {one, one};
    stored.reset();
    pickAndImportMultiple(assets, {"png"}, &context, [&](const QStringList &paths) { stored = paths; });
    waitFor([&] { return stored.has_value(); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (QStringList{firstStored, firstStored}));

    // One file, twice at once and once more afterwards: the same path each time.
    std::optional<std::optional<QString>> single, overlapping;
    pickers.files = {one};
    // Two single imports of the same file started together both get the first stored path.
    pickAndImport(assets, {"png"}, &context, [&](const std::optional<QString> &path) { single = path; });
    pickAndImport(assets, {"png"}, &context, [&](const std::optional<QString> &path) { overlapping = path; });
    waitFor([&] { return single.has_value() && overlapping.has_value(); });
    EXPECT_EQ(*single, firstStored);
    EXPECT_EQ(*overlapping, firstStored);
    const QFileInfo copy(assets.resolveAssetPath(firstStored));
    EXPECT_TRUE(copy.isFile());
    // One copy of the first file and one of the third.
    const QStringList copies = copy.dir().entryList(QDir::Files);
    // The store folder holds two files: the copies of one.png and three.png.
    EXPECT_EQ(copies.size(), 2) << copies.join(u' ').toStdString();
    EXPECT_TRUE(copies.contains(copy.fileName()));
    // With nothing picked, the callback runs at once with an empty optional; no wait comes before
    // the assert.
    pickers.files.clear();
    single.reset();
    pickAndImport(assets, {"png"}, &context, [&](const std::optional<QString> &path) { single = path; });
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->has_value());
}

TEST_F(SpecificPropertyFormTest, AnImportWritesToTheComponentItStartedOn)
{
    const QString picture = file("pic.png", "picture");
    selection.selectComponent("p1", "a");
    auto form = std::make_unique<SpecificPropertyForm>(context(), properties.component());
    pickers.files = {picture};
    const auto patchOf = [](const QString &path) { return Json{{"content", path.toStdString()}}; };
    // The import starts on a; the selection then moves to b and the form is rebuilt, yet the path
    // is written to a.
    form->importInto({"png"}, patchOf);
    // The operator moves on to b; the panel is rebuilt for it.
    selection.selectComponent("p1", "b");
    form = std::make_unique<SpecificPropertyForm>(context(), properties.component());
    waitFor([&] { return contentOf("a").startsWith("assets/"); });
    EXPECT_TRUE(contentOf("a").startsWith("assets/"));
    EXPECT_NE(contentOf("b"), contentOf("a"));

    // Started on b, which is deleted meanwhile: nothing is written or marked.
    form->importInto({"png"}, patchOf);
    // b, the component the import started on, is deleted while its import runs.
    ASSERT_TRUE(projects.deleteComponent("p1", "b"));
    selection.selectComponent("p1", "a");
    const QString before = contentOf("a");
    const qint64 revision = editor.revision();
    // Waits for the pool's import work, then runs events so any queued result is delivered before
    // the checks.
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(contentOf("a"), before);
    EXPECT_EQ(editor.revision(), revision);
}

// Building the form again for the same component keeps the same notice label; a null component
// removes it.
TEST_F(SpecificPropertyFormTest, RebuildingKeepsTheControlsThatCanAdopt)
{
    selection.selectComponent("p1", "w");
    SpecificPropertyForm form(context(), properties.component());
    QLabel *notice = form.emptyNotice();
    form.setComponent(properties.component());
    EXPECT_EQ(form.emptyNotice(), notice) << "the same component keeps its group";
    form.setComponent(nullptr);
    EXPECT_EQ(form.emptyNotice(), nullptr);
}

} // namespace
