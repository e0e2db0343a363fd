/*
 * Works out where the application's files belong, from the environment first and the user database
 * second. Variables are reached only through an `EnvironmentReader`, so a caller can hand in
 * values of its own; an unset variable is nullopt, distinct from an empty one.
 */
#include "commands/data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "app/identity.hpp"

namespace lumaro {

EnvironmentReader process_environment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

namespace {

std::optional<std::filesystem::path> home_directory(const EnvironmentReader& environment) {
  if (auto home = environment("HOME"); home && !home->empty()) return std::filesystem::path(*home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    // `pw_dir` points into `buffer`, so it is copied into a path before the buffer goes.
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

}  // namespace

PathOrError resolve_app_data_dir(const EnvironmentReader& environment) {
  std::filesystem::path base;
  // An empty or relative value such as `data` is not absolute, so it falls through to the home
  // directory.
  if (auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    base = *xdg;
  } else if (auto home = home_directory(environment)) {
    base = *home / ".local" / "share";
  } else {
    return {.path = {}, .error = "home directory not found"};
  }
  return {.path = base / identity::identifier, .error = {}};
}

DataDirResolver app_data_dir_resolver(EnvironmentReader environment) {
  return [environment = std::move(environment)] { return resolve_app_data_dir(environment); };
}

}  // namespace lumaro
