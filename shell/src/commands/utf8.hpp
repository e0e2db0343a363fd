#pragma once
// Strict UTF-8 decoding: overlong forms, surrogates and values past U+10FFFF are invalid.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro::utf8 {

/// The scalar values of text, or nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> decode(std::string_view text);
bool valid(std::string_view text);
void append(std::string& out, char32_t scalar);
std::string encode(const std::vector<char32_t>& scalars);
/// White space in the Unicode sense (the White_Space property).
bool is_white_space(char32_t scalar);

}  // namespace lumaro::utf8
