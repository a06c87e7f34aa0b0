/*
 * Exports symbols when building the plug-in library, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(HOSTLINK_PLUGIN_LIBRARY)
#define HOSTLINK_EXPORT Q_DECL_EXPORT
#else
#define HOSTLINK_EXPORT Q_DECL_IMPORT
#endif
