// The media source and list, survey and signature forms over hand-built controllers:
// what each field stores for what the operator enters, and the multi-file import.

#include "controllers/editor_fixture.h"
#include "editor/property_form_fixture.h"
#include "controllers/property_controller.h"
#include "editor/property/specific_property_form.h"
#include "widgets/common/app_toast.h"
#include "widgets/common/toast_view.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_controls.h"
#include "widgets/property/property_slider.h"
#include "widgets/scripted_pickers.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTest>

#include <cmath>

using namespace orv;
using namespace orv::test;

namespace {

// Builds components from minimal JSON on page p1, setting their id and pageId. It opens them
// through the editor fixture and drives each type's property form the way an operator would: typed
// text committed with Return, slider steps, and button clicks answered by scripted pickers and
// dialogs. Each check reads the component back from the project model as JSON, so it sees what a
// field stored rather than what the widget shows. formFor selects a component before building its
// form, because the form binds to whatever the property controller holds. Imports finish
// asynchronously, so those tests poll with QTest::qWaitFor.
ComponentPtr componentOf(Json json, const QString &id)
{
    json["id"] = id.toStdString();
    json["pageId"] = "p1";
    return ComponentFactory::fromJson(json);
}

// The control of the form whose caption reads `label`.
template <class W>
W *fieldLabelled(QWidget &root, const QString &label)
{
    // Matches the exact caption text against the QLabel descendants of each W. The first W in
    // findChildren order with a matching caption is returned.
    for (W *field : root.findChildren<W *>()) {
        for (QLabel *caption : field->template findChildren<QLabel *>()) {
            if (caption->text() == label)
                return field;
        }
    }
    // Callers assert against nullptr, so a renamed caption fails the test rather than crashing it.
    return nullptr;
}

class MediaSurveyFormsTest : public EditorFixture
{
protected:
    MediaSurveyFormsTest()
    {
        // Eight components of different types share one page. The camera starts with a padded
        // source and an extra configuration key, so the camera test can check both how the source
        // is shown and what a commit keeps.
        auto program = makeProgram("show", {"p1"});
        // Copies the generated page so its component list can be replaced before open() loads the
        // program.
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = {
            componentOf({{"type", "pdf"}}, "pdf"),
            componentOf({{"type", "photoWall"}}, "wall"),
            componentOf({{"type", "videoWall"}}, "vwall"),
            componentOf({{"type", "survey"}}, "survey"),
            componentOf({{"type", "signature"}}, "sign"),
            componentOf({{"type", "video"}}, "video"),
            componentOf({{"type", "camera"}, {"configuration", {{"source", " cam "}, {"other", 1}}}}, "cam"),
            componentOf({{"type", "hdmi"}}, "hdmi"),
        };
        program->pages = {page};
        open(program);
    }
    std::unique_ptr<SpecificPropertyForm> formFor(const QString &id)
    {
        // The selection must change before construction, because the form is built from
        // properties.component(), which follows the selection.
        selection.selectComponent("p1", id);
        return std::make_unique<SpecificPropertyForm>(PropertyFormContext{properties, editor, &assets},
                                                      properties.component());
    }
    Json stored(const QString &id, const char *key) const
    {
        // Reads the live project model rather than the form. A missing key yields a null Json, so
        // a comparison fails instead of at() throwing.
        const Json json = projects.findComponent("p1", id)->toJson();
        return json.contains(key) ? json.at(key) : Json();
    }

