#pragma once

namespace orv {

// Which of the two themes is in force: the one the desktop prefers, or a fixed one.
enum class ThemeMode { system, light, dark };

} // namespace orv
