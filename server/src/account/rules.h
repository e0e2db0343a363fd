// The fixed forms of what a user types, checked on the service as on the client.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumaro::account {

// An 11-digit mainland-China mobile number: 1, then 3–9, then nine digits.
bool is_valid_phone(std::string_view phone);
// Exactly six decimal digits.
bool is_valid_code(std::string_view code);
// A plain address check (one '@', a dotted domain, no spaces); the address
// is compared lower-cased, so it is returned that way.
std::optional<std::string> normalise_email(std::string_view email);
// Passwords: 8 to 128 characters (code points), anything else allowed.
bool is_acceptable_password(std::string_view password);

struct NameRefusal {
  std::string message;  // one of the three username-rule messages
};
// The display-name rules: no control characters (checked before trimming),
// trimmed of white space, not empty, at most 32 code points.
std::variant<std::string, NameRefusal> validate_display_name(std::string_view name);

}  // namespace lumaro::account
