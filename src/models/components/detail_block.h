#pragma once

#include "models/shared_records.h"

#include <QList>

namespace orv {

// One content block of an image-text detail popup. Every block carries every field;
// each kind uses its own subset (a title its level, a spacer its height, ...).
struct DetailBlock : JsonRecordBase<DetailBlock>
{
    DetailBlockType type = DetailBlockType::text;
    QString content; // text; video source of a video block; label of a button block
    int level = 1;
    double fontSize = 0; // 0: the view's default for the kind and level
    Argb fontColor = 0;  // 0: the component's textColor
    bool bold = false;
    bool italic = false;
    bool underline = false;
    DetailTextAlign align = DetailTextAlign::left;
    double lineHeight = 1.7;
    QString imageSource;
    ComponentFit fit = ComponentFit::cover;
    double aspectRatio = 16.0 / 9.0;
    double radius = 10;
    QString caption;
    QStringList images;
    DetailImageLayout layout = DetailImageLayout::imageLeft;
    ButtonActionModel action;
    double spaceHeight = 16;
    Argb dividerColor = 0; // 0: the view's default

    template <class F>
    void fields(F &f)
    {
        f("type", type);
        f("content", content);
        f("level", level, Range{1, 3});
        f("fontSize", fontSize, Range{0, 200});
        f("fontColor", fontColor);
        f("bold", bold);
        f("italic", italic);
        f("underline", underline);
        f("align", align);
        f("lineHeight", lineHeight, Range{1, 3});
        f("imageSource", imageSource);
        f("fit", fit);
        f("aspectRatio", aspectRatio, Range{0.2, 8});
        f("radius", radius, Range{0, 60});
        f("caption", caption);
        f("images", images);
        f("layout", layout);
        f("action", action);
        f("spaceHeight", spaceHeight, Range{0, 200});
        f("dividerColor", dividerColor);
    }
    void afterRead();
    bool operator==(const DetailBlock &) const = default;
};

// The object items of a JSON list, in order; anything that is not a list gives none.
QList<DetailBlock> jsonDetailBlockList(const Json &value);

} // namespace orv
