#pragma once
// How the web view draws the page on this machine.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro::rendering {

/// True when the machine has a GPU the web view can composite on: a DRM render node
/// (`dri/renderD*`) or NVIDIA's control device under `device_dir`, and Mesa is not told
/// to draw in software (`always_software` is the value of LIBGL_ALWAYS_SOFTWARE, or
/// empty when it is unset). Without one, OpenGL is a software driver (llvmpipe).
bool gpu_available(const std::filesystem::path& device_dir, std::string_view always_software);

struct Variable {
  std::string_view name;
  std::string_view value;
};

/// The environment the shell's own process starts GTK and the web view's UI side under
/// when there is no GPU. Both would otherwise load Mesa's software OpenGL (with LLVM,
/// about 25 MB of memory) only to paint nothing with it: the page is painted without
/// compositing and the window draws it as an image. GTK is told to leave OpenGL alone,
/// and EGL finds no driver. The web process cannot start without an EGL display, so the
/// variables must be put back before it is launched.
std::vector<Variable> ui_without_opengl();

/// Sets variables in this process's environment and puts back the values they had (or
/// unsets them) on `restore()` or at the end of its life.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::vector<Variable>& variables);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  void restore();

 private:
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved_;
};

}  // namespace lumaro::rendering
