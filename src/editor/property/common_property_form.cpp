/*
 * Builds the property panel's appearance form and its tap-action form. CommonPropertyForm::refresh
 * describes each control as a caption, its current value as JSON and a factory. Each
 * RefreshedControl then either takes the new value into the control it already holds or reports
 * that it could not, and in that case the whole group is built again. Geometry writes re-read the
 * stored component at the moment of writing, and the editor is marked changed only when the
 * property controller reports a change. ComponentActionForm follows the same pattern with two
 * controls, the action type and the target page, and the target's visibility follows the type and
 * whether the program has pages.
 */
#include "editor/property/common_property_form.h"

#include "controllers/editor_controller.h"
#include "controllers/geometry_commands.h"
#include "controllers/project_controller.h"
#include "core/utils/screen_adapter.h"
#include "models/project_model.h"
#include "widgets/property/property_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Two controls side by side, each taking half the row.
QWidget *pair(QWidget *left, QWidget *right)
{
    // The stretch factor of 1 on both sides splits the row evenly. The zero margins keep the
    // paired row aligned with the single controls above and below it.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return row;
}

QVBoxLayout *formColumn(QWidget *form)
{
    // The layout is installed on the form itself. The constructors rely on this, because refresh
    // later reaches it through layout() to add the group.
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

// Packs the value and its allowed range into a three-element array, which the number factory in
// refresh reads back as v[0], v[1] and v[2].
Json bounds(double value, double min, double max)
{
    return Json{value, min, max};
}

} // namespace

// ---- Common form ----

CommonPropertyForm::CommonPropertyForm(PropertyPanelServices services, ComponentPtr component, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("commonPropertyForm"));
    // The column layout must exist before setComponent, because the first refresh appends the
    // group to layout().
    formColumn(this);
    setComponent(std::move(component));
}

ComponentGeometry CommonPropertyForm::shownGeometry() const
{
    // With no component an empty geometry is returned. Otherwise the geometry matches the
    // orientation the geometry commands report right now.
    return m_component ? m_component->geometryFor(m_services.geometry.orientation()) : ComponentGeometry{};
}

QWidget *CommonPropertyForm::control(const QString &label) const
{
    // A linear scan by caption that returns the first match. Captions are unique in the rows
    // refresh builds.
    for (const auto &[caption, slot] : m_controls) {
        if (caption == label)
            return slot.control;
    }
    return nullptr;
}

void CommonPropertyForm::setComponent(ComponentPtr component)
{
    m_component = std::move(component);
    // A null component leaves m_component null and the existing controls untouched. The writers
    // below check for null before they use it.
    if (m_component)
        refresh();
}

void CommonPropertyForm::writeGeometry(const std::function<void(ComponentGeometry &)> &change)
{
    // The geometry of the component shown, as stored now, for the orientation of this moment.
    if (!m_component)
        return;
    // The component is looked up again by page and id, so the change applies to the stored
    // geometry rather than to the possibly stale copy in m_component. If the component has been
    // removed, nothing is written.
    ComponentPtr current = m_services.projects.findComponent(m_component->pageId, m_component->id);
    if (!current)
        return;
    const DesignOrientation orientation = m_services.geometry.orientation();
    ComponentGeometry geometry = current->geometryFor(orientation);
    // The callback edits a single field, and every other field keeps its stored value for this
    // orientation.
    change(geometry);
    if (m_services.properties.updateGeometryForOrientation(geometry, orientation, target()))
        m_services.editor.markChanged();
}

void CommonPropertyForm::writeCommon(const CommonPropertyChanges &changes)
{
    // The null check must come first, because target() dereferences m_component.
    if (m_component && m_services.properties.updateCommon(changes, target()))
        m_services.editor.markChanged();
}

PropertyTarget CommonPropertyForm::target() const
{
    // Requires a non-null m_component. Both callers check for it before calling.
    return {m_component->pageId, m_component->id, m_component->type()};
}

