// The property panel over the editor's controllers: which forms it shows, the common and
// action forms' writes, and the page form.

#include "controllers/command_fixture.h"
#include "controllers/property_controller.h"
#include "editor/property/page_property_form.h"
#include "editor/property/property_panel.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_controls.h"
#include "widgets/property/property_slider.h"
#include "widgets/scripted_pickers.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSlider>
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

// Adds pageId "p1" only when the JSON lacks one, so the fixture's literals need just a type and an
// id; a pageId already given is kept.
ComponentPtr component(Json json)
{
    if (!json.contains("pageId"))
        json["pageId"] = "p1";
    return ComponentFactory::fromJson(json);
}

// Page p1 holds two texts, a video, a button whose action is "none" and a gauge; p2 is empty and
// is there so the action form has a second page to target.
class PropertyPanelTest : public CommandFixture
{
protected:
    PropertyPanelTest()
    {
        openPages({makePage("p1", {component({{"type", "text"}, {"id", "t1"}}),
                                   component({{"type", "text"}, {"id", "t2"}}),
                                   component({{"type", "video"}, {"id", "v"}}),
                                   component({{"type", "button"}, {"id", "b"}, {"action", {{"type", "none"}}}}),
                                   component({{"type", "gauge"}, {"id", "g"}})}),
                   makePage("p2")});
        // The last service is null here, while the import test below passes &assets to its own
        // page form.
        panel = std::make_unique<PropertyPanel>(
            PropertyPanelServices{projects, selection, editor, geometry, properties, nullptr});
        panel->resize(320, 1000);
        panel->show();
        panel->activateWindow();
        // The panel must be the active window: the edits below commit through key presses and
        // focus moves, which need real focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }
    QStringList tabTexts() const
    {
        QStringList texts;
        // tabs() is checked on every pass, so a panel showing the page form (no tabs) gives an
        // empty list instead of dereferencing null.
        for (int i = 0; panel->tabs() && i < panel->tabs()->count(); ++i)
            texts << panel->tabs()->tabText(i);
        return texts;
    }
    Json stored(const QString &id) const { return find("p1", id)->toJson(); }
    // The label must caption a number field of the common form; the cast result is used without a
    // check.
    QLineEdit *numberEditor(const QString &label) const
    {
        return qobject_cast<PropertyNumberField *>(panel->tabs()->commonForm()->control(label))->editor();
    }
    // Sends the whole string in one keyClicks call; without Enter the value is reported as typed
    // and any clamping waits for focus loss.
    static void type(QLineEdit *edit, const QString &text, bool enter = true)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }

    PropertyController properties{projects, selection};
    std::unique_ptr<PropertyPanel> panel;
};

TEST_F(PropertyPanelTest, ShowsThePageFormOrTheTabsOfTheSelection)
{
    // With nothing selected there are no tabs, and the page form shows its notice.
    selection.clearAll();
    EXPECT_EQ(panel->tabs(), nullptr);
    EXPECT_TRUE(panel->pageForm()->noPageNotice()->isVisible());
    EXPECT_EQ(panel->pageForm()->noPageNotice()->text(), "请选择页面");

    selection.selectComponent("p1", "v");
    // A video gets two tabs; the button, which has an action, also gets 事件.
    EXPECT_EQ(tabTexts(), QStringList({"组件", "外观"}));
    selection.selectComponent("p1", "b");
    EXPECT_EQ(tabTexts(), QStringList({"组件", "外观", "事件"}));

    selection.selectComponent("p1", "t1");
    // 外观 is opened first so the test can check that a committed edit does not send the panel back
    // to the first tab.
    panel->tabs()->setCurrentIndex(1);
    type(numberEditor("宽度"), "500");
    EXPECT_EQ(stored("t1")["width"], 500.0);
    EXPECT_EQ(panel->tabs()->currentIndex(), 1) << "an edit keeps 外观 open";
    // Selecting another component, even of the same type, opens on index 0 again.
    selection.selectComponent("p1", "t2");
    EXPECT_EQ(panel->tabs()->currentIndex(), 0) << "another text opens on 组件";

    // Only the component is cleared, so the page stays selected and the page form shows without
    // its notice.
    selection.clearComponent();
    EXPECT_EQ(panel->tabs(), nullptr);
    EXPECT_FALSE(panel->pageForm()->noPageNotice()->isVisible());
}

