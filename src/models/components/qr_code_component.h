#pragma once

#include "models/base_component.h"

namespace orv {

// A QR code of a text or link.
struct QrCodeComponent final : ComponentModel<QrCodeComponent, ComponentType::qrCode>
{
    QString content = QStringLiteral("https://example.com");
    Argb backgroundColor = 0xFFFFFFFF;
    Argb foregroundColor = 0xFF000000;
    // Free text kept as stored: the view knows "low", "quartile" and "high", else medium.
    QString errorCorrectionLevel = QStringLiteral("medium");

    template <class F>
    void fields(F &f)
    {
        f("content", content);
        f("backgroundColor", backgroundColor);
        f("foregroundColor", foregroundColor);
        f("errorCorrectionLevel", errorCorrectionLevel);
    }
    bool operator==(const QrCodeComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<QrCodeComponent, ComponentType::qrCode>;

} // namespace orv
