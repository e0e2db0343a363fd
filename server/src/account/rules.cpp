/*
 * Checks and normalises what users type, without touching the store. Phone numbers, codes and
 * addresses are judged byte by byte, while passwords and display names are first split into code
 * points, so a limit counts characters and not bytes.
 */
#include "account/rules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumaro::account {
namespace {

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One code point of UTF-8 text (already validated by the JSON parser) and where it starts.
struct CodePoint {
  char32_t value;
  size_t offset;
};

std::vector<CodePoint> code_points(std::string_view text) {
  std::vector<CodePoint> result;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length, and the mask below keeps its payload bits. For E4 B8 AD the
    // length is 3 and the mask 0x0F, leaving 4; adding 0x38 and 0x2D six bits at a time gives
    // 0x4E2D.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    result.push_back({value, i});
    i += length;
  }
  return result;
}

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// The white space a JavaScript trim() removes, so both sides trim alike.
bool is_trimmed_space(char32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
         c == 0xFEFF;
}

}  // namespace

bool is_valid_phone(std::string_view phone) {
  // The length test comes first, so the indexing never leaves the text.
  return phone.size() == 11 && phone[0] == '1' && phone[1] >= '3' && phone[1] <= '9' && all_digits(phone);
}

bool is_valid_code(std::string_view code) { return code.size() == 6 && all_digits(code); }

std::optional<std::string> normalise_email(std::string_view email) {
  if (email.size() < 3 || email.size() > 254) return std::nullopt;
  const auto at = email.find('@');
  if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const auto domain = email.substr(at + 1);
  const auto dot = domain.find('.');
  // An empty domain has no dot and returns before back() is evaluated, which needs at least one
  // character.
  if (dot == 0 || dot == std::string_view::npos || domain.back() == '.') return std::nullopt;
  std::string result;
  for (const char c : email) {
    const auto byte = static_cast<unsigned char>(c);
    // Refuses spaces and ASCII control bytes; bytes from 0x80 up pass unchanged, and only A to Z
    // are lower-cased.
    if (byte <= 0x20 || byte == 0x7F) return std::nullopt;
    result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return result;
}

bool is_acceptable_password(std::string_view password) {
  const auto length = code_points(password).size();
  return length >= 8 && length <= 128;
}

std::variant<std::string, NameRefusal> validate_display_name(std::string_view name) {
  const auto points = code_points(name);
  if (std::any_of(points.begin(), points.end(), [](CodePoint c) { return is_control(c.value); })) {
    return NameRefusal{"用户名不能包含控制字符"};
  }
  size_t begin = 0, end = points.size();
  while (begin < end && is_trimmed_space(points[begin].value)) ++begin;
  while (end > begin && is_trimmed_space(points[end - 1].value)) --end;
  if (begin == end) return NameRefusal{"用户名不能为空"};
  if (end - begin > 32) return NameRefusal{"用户名长度不能超过 32 个字符"};
  // The trimmed name is a slice of the text as sent.
  const auto last = end == points.size() ? name.size() : points[end].offset;
  // Offsets turn the point range back into bytes. For " ab " begin is 1 and end is 3, so the slice
  // starts at byte 1 and is 2 long.
  return std::string(name.substr(points[begin].offset, last - points[begin].offset));
}

}  // namespace lumaro::account
