#pragma once
// The native commands the page may call. Each command is a function of named
// string arguments plus the injected context; arguments are checked before it runs.
#include <span>
#include <string_view>

#include "commands/clipboard.hpp"
#include "commands/data_dir.hpp"
#include "commands/outcome.hpp"
#include "commands/secret_backend.hpp"

namespace lumaro {

struct CommandContext {
  SecretBackend& secrets;
  Clipboard& clipboard;
  DataDirResolver data_dir;
};

inline constexpr std::string_view clipboard_write_text_command = "clipboard_write_text";

/// Runs `name` with the JSON object `args`; unknown names and bad arguments are refused.
Outcome dispatch(std::string_view name, const Json& args, CommandContext& context);
/// Every command name, for tests and diagnostics.
std::span<const std::string_view> command_names();

}  // namespace lumaro
