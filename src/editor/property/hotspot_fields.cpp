// The hotspot map's fields and the writing of its markers.

#include "editor/property/hotspot_edit_dialog.h"
#include "editor/property/item_list_edits.h"
#include "editor/property/specific_property_form.h"

#include "core/ui/app_icons.h"
#include "models/components/hotspot_map_component.h"

#include <QPointer>
#include <QPushButton>

namespace orv {

void SpecificPropertyForm::editHotspots()
{
    // The form can show any component, so a component that is not a hotspot map, or one whose
    // target cannot be captured, ends the edit before any dialog opens.
    const auto *map = dynamic_cast<const HotspotMapComponent *>(m_component.get());
    // The target is taken before the modal dialog runs and is handed to patch afterwards, so the
    // write goes to the component captured here.
    const std::optional<PropertyTarget> target = m_context.properties.captureComponent();
    if (!map || !target)
        return;
    // The form can be destroyed while the modal dialog waits; the QPointer is then null and the
    // patch is skipped.
    QPointer<SpecificPropertyForm> self(this);
    const std::optional<QList<HotspotModel>> markers =
        HotspotEditDialog::ask(window(), map->hotspots, pageOptions(m_context.properties.projects()));
    // A cancelled dialog gives no list; a saved one replaces the whole "hotspots" list at once.
    if (markers && self)
        patch(Json{{"hotspots", itemListJson(*markers)}}, target);
}

PropertyFieldTable SpecificPropertyForm::hotspotMapFields()
{
    return {
        sourceField(QStringLiteral("底图图片"), imageFileExtensions(), MaterialLibraryType::image),
        fitField(QStringLiteral("图片适配"), QStringLiteral("imageFit")),
        switchField(QStringLiteral("显示热点标签"), QStringLiteral("showLabels")),
        rangeField(QStringLiteral("热点大小"), QStringLiteral("hotspotSize"), 8, 60, false),
        customField(QStringLiteral("id"),
                    [](const Json &, SpecificPropertyForm &form) -> QWidget * {
                        // The button calls editHotspots on the form the field builder was given.
                        QPushButton *button = outlinedButton(AppIconGlyph::locationOn, QStringLiteral("编辑热点"),
                                                             [&form] { form.editHotspots(); });
                        button->setObjectName(QStringLiteral("editHotspotsButton"));
                        return button;
                    }),
        hintField(QStringLiteral("热点位置使用百分比（X/Y），点击热点可显示详情或跳转页面。")),
    };
}

} // namespace orv