    ToastHost toastHost{clock};
    ScriptedPickers pickers;
    // Relies on projects and selection from the base fixture, which are constructed before this
    // member.
    PropertyController properties{projects, selection};
};

TEST_F(MediaSurveyFormsTest, NumberFieldsRoundAndClampAsTheirTypeAsks)
{
    struct Case
    {
        const char *id;
        QString label;
        QString entered;
        const char *key;
        Json expected;
    };
    // Each row pairs a typed value with the stored value. startPage "2.5" rounds to 3 and "123456"
    // clamps to 99999. The same spacing of 40 is kept on a photo wall but clamped to 32 on a video
    // wall, so bounds depend on the component type.
    const std::vector<Case> cases{
        {"pdf", "起始页", "0", "startPage", 1},
        {"pdf", "起始页", "-5", "startPage", 1},
        {"pdf", "起始页", "2.5", "startPage", 3},
        {"pdf", "起始页", "123456", "startPage", 99999},
        {"wall", "列数", "8.5", "columns", 8},
        {"wall", "列数", "2.5", "columns", 3},
        {"wall", "翻页间隔（秒，0 为不自动）", "4000", "intervalSeconds", 3600},
        {"wall", "滚动速度（像素/秒，0 为不滚动）", "500", "scrollSpeed", 300.0},
        {"wall", "滚动速度（像素/秒，0 为不滚动）", "12.5", "scrollSpeed", 12.5},
        {"wall", "间距", "40", "spacing", 40.0},
        {"vwall", "间距", "40", "spacing", 32.0},
        {"vwall", "列数", "0", "columns", 1},
        {"survey", "及格比例（%）", "150", "passRate", 100},
        {"survey", "答题时间（分钟，0=不限）", "12.6", "timeLimit", 13},
        {"survey", "出题数量（0=全部）", "-2", "questionCount", 0},
        {"sign", "画笔粗细", "0.5", "penWidth", 1.0},
        {"sign", "画笔粗细", "20", "penWidth", 12.0},
        {"sign", "画笔粗细", "2.5", "penWidth", 2.5},
    };
    for (const Case &c : cases) {
        auto form = formFor(c.id);
        auto *field = fieldLabelled<PropertyNumberField>(*form, c.label);
        ASSERT_NE(field, nullptr) << c.label.toStdString();
        // Focus comes first, then the text and Return, so the number field commits through its
        // Enter path as a user edit would.
        field->editor()->setFocus();
        field->editor()->setText(c.entered);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        const Json value = stored(c.id, c.key);
        EXPECT_EQ(value, c.expected) << c.id << " " << c.label.toStdString() << " " << c.entered.toStdString();
        // This is checked separately because Json equality treats 3 and 3.0 as equal. Only this
        // line catches an integer key stored as a double, or the reverse.
        EXPECT_EQ(value.is_number_integer(), c.expected.is_number_integer()) << c.label.toStdString();
    }
}

TEST_F(MediaSurveyFormsTest, VolumeSourcesAndTheCameraConfiguration)
{
    auto video = formFor("video");
    auto *slider = video->findChild<PropertySlider *>();
    ASSERT_NE(slider, nullptr);
    // Slider steps map to volume in twentieths: step 7 stores 0.35 and step 13 stores 0.65. The
    // first check proves the stored value is an exact multiple of 1/20.
    for (int step : {7, 20, 0, 13}) {
        slider->slider()->setValue(step);
        const double volume = stored("video", "volume").get<double>();
        EXPECT_DOUBLE_EQ(volume * 20, std::round(volume * 20));
        EXPECT_DOUBLE_EQ(volume, step / 20.0);
    }

    auto camera = formFor("cam");
    auto *source = fieldLabelled<PropertyTextField>(*camera, "视频源（留空自动检测本机摄像头）");
    ASSERT_NE(source, nullptr);
    // The field shows the stored " cam " without its padding.
    EXPECT_EQ(source->text(), "cam");
    auto *line = qobject_cast<QLineEdit *>(source->editor());
    line->setText("");
    QTest::keyClick(line, Qt::Key_Return);
    // Committing an empty source writes the whole configuration object, so the extra "other" key
    // is gone too.
    EXPECT_EQ(stored("cam", "configuration"), (Json{{"source", ""}}));
    // The hdmi form builds a source field with its own caption, distinct from the camera's.
    EXPECT_NE(fieldLabelled<PropertyTextField>(*formFor("hdmi"), "视频源（URL 或本地路径）"), nullptr);

    // "修改来源" on the video: trimmed, and "http…" counts as a network address.
    MediaSourceDialogs dialogs;
    dialogs.promptSource = [](QWidget *, const QString &) { return std::optional<QString>(" https://example.invalid/a.mp4 "); };
    // Installs process-wide dialog hooks. They are reset right after the click so the scripted
    // prompt does not leak into later tests.
    MediaSourceDialogs::setCurrent(dialogs);
    // Reselects the video, because building the camera and hdmi forms moved the selection away
    // from it.
    selection.selectComponent("p1", "video");
    auto *control = video->findChild<PropertyVideoPreview *>();
    ASSERT_NE(control, nullptr);
    control->editButton()->click();
    MediaSourceDialogs::setCurrent({});
    EXPECT_EQ(stored("video", "source"), "https://example.invalid/a.mp4");
    EXPECT_EQ(stored("video", "sourceType"), "network");
}

TEST_F(MediaSurveyFormsTest, ChoosingALocalVideoStoresItsPathAsLocal)
{
    // The content need not be a playable video for the imported path to be stored.
    pickers.files = {file("clip.mp4", "not really a video")};
    auto form = formFor("video");
    auto *control = form->findChild<PropertyVideoPreview *>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->pickButton()->text(), "选择并导入本地视频");
    control->pickButton()->click();
    // The picker must be asked for exactly these extensions, in this order.
    EXPECT_EQ(pickers.fileRequests.last().first, (QStringList{"mp4", "mov", "m4v", "webm", "avi", "mkv"}));
    // rfind with position 0 is a prefix test. The wait ends once the source points at an imported
    // copy under assets/.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("video", "source").get<std::string>().rfind("assets/", 0) == 0; }));
    EXPECT_EQ(stored("video", "sourceType"), "local");
}

