/*
 * Turns one posted text into one reply. The text is size-checked, has its broken surrogate escapes
 * repaired, is parsed and matched against the nonce, and then goes to dispatch, whose outcome is
 * encoded as JSON or passed on as error text. An empty command name is the sign, from parse to
 * handle, that a message was refused.
 */
#include "commands/bridge_message.hpp"

#include <cctype>
#include <exception>

namespace lumaro::bridge {
namespace {

// The value of four hex digits at `at`, or -1.
int hex4(std::string_view text, std::size_t at) {
  // Fewer than four characters left means a cut-off escape.
  if (at + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return -1;
    }
    // Each digit shifts the value by four bits: "00e9" gives 14 * 16 + 9 = 233.
    value = value * 16 + digit;
  }
  return value;
}

// The -1 of a failed escape lies outside both ranges, so callers need no separate check.
bool is_high(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code unit of a `\uXXXX` escape starting at `at`, or -1.
int escape_at(std::string_view text, std::size_t at) {
  if (at + 2 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  return hex4(text, at + 2);
}

}  // namespace

std::string replace_unpaired_surrogate_escapes(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  std::size_t i = 0;
  while (i < json.size()) {
    if (json[i] != '\\' || i + 1 >= json.size()) {
      out += json[i++];
      continue;
    }
    if (json[i + 1] != 'u') {
      out.append(json.substr(i, 2));  // any other escape, `\\` included, is copied whole
      i += 2;
      continue;
    }
    const int unit = escape_at(json, i);
    if (is_high(unit) && is_low(escape_at(json, i + 6))) {
      out.append(json.substr(i, 12));
      i += 12;
    } else if (is_high(unit) || is_low(unit)) {
      // The replacement is also six characters, so the output never outgrows the reserved size.
      out.append("\\ufffd");
      i += 6;
    } else {
      out.append(json.substr(i, 2));
      i += 2;
    }
  }
  return out;
}

Request parse(std::string_view text, std::string_view nonce) noexcept {
  try {
    if (text.size() > max_message_bytes) return {};
    // With exceptions off, bad JSON yields a discarded value, which the object check below
    // refuses.
    const Json message = Json::parse(replace_unpaired_surrogate_escapes(text), nullptr, false);
    if (!message.is_object()) return {};
    const auto given_nonce = message.find("nonce");
    const auto name = message.find("name");
    // The type is checked first because get_ref throws on a value that is not a string.
    if (given_nonce == message.end() || !given_nonce->is_string() || given_nonce->get_ref<const std::string&>() != nonce) {
      return {};
    }
    if (name == message.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) return {};
    const auto args = message.find("args");
    // Missing args become an empty object, while args of another type are passed on for dispatch
    // to refuse.
    return {.name = name->get<std::string>(), .args = args == message.end() ? Json::object() : *args};
  } catch (const std::exception&) {
    return {};
  }
}

std::string encode(const Json& result) noexcept {
  try {
    return result.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception&) {
    return "null";
  }
}

Reply handle(std::string_view text, std::string_view nonce, CommandContext& context) noexcept {
  try {
    Request request = parse(text, nonce);
    if (request.name.empty()) return {.ok = false, .text = std::string(invalid_message)};
    const Outcome outcome = dispatch(request.name, request.args, context);
    if (!outcome.ok()) return {.ok = false, .text = outcome.error()};
    return {.ok = true, .text = encode(outcome.result())};
  } catch (const std::exception&) {
    return {.ok = false, .text = "internal error"};
  }
}

}  // namespace lumaro::bridge
