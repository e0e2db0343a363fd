#pragma once
// Where the application keeps its files: $XDG_DATA_HOME/com.vesko.corpus, or
// ~/.local/share/com.vesko.corpus when XDG_DATA_HOME is unset or not absolute.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumaro {

struct PathOrError {
  std::filesystem::path path;
  std::string error;  // the system's text when no path could be resolved
  [[nodiscard]] bool ok() const { return error.empty(); }
};

using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;
using DataDirResolver = std::function<PathOrError()>;

EnvironmentReader process_environment();
PathOrError resolve_app_data_dir(const EnvironmentReader& environment);
/// Resolves the data directory afresh on every call, as every command does.
DataDirResolver app_data_dir_resolver(EnvironmentReader environment = process_environment());

}  // namespace lumaro
