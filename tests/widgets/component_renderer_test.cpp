/*
 * Tests ComponentRenderer against a small registry of three hand-made definitions: countdown
 * builds a KeepingView that stores each value it is handed, text builds a PlainView that refuses
 * new values, and gauge's renderer throws. Components come from JSON through ComponentFactory with
 * a chosen animation effect and duration. The tests check that build wraps the registry's view in
 * a ComponentAnimationView only when the effect is not "none". They also check that failing types
 * end in an UnsupportedComponentView, and that update returns false whenever the caller must build
 * a new view.
 */
#include "models/component_factory.h"
#include "widgets/component_system/component_animation_view.h"
#include "widgets/component_system/component_registry.h"
#include "widgets/component_system/component_renderer.h"
#include "widgets/component_system/unsupported_component_view.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// A view that keeps the values it was handed, as stateful views do.
class KeepingView : public ComponentView
{
public:
    explicit KeepingView(ComponentPtr c) : component(std::move(c)) {}
    // Returning true tells the renderer this view took the new value itself; the update count lets
    // a test check that a wrapper forwards exactly one update to its child.
    bool updateComponent(const ComponentPtr &c, const ComponentRenderContext &) override
    {
        component = c;
        ++updates;
        return true;
    }
    ComponentPtr component;
    int updates = 0;
};

// A view that does not take new values.
class PlainView : public ComponentView
{
};

// Each definition maps one ComponentType to a render function, so the three types exercise a
// stateful view, a stateless view and a renderer that fails.
ComponentRegistry testRegistry()
{
    ComponentRegistry registry;
    ComponentDefinition keeping;
    keeping.type = ComponentType::countdown;
    keeping.render = [](const ComponentBuildContext &, const ComponentPtr &c, const ComponentRenderContext &) {
        return std::make_unique<KeepingView>(c);
    };
    registry.registerDefinition(keeping);
    ComponentDefinition plain;
    plain.type = ComponentType::text;
    plain.render = [](const ComponentBuildContext &, const ComponentPtr &, const ComponentRenderContext &) {
        return std::make_unique<PlainView>();
    };
    registry.registerDefinition(plain);
    ComponentDefinition failing;
    failing.type = ComponentType::gauge;
    failing.render = [](const ComponentBuildContext &, const ComponentPtr &,
                        const ComponentRenderContext &) -> ComponentViewPtr {
        // The throw lets the tests check that a broken renderer is caught inside build and never
        // reaches the caller.
        throw std::runtime_error("broken renderer");
    };
    registry.registerDefinition(failing);
    return registry;
}

// Every component shares id "c1" and page "p1"; the default effect "none" means no wrapper, and
// the duration is in seconds, so 2.5 becomes a period of 2500.
ComponentPtr component(const char *type, const char *effect = "none", double duration = 2)
{
    return ComponentFactory::fromJson(
        {{"id", "c1"}, {"pageId", "p1"}, {"type", type}, {"animationEffect", effect},
         {"animationDuration", duration}});
}

} // namespace

TEST(ComponentRenderer, AnimationWrapsTheRegistryViewOnlyWhenThereIsAnEffect)
{
    const ComponentRegistry registry = testRegistry();
    const ComponentRenderer renderer(registry, {});
    // The same checks run in the editor and in a presentation context, so wrapping must not depend
    // on the mode.
    for (auto context : {ComponentRenderContext::editor(), ComponentRenderContext::presentation({}, false)}) {
        ComponentViewPtr still = renderer.build(component("countdown"), context);
        EXPECT_NE(dynamic_cast<KeepingView *>(still.get()), nullptr);

        ComponentViewPtr moving = renderer.build(component("countdown", "pulse", 2.5), context);
        // KeepingView has no Q_OBJECT macro, so it is found with dynamic_cast while the wrapper is
        // found with qobject_cast.
        auto *animation = qobject_cast<ComponentAnimationView *>(moving.get());
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->effect(), ComponentAnimationEffect::pulse);
        EXPECT_EQ(animation->period(), 2500);
        EXPECT_NE(dynamic_cast<KeepingView *>(animation->child()), nullptr);
    }
}

TEST(ComponentRenderer, TypesWithoutARowAndFailingRenderersShowTheUnsupportedView)
{
    const ComponentRegistry registry = testRegistry();
    const ComponentRenderer renderer(registry, {});
    // None of the three reaches a working renderer: "svg" has no row here, "mystery" is not a
    // registered type, and "gauge" throws. Each still comes back wrapped for "fade", with the
    // unsupported view as the child.
    for (const char *type : {"svg", "mystery", "gauge"}) {
        ComponentViewPtr view;
        EXPECT_NO_THROW(view = renderer.build(component(type, "fade"), ComponentRenderContext::editor()));
        auto *animation = qobject_cast<ComponentAnimationView *>(view.get());
        ASSERT_NE(animation, nullptr) << type;
        EXPECT_NE(qobject_cast<UnsupportedComponentView *>(animation->child()), nullptr) << type;
    }
}

TEST(ComponentRenderer, UpdateKeepsTheViewUnlessTheWrapperComesOrGoes)
{
    const ComponentRegistry registry = testRegistry();
    const ComponentRenderer renderer(registry, {});
    const auto editor = ComponentRenderContext::editor();

    // A stateful view takes the new value itself.
    ComponentViewPtr plain = renderer.build(component("countdown"), editor);
    const ComponentPtr next = component("countdown");
    // The renderer hands the new component to the existing KeepingView, which keeps the very same
    // pointer.
    EXPECT_TRUE(renderer.update(*plain, next, editor));
    EXPECT_EQ(static_cast<KeepingView &>(*plain).component, next);

    // A view without state cannot: the caller builds it afresh.
    ComponentViewPtr text = renderer.build(component("text"), editor);
    // PlainView declines the new value, so false asks the caller to rebuild.
    EXPECT_FALSE(renderer.update(*text, component("text"), editor));

    // The wrapper follows a new effect and duration and keeps its child.
    ComponentViewPtr wrapped = renderer.build(component("countdown", "fade", 2), editor);
    auto &animation = static_cast<ComponentAnimationView &>(*wrapped);
    ComponentView *child = animation.child();
    // Changing from fade to shake and from 2 to 4 seconds updates the wrapper in place.
    EXPECT_TRUE(renderer.update(animation, component("countdown", "shake", 4), editor));
    EXPECT_EQ(animation.effect(), ComponentAnimationEffect::shake);
    EXPECT_EQ(animation.period(), 4000);
    EXPECT_EQ(animation.child(), child);
    // The child took exactly one update, the one forwarded with the new effect.
    EXPECT_EQ(static_cast<KeepingView *>(child)->updates, 1);

    // A stateless child is rebuilt under the same wrapper.
    ComponentViewPtr wrappedText = renderer.build(component("text", "fade"), editor);
    auto &textAnimation = static_cast<ComponentAnimationView &>(*wrappedText);
    // The child refuses the value, yet update reports true because the renderer swaps in a new
    // child under the same wrapper. One child item shows the old child is not left beside the new
    // one.
    EXPECT_TRUE(renderer.update(textAnimation, component("text", "fade"), editor));
    EXPECT_NE(dynamic_cast<PlainView *>(textAnimation.child()), nullptr);
    EXPECT_EQ(textAnimation.childItems().size(), 1);

    // Adding or removing the wrapper needs a new view.
    EXPECT_FALSE(renderer.update(animation, component("countdown"), editor));
    EXPECT_FALSE(renderer.update(*plain, component("countdown", "blink"), editor));
}
