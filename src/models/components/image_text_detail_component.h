/*
 * Describes an image-text detail card. It holds the blocks shown in its popup, the entry card's
 * title, cover and button text, the popup size as fractions of its box, and the colors. The fields
 * template gives each member to the visitor under its JSON key. Both popup ratios carry a 0.4 to 1
 * Range.
 */
#pragma once

#include "models/base_component.h"
#include "models/components/detail_block.h"

namespace orv {

// An entry card that opens a popup of content blocks.
struct ImageTextDetailComponent final
    : ComponentModel<ImageTextDetailComponent, ComponentType::imageTextDetail>
{
    // Each block is a DetailBlock record and carries its own fields and defaults.
    QList<DetailBlock> blocks;
    QString title = QStringLiteral("图文详情");
    QString cover;
    QString buttonText = QStringLiteral("查看详情");
    bool showCover = true; // only when cover is not blank
    // Fraction of the width; the default 0.72 sits inside the 0.4 to 1 Range given in fields.
    double popupWidthRatio = 0.72;
    double popupHeightRatio = 0.84;
    Argb accentColor = 0xFF2E7CF6;
    Argb textColor = 0xFF1F2937; // for blocks whose fontColor is 0
    Argb backgroundColor = 0xFFFFFFFF;
    bool autoScroll = false;

    template <class F>
    void fields(F &f)
    {
        f("blocks", blocks);
        f("title", title);
        f("cover", cover);
        f("buttonText", buttonText);
        f("showCover", showCover);
        f("popupWidthRatio", popupWidthRatio, Range{0.4, 1});
        f("popupHeightRatio", popupHeightRatio, Range{0.4, 1});
        f("accentColor", accentColor);
        f("textColor", textColor);
        f("backgroundColor", backgroundColor);
        f("autoScroll", autoScroll);
    }
    // Compares the blocks element by element with DetailBlock's defaulted equality, and compares
    // every other member.
    bool operator==(const ImageTextDetailComponent &) const = default;
};

// Stops each including file from building its own copy; the source file provides it.
extern template class ComponentModel<ImageTextDetailComponent, ComponentType::imageTextDetail>;

} // namespace orv
