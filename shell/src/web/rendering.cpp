#include "web/rendering.hpp"

#include <system_error>

namespace lumaro::rendering {
namespace {

bool has_render_node(const std::filesystem::path& dri_dir) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(dri_dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

bool gpu_available(const std::filesystem::path& device_dir, std::string_view always_software) {
  // Mesa reads any value but "0" and "false" as "on".
  if (!always_software.empty() && always_software != "0" && always_software != "false") return false;
  std::error_code error;
  return has_render_node(device_dir / "dri") || std::filesystem::exists(device_dir / "nvidiactl", error);
}

}  // namespace lumaro::rendering
