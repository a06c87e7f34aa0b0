#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

namespace orv {

// libmpv, opened when the first player needs it rather than linked: the library and the
// codecs, filters and outputs it pulls in (over two hundred shared libraries) would
// otherwise be loaded and relocated before the application's first frame. The members are
// libmpv's own functions, named without their "mpv_" prefix.
struct MpvLibrary
{
    decltype(&::mpv_client_api_version) client_api_version;
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminate_destroy;
    decltype(&::mpv_error_string) error_string;
    decltype(&::mpv_set_option_string) set_option_string;
    decltype(&::mpv_observe_property) observe_property;
    decltype(&::mpv_set_property_async) set_property_async;
    decltype(&::mpv_command_async) command_async;
    decltype(&::mpv_wait_event) wait_event;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&::mpv_render_context_create) render_context_create;
    decltype(&::mpv_render_context_free) render_context_free;
    decltype(&::mpv_render_context_render) render_context_render;
    decltype(&::mpv_render_context_update) render_context_update;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback;

    // Opens the library on the first call (thread-safe); null when it cannot be opened or
    // lacks a function, which is printed once. It stays loaded until the process ends.
    static const MpvLibrary *load();
};

// The loaded library; only for code that runs after load() gave it (a player's core exists).
const MpvLibrary &mpv();

} // namespace orv
