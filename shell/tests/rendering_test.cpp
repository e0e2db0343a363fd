/*
 * Tests how the shell detects a usable GPU and how it changes environment variables for a limited
 * time. Detection is given a device directory and a software setting as arguments, so a temporary
 * directory with fake device files can stand in for the real one. The environment test changes the
 * process's real variables and therefore uses names of its own.
 */
#include "web/rendering.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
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
  // A "card" entry alone doesn't count, but "renderD" followed by any of the numbers tried here
  // does. For the software setting, empty, "0" and "false" leave the GPU in use, while "1" and
  // "true" overrule a device that is present.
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
    // Created inside the loop so that devices of one case can't leak into the next.
    TempDir dev;
    for (const std::string& device : c.devices) {
      std::filesystem::create_directories((dev.path() / device).parent_path());
      // Writing one byte creates an ordinary file, so detection has to go by name and can't insist
      // on a device node.
      std::ofstream(dev.path() / device).put('\0');
    }
    EXPECT_EQ(rendering::gpu_available(dev.path(), c.always_software), c.gpu);
  }
}

TEST(Rendering, AScopedEnvironmentPutsBackWhatWasThereBefore) {
  const char* set_before = "LUMARO_TEST_RENDERING_SET";
  const char* unset_before = "LUMARO_TEST_RENDERING_UNSET";
  setenv(set_before, "earlier", 1);
  unsetenv(unset_before);
  {
    // One variable had a value and one didn't exist. Setting the second to an empty string must
    // still define it, and restoring must remove it again rather than leave it empty.
    rendering::ScopedEnvironment scoped({{set_before, "during"}, {unset_before, ""}});
    EXPECT_STREQ(std::getenv(set_before), "during");
    ASSERT_NE(std::getenv(unset_before), nullptr);
    EXPECT_STREQ(std::getenv(unset_before), "");
    scoped.restore();
    EXPECT_STREQ(std::getenv(set_before), "earlier");
    EXPECT_EQ(std::getenv(unset_before), nullptr);
    // Restored once: what the process sets afterwards stays when the scope ends.
    setenv(set_before, "later", 1);
  }
  EXPECT_STREQ(std::getenv(set_before), "later");
  // The environment belongs to the whole process, so the variable is removed for tests that run
  // later.
  unsetenv(set_before);
}

}  // namespace
}  // namespace lumaro::testing