void CommonPropertyForm::refresh()
{
    const ComponentGeometry geometry = shownGeometry();
    // Without a project, the limits fall back to a 1920×1080 design size.
    QSizeF design(1920, 1080);
    if (const ProjectPtr program = m_services.projects.project())
        design = ScreenAdapter::designSize(*program, m_services.geometry.orientation());
    const double W = design.width();
    const double H = design.height();
    const BaseComponent &c = *m_component;

    using Make = std::function<QWidget *(const Json &)>;
    struct Row
    {
        QString label;
        Json value;
        Make make;
    };
    // Returns a factory that builds a numeric field from a [value, min, max] array. Typed values
    // go through writeGeometry, so each one lands on the freshest stored geometry.
    const auto number = [this](const QString &label, std::function<void(ComponentGeometry &, double)> set) -> Make {
        return [this, label, set](const Json &v) -> QWidget * {
            return new PropertyNumberField(
                label, v[0].get<double>(),
                [this, set](double typed) { writeGeometry([&](ComponentGeometry &g) { set(g, typed); }); },
                v[1].get<double>(), v[2].get<double>());
        };
    };
    // The order of the rows matters. The grouping below places the first five rows (名称, X, Y, 宽度,
    // 高度) by caption and appends every row from index 5 onward by position. As an example of the X
    // limit, with W = 1920 and a width of 400 the range is [0, 1520], and a component wider than
    // the design gets [0, 0].
    const QList<Row> rows{
        {QStringLiteral("名称"), c.name.toStdString(),
         [this](const Json &v) -> QWidget * {
             // The name is trimmed before it is written and is limited to 10 characters.
             return new PropertyTextField(
                 QStringLiteral("名称"), jsonString(v),
                 [this](const QString &text) { writeCommon({.name = text.trimmed()}); },
                 {.maxLength = 10});
         }},
        {QStringLiteral("X"), bounds(geometry.x, 0, std::max(0.0, W - geometry.width)),
         number(QStringLiteral("X"), [](ComponentGeometry &g, double v) { g.x = v; })},
        {QStringLiteral("Y"), bounds(geometry.y, 0, std::max(0.0, H - geometry.height)),
         number(QStringLiteral("Y"), [](ComponentGeometry &g, double v) { g.y = v; })},
        {QStringLiteral("宽度"), bounds(geometry.width, kMinimumSide, W),
         number(QStringLiteral("宽度"), [](ComponentGeometry &g, double v) { g.width = v; })},
        {QStringLiteral("高度"), bounds(geometry.height, kMinimumSide, H),
         number(QStringLiteral("高度"), [](ComponentGeometry &g, double v) { g.height = v; })},
        {QStringLiteral("旋转角度（弧度）"), bounds(geometry.rotation, -kFullTurn, kFullTurn),
         number(QStringLiteral("旋转角度（弧度）"), [](ComponentGeometry &g, double v) { g.rotation = v; })},
        {QStringLiteral("透明度"), c.opacity,
         [this](const Json &v) -> QWidget * {
             const double opacity = v.get<double>();
             // The slider has 21 steps of 5% each. Opacity 0.37 starts at step lround(7.4) = 7,
             // while the initial text still reads "37%" from the raw value. Moving the slider
             // writes step / 20.0.
             return new PropertySlider(
                 QStringLiteral("透明度"), 0, 20, int(std::lround(opacity * 20)),
                 [](int step) { return QString::number(step * 5) + u'%'; },
                 [this](int step) { writeCommon({.opacity = step / 20.0}); },
                 QString::number(std::lround(opacity * 100)) + u'%');
         }},
        {QStringLiteral("显示"), c.visible,
         [this](const Json &v) -> QWidget * {
             return new PropertySwitch(QStringLiteral("显示"), v.get<bool>(),
                                       [this](bool on) { writeCommon({.visible = on}); });
         }},
        {QStringLiteral("锁定"), c.locked,
         [this](const Json &v) -> QWidget * {
             return new PropertySwitch(QStringLiteral("锁定"), v.get<bool>(),
                                       [this](bool on) { writeCommon({.locked = on}); });
         }},
        {QStringLiteral("动画效果"), enumName(c.animationEffect).toStdString(),
         [this](const Json &v) -> QWidget * {
             // The table is built once. Its keys are enum names, parsed back below with none as
             // the fallback for unknown text.
             static const PropertyDropdown::Options effects{
                 {QStringLiteral("none"), QStringLiteral("无")},
                 {QStringLiteral("fade"), QStringLiteral("淡入淡出")},
                 {QStringLiteral("pulse"), QStringLiteral("缩放脉冲")},
                 {QStringLiteral("bounce"), QStringLiteral("上下弹跳")},
                 {QStringLiteral("shake"), QStringLiteral("左右抖动")},
                 {QStringLiteral("slideUp"), QStringLiteral("上滑")},
                 {QStringLiteral("slideDown"), QStringLiteral("下滑")},
                 {QStringLiteral("rotate"), QStringLiteral("轻微旋转")},
                 {QStringLiteral("blink"), QStringLiteral("闪烁")}};
             return new PropertyDropdown(QStringLiteral("动画效果"), QVariant(jsonString(v)), effects,
                                         [this](const QVariant &picked) {
                                             writeCommon({.animationEffect = enumFromText(
                                                              picked.toString(), ComponentAnimationEffect::none)});
                                         });
         }},
        {QStringLiteral("动画时长（秒）"), c.animationDuration,
         [this](const Json &v) -> QWidget * {
             return new PropertyNumberField(QStringLiteral("动画时长（秒）"), v.get<double>(), [this](double typed) {
                 // The duration is clamped before it is written, so typing 0 stores 0.2 and typing
                 // 100 stores 60.
                 writeCommon({.animationDuration = std::clamp(typed, 0.2, 60.0)});
             });
         }},
    };

    // On the first refresh, one empty slot is registered per row in the same order as rows, so
    // index i in m_controls matches rows[i].
    const bool first = m_controls.isEmpty();
    if (first) {
        for (const Row &row : rows)
            m_controls.append({row.label, RefreshedControl{}});
    }
    bool adopted = true;
    for (int i = 0; i < rows.size(); ++i)
        adopted = m_controls[i].second.show(rows[i].value, rows[i].make, m_made) && adopted;
    if (first || !adopted) {
        // A control that could not adopt was left as it was; build the group anew.
        if (!adopted) {
            // The control list is emptied and the group deleted, so the recursive call below takes
            // the first-build path and creates every control afresh.
            m_controls.clear();
            delete m_group;
            m_group = nullptr;
            refresh();
            return;
        }
        // On the first build, X/Y and width/height share rows, and the name takes a full row.
        QList<QWidget *> children;
        children << control(QStringLiteral("名称"))
                 << pair(control(QStringLiteral("X")), control(QStringLiteral("Y")))
                 << pair(control(QStringLiteral("宽度")), control(QStringLiteral("高度")));
        for (int i = 5; i < m_controls.size(); ++i)
            children << m_controls[i].second.control;
        // The group is parented to the form, which is why deleting it is enough to rebuild it.
        m_group = new PropertyGroup(QStringLiteral("外观"), children, true, this);
        layout()->addWidget(m_group);
    }
}

