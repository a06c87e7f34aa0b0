// The fields of the text, art text, image and button types: what each shows and what it
// writes, including the values the type's reader keeps.

#include "editor/property_form_fixture.h"
#include "widgets/property/media_source_controls.h"
#include "widgets/property/property_controls.h"
#include "widgets/scripted_pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMouseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace orv;
using namespace orv::test;

namespace {

// The constructor installs media dialogs that return libraryAnswer and sourceAnswer, so each test
// sets its answer before clicking. The destructor installs an empty set, so later tests do not see
// these answers.
class BasicTypeFieldsTest : public PropertyFormFixture
{
protected:
    BasicTypeFieldsTest()
    {
        MediaSourceDialogs dialogs;
        dialogs.pickFromLibrary = [this](QWidget *, QList<MaterialLibraryType>, MaterialLibraryType, bool) {
            return libraryAnswer;
        };
        dialogs.promptSource = [this](QWidget *, const QString &) { return sourceAnswer; };
        MediaSourceDialogs::setCurrent(dialogs);
    }
    ~BasicTypeFieldsTest() override { MediaSourceDialogs::setCurrent({}); }

    void openWith(Json component)
    {
        // Asks for assets, change tracking and a focus target, which is what elsewhere is used
        // for. The height of 1400 gives every row room.
        PropertyFormFixture::openWith(
            std::move(component),
            {.withAssets = true, .followChanges = true, .withFocusTarget = true, .height = 1400});
    }
    // The captions of the visible controls, in order.
    QStringList captions() const
    {
        // Takes the first non-empty label of each visible direct child of the group. A control
        // without a caption adds nothing, which is why the button's image control is missing from
        // its list.
        QStringList shown;
        for (QWidget *child : form->group()->children()) {
            if (child->isHidden())
                continue;
            for (QLabel *caption : child->findChildren<QLabel *>()) {
                if (!caption->text().isEmpty()) {
                    shown << caption->text();
                    break;
                }
            }
        }
        return shown;
    }
    template <class Control>
    Control *only() const
    {
        // Searches only the direct children of the group and returns the first one of the
        // requested type, or null if there is none.
        for (QWidget *child : form->group()->children()) {
            if (auto *found = qobject_cast<Control *>(child))
                return found;
        }
        return nullptr;
    }
    QStringList libraryAnswer;
    std::optional<QString> sourceAnswer;
    // files is what the file dialog returns. fileRequests records each request as its suffix list
    // and a flag.
    ScriptedPickers pickers;
};

TEST_F(BasicTypeFieldsTest, TextFollowsEachKeystrokeAndSetsAllPaddingSides)
{
    // The border starts disabled but has a colour and width, so the test can show that switching
    // it on keeps them.
    openWith(Json{{"type", "text"}, {"padding", {{"left", 1}, {"top", 2}, {"right", 3}, {"bottom", 4}}},
                  {"border", {{"enabled", false}, {"color", 0xFF00FF00}, {"width", 5}}}});
    EXPECT_EQ(captions(), (QStringList{"内容", "字体", "字号", "字重", "斜体", "对齐", "行高", "字距", "文字颜色",
                                       "背景颜色", "圆角", "内边距", "边框", "边框宽度"}));

    // The content editor writes on every keystroke, so typing "H" over the selection stores "H"
    // right away.
    auto *content = qobject_cast<QPlainTextEdit *>(control<PropertyTextField>("内容")->editor());
    ASSERT_NE(content, nullptr);
    content->setFocus();
    content->selectAll();
    QTest::keyClick(content, 'H');
    EXPECT_EQ(stored()["content"], "H") << "each keystroke is written";
    QTest::keyClick(content, 'i');
    EXPECT_EQ(stored()["content"], "Hi");

    type(control<PropertyNumberField>("字号")->editor(), "480");
    EXPECT_EQ(stored()["fontSize"], 480.0) << "a text's size has no limit";

    // A single padding value is written to all four sides, as doubles.
    type(control<PropertyNumberField>("内边距")->editor(), "12");
    EXPECT_EQ(stored()["padding"], (Json{{"left", 12.0}, {"top", 12.0}, {"right", 12.0}, {"bottom", 12.0}}));

    control<PropertySwitch>("边框")->toggle()->click();
    EXPECT_EQ(stored()["border"]["enabled"], true);
    EXPECT_EQ(stored()["border"]["color"], 0xFF00FF00) << "the border keeps its colour";
    EXPECT_EQ(stored()["border"]["width"], 5.0);

    // Emitting activated directly stands for a user's pick. Index 3 stores "justify".
    control<PropertyDropdown>("对齐")->combo()->activated(3);
    EXPECT_EQ(stored()["alignment"], "justify");
}

TEST_F(BasicTypeFieldsTest, AFontWeightOutsideTheOptionsStaysUntilAPick)
{
    // Weight 600 is not one of the six options, so an extra item shows it and the count is 7.
    openWith(Json{{"type", "text"}, {"fontWeight", 600}});
    QComboBox *weight = control<PropertyDropdown>("字重")->combo();
    ASSERT_EQ(weight->count(), 7);
    EXPECT_EQ(weight->currentText(), "600");
    EXPECT_EQ(weight->itemText(0), "细体 100");
    // Picking index 4 stores 700. After the refresh, the stored value is one of the options and
    // the extra item is gone.
    weight->activated(4);
    EXPECT_EQ(stored()["fontWeight"], 700);
    refresh();
    EXPECT_EQ(control<PropertyDropdown>("字重")->combo()->count(), 6);
}

TEST_F(BasicTypeFieldsTest, ArtTextKeepsItsReaderRangesAndHidesRowsOfSwitchesOff)
{
    openWith(Json{{"type", "artText"}, {"strokeEnabled", true}, {"shadowEnabled", true}, {"strokeWidth", 4}});
    struct Case
    {
        const char *label;
        const char *key;
        QString typed;
        double kept;
    };
    // Values past the reader's limits are kept at the limit: font size 500 becomes 400, stroke
    // width 40 becomes 30, and blur 80 becomes 60. The offsets are within range and stay as typed.
    // Once focus leaves, the editor shows the kept value.
    const QList<Case> cases{
        {"字号", "fontSize", "500", 400}, {"描边粗细", "strokeWidth", "40", 30},
        {"阴影模糊", "shadowBlur", "80", 60}, {"阴影 X 偏移", "shadowOffsetX", "-3", -3},
        {"阴影 Y 偏移", "shadowOffsetY", "7", 7},
    };
    for (const Case &c : cases) {
        PropertyNumberField *field = control<PropertyNumberField>(c.label);
        ASSERT_NE(field, nullptr) << c.label;
        type(field->editor(), c.typed);
        EXPECT_EQ(stored()[c.key], c.kept) << c.label;
        elsewhere->setFocus();
        EXPECT_EQ(field->editor()->text(), QString::number(c.kept)) << c.label << ": the kept value once focus left";
    }

    // The Y offset shares a row with X, so it has no caption of its own.
    EXPECT_EQ(captions(), (QStringList{"内容", "字体", "字号", "字重", "斜体", "对齐", "填充颜色", "渐变填充", "描边",
                                       "描边颜色", "描边粗细", "阴影 / 发光", "阴影颜色", "阴影模糊", "阴影 X 偏移"}))
        << "the gradient colours hide while it is off; the offsets share a row";
    // Turning the stroke off hides its colour and width. Turning it back on shows the width stored
    // earlier, 30.
    control<PropertySwitch>("描边")->toggle()->click();
    refresh();
    EXPECT_FALSE(captions().contains("描边颜色"));
    EXPECT_FALSE(captions().contains("描边粗细"));
    control<PropertySwitch>("描边")->toggle()->click();
    refresh();
    ASSERT_TRUE(captions().contains("描边粗细"));
    EXPECT_EQ(control<PropertyNumberField>("描边粗细")->editor()->text(), "30") << "the stored width shows again";
}

TEST_F(BasicTypeFieldsTest, AnImageSourceIsTypedByItsText)
{
    openWith(Json{{"type", "image"}, {"source", "https://x/old.png"}, {"sourceType", "network"}, {"fit", "cover"}});
    auto *source = only<PropertyThumbnailPreview>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->pickButton()->text(), "选择并导入本地图片");

