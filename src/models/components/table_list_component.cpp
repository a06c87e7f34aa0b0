#include "models/components/table_list_component.h"

namespace orv {

std::vector<QStringList> TableListComponent::sampleRows()
{
    return {{QStringLiteral("项目A"), QStringLiteral("100")},
            {QStringLiteral("项目B"), QStringLiteral("200")}};
}

// Only a "rows" that is not a list at all gives the sample rows; an empty list, or one
// whose rows hold no text cells, stays an empty table.
void TableListComponent::afterRead(const FieldReader &stored)
{
    if (!stored.at("rows").is_array())
        rows = sampleRows();
}

template class ComponentModel<TableListComponent, ComponentType::tableList>;

} // namespace orv
