#pragma once
// One message from the page's bridge, end to end: the JSON text the page posted in,
// the reply text out. Nothing here throws: a message of any shape gets an answer.
#include <string>
#include <string_view>

#include "commands/command_table.hpp"

namespace lumaro::bridge {

inline constexpr std::string_view invalid_message = "invalid bridge message";
/// Larger messages are refused before parsing (a whole conversation fits easily).
inline constexpr std::size_t max_message_bytes = 256 * 1024 * 1024;

struct Request {
  std::string name;
  Json args;
};

struct Reply {
  bool ok = false;
  /// The result as JSON text when ok, else the error text for the page.
  std::string text;
};

/// `\uD800`-style escapes of unpaired surrogates become `\uFFFD`, so the strict JSON
/// parser accepts a text with half an emoji in it.
std::string replace_unpaired_surrogate_escapes(std::string_view json);

/// The command name and arguments of a well-formed message carrying `nonce`; an
/// empty name when the message is not one.
Request parse(std::string_view text, std::string_view nonce) noexcept;

/// The JSON text of a result; text that is not UTF-8 is replaced, never thrown on.
std::string encode(const Json& result) noexcept;

/// Parses, checks the nonce, runs the command and encodes its answer.
Reply handle(std::string_view text, std::string_view nonce, CommandContext& context) noexcept;

}  // namespace lumaro::bridge