// ---- Action form ----

bool ComponentActionForm::hasAction(const BaseComponent &component)
{
    // Only these five component types get the 事件 tab, and every other type returns false.
    switch (component.type()) {
    case ComponentType::time:
    case ComponentType::text:
    case ComponentType::image:
    case ComponentType::button:
    case ComponentType::artText:
        return true;
    default:
        return false;
    }
}

ComponentActionForm::ComponentActionForm(PropertyPanelServices services, ComponentPtr component, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("componentActionForm"));
    formColumn(this);
    setComponent(std::move(component));
}

PropertyDropdown *ComponentActionForm::typeField() const
{
    // qobject_cast returns null before the first refresh, when no control exists yet.
    return qobject_cast<PropertyDropdown *>(m_type.control);
}

PropertyDropdown *ComponentActionForm::targetField() const
{
    // A hidden target dropdown is reported as null, the same as a missing one.
    return m_target.control && !m_target.control->isHidden() ? qobject_cast<PropertyDropdown *>(m_target.control)
                                                              : nullptr;
}

void ComponentActionForm::setComponent(ComponentPtr component)
{
    m_component = std::move(component);
    if (m_component)
        refresh();
}

void ComponentActionForm::pickType(const QString &type)
{
    // The patch always carries the type. When switching to navigatePage while the stored target
    // matches no page id, the first page's id is added, so the stored target matches what the
    // dropdown shows.
    Json patch{{"type", type.toStdString()}};
    const ProjectPtr program = m_services.projects.project();
    // The action is read from the properties controller's component rather than from m_component.
    if (ComponentPtr current = m_services.properties.component(); current && program && !program->pages.empty() &&
                                                                  type == QStringLiteral("navigatePage")) {
        const QString target = jsonString(current->toJson()["action"]["target"]);
        const bool known = std::any_of(program->pages.begin(), program->pages.end(),
                                       [&](const PagePtr &page) { return page->id == target; });
        if (!known)
            patch["target"] = program->pages.front()->id.toStdString();
    }
    // The patch is merged into the nested "action" object, and the editor is marked changed only
    // when the controller reports success.
    if (m_services.properties.patchNested(QStringLiteral("action"), patch))
        m_services.editor.markChanged();
}

