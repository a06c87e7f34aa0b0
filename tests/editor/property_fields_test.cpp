// Type forms declared as field tables: what they show, what they write, and the refresh in
// place that keeps a focused control's text.

#include "controllers/editor_fixture.h"
#include "controllers/property_controller.h"
#include "editor/property/specific_property_form.h"
#include "widgets/property/property_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

class PropertyFieldsTest : public EditorFixture
{
protected:
    void openWith(Json component)
    {
        component["id"] = "x";
        component["pageId"] = "p1";
        auto program = makeProgram("show", {"p1"});
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = {ComponentFactory::fromJson(component), textComponent("t", "p1")};
        program->pages = {page};
        open(program);
        selection.selectComponent("p1", "x");
        form = std::make_unique<SpecificPropertyForm>(PropertyFormContext{properties, editor, nullptr},
                                                      properties.component());
        window.resize(320, 900);
        form->setParent(&window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    Json stored() const { return projects.findComponent("p1", "x")->toJson(); }
    void refresh() { form->setComponent(properties.component()); }
    template <class Control>
    Control *control(const QString &label) const
    {
        for (QWidget *child : form->group()->children()) {
            for (QLabel *caption : child->findChildren<QLabel *>()) {
                if (caption->text() == label)
                    if (auto *found = qobject_cast<Control *>(child))
                        return found;
            }
        }
        return nullptr;
    }
    // Types into a number or text line and, unless told otherwise, presses Enter.
    static void type(QLineEdit *edit, const QString &text, bool enter = true)
    {
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : text)
            QTest::keyClick(edit, c.toLatin1());
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }

    PropertyController properties{projects, selection};
    QWidget window;
    std::unique_ptr<SpecificPropertyForm> form;
};

TEST_F(PropertyFieldsTest, ClockShowsItsFieldsInOrderAndWritesEach)
{
    openWith(Json{{"type", "time"}, {"format", "HH:mm"}, {"fontSize", 40}});
    QStringList captions;
    for (QWidget *child : form->group()->children())
        captions << child->findChild<QLabel *>()->text();
    EXPECT_EQ(captions, QStringList({"日期格式", "字体", "字号", "文字颜色", "背景颜色"}));

    auto *format = control<PropertyDropdown>("日期格式");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->combo()->count(), 7);
    EXPECT_EQ(format->combo()->currentText(), "10:30");

    type(control<PropertyNumberField>("字号")->editor(), "48");
    EXPECT_EQ(stored()["fontSize"], 48.0);
    EXPECT_EQ(stored()["format"], "HH:mm") << "one key per write";
}

TEST_F(PropertyFieldsTest, AFormatOutsideTheListIsAnExtraItemUntilAPick)
{
    openWith(Json{{"type", "time"}, {"format", "HH时"}});
    QComboBox *combo = control<PropertyDropdown>("日期格式")->combo();
    ASSERT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->currentText(), "自定义（HH时）");
    combo->activated(6);
    EXPECT_EQ(stored()["format"], "HH:mm");
    refresh();
    combo = control<PropertyDropdown>("日期格式")->combo();
    EXPECT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->currentText(), "10:30");
}

TEST_F(PropertyFieldsTest, ARefreshKeepsTheControlsAndRemakesOnlyChangedOnes)
{
    openWith(Json{{"type", "time"}, {"fontSize", 36}});
    const QList<QWidget *> before = form->group()->children();
    QLineEdit *size = control<PropertyNumberField>("字号")->editor();
    type(size, "4", false);
    QTest::keyClick(size, '8');
    EXPECT_EQ(stored()["fontSize"], 48.0) << "the number is written while typed";
    refresh();
    EXPECT_EQ(form->group()->children(), before);
    EXPECT_EQ(form->lastMadeCount(), 1) << "only the font size had a new value";
    EXPECT_EQ(size->text(), "48");

    // A change made elsewhere reaches a field without focus; the focused one keeps its text.
    ASSERT_TRUE(properties.patchComponent(Json{{"textColor", 0xFF112233}, {"fontSize", 60}}));
    size->setText("6");
    refresh();
    EXPECT_EQ(control<PropertyColorField>("文字颜色")->editor()->text(), "#FF112233");
    EXPECT_EQ(size->text(), "6");

    // Another component of the same type is a new form.
    selection.selectComponent("p1", "t");
    refresh();
    EXPECT_NE(form->group()->children(), before);
}

} // namespace
