/*
 * Tests ProjectController's editing operations on a program held as a shared, immutable value.
 * Every successful edit publishes exactly one new value through projectChanged, stamped with the
 * clock's next reading. Every refusal returns false (or an empty result) and publishes nothing.
 * setProject validates its input and keeps the previous program when validation fails. Page and
 * component lookups are checked to follow whichever program is current.
 */
#include "controllers/project_controller.h"
#include "support/test_helpers.h"
#include "support/program_builders.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orv;
using orv::test::failureOf;
using orv::test::geometryAt;
using orv::test::makePage;
using orv::test::makeProgram;
using orv::test::textComponent;

namespace {

// A controller with predictable ids ("id-1", ...) and a clock that moves on by one
// microsecond at every reading, counting what it publishes.
class ProjectControllerTest : public ::testing::Test
{
protected:
    ProjectControllerTest()
    {
        // Every projectChanged emission is counted, so tests can assert how many values an
        // operation published.
        QObject::connect(&m_controller, &ProjectController::projectChanged,
                         [this](const ProjectPtr &) { ++m_published; });
    }

    // Pages A (home), B, C; A holds a1 (z 2), a2 (z 0), a3 (z 1); B holds b1.
    void loadSample()
    {
        auto program = makeProgram("prog", {"A", "B", "C"});
        program->pages[0] = makePage("A", {textComponent("a1", "A", 2), textComponent("a2", "A", 0),
                                           textComponent("a3", "A", 1)});
        program->pages[1] = makePage("B", {textComponent("b1", "B")});
        program->updatedAt = Timestamp::fromMicroseconds(1);
        m_controller.setProject(program);
        // The count is reset after loading, so only publishes from the operation under test are
        // counted.
        m_published = 0;
    }

    QStringList pageIds() const
    {
        QStringList ids;
        for (const PagePtr &page : m_controller.pages())
            ids.append(page->id);
        return ids;
    }
    QStringList componentIds(const QString &pageId) const
    {
        QStringList ids;
        for (const ComponentPtr &component : m_controller.findPage(pageId)->components)
            ids.append(QStringLiteral("%1:%2").arg(component->id).arg(component->zIndex));
        return ids;
    }