    // A pick from the library stores the path and sets the source type to local.
    libraryAnswer = {"material_library/image/默认/a.png"};
    source->libraryButton()->click();
    EXPECT_EQ(stored()["source"], "material_library/image/默认/a.png");
    EXPECT_EQ(stored()["sourceType"], "local");

    refresh();
    // A typed address that starts with https sets the source type to network.
    sourceAnswer = "https://x/a.png";
    only<PropertyThumbnailPreview>()->editButton()->click();
    EXPECT_EQ(stored()["source"], "https://x/a.png");
    EXPECT_EQ(stored()["sourceType"], "network");

    refresh();
    ASSERT_NE(only<PropertyThumbnailPreview>()->clearButton(), nullptr);
    // Clearing empties the source and sets the type to local but keeps the fit. Once the source is
    // empty, the refreshed preview has no clear button.
    only<PropertyThumbnailPreview>()->clearButton()->click();
    EXPECT_EQ(stored()["source"], "");
    EXPECT_EQ(stored()["sourceType"], "local");
    EXPECT_EQ(stored()["fit"], "cover");
    refresh();
    EXPECT_EQ(only<PropertyThumbnailPreview>()->clearButton(), nullptr);
}

TEST_F(BasicTypeFieldsTest, PickingAnImageImportsItForTheImageAndTheButton)
{
    const QString picked = QDir(m_dir.path()).filePath("picked.png");
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a picture");
    file.close();
    pickers.files = {picked};
    // The suffix list the file picker is expected to receive, together with a false flag.
    const QStringList six{"jpg", "jpeg", "png", "webp", "gif", "bmp"};

    openWith(Json{{"type", "image"}, {"source", "https://x/old.png"}, {"sourceType", "network"}});
    // A tap on the preview picks as the file button does.
    QWidget *area = only<PropertyThumbnailPreview>()->preview()->parentWidget();
    QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
    // The import finishes asynchronously, so the test waits until the source points under assets/.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored()["source"].get<std::string>().starts_with("assets/"); }));
    EXPECT_EQ(stored()["sourceType"], "local");
    EXPECT_EQ(pickers.fileRequests.last(), qMakePair(six, false));

    // The button's image picker asks the file picker again, which makes two requests in all.
    openWith(Json{{"type", "button"}});
    only<PropertyThumbnailPreview>()->pickButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored()["imageSource"].get<std::string>().starts_with("assets/"); }));
    EXPECT_EQ(pickers.fileRequests.size(), 2);
}

