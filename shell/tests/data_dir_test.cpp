/*
 * Checks how the app's data directory is derived from the environment, using a map in place of the
 * process's real variables.
 */
#include "commands/data_dir.hpp"

#include <gtest/gtest.h>

#include <map>

namespace lumaro::testing {
namespace {

// An XDG_DATA_HOME that is unset, empty or relative falls back to .local/share under HOME; only an
// absolute one is used.
TEST(AppDataDir, FollowsTheXdgDataHomeRules) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string expected;
  };
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/com.vesko.corpus"},
      {{{"HOME", "/home/u"}}, "/home/u/.local/share/com.vesko.corpus"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/com.vesko.corpus"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.local/share/com.vesko.corpus"},
  };
  for (const Case& c : cases) {
    // Returning nothing for an absent name keeps "unset" distinct from "set but empty", which are
    // separate cases above.
    const PathOrError resolved = resolve_app_data_dir([&](const char* name) -> std::optional<std::string> {
      const auto it = c.environment.find(name);
      if (it == c.environment.end()) return std::nullopt;
      return it->second;
    });
    ASSERT_TRUE(resolved.ok()) << resolved.error;
    EXPECT_EQ(resolved.path.string(), c.expected);
  }
}

}  // namespace
}  // namespace lumaro::testing
