/*
 * Instantiates the web view component's reading and writing here, matching the header's extern
 * declaration.
 */
#include "models/components/web_view_component.h"

namespace orv {

template class ComponentModel<WebViewComponent, ComponentType::webView>;

} // namespace orv
