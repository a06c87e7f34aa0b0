/*
 * Opens libmpv at run time through QLibrary and fills one static MpvLibrary table of function
 * pointers. load() keeps the result of a single open() call in a function-local static, so the
 * library is probed once and a failure stays null for the rest of the process. mpv() dereferences
 * that table without a check, so it is only for callers that already got a non-null load().
 */
#include "core/media/mpv_library.h"

#include "core/debug_print.h"

#include <QLibrary>

namespace orv {

namespace {

// Casts the untyped symbol address to the member's pointer type; false when the symbol is absent.
template <class Fn>
bool resolve(QLibrary &library, const char *name, Fn &target)
{
    target = reinterpret_cast<Fn>(library.resolve(name));
    return target != nullptr;
}

const MpvLibrary *open()
{
    // The soname of the API this code is written against first, then its predecessor.
    QLibrary library(QStringLiteral("mpv"), 2);
    if (!library.load()) {
        library.setFileNameAndVersion(QStringLiteral("mpv"), 1);
        if (!library.load()) {
            debugPrint(QStringLiteral("媒体引擎加载失败: ") + library.errorString());
            return nullptr;
        }
    }
    static MpvLibrary api;
    // The && chain stops at the first missing symbol and leaves later members unset; that table is
    // never handed out because the function then returns null.
    const bool complete = resolve(library, "mpv_client_api_version", api.client_api_version)
        && resolve(library, "mpv_create", api.create)
        && resolve(library, "mpv_initialize", api.initialize)
        && resolve(library, "mpv_terminate_destroy", api.terminate_destroy)
        && resolve(library, "mpv_error_string", api.error_string)
        && resolve(library, "mpv_set_option_string", api.set_option_string)
        && resolve(library, "mpv_observe_property", api.observe_property)
        && resolve(library, "mpv_set_property_async", api.set_property_async)
        && resolve(library, "mpv_command_async", api.command_async)
        && resolve(library, "mpv_wait_event", api.wait_event)
        && resolve(library, "mpv_set_wakeup_callback", api.set_wakeup_callback)
        && resolve(library, "mpv_render_context_create", api.render_context_create)
        && resolve(library, "mpv_render_context_free", api.render_context_free)
        && resolve(library, "mpv_render_context_render", api.render_context_render)
        && resolve(library, "mpv_render_context_update", api.render_context_update)
        && resolve(library, "mpv_render_context_set_update_callback",
                   api.render_context_set_update_callback);
    if (!complete) {
        debugPrint(QStringLiteral("媒体引擎加载失败: ") + library.errorString());
        return nullptr;
    }
    // QLibrary does not unload on destruction: the functions stay valid.
    return &api;
}

} // namespace

const MpvLibrary *MpvLibrary::load()
{
    // The static is initialised once even with concurrent first callers, and a null result is kept
    // as well, so a failed load is not retried.
    static const MpvLibrary *loaded = open();
    return loaded;
}

const MpvLibrary &mpv()
{
    // No null check: calling this when load() returned null is undefined behaviour.
    return *MpvLibrary::load();
}

} // namespace orv