TEST_F(PropertyPanelTest, CommonFormClampsGeometryToTheDesignSize)
{
    selection.selectComponent("p1", "t1");
    // Known geometry first: with width 400, X 1600 is stored as 1520, pulled back so that x +
    // width comes to 1920.
    ASSERT_TRUE(properties.updateCommon({.geometry = ComponentGeometry{.x = 0, .y = 0, .width = 400, .height = 100}}));
    type(numberEditor("X"), "1600");
    EXPECT_EQ(stored("t1")["x"], 1520.0);

    QLineEdit *width = numberEditor("宽度");
    // Without Enter, 10 is written as typed; moving focus to 高度 then raises it to 24.
    type(width, "10", false);
    EXPECT_EQ(stored("t1")["width"], 10.0) << "reported as typed";
    numberEditor("高度")->setFocus();
    EXPECT_EQ(stored("t1")["width"], 24.0) << "clamped on focus loss";

    // 7 is above a full turn and is stored as 6.283185307179586 (2π), so it is capped rather than
    // wrapped, since wrapping would give about 0.717.
    type(numberEditor("旋转角度（弧度）"), "7");
    EXPECT_EQ(stored("t1")["rotation"], 6.283185307179586);

    // The opacity is set through the controller; the slider shows 0.37 as "37%".
    ASSERT_TRUE(properties.updateCommon({.opacity = 0.37}));
    auto *opacity = qobject_cast<PropertySlider *>(panel->tabs()->commonForm()->control("透明度"));
    EXPECT_EQ(opacity->valueLabel()->text(), "37%");

    auto *name = qobject_cast<PropertyTextField *>(panel->tabs()->commonForm()->control("名称"));
    auto *nameLine = qobject_cast<QLineEdit *>(name->editor());
    nameLine->setFocus();
    // The name is typed with spaces on both sides and stored trimmed.
    nameLine->setText("  大厅  ");
    QTest::keyClick(nameLine, Qt::Key_Return);
    EXPECT_EQ(stored("t1")["name"], "大厅");
}

TEST_F(PropertyPanelTest, InPortraitTheFirstGeometryEditCreatesThePortraitGeometry)
{
    selection.selectComponent("p1", "t1");
    // The landscape geometry is captured before switching to portrait so the test can prove it is
    // left unchanged.
    const ComponentGeometry landscape = find("p1", "t1")->geometry;
    geometry.setOrientation(DesignOrientation::portrait);
    type(numberEditor("Y"), "300");
    const Json after = stored("t1");
    EXPECT_EQ(find("p1", "t1")->geometry, landscape);
    // The first portrait edit creates portraitGeometry from the landscape one: y takes the typed
    // 300, while x and width are copied.
    ASSERT_TRUE(after.contains("portraitGeometry"));
    EXPECT_EQ(after["portraitGeometry"]["y"], 300.0);
    EXPECT_EQ(after["portraitGeometry"]["x"], landscape.x);
    EXPECT_EQ(after["portraitGeometry"]["width"], landscape.width);
}

TEST_F(PropertyPanelTest, ActionFormGoesToTheFirstPageWhenTheTargetNamesNone)
{
    selection.selectComponent("p1", "b");
    ComponentActionForm *form = panel->tabs()->actionForm();
    ASSERT_NE(form, nullptr);
    // An action of type none has no target field.
    EXPECT_EQ(form->targetField(), nullptr);
    // activated is emitted directly, as a user pick would; index 1 (navigatePage) fills the target
    // with the first page, p1.
    form->typeField()->combo()->activated(1); // 跳转页面
    EXPECT_EQ(stored("b")["action"], Json({{"type", "navigatePage"}, {"target", "p1"}}));
    ASSERT_NE(form->targetField(), nullptr);
    form->targetField()->combo()->activated(1);
    EXPECT_EQ(stored("b")["action"]["target"], "p2");

    // Switching away and back to navigatePage keeps the target p2 instead of resetting it to p1.
    form->typeField()->combo()->activated(2); // 返回首页
    form->typeField()->combo()->activated(1);
    EXPECT_EQ(stored("b")["action"], Json({{"type", "navigatePage"}, {"target", "p2"}})) << "the target stays";
}