TEST_F(MediaSurveyFormsTest, MultiImportAppendsToTheListAsItIsWhenTheImportEnds)
{
    // No component is selected yet, so the patch names its target explicitly.
    ASSERT_TRUE(properties.patchComponent(Json{{"images", {"keep.png", "tile.png"}}},
                                          PropertyTarget{"p1", "wall", ComponentType::photoWall}));
    const QString one = file("one.png", "1"), two = file("two.png", "2"), three = file("three.png", "3");
    pickers.files = {one, two, three};
    auto form = formFor("wall");
    QPushButton *add = nullptr;
    for (QPushButton *b : form->findChildren<QPushButton *>())
        if (b->text() == "添加照片")
            add = b;
    ASSERT_NE(add, nullptr);
    add->click();
    // Deleting two.png right after the click makes its import fail, which produces the error toast
    // checked below.
    QFile::remove(two);
    // A tile removed while the files import stays removed.
    ASSERT_TRUE(properties.patchComponent(Json{{"images", {"keep.png"}}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("wall", "images").size() == 3; }));
    const Json images = stored("wall", "images");
    EXPECT_EQ(images[0], "keep.png");
    // one.png and three.png land on different stored paths.
    EXPECT_NE(images[1], images[2]);
    ASSERT_NE(AppToast::current(), nullptr);
    EXPECT_TRUE(AppToast::current()->message().startsWith("资源导入失败：")) << AppToast::current()->message().toStdString();

    // A file the list already holds is appended again.
    pickers.files = {one};
    add->click();
    // Re-importing one.png stores the same path it got the first time, images[1], as a fourth
    // entry; the duplicate is not skipped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored("wall", "images").size() == 4; }));
    EXPECT_EQ(stored("wall", "images")[3], images[1]);
}

TEST_F(MediaSurveyFormsTest, SurveyBackgroundClearShowsOnlyWhileSet)
{
    // Finds the clear button by its tooltip. It is expected only while backgroundImage is set.
    const auto clearButton = [](SpecificPropertyForm &form) {
        for (QToolButton *b : form.findChildren<QToolButton *>())
            if (b->toolTip() == "清除背景")
                return b;
        return static_cast<QToolButton *>(nullptr);
    };
    EXPECT_EQ(clearButton(*formFor("survey")), nullptr);
    // Patched through the current selection, which the first formFor left on the survey.
    ASSERT_TRUE(properties.patchComponent(Json{{"backgroundImage", "assets/images/bg.png"}}));
    // A fresh form is needed, because the earlier one was built before the background existed.
    auto form = formFor("survey");
    QToolButton *clear = clearButton(*form);
    ASSERT_NE(clear, nullptr);
    clear->click();
    // Clearing stores an empty string rather than removing the key.
    EXPECT_EQ(stored("survey", "backgroundImage"), "");
}

} // namespace
