/*
 * Reads, writes, copies and compares immutable shared PageModel values. fromJson fills a fresh
 * page key by key through FieldReader and hands the components array to ComponentFactory, while
 * toJson writes the same keys in the same order through FieldWriter. The transition effect is read
 * by hand so that an unknown name leaves it unset instead of taking a fallback. copyWith copies
 * the whole page and shares the component pointers. operator== first compares pointers, then
 * compares by value.
 */
#include "models/page_model.h"

#include "models/component_factory.h"

namespace orv {

PagePtr PageModel::fromJson(const Json &object)
{
    // The member initialisers supply the value of every key that is absent or unreadable.
    auto page = std::make_shared<PageModel>();
    FieldReader f(object);
    f("id", page->id);
    f("name", page->name);
    f("background", page->background);
    // Out-of-range durations are clamped into 1..3600, so 0 reads as 1 and 7200 reads as 3600.
    f("durationSeconds", page->durationSeconds, Range{1, 3600});
    // Only a known name sets a transition; anything else means none.
    const Json &transition = f.at("transitionEffect");
    if (transition.is_string()) {
        // The position of a name in enumNames is cast to the enum, so the name at index 2 becomes
        // value 2. The names' order must match the enum's declaration. Matching is exact and
        // case-sensitive.
        const auto &names = enumNames(PageTransitionEffect{});
        const QString text = QString::fromStdString(transition.get_ref<const std::string &>());
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                page->transitionEffect = static_cast<PageTransitionEffect>(i);
                break;
            }
        }
    }
    f("effect", page->effect);
    f("effectIntensity", page->effectIntensity, Range{1, 10});
    // Non-object items are skipped, so the vector holds only pages' real components.
    page->components = FieldReader::readObjectItems(f.at("components"), ComponentFactory::fromJson);
    return page;
}

Json PageModel::toJson() const
{
    Json object = Json::object();
    // Room for the eight keys written below.
    object.get_ref<Json::object_t &>().reserve(8);
    FieldWriter w(object);
    w("id", id);
    w("name", name);
    w("background", background);
    w("durationSeconds", durationSeconds);
    // An unset transition is left out entirely, so reading the output back gives unset again
    // rather than none.
    if (transitionEffect)
        w("transitionEffect", *transitionEffect);
    w("effect", effect);
    w("effectIntensity", effectIntensity);
    FieldWriter::append(object, "components",
                        toJsonArray(components, [](const ComponentPtr &c) { return c->toJson(); }));
    return object;
}

PagePtr PageModel::copyWith(const PageChanges &c) const
{
    // Copies the component pointers, not the components, so old and new pages share them.
    auto page = std::make_shared<PageModel>(*this);
    if (c.id) page->id = *c.id;
    if (c.name) page->name = *c.name;
    if (c.background) page->background = *c.background;
    if (c.components) page->components = *c.components;
    if (c.durationSeconds) page->durationSeconds = *c.durationSeconds;
    // The clear flag is checked first, so it wins even when a transition is also given.
    if (c.clearTransitionEffect)
        page->transitionEffect.reset();
    else if (c.transitionEffect)
        page->transitionEffect = c.transitionEffect;
    if (c.effect) page->effect = *c.effect;
    if (c.effectIntensity) page->effectIntensity = *c.effectIntensity;
    return page;
}

bool PageModel::operator==(const PageModel &o) const
{
    if (id != o.id || name != o.name || !(background == o.background)
        || durationSeconds != o.durationSeconds || transitionEffect != o.transitionEffect
        || effect != o.effect || effectIntensity != o.effectIntensity
        || components.size() != o.components.size())
        return false;
    for (std::size_t i = 0; i < components.size(); ++i) {
        // The same pointer means equal without a deep compare. Otherwise the components are
        // compared by value through equals.
        if (components[i] != o.components[i] && !components[i]->equals(*o.components[i]))
            return false;
    }
    return true;
}

} // namespace orv