    int m_ids = 0;
    std::int64_t m_now = 1000;
    // No settings controller is passed; ids come out as "id-1", "id-2" and so on, and the clock
    // adds one microsecond on every reading.
    ProjectController m_controller{nullptr, [this] { return QStringLiteral("id-%1").arg(++m_ids); },
                                   [this] { return Timestamp::fromMicroseconds(++m_now); }};
    int m_published = 0;
};

TEST_F(ProjectControllerTest, SuccessfulOperationsPublishOnceWithNewTime)
{
    using Operation = std::function<bool(ProjectController &)>;
    // All cases run on a fresh sample. Note that renaming to " A " trims to the unchanged name yet
    // still counts as a successful, published edit, and an empty background or settings value is
    // accepted too.
    const std::pair<const char *, Operation> cases[] = {
        {"addPage", [](auto &c) { return !c.addPage().isEmpty(); }},
        {"duplicatePage", [](auto &c) { return c.duplicatePage("A").has_value(); }},
        {"deletePage", [](auto &c) { return c.deletePage("C"); }},
        {"renamePage same name", [](auto &c) { return c.renamePage("A", " A "); }},
        {"reorderPage", [](auto &c) { return c.reorderPage(2, 0); }},
        {"setHomePage", [](auto &c) { return c.setHomePage("B"); }},
        {"updatePageBackground", [](auto &c) { return c.updatePageBackground("A", {}); }},
        {"updatePageDuration", [](auto &c) { return c.updatePageDuration("A", 10); }},
        {"updatePageTransitionEffect",
         [](auto &c) { return c.updatePageTransitionEffect("A", PageTransitionEffect::slideLeft); }},
        {"updatePageEffect", [](auto &c) { return c.updatePageEffect("A", PageEffectType::none, 5); }},
        {"addComponent", [](auto &c) { return c.addComponent("B", textComponent("a1", "B")); }},
        {"replaceComponent", [](auto &c) { return c.replaceComponent(textComponent("b1", "B")); }},
        {"deleteComponent", [](auto &c) { return c.deleteComponent("A", "a2"); }},
        {"duplicateComponent", [](auto &c) { return c.duplicateComponent("A", "a1").has_value(); }},
        {"moveComponentLayer", [](auto &c) { return c.moveComponentLayer("A", "a1", 2); }},
        {"updateProgramSettings", [](auto &c) { return c.updateProgramSettings({}); }},
    };
    for (const auto &[name, operation] : cases) {
        loadSample();
        const ProjectPtr before = m_controller.project();
        ProjectPtr seen;
        // This temporary connection captures the published value and is disconnected before the
        // next case, so cases never see each other's publishes.
        const auto connection = QObject::connect(&m_controller, &ProjectController::projectChanged,
                                                 [&](const ProjectPtr &p) { seen = p; });
        EXPECT_TRUE(operation(m_controller)) << name;
        QObject::disconnect(connection);
        EXPECT_EQ(m_published, 1) << name;
        ASSERT_TRUE(seen) << name;
        EXPECT_EQ(seen, m_controller.project()) << name;
        // The published time equals the last clock reading, so the stamp is taken once, as the new
        // value is made.
        EXPECT_EQ(seen->updatedAt, Timestamp::fromMicroseconds(m_now)) << name;
        EXPECT_EQ(seen->createdAt, before->createdAt) << name;
        // The value a reader kept is untouched.
        EXPECT_EQ(before->updatedAt, Timestamp::fromMicroseconds(1)) << name;
        // Each published value must pass the same validation that setProject applies.
        EXPECT_NO_THROW(ProjectController::validateProject(*seen)) << name;
    }
}

TEST_F(ProjectControllerTest, RefusalsPublishNothing)
{
    using Operation = std::function<bool(ProjectController &)>;
    // With three pages, reorderPage refuses a move to the same index, a target that clamps back
    // onto the source (2 to 99 clamps to 2), a source index equal to the count, and a negative
    // source index.
    const std::pair<const char *, Operation> cases[] = {
        {"duplicatePage unknown", [](auto &c) { return c.duplicatePage("X").has_value(); }},
        {"deletePage unknown", [](auto &c) { return c.deletePage("X"); }},
        {"renamePage blank", [](auto &c) { return c.renamePage("A", "  "); }},
        {"renamePage unknown", [](auto &c) { return c.renamePage("X", "n"); }},
        {"reorderPage same", [](auto &c) { return c.reorderPage(1, 1); }},
        {"reorderPage clamps onto itself", [](auto &c) { return c.reorderPage(2, 99); }},
        {"reorderPage from count", [](auto &c) { return c.reorderPage(3, 0); }},
        {"reorderPage negative", [](auto &c) { return c.reorderPage(-1, 0); }},
        {"setHomePage current", [](auto &c) { return c.setHomePage("A"); }},
        {"setHomePage unknown", [](auto &c) { return c.setHomePage("X"); }},
        {"updatePageDuration unknown", [](auto &c) { return c.updatePageDuration("X", 5); }},
        {"addComponent other page", [](auto &c) { return c.addComponent("A", textComponent("n", "B")); }},
        {"addComponent same id", [](auto &c) { return c.addComponent("A", textComponent("a1", "A")); }},
        {"addComponent unknown page", [](auto &c) { return c.addComponent("X", textComponent("n", "X")); }},
        {"replaceComponent unknown", [](auto &c) { return c.replaceComponent(textComponent("n", "A")); }},
        {"replaceComponent wrong page", [](auto &c) { return c.replaceComponent(textComponent("a1", "B")); }},
        {"deleteComponent unknown", [](auto &c) { return c.deleteComponent("B", "a1"); }},
        {"duplicateComponent unknown", [](auto &c) { return c.duplicateComponent("B", "a1").has_value(); }},
        {"moveComponentLayer unknown", [](auto &c) { return c.moveComponentLayer("B", "a1", 0); }},
        {"moveComponentLayer unknown page", [](auto &c) { return c.moveComponentLayer("X", "a1", 0); }},
    };
    for (const auto &[name, operation] : cases) {
        loadSample();
        const ProjectPtr before = m_controller.project();
        EXPECT_FALSE(operation(m_controller)) << name;
        EXPECT_EQ(m_published, 0) << name;
        // A refused operation must leave the very same program value current, not an equal copy.
        EXPECT_EQ(m_controller.project(), before) << name;
    }
}

TEST_F(ProjectControllerTest, PageOperations)
{
    loadSample();
    // A blank name falls back to a numbered default; the number is the page count after adding,
    // here 3 plus 1 gives 4.
    EXPECT_EQ(m_controller.addPage(QStringLiteral("   ")), "id-1");
    EXPECT_EQ(m_controller.findPage("id-1")->name, "页面 4");
    // A given name is trimmed before it is stored.
    EXPECT_EQ(m_controller.findPage(m_controller.addPage(QStringLiteral(" 展厅 ")))->name, "展厅");

    ASSERT_TRUE(m_controller.deletePage("A"));
    // Deleting the home page moves home to B, the first page that remains; deleting a page that is
    // not home leaves home as it is.
    EXPECT_EQ(m_controller.project()->homePageId, "B");
    EXPECT_TRUE(m_controller.deletePage("C"));
    EXPECT_EQ(m_controller.project()->homePageId, "B");
    EXPECT_EQ(pageIds(), (QStringList{"B", "id-1", "id-2"}));

    // A target index past the end clamps to the last position and a negative one clamps to 0, so
    // these moves succeed rather than being refused.
    ASSERT_TRUE(m_controller.reorderPage(0, 99));
    EXPECT_EQ(pageIds(), (QStringList{"id-1", "id-2", "B"}));
    ASSERT_TRUE(m_controller.reorderPage(2, -4));
    EXPECT_EQ(pageIds(), (QStringList{"B", "id-1", "id-2"}));

    EXPECT_TRUE(m_controller.deletePage("id-1"));
    EXPECT_TRUE(m_controller.deletePage("id-2"));
    m_published = 0;
    // The last remaining page cannot be deleted, and the refusal publishes nothing.
    EXPECT_FALSE(m_controller.deletePage("B")); // the only page
    EXPECT_EQ(m_published, 0);
    EXPECT_EQ(pageIds(), QStringList{"B"});
}

TEST_F(ProjectControllerTest, PageValueUpdates)
{
    loadSample();
    // Durations are clamped to the range 1 to 3600 seconds: 0.2 becomes 1 and 5000 becomes 3600.
    EXPECT_TRUE(m_controller.updatePageDuration("A", 0.2));
    EXPECT_EQ(m_controller.findPage("A")->durationSeconds, 1.0);
    EXPECT_TRUE(m_controller.updatePageDuration("A", 5000));
    EXPECT_EQ(m_controller.findPage("A")->durationSeconds, 3600.0);
    // Effect intensity is clamped to the range 1 to 10: 0 becomes 1 and 42 becomes 10.
    EXPECT_TRUE(m_controller.updatePageEffect("A", PageEffectType::snow, 0));
    EXPECT_EQ(m_controller.findPage("A")->effectIntensity, 1);
    EXPECT_EQ(m_controller.findPage("A")->effect, PageEffectType::snow);
    EXPECT_TRUE(m_controller.updatePageEffect("A", PageEffectType::snow, 42));
    EXPECT_EQ(m_controller.findPage("A")->effectIntensity, 10);

    EXPECT_TRUE(m_controller.updatePageTransitionEffect("A", PageTransitionEffect::none));
    EXPECT_EQ(m_controller.findPage("A")->transitionEffect, PageTransitionEffect::none);
    // Passing no transition clears the page's own setting, which is distinct from setting it to
    // none.
    EXPECT_TRUE(m_controller.updatePageTransitionEffect("A", std::nullopt));
    EXPECT_EQ(m_controller.findPage("A")->transitionEffect, std::nullopt);

    PageBackgroundModel background;
    background.type = PageBackgroundType::image;
    background.source = QStringLiteral("assets/images/x.png");
    EXPECT_TRUE(m_controller.updatePageBackground("B", background));
    EXPECT_EQ(m_controller.findPage("B")->background, background);
    // The other pages are the same values as before.
    EXPECT_EQ(componentIds("A"), (QStringList{"a1:2", "a2:0", "a3:1"}));
}

TEST_F(ProjectControllerTest, DuplicatePageCopiesComponentsWithNewIds)
{
    loadSample();
    ASSERT_TRUE(m_controller.updatePageDuration("A", 30));
    const std::optional<QString> copyId = m_controller.duplicatePage("A");
    ASSERT_EQ(copyId, "id-1");
    // The copy is inserted right after its source, and the home page stays A.
    EXPECT_EQ(pageIds(), (QStringList{"A", "id-1", "B", "C"}));
    EXPECT_EQ(m_controller.project()->homePageId, "A");
    const PagePtr copy = m_controller.findPage("id-1");
    EXPECT_EQ(copy->name, "A 副本");
    EXPECT_EQ(copy->durationSeconds, 30);
    // Each copied component gets a fresh id in source order (a1, a2, a3 become id-2, id-3, id-4),
    // keeps its layer, and is reassigned to the copy's page id.
    EXPECT_EQ(componentIds("id-1"), (QStringList{"id-2:2", "id-3:0", "id-4:1"}));
    for (const ComponentPtr &component : copy->components)
        EXPECT_EQ(component->pageId, "id-1");
    EXPECT_EQ(m_controller.findComponent("id-1", "id-2")->name, m_controller.findComponent("A", "a1")->name);
}

TEST_F(ProjectControllerTest, ComponentOperations)
{
    loadSample();
    // Ids are unique per page only.
    EXPECT_TRUE(m_controller.addComponent("B", textComponent("a1", "B", 7)));
    // The same component id on another page is allowed and leaves the original's layer alone.
    EXPECT_EQ(m_controller.findComponent("B", "a1")->zIndex, 7);
    EXPECT_EQ(m_controller.findComponent("A", "a1")->zIndex, 2);

    const ComponentPtr renamed =
        m_controller.findComponent("A", "a2")->copyWithCommon({.name = QStringLiteral("新名")});
    EXPECT_TRUE(m_controller.replaceComponent(renamed));
    EXPECT_EQ(m_controller.findComponent("A", "a2"), renamed);
    // Replacing a component keeps its position and layer in the page.
    EXPECT_EQ(componentIds("A"), (QStringList{"a1:2", "a2:0", "a3:1"}));

    EXPECT_TRUE(m_controller.deleteComponent("A", "a2"));
    EXPECT_EQ(m_controller.findComponent("A", "a2"), nullptr);
    // Deleting a component does not renumber the layers that remain: a1 stays at 2 and a3 at 1.
    EXPECT_EQ(componentIds("A"), (QStringList{"a1:2", "a3:1"}));
}

TEST_F(ProjectControllerTest, SeveralComponentsChangeInOnePublish)
{
    loadSample();
    const auto moved = [&](const QString &pageId, const QString &id) {
        return m_controller.findComponent(pageId, id)->copyWithCommon({.name = QStringLiteral("改")});
    };
    // Unknown components (and a page that does not hold the id) are skipped.
    EXPECT_EQ(m_controller.replaceComponents({moved("A", "a3"), moved("B", "b1"), textComponent("zz", "A"),
                                              textComponent("b1", "A"), nullptr}),
              2);
    // Two of the five entries are applied in one publish: the rest are an unknown id, an id that
    // is not on the named page, and a null entry, and they are skipped.
    EXPECT_EQ(m_published, 1);
    EXPECT_EQ(m_controller.findComponent("A", "a3")->name, "改");
    EXPECT_EQ(m_controller.findComponent("B", "b1")->name, "改");
    EXPECT_EQ(componentIds("A"), (QStringList{"a1:2", "a2:0", "a3:1"}));

    // Appended in order; a taken id, a repeated id or another page's component is left out.
    EXPECT_EQ(m_controller.addComponents("B", {textComponent("n1", "B", 4), textComponent("b1", "B"),
                                              textComponent("n1", "B"), textComponent("n2", "A"),
                                              textComponent("n3", "B", 5)}),
              2);
    // Only n1 and n3 are added: b1 already exists, the second n1 repeats within the batch, and n2
    // belongs to another page. The added ones are appended in the given order with their own
    // layers.
    EXPECT_EQ(m_published, 2);
    EXPECT_EQ(componentIds("B"), (QStringList{"b1:0", "n1:4", "n3:5"}));

    // b1 is not on page A, so two of the three ids are deleted, again in a single publish.
    EXPECT_EQ(m_controller.deleteComponents("A", {"a1", "a3", "b1"}), 2);
    EXPECT_EQ(m_published, 3);
    EXPECT_EQ(componentIds("A"), (QStringList{"a2:0"}));
    EXPECT_FALSE(m_controller.findComponent("A", "a1"));
    EXPECT_TRUE(m_controller.findComponent("B", "n3"));

    EXPECT_EQ(m_controller.replaceComponents({textComponent("zz", "A")}), 0);
    EXPECT_EQ(m_controller.addComponents("B", {textComponent("b1", "B")}), 0);
    EXPECT_EQ(m_controller.addComponents("nope", {textComponent("q", "nope")}), 0);
    EXPECT_EQ(m_controller.deleteComponents("A", {"gone"}), 0);
    // Batch calls that change nothing return 0 and publish nothing, so the count stays at 3.
    EXPECT_EQ(m_published, 3);

    // Another program: nothing of the earlier one is found.
    m_controller.setProject(makeProgram("other", {"X"}));
    // After a new program is set, lookups use only its pages, so ids from the earlier program are
    // no longer found.
    EXPECT_FALSE(m_controller.findComponent("B", "b1"));
    EXPECT_FALSE(m_controller.findPage("A"));
}

TEST_F(ProjectControllerTest, DuplicateComponentGoesOnTop)
{
    auto program = makeProgram("prog", {"A"});
    const ComponentGeometry landscape = geometryAt(10, 20, 30, 40, 0.5);
    auto source = textComponent("s", "A", -5)->copyWithCommon(
        {.name = QStringLiteral("标题"), .geometry = landscape, .portraitGeometry = geometryAt(1, 2, 3, 4, 0)});
    program->pages[0] = makePage("A", {source, textComponent("t", "A", -2)});
    m_controller.setProject(program);

    // The source sits at layer -5 below another at -2, yet the copy is placed at layer 1 above
    // both, and the next copy goes to 2.
    ASSERT_EQ(m_controller.duplicateComponent("A", "s"), "id-1");
    const ComponentPtr copy = m_controller.findComponent("A", "id-1");
    EXPECT_EQ(copy->zIndex, 1);
    EXPECT_EQ(copy->name, "标题 副本");
    // The landscape geometry is moved from (10, 20) to (30, 40) and keeps its size and the 0.5
    // value; the portrait geometry is copied unchanged.
    EXPECT_EQ(copy->geometry, geometryAt(30, 40, 30, 40, 0.5));
    EXPECT_EQ(copy->portraitGeometry, source->portraitGeometry);
    EXPECT_EQ(copy->pageId, "A");
    EXPECT_EQ(componentIds("A"), (QStringList{"s:-5", "t:-2", "id-1:1"}));

    ASSERT_EQ(m_controller.duplicateComponent("A", "id-1"), "id-2");
    EXPECT_EQ(m_controller.findComponent("A", "id-2")->zIndex, 2);
}

TEST_F(ProjectControllerTest, MoveComponentLayerRenumbers)
{
    loadSample(); // layers bottom to top: a2, a3, a1
    // The target layer is clamped, so -5 sends a1 to the bottom and 100 sends it to the top;
    // afterwards all layers are renumbered 0, 1 and 2 in bottom-to-top order.
    ASSERT_TRUE(m_controller.moveComponentLayer("A", "a1", -5));
    EXPECT_EQ(componentIds("A"), (QStringList{"a1:0", "a2:1", "a3:2"}));
    ASSERT_TRUE(m_controller.moveComponentLayer("A", "a1", 100));
    EXPECT_EQ(componentIds("A"), (QStringList{"a2:0", "a3:1", "a1:2"}));
    // a1 is held here to check, after the next move, that a component whose layer did not change
    // keeps its very same value.
    const ComponentPtr a1 = m_controller.findComponent("A", "a1");
    ASSERT_TRUE(m_controller.moveComponentLayer("A", "a2", 1));
    EXPECT_EQ(componentIds("A"), (QStringList{"a3:0", "a2:1", "a1:2"}));
    // A component already on its layer keeps its value.
    EXPECT_EQ(m_controller.findComponent("A", "a1"), a1);
}

TEST_F(ProjectControllerTest, SetProjectValidates)
{
    loadSample();
    const ProjectPtr previous = m_controller.project();
    // Each case breaks one rule on a copy of the loaded program: a missing home page, no pages, a
    // repeated page id, a component that names another page, or a repeated component id within a
    // page.
    const std::pair<std::function<void(ProjectModel &)>, QString> cases[] = {
        {[](ProjectModel &p) { p.homePageId = "X"; }, "项目至少需要一个页面，且首页必须存在"},
        {[](ProjectModel &p) { p.pages.clear(); }, "项目至少需要一个页面，且首页必须存在"},
        {[](ProjectModel &p) { p.pages.push_back(makePage("B")); }, "页面 ID 必须唯一"},
        {[](ProjectModel &p) { p.pages[2] = makePage("C", {textComponent("c", "B")}); },
         "组件必须归属当前页面且 ID 唯一"},
        {[](ProjectModel &p) {
             p.pages[2] = makePage("C", {textComponent("c", "C"), textComponent("c", "C")});
         },
         "组件必须归属当前页面且 ID 唯一"},
    };
    for (const auto &[breakRule, message] : cases) {
        auto program = std::make_shared<ProjectModel>(*previous);
        breakRule(*program);
        EXPECT_EQ(failureOf([&] { m_controller.setProject(program); }), message);
        // After a failed setProject, both the current value and the page lookup still refer to the
        // previous program.
        EXPECT_EQ(m_controller.project(), previous);
        EXPECT_EQ(m_controller.findPage("A"), previous->pages[0]);
    }
    EXPECT_EQ(m_published, 0);
    // A null program is refused with the same message as a program that has no pages.
    EXPECT_EQ(failureOf([&] { m_controller.setProject(nullptr); }),
              "项目至少需要一个页面，且首页必须存在");

    // Published as given: the same value, its time untouched, and the indexes follow.
    auto other = makeProgram("other", {"P"});
    other->pages[0] = makePage("P", {textComponent("a1", "P")});
    other->updatedAt = Timestamp::fromMicroseconds(77);
    // A valid program is published as given, so its updatedAt of 77 is not restamped by the clock.
    m_controller.setProject(other);
    EXPECT_EQ(m_controller.project(), other);
    EXPECT_EQ(m_published, 1);
    // Lookups are rebuilt for the new program, so the old page A is gone while a1 is now found
    // under P.
    EXPECT_EQ(m_controller.findPage("A"), nullptr);
    EXPECT_EQ(m_controller.findComponent("A", "a1"), nullptr);
    EXPECT_EQ(m_controller.findComponent("P", "a1"), other->pages[0]->components[0]);
}

TEST_F(ProjectControllerTest, WithoutProgram)
{
    int hasProjectSignals = 0;
    QObject::connect(&m_controller, &ProjectController::hasProjectChanged,
                     [&](bool has) { hasProjectSignals += has ? 1 : 100; });
    EXPECT_FALSE(m_controller.hasProject());
    EXPECT_TRUE(m_controller.pages().empty());
    EXPECT_EQ(m_controller.findPage("A"), nullptr);
    EXPECT_EQ(*m_controller.programSettings(), AppSettings{});

    const QString notInitialized = "项目尚未初始化";
    // With no program, edits throw "not initialized", but blank-name and wrong-page arguments
    // already return false, so those argument checks come before the program check.
    EXPECT_EQ(failureOf([&] { m_controller.addPage(); }), notInitialized);
    EXPECT_EQ(failureOf([&] { m_controller.deletePage("A"); }), notInitialized);
    EXPECT_EQ(failureOf([&] { m_controller.reorderPage(0, 1); }), notInitialized);
    EXPECT_EQ(failureOf([&] { m_controller.renamePage("A", "n"); }), notInitialized);
    EXPECT_EQ(failureOf([&] { m_controller.updatePageDuration("A", 3); }), notInitialized);
    EXPECT_EQ(failureOf([&] { m_controller.addComponent("A", textComponent("c", "A")); }), notInitialized);
    EXPECT_EQ(failureOf([&] { m_controller.replaceComponent(textComponent("c", "A")); }), notInitialized);
    // These report by their result.
    EXPECT_FALSE(m_controller.renamePage("A", " "));
    EXPECT_FALSE(m_controller.addComponent("A", textComponent("c", "B")));
    EXPECT_FALSE(m_controller.deleteComponent("A", "c"));
    EXPECT_FALSE(m_controller.duplicateComponent("A", "c"));
    EXPECT_FALSE(m_controller.moveComponentLayer("A", "c", 0));
    EXPECT_FALSE(m_controller.updateProgramSettings({}));
    EXPECT_EQ(m_published, 0);

    // The empty project is made from a single clock reading, which is why createdAt equals
    // updatedAt below.
    m_controller.initializeEmptyProject();
    const ProjectPtr empty = m_controller.project();
    ASSERT_TRUE(empty);
    EXPECT_TRUE(m_controller.hasProject());
    EXPECT_EQ(hasProjectSignals, 1);
    EXPECT_EQ(empty->name, "新建项目");
    EXPECT_EQ(empty->schemaVersion, 1);
    ASSERT_EQ(empty->pages.size(), 1u);
    EXPECT_EQ(empty->pages[0]->name, "首页");
    EXPECT_EQ(empty->homePageId, empty->pages[0]->id);
    // The home page lookup gives a page equal to the project's only page.
    EXPECT_EQ(*empty->pages[0], *m_controller.findPage(empty->homePageId));
    EXPECT_EQ(empty->landscapeResolution, DesignResolution::landscapeDefault());
    EXPECT_EQ(empty->portraitResolution, DesignResolution::portraitDefault());
    EXPECT_EQ(empty->programSettings, nullptr);
    EXPECT_EQ(empty->createdAt, empty->updatedAt);

    // A new page: the default background, 10 s, no own transition, no effect.
    PageModel expected;
    expected.id = empty->pages[0]->id;
    expected.name = QStringLiteral("首页");
    // The new page equals a default-constructed PageModel with only its id and name set.
    EXPECT_EQ(*empty->pages[0], expected);
    EXPECT_EQ(expected.background.color, Argb(0xFF101216));
}

} // namespace