void ComponentActionForm::pickTarget(const QString &pageId)
{
    if (m_services.properties.patchNested(QStringLiteral("action"), Json{{"target", pageId.toStdString()}}))
        m_services.editor.markChanged();
}

void ComponentActionForm::refresh()
{
    // A missing action type is read as "none", and a missing target as an empty string.
    const Json action = m_component->toJson()["action"];
    const QString type = jsonString(action["type"], QStringLiteral("none"));
    const QString target = jsonString(action["target"]);
    PropertyDropdown::Options pages;
    if (const ProjectPtr program = m_services.projects.project()) {
        for (const PagePtr &page : program->pages)
            pages.append({page->id, page->name});
    }
    // The group is built only on the first refresh, which is when the type control does not yet
    // exist.
    const bool first = !m_type.control;
    m_type.show(type.toStdString(),
                    [this](const Json &v) -> QWidget * {
                        return new PropertyDropdown(QStringLiteral("点击事件"), QVariant(jsonString(v)),
                                                    {{QStringLiteral("none"), QStringLiteral("无操作")},
                                                     {QStringLiteral("navigatePage"), QStringLiteral("跳转页面")},
                                                     {QStringLiteral("backHome"), QStringLiteral("返回首页")},
                                                     {QStringLiteral("backPrevious"), QStringLiteral("返回上一页")}},
                                                    [this](const QVariant &picked) { pickType(picked.toString()); });
                    },
                    m_made);
    // The target shown: the stored one when it names a page, else the first page.
    const bool known = std::any_of(pages.begin(), pages.end(), [&](const auto &page) { return page.first == target; });
    // Example: with a stored target "p9" and pages p1 and p2, the dropdown shows p1. Only pickType
    // writes that choice back. With no pages, the stored target is kept.
    const QString shown = known || pages.isEmpty() ? target : pages.first().first.toString();
    // The value handed to show is [shown id, [[id, name], ...]], so a change in the page list, and
    // not only in the selected id, changes the value passed in.
    Json targetValue{shown.toStdString(), Json::array()};
    for (const auto &[id, name] : pages)
        targetValue[1].push_back({id.toString().toStdString(), name.toStdString()});
    m_target.show(
        targetValue,
        [this, pages](const Json &v) -> QWidget * {
            return new PropertyDropdown(QStringLiteral("目标页面"), QVariant(jsonString(v[0])), pages,
                                        [this](const QVariant &picked) { pickTarget(picked.toString()); });
        },
        m_made);
    if (first) {
        m_group = new PropertyGroup(QStringLiteral("事件"), {m_type.control, m_target.control}, true, this);
        layout()->addWidget(m_group);
    }
    // Visibility is reapplied on every refresh, so the dropdown appears only for navigatePage when
    // there is at least one page.
    m_target.control->setVisible(type == QStringLiteral("navigatePage") && !pages.isEmpty());
}

} // namespace orv
