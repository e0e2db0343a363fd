#include "web/rendering.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.hpp"

namespace lumaro::testing {
namespace {

TEST(Rendering, AGpuIsARenderNodeOrNvidiasDeviceUnlessMesaIsToldToDrawInSoftware) {
  struct Case {
    const char* name;
    std::vector<std::string> devices;
    std::string_view always_software;
    bool gpu;
  };
  const Case cases[] = {
      {"no device directory", {}, "", false},
      {"render node", {"dri/renderD128"}, "", true},
      {"display card without a render node (a plain framebuffer)", {"dri/card0"}, "", false},
      {"card and render node", {"dri/card0", "dri/renderD129"}, "", true},
      {"NVIDIA without its DRM module", {"nvidiactl"}, "", true},
      {"render node, software forced", {"dri/renderD128"}, "1", false},
      {"render node, software forced with a word", {"dri/renderD128"}, "true", false},
      {"render node, software turned off", {"dri/renderD128"}, "0", true},
      {"render node, software turned off with a word", {"dri/renderD128"}, "false", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dev;
    for (const std::string& device : c.devices) {
      std::filesystem::create_directories((dev.path() / device).parent_path());
      std::ofstream(dev.path() / device).put('\0');
    }
    EXPECT_EQ(rendering::gpu_available(dev.path(), c.always_software), c.gpu);
  }
}

}  // namespace
}  // namespace lumaro::testing