TEST_F(PropertyPanelTest, PageFormWritesTheBackgroundTransitionAndEffect)
{
    selection.selectPage("p1");
    PagePropertyForm *form = panel->pageForm();
    PageBackgroundModel background;
    background.type = PageBackgroundType::image;
    background.source = "assets/a.png";
    background.color = 0xFF112233;
    // The background starts as an image with both a source and a color, so each later step can
    // show which of them it keeps.
    ASSERT_TRUE(properties.updatePageBackground(background));
    const auto page = [&] { return projects.findPage("p1"); };

    // Index 3 of the type list gives gradient; the source and the color are both kept.
    qobject_cast<PropertyDropdown *>(form->control("背景类型"))->combo()->activated(3);
    EXPECT_EQ(page()->background.type, PageBackgroundType::gradient);
    EXPECT_EQ(page()->background.source, "assets/a.png");
    EXPECT_EQ(page()->background.color, 0xFF112233);

    auto *color = qobject_cast<PropertyColorField *>(form->control("背景颜色"));
    // Typing a color switches the type to color but leaves the image source in place.
    type(color->editor(), "#FF00FF00");
    EXPECT_EQ(page()->background.type, PageBackgroundType::color);
    EXPECT_EQ(page()->background.color, 0xFF00FF00);
    EXPECT_EQ(page()->background.source, "assets/a.png") << "the image is kept";

    // The image control: the source typed, the clear button, the library pick.
    QList<MaterialLibraryType> offered;
    MediaSourceDialogs dialogs;
    // The scripted prompt returns a URL padded with spaces; the stored source is trimmed.
    dialogs.promptSource = [](QWidget *, const QString &) { return std::optional<QString>(" https://x/b.png "); };
    // Records the library types the control asks for and returns one library path.
    dialogs.pickFromLibrary = [&](QWidget *, QList<MaterialLibraryType> allowed, MaterialLibraryType, bool) {
        offered = allowed;
        return QStringList{"library/background/sea.jpg"};
    };
    // The dialogs are installed globally and reset to empty at the end of the test, so later tests
    // do not get them.
    MediaSourceDialogs::setCurrent(dialogs);
    const auto image = [&] { return form->backgroundImage(); };
    ASSERT_NE(image(), nullptr);
    EXPECT_EQ(image()->source(), "assets/a.png");
    EXPECT_EQ(image()->pickButton()->text(), "选择并导入背景图片");
    // The edit button stores the prompted source as an image and keeps the color typed above.
    image()->editButton()->click();
    EXPECT_EQ(page()->background.type, PageBackgroundType::image);
    EXPECT_EQ(page()->background.source, "https://x/b.png");
    EXPECT_EQ(page()->background.color, 0xFF00FF00);
    EXPECT_EQ(image()->source(), "https://x/b.png") << "the control shows the stored source";
    ASSERT_NE(image()->clearButton(), nullptr);
    // Clearing sets the type back to color with an empty source, and the clear button is then gone
    // (null).
    image()->clearButton()->click();
    EXPECT_EQ(page()->background.type, PageBackgroundType::color);
    EXPECT_EQ(page()->background.source, "");
    EXPECT_EQ(image()->clearButton(), nullptr);
    // The library pick offers only the background library and stores the chosen path as an image.
    image()->libraryButton()->click();
    EXPECT_EQ(offered, QList<MaterialLibraryType>{MaterialLibraryType::background});
    EXPECT_EQ(page()->background.type, PageBackgroundType::image);
    EXPECT_EQ(page()->background.source, "library/background/sea.jpg");
    MediaSourceDialogs::setCurrent({});

    QComboBox *transition = qobject_cast<PropertyDropdown *>(form->control("切换效果"))->combo();
    // Index 0, 跟随全局, means no stored effect: picking it empties the optional, and the key is left
    // out of the page JSON.
    EXPECT_EQ(transition->currentText(), "跟随全局");
    transition->activated(1);
    EXPECT_EQ(page()->transitionEffect, PageTransitionEffect::none);
    transition->activated(0);
    EXPECT_FALSE(page()->transitionEffect.has_value());
    EXPECT_FALSE(page()->toJson().contains("transitionEffect"));

    // The effect is set through the controller; the slider then shows intensity 5.
    ASSERT_TRUE(properties.updatePageEffect(PageEffectType::snow, 5));
    QSlider *intensity = qobject_cast<PropertySlider *>(form->control("强度"))->slider();
    EXPECT_EQ(intensity->value(), 5);
    QList<int> written;
    // Each setValue writes once: one projectChanged per step, each carrying the new intensity.
    QObject::connect(&projects, &ProjectController::projectChanged, [&] { written << page()->effectIntensity; });
    for (int step = 6; step <= 8; ++step)
        intensity->setValue(step);
    EXPECT_EQ(written, QList<int>({6, 7, 8}));
    EXPECT_EQ(page()->effect, PageEffectType::snow);
}

TEST_F(PropertyPanelTest, ABackgroundImportWritesToThePageItStartedOn)
{
    // A real file on disk that the scripted picker returns, so the import has something to copy.
    QTemporaryDir dir;
    QFile picture(dir.filePath("bg.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("picture");
    picture.close();
    ScriptedPickers pickers;
    pickers.files = {picture.fileName()};

    selection.selectPage("p1");
    // A standalone page form built with &assets, so its pick button can import.
    PagePropertyForm form(PropertyPanelServices{projects, selection, editor, geometry, properties, &assets});
    ASSERT_NE(form.backgroundImage(), nullptr);
    form.backgroundImage()->pickButton()->click();
    // The selection moves to p2 before the import finishes; the result must still go to p1 and
    // leave p2 empty.
    selection.selectPage("p2"); // the operator moves on while the import runs
    EXPECT_TRUE(QTest::qWaitFor([&] { return !projects.findPage("p1")->background.source.isEmpty(); }));
    EXPECT_EQ(projects.findPage("p1")->background.type, PageBackgroundType::image);
    EXPECT_TRUE(projects.findPage("p1")->background.source.startsWith("assets/"));
    EXPECT_TRUE(projects.findPage("p2")->background.source.isEmpty());
}

} // namespace
