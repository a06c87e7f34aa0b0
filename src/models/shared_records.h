/*
 * Defines the small value records that components and pages embed: geometry, padding, border,
 * gradient and button action. Each record lists its members through fields(f), calling f once per
 * member with a key and that member, so a single function object can visit every keyed member.
 * Each record compares member by member through the defaulted ==. GradientModel also has
 * afterRead, which replaces a colour list of fewer than two entries with the default pair.
 */
#pragma once

#include "models/enums/model_enums.h"
#include "models/field_io.h"

// Small records embedded by components and pages.
namespace orv {

// Position, size and rotation (radians) in design units.
struct ComponentGeometry : JsonRecordBase<ComponentGeometry>
{
    double x = 0;
    double y = 0;
    // The defaults give a 320 by 180 box at the origin, unrotated.
    double width = 320;
    double height = 180;
    double rotation = 0;

    template <class F>
    void fields(F &f)
    {
        // The keys match the member names, and members are visited in the order they are declared.
        f("x", x);
        f("y", y);
        f("width", width);
        f("height", height);
        f("rotation", rotation);
    }
    bool operator==(const ComponentGeometry &) const = default;
};

struct PaddingModel : JsonRecordBase<PaddingModel>
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    // Builds equal padding on every side; all(8), for example, gives 8 on the left, top, right and
    // bottom.
    static PaddingModel all(double v)
    {
        PaddingModel p;
        p.left = p.top = p.right = p.bottom = v;
        return p;
    }

    template <class F>
    void fields(F &f)
    {
        f("left", left);
        f("top", top);
        f("right", right);
        f("bottom", bottom);
    }
    bool operator==(const PaddingModel &) const = default;
};

struct BorderModel : JsonRecordBase<BorderModel>
{
    bool enabled = false;
    Argb color = 0xFFFFFFFF;
    double width = 1;

    template <class F>
    void fields(F &f)
    {
        f("enabled", enabled);
        f("color", color);
        f("width", width);
    }
    bool operator==(const BorderModel &) const = default;
};

// Linear gradient; begin/end in alignment coordinates (-1 left/top .. 1 right/bottom).
struct GradientModel : JsonRecordBase<GradientModel>
{
    // This is a function rather than a static member, so each default-constructed gradient and
    // each repair in afterRead builds a fresh vector.
    static std::vector<Argb> defaultColors() { return {0xFF5B8CFF, 0xFF7C4DFF}; }

    bool enabled = false;
    std::vector<Argb> colors = defaultColors();
    // The defaults run from the left edge (-1, 0) to the right edge (1, 0), which gives a
    // horizontal gradient.
    double beginX = -1;
    double beginY = 0;
    double endX = 1;
    double endY = 0;

    template <class F>
    void fields(F &f)
    {
        f("enabled", enabled);
        f("colors", colors);
        f("beginX", beginX);
        f("beginY", beginY);
        f("endX", endX);
        f("endY", endY);
    }
    // A gradient needs two stops; fewer read as the default pair.
    void afterRead()
    {
        // A list read with one colour, or with none, becomes the default pair; a list of two or
        // more colours is kept as read.
        if (colors.size() < 2)
            colors = defaultColors();
    }
    bool operator==(const GradientModel &) const = default;
};

struct ButtonActionModel : JsonRecordBase<ButtonActionModel>
{
    ButtonActionType type = ButtonActionType::none;
    QString target; // page id for navigatePage

    template <class F>
    void fields(F &f)
    {
        f("type", type);
        f("target", target);
    }
    bool operator==(const ButtonActionModel &) const = default;
};

} // namespace orv
