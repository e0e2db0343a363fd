#include "web/rendering.hpp"

#include <cstdlib>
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

std::vector<Variable> ui_without_opengl() {
  return {
      // GTK 3 otherwise opens GLX (and Mesa with it) as it opens the display.
      {"GDK_GL", "disable"},
      // libglvnd reads the EGL drivers from these files, ahead of its directories: none.
      {"__EGL_VENDOR_LIBRARY_FILENAMES", ""},
  };
}

ScopedEnvironment::ScopedEnvironment(const std::vector<Variable>& variables) {
  for (const Variable& variable : variables) {
    std::string name(variable.name);
    const char* before = std::getenv(name.c_str());
    saved_.push_back({name, before != nullptr ? std::optional<std::string>(before) : std::nullopt});
    setenv(name.c_str(), std::string(variable.value).c_str(), 1);
  }
}

ScopedEnvironment::~ScopedEnvironment() { restore(); }

void ScopedEnvironment::restore() {
  for (const Saved& saved : saved_) {
    if (saved.value) {
      setenv(saved.name.c_str(), saved.value->c_str(), 1);
    } else {
      unsetenv(saved.name.c_str());
    }
  }
  saved_.clear();
}

}  // namespace lumaro::rendering