TEST_F(BasicTypeFieldsTest, AButtonWritesItsTextOnEnterAndClearsOnlyItsImage)
{
    openWith(Json{{"type", "button"}, {"imageSource", "a.png"}, {"backgroundColor", 0xFF123456}, {"imageFit", "contain"}});
    EXPECT_EQ(captions(), (QStringList{"按钮文本", "字体", "字号", "文字颜色", "背景颜色", "启用渐变", "图片缩放",
                                       "圆角", "边框"}))
        << "the image control between gradient and scaling has no caption";
    // The group has ten children, and the uncaptioned image preview sits at index 6.
    ASSERT_EQ(form->group()->children().size(), 10);
    EXPECT_NE(qobject_cast<PropertyThumbnailPreview *>(form->group()->children()[6]), nullptr);
    QLineEdit *text = qobject_cast<QLineEdit *>(control<PropertyTextField>("按钮文本")->editor());
    // The false argument types without pressing Enter, so the stored text keeps its default until
    // Return is pressed.
    type(text, "Go", false);
    EXPECT_EQ(stored()["text"], "按钮") << "not while typing";
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(stored()["text"], "Go");

    control<PropertySwitch>("启用渐变")->toggle()->click();
    EXPECT_EQ(stored()["gradient"]["enabled"], true);

    auto *image = only<PropertyThumbnailPreview>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pickButton()->text(), "选择按钮背景图片");
    // Clearing the image empties only imageSource. The background colour and the image fit stay as
    // they were.
    image->clearButton()->click();
    EXPECT_EQ(stored()["imageSource"], "");
    EXPECT_EQ(stored()["backgroundColor"], 0xFF123456);
    EXPECT_EQ(stored()["imageFit"], "contain");
}

} // namespace
