#pragma once

#include "models/base_component.h"

namespace orv {

// A web page in an embedded browser.
struct WebViewComponent final : ComponentModel<WebViewComponent, ComponentType::webView>
{
    QString url;
    bool allowScroll = true; // stored and edited; the view does not depend on it
    bool allowZoom = true;

    template <class F>
    void fields(F &f)
    {
        f("url", url);
        f("allowScroll", allowScroll);
        f("allowZoom", allowZoom);
    }
    bool operator==(const WebViewComponent &) const = default;
};

// Reading and writing are compiled once, in the source file.
extern template class ComponentModel<WebViewComponent, ComponentType::webView>;

} // namespace orv
