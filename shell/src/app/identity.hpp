#pragma once
// The application's identity, fixed at build time.
#include <string_view>

namespace lumaro::identity {
inline constexpr std::string_view product_name = "Lumaro";
// LUMARO_VERSION comes from build-config.json through the build.
inline constexpr std::string_view version = LUMARO_VERSION;
inline constexpr std::string_view identifier = "com.vesko.corpus";
inline constexpr std::string_view window_label = "main";
/// The installed binary, and the window's WM_CLASS (instance, class); the desktop entry
/// and the icons are named after the identifier.
inline constexpr std::string_view executable_name = "lumaro";
inline constexpr std::string_view wm_class = "Lumaro";
inline constexpr std::string_view window_title = "Lumaro v" LUMARO_VERSION;
inline constexpr int initial_width = 1200;
inline constexpr int initial_height = 800;
inline constexpr int minimum_width = 800;
inline constexpr int minimum_height = 600;
}  // namespace lumaro::identity
