#pragma once

#include "models/base_component.h"

namespace orv {

// A table: a header row and rows of text cells. Rows may hold fewer or more cells than
// there are columns; they are kept as stored.
struct TableListComponent final : ComponentModel<TableListComponent, ComponentType::tableList>
{
    static std::vector<QStringList> sampleRows();

    QStringList columns;
    std::vector<QStringList> rows = sampleRows();
    Argb headerColor = 0xFF37474F;
    Argb headerTextColor = 0xFFFFFFFF;
    Argb textColor = 0xFFE0E0E0;
    Argb backgroundColor = 0x66000000;
    double fontSize = 18;
    double scrollSpeed = 0; // pixels per second; 0 keeps the table still

    template <class F>
    void fields(F &f)
    {
        f("columns", columns);
        f("rows", rows);
        f("headerColor", headerColor);
        f("headerTextColor", headerTextColor);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("fontSize", fontSize, Range{8, 120});
        f("scrollSpeed", scrollSpeed, Range{0, 1000});
    }
    void afterRead(const FieldReader &stored);
    bool operator==(const TableListComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<TableListComponent, ComponentType::tableList>;

} // namespace orv
