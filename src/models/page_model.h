#pragma once

#include "models/base_component.h"
#include "models/page_background_model.h"

namespace orv {

class PageModel;
struct PageChanges;
// Pages are immutable values shared between program versions, undo snapshots and views.
using PagePtr = std::shared_ptr<const PageModel>;

// One page of a program. Member initialisers are the reader's defaults.
class PageModel
{
public:
    QString id;
    QString name = QStringLiteral("未命名页面");
    PageBackgroundModel background;
    std::vector<ComponentPtr> components; // never null entries
    double durationSeconds = 10;          // 1..3600 when read
    // The page's own entrance transition; none follows the program's setting, while
    // PageTransitionEffect::none is an explicit choice of no transition.
    std::optional<PageTransitionEffect> transitionEffect;
    PageEffectType effect = PageEffectType::none;
    int effectIntensity = 5; // 1..10 when read

    // Tolerant; components go through ComponentFactory, non-object items are skipped.
    static PagePtr fromJson(const Json &object);
    // Keys: id, name, background, durationSeconds, transitionEffect (only when set),
    // effect, effectIntensity, components.
    Json toJson() const;

    // Given values replace fields; clearTransitionEffect wins over a transitionEffect
    // given in the same call. No clamps.
    PagePtr copyWith(const PageChanges &changes) const;

    // Field-by-field, components compared by value.
    bool operator==(const PageModel &other) const;
};

struct PageChanges
{
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<PageBackgroundModel> background;
    std::optional<std::vector<ComponentPtr>> components;
    std::optional<double> durationSeconds;
    std::optional<PageTransitionEffect> transitionEffect;
    bool clearTransitionEffect = false;
    std::optional<PageEffectType> effect;
    std::optional<int> effectIntensity;
};

} // namespace orv
