/*
 * Turns stored text settings into the Qt font and alignment values that component views draw with.
 */
#include "widgets/component_system/text_style.h"

#include <cmath>

namespace orv {

QFont componentFont(const QString &family, double size, QFont::Weight weight, bool italic)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    // The size is rounded to whole pixels and never falls below 1: 0.4 gives 1, and 12.6 gives 13.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

Qt::Alignment textAlignment(TextHorizontalAlign align)
{
    switch (align) {
    case TextHorizontalAlign::left: return Qt::AlignLeft;
    case TextHorizontalAlign::center: return Qt::AlignHCenter;
    case TextHorizontalAlign::right: return Qt::AlignRight;
    case TextHorizontalAlign::justify: return Qt::AlignJustify;
    }
    // Reached only when the value matches none of the four cases above.
    return Qt::AlignLeft;
}

} // namespace orv
