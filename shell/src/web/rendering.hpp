#pragma once
// How the web view draws the page on this machine.
#include <filesystem>
#include <string_view>

namespace lumaro::rendering {

/// True when the machine has a GPU the web view can composite on: a DRM render node
/// (`dri/renderD*`) or NVIDIA's control device under `device_dir`, and Mesa is not told
/// to draw in software (`always_software` is the value of LIBGL_ALWAYS_SOFTWARE, or
/// empty when it is unset). Without one, OpenGL is a software driver (llvmpipe).
bool gpu_available(const std::filesystem::path& device_dir, std::string_view always_software);

}  // namespace lumaro::rendering
