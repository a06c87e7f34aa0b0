#pragma once

// The shared part of the editor's form tests: a type's
// property form over hand-built controllers (one component "x" on page p1, shown in a
// window) with the helpers to find and type into its controls.

#include "controllers/editor_fixture.h"
#include "controllers/property_controller.h"
#include "editor/property/specific_property_form.h"
#include "models/component_factory.h"
#include "editor/toast_fixture.h"
#include "support/fake_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace orv::test {

// How the form of a PropertyFormFixture is shown.
struct FormWindow
{
    // Components on the page after "x".
    std::vector<ComponentPtr> others;
    // The form imports files into the fixture's asset store (else it has none).
    bool withAssets = false;
    // As in the panel: every published change refreshes the form in place (else the
    // test refreshes it).
    bool followChanges = false;
    // A line edit in the window to move the focus to.
    bool withFocusTarget = false;
    int height = 900;
};

class PropertyFormFixture : public EditorFixture
{
protected:
    // Opens a program whose page holds the component as "x", selects it and shows its form.
    void openWith(Json component, FormWindow options = {})
    {
        component["id"] = "x";
        component["pageId"] = "p1";
        auto program = makeProgram("show", {"p1"});
        auto page = std::make_shared<PageModel>(*program->pages.front());
        page->components = {ComponentFactory::fromJson(component)};
        page->components.insert(page->components.end(), options.others.begin(), options.others.end());
        program->pages = {page};
        open(program);
        selection.selectComponent("p1", "x");
        form = std::make_unique<SpecificPropertyForm>(
            PropertyFormContext{properties, editor, options.withAssets ? &assets : nullptr}, properties.component());
        window.resize(320, options.height);
        form->setParent(&window);
        if (options.withFocusTarget)
            elsewhere = new QLineEdit(&window);
        if (options.followChanges)
            QObject::connect(&projects, &ProjectController::projectChanged, form.get(), [this] { refresh(); });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    Json stored() const { return projects.findComponent("p1", "x")->toJson(); }
    void refresh() { form->setComponent(properties.component()); }
    // The control of the form captioned `label`: a control of the group, or the one that
    // holds the caption inside a group child.
    template <class Control>
    Control *control(const QString &label) const
    {
        for (QWidget *child : form->group()->children()) {
            for (QLabel *caption : child->findChildren<QLabel *>()) {
                if (caption->text() == label) {
                    if (auto *found = qobject_cast<Control *>(child))
                        return found;
                    if (auto *inner = qobject_cast<Control *>(caption->parentWidget()))
                        return inner;
                }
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
    QLineEdit *elsewhere = nullptr;
};

// Form tests over a page p1 of several components that a test opens: the form of one of
// them as the panel shows it, toasts on a host of their own, pickers scripted.
class PanelFormFixture : public EditorFixture
{
protected:
    // The form of the selected component, shown, rebuilt after each change as the panel does.
    SpecificPropertyForm &formOf(const QString &id)
    {
        selection.selectComponent("p1", id);
        form = std::make_unique<SpecificPropertyForm>(PropertyFormContext{properties, editor, &assets},
                                                      properties.component());
        QObject::connect(&projects, &ProjectController::projectChanged, form.get(),
                         [this] { form->setComponent(properties.component()); });
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }
    Json stored(const QString &id, const char *key) const
    {
        return projects.findComponent("p1", id)->toJson().value(key, Json());
    }

    ToastHost toastHost{clock};
    ScriptedPickers pickers;
    PropertyController properties{projects, selection};
    std::unique_ptr<SpecificPropertyForm> form;
};

} // namespace orv::test
