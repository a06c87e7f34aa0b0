/*
 * Holds the settings of a hand-signature pad: pen, background, prompt and button texts, and which
 * buttons show. fields() lists them once in stored order, and the shared component template uses
 * that one list both to read and to write them.
 */
#pragma once

#include "models/base_component.h"

namespace orv {

// A pad on which a visitor signs by hand.
struct SignatureComponent final : ComponentModel<SignatureComponent, ComponentType::signature>
{
    Argb penColor = 0xFF1B2A4A;
    double penWidth = 3;
    Argb backgroundColor = 0xFFFFFFFF;
    QString hintText = QStringLiteral("请在此处手写签字");
    QString confirmText = QStringLiteral("确认签字");
    bool showClearButton = true;
    bool showConfirmButton = true;

    template <class F>
    void fields(F &f)
    {
        f("penColor", penColor);
        // Clamped on read: a stored 20 reads as 12, and 0.5 reads as 1.
        f("penWidth", penWidth, Range{1, 12});
        f("backgroundColor", backgroundColor);
        f("hintText", hintText);
        f("confirmText", confirmText);
        f("showClearButton", showClearButton);
        f("showConfirmButton", showConfirmButton);
    }
    bool operator==(const SignatureComponent &) const = default;
};

extern template class ComponentModel<SignatureComponent, ComponentType::signature>;

} // namespace orv
